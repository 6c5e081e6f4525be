/*
 * Puts the program's messages, questions and save requests to the user through Qt's modal boxes
 * and file dialogs, and turns the answers into plain values. Text to be shown is converted for
 * display and, where it goes through Shown, looked up in a Russian table; paths take a separate
 * way through QFile's name encoding, so display conversion never alters them. A dismissed save
 * dialog gives no value. The parent is held by a guarded pointer, so once that widget is gone the
 * boxes open without a parent or caption.
 */
#include "qt_prompts.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

#include "base/encoding.h"
#include "window_texts.h"

namespace zentrova::gui {

QString DisplayText(const std::string& text) { return QString::fromStdString(ToDisplayUtf8(text)); }

QString WriterTextInRussian(const QString& text) {
  // The first entry that matches wins, so the table's order matters where one prefix begins
  // another.
  for (const texts::WriterText& w : texts::kWriterTexts) {
    const QString prefix = QString::fromUtf8(w.englishPrefix);
    const QString suffix = QString::fromUtf8(w.englishSuffix);
    // The length test keeps prefix and suffix from overlapping. With "ab" and "bc", the text "abc"
    // would pass both other tests, and the middle's length would be 3 - 4 = -1, which mid() takes
    // as "to the end".
    if (text.size() < prefix.size() + suffix.size() || !text.startsWith(prefix) ||
        !text.endsWith(suffix)) {
      continue;
    }
    // A title (no suffix) is the whole text; a question holds a path or a count between its
    // ends.
    if (suffix.isEmpty() && text != prefix) continue;
    // The part between the ends is carried over untouched: an 18-character text with a prefix of
    // 10 and a suffix of 1 keeps the 7 from position 10.
    const QString middle = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
    return QString::fromUtf8(w.russianPrefix) + middle + QString::fromUtf8(w.russianSuffix);
  }
  return text;
}

QString QtPrompts::Shown(const std::string& text) const {
  const QString shown = DisplayText(text);
  return russian_ ? WriterTextInRussian(shown) : shown;
}

QString QtPrompts::Caption() const {
  // window() climbs to the top-level widget, so the parent may be any child control.
  return parent_ ? parent_->window()->windowTitle() : QString();
}

void QtPrompts::ShowMessage(const std::string& text) {
  QMessageBox::information(parent_, Caption(), Shown(text));
}

bool QtPrompts::Confirm(const std::string& text) {
  // Enter answers Yes. Escape or closing the box counts as No, the only button with a No role, and
  // gives false.
  return QMessageBox::question(parent_, Caption(), Shown(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtPrompts::ConfirmDefaultNo(const std::string& text) {
  return QMessageBox::question(parent_, Caption(), Shown(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtPrompts::SaveFileName(const std::string& proposedPath) {
  return SavePage({}, proposedPath);
}

std::optional<std::string> QtPrompts::SavePage(const std::string& title,
                                               const std::string& proposedPath) {
  // The program asks its own overwrite question, so the dialog must not ask one too.
  const QString chosen = QFileDialog::getSaveFileName(
      parent_, Shown(title), QFile::decodeName(QByteArray::fromStdString(proposedPath)), QString(),
      nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen).toStdString();
}

std::optional<Prompts::ChosenFile> QtPrompts::SaveTyped(const std::string& title,
                                                        const std::string& proposedPath,
                                                        const std::vector<FileType>& types) {
  QStringList filters;
  for (const FileType& type : types) {
    // The extension must bring its own dot: name "Text" with ".txt" becomes "Text (*.txt)".
    filters << DisplayText(type.name) + QStringLiteral(" (*") + DisplayText(type.ext) +
                   QLatin1Char(')');
  }
  // value(0) gives an empty string when there are no types, where indexing would be out of range.
  QString selected = filters.value(0);
  const QString chosen = QFileDialog::getSaveFileName(
      parent_, DisplayText(title), QFile::decodeName(QByteArray::fromStdString(proposedPath)),
      filters.join(QStringLiteral(";;")), &selected, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return std::nullopt;
  // The filters were added in the order of types, so the position found is also the index into
  // types; equal filters give the first. A filter not found gives -1 and is reported as 0.
  const qsizetype type = filters.indexOf(selected);
  return ChosenFile{QFile::encodeName(chosen).toStdString(),
                    type < 0 ? size_t{0} : static_cast<size_t>(type)};
}

Prompts::Reply QtPrompts::ConfirmFiles(const std::string& question,
                                       const std::vector<std::string>& names) {
  // A few names in the box itself, all of them behind "Show Details...".
  constexpr size_t kShown = 8;
  QString text = Shown(question);
  QString all;
  for (size_t i = 0; i < names.size(); ++i) {
    // Names are only made displayable, never passed through the Russian lookup. With ten names the
    // box lists eight and an ellipsis, and the details hold all ten; with exactly eight there are
    // neither ellipsis nor details.
    if (i < kShown) text += QLatin1Char('\n') + DisplayText(names[i]);
    all += DisplayText(names[i]) + QLatin1Char('\n');
  }
  if (names.size() > kShown) text += QStringLiteral("\n…");
  QMessageBox box(QMessageBox::Question, Caption(), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  if (names.size() > kShown) box.setDetailedText(all);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Reply::kYes;
    case QMessageBox::No:
      return Reply::kNo;
    // Escape and closing the box arrive here too, since Qt treats the Cancel button as the escape
    // button.
    default:
      return Reply::kCancel;
  }
}

}  // namespace zentrova::gui
