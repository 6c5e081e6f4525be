#include "form_services.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "base/dates.h"
#include "colors.h"
#include "qt_prompts.h"

namespace zentrova::gui {
namespace {

class DialogProgress : public RunProgress {
 public:
  explicit DialogProgress(QWidget* parent) : dialog_(parent) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(1000);
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    dialog_.setRange(0, 0);
    if (parent != nullptr) dialog_.setWindowTitle(parent->window()->windowTitle());
    clock_.start();
  }

  bool Step(int done, int total, const QString& label) override {
    // Events are let through a few times a second: often enough to paint and to hear the
    // cancel button, rarely enough to cost nothing.
    if (clock_.elapsed() - lastEvents_ < 50) return !dialog_.wasCanceled();
    lastEvents_ = clock_.elapsed();
    dialog_.setLabelText(label);
    if (dialog_.maximum() != total) dialog_.setRange(0, total);
    dialog_.setValue(total == 0 ? 0 : done);
    // Until the dialog shows, the person's clicks must not reach the window that is busy.
    QApplication::processEvents(dialog_.isVisible() ? QEventLoop::AllEvents
                                                    : QEventLoop::ExcludeUserInputEvents);
    return !dialog_.wasCanceled();
  }

 private:
  QProgressDialog dialog_;
  QElapsedTimer clock_;
  qint64 lastEvents_ = 0;
};

void ShowFindingsDialog(QWidget* parent, const QString& title, const QString& text) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QPlainTextEdit(&dialog);
  list->setObjectName(QStringLiteral("findings"));
  list->setReadOnly(true);
  list->setLineWrapMode(QPlainTextEdit::NoWrap);
  list->setPlainText(text);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(620, 360);
  dialog.exec();
}

}  // namespace

void CompleteWithDefaults(FormServices& services, QWidget* dialogParent) {
  if (!services.prompts) services.prompts = std::make_shared<QtPrompts>(dialogParent);
  if (!services.pickColor) {
    services.pickColor = [](QWidget* parent, uint32_t current) -> std::optional<uint32_t> {
      const QColor picked = QColorDialog::getColor(ToQColor(current), parent);
      if (!picked.isValid()) return std::nullopt;
      return FromQColor(picked);
    };
  }
  if (!services.browseDirectory) {
    services.browseDirectory = [](QWidget* parent,
                                  const QString& current) -> std::optional<QString> {
      const QString dir = QFileDialog::getExistingDirectory(parent, QString(), current);
      if (dir.isEmpty()) return std::nullopt;
      return dir;
    };
  }
  if (!services.browseFile) {
    services.browseFile = [](QWidget* parent, const QString& current) -> std::optional<QString> {
      const QString file = QFileDialog::getOpenFileName(parent, QString(), current);
      if (file.isEmpty()) return std::nullopt;
      return file;
    };
  }
  if (!services.showError) {
    services.showError = [](QWidget* parent, const std::string& message) {
      QMessageBox::critical(parent, parent ? parent->window()->windowTitle() : QString(),
                            DisplayText(message));
    };
  }
  if (!services.openDocument) {
    services.openDocument = [](const std::string& path) {
      // The whole path goes to the desktop; its answer is not looked at.
      QDesktopServices::openUrl(
          QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
    };
  }
  if (!services.locateSettings) {
    services.locateSettings = [](const std::string& appDir) {
      return LocateSettings(appDir, CurrentSettingsEnvironment());
    };
  }
  if (!services.startProgress) {
    services.startProgress = [](QWidget* parent) -> std::unique_ptr<RunProgress> {
      return std::make_unique<DialogProgress>(parent);
    };
  }
  if (!services.showFindings) services.showFindings = ShowFindingsDialog;
  if (!services.generatorDate) {
    services.generatorDate = [] {
      return GeneratorDateText(GeneratorNow(), LocaleDateSeparator(), LocaleTimeSeparator());
    };
  }
}

}  // namespace zentrova::gui
