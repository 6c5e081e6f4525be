#pragma once

#include <QPointer>
#include <QString>

#include "prompts.h"

class QWidget;

namespace zentrova::gui {

// The questions as message boxes and the save dialog. Paths go in and out as local 8-bit
// bytes so that a file name that is no valid text survives the dialog.
class QtPrompts : public Prompts {
 public:
  explicit QtPrompts(QWidget* parent) : parent_(parent) {}

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ConfirmDefaultNo(const std::string& text) override;
  std::optional<std::string> SaveFileName(const std::string& proposedPath) override;
  std::optional<std::string> SavePage(const std::string& title,
                                      const std::string& proposedPath) override;
  std::optional<ChosenFile> SaveTyped(const std::string& title, const std::string& proposedPath,
                                      const std::vector<FileType>& types) override;
  Reply ConfirmFiles(const std::string& question, const std::vector<std::string>& names) override;

 private:
  QString Caption() const;

  QPointer<QWidget> parent_;
};

// Program text (UTF-8, or raw Windows-1251 bytes) as a QString for showing.
QString DisplayText(const std::string& text);

}  // namespace zentrova::gui
