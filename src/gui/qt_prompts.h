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

  // The page writers ask in English; with the Russian window their questions and dialog
  // titles are shown in Russian.
  void SetRussian(bool russian) { russian_ = russian; }

 private:
  QString Caption() const;
  QString Shown(const std::string& text) const;

  QPointer<QWidget> parent_;
  bool russian_ = true;
};

// A text of the page writers in Russian (unchanged when it is none of theirs).
QString WriterTextInRussian(const QString& text);

// Program text (UTF-8, or raw Windows-1251 bytes) as a QString for showing.
QString DisplayText(const std::string& text);

}  // namespace zentrova::gui
