#include "qt_prompts.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include "base/encoding.h"

namespace zentrova::gui {

QString DisplayText(const std::string& text) { return QString::fromStdString(ToDisplayUtf8(text)); }

QString QtPrompts::Caption() const {
  return parent_ ? parent_->window()->windowTitle() : QString();
}

void QtPrompts::ShowMessage(const std::string& text) {
  QMessageBox::information(parent_, Caption(), DisplayText(text));
}

bool QtPrompts::Confirm(const std::string& text) {
  return QMessageBox::question(parent_, Caption(), DisplayText(text),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<std::string> QtPrompts::SaveFileName(const std::string& proposedPath) {
  // The program asks its own overwrite question, so the dialog must not ask one too.
  const QString chosen = QFileDialog::getSaveFileName(
      parent_, QString(), QFile::decodeName(QByteArray::fromStdString(proposedPath)), QString(),
      nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen).toStdString();
}

}  // namespace zentrova::gui
