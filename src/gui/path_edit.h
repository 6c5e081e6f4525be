#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace zentrova::gui {

// A line edit with a small browse button at its right: the directory and file-name boxes.
// textChanged comes on every change of the text, typed, browsed or set by the program, and
// never when the text stays the same.
class PathEdit : public QWidget {
  Q_OBJECT

 public:
  // Asked by the browse button with the current text; nothing on cancel.
  using Browser = std::function<std::optional<QString>(QWidget* parent, const QString& current)>;

  PathEdit(const QString& name, Browser browser, QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  QLineEdit* lineEdit() const { return edit_; }
  QToolButton* browseButton() const { return button_; }
  // The folder a browse starts in when the box names none that exists (the source folder).
  void SetFallbackFolder(std::function<QString()> folder) { fallback_ = std::move(folder); }
  // Where the browse dialog opens: the box's own folder (or file) when it exists, else the
  // fallback folder, else the home folder; never the process's current folder.
  QString StartPath() const;

 signals:
  void textChanged(const QString& text);

 private:
  void Browse();

  QLineEdit* edit_;
  QToolButton* button_;
  Browser browser_;
  std::function<QString()> fallback_;
  // The text last reported: the line edit also reports edits that leave the text as it was
  // (a selection typed over with the same characters, undo and redo).
  QString reported_;
};

}  // namespace zentrova::gui
