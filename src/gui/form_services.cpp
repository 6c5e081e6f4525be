/*
 * Provides the default dialogs and desktop services of the forms, and the progress window of a
 * run. The run reports through ProgressWindow::Step, which also lets events through and tells
 * whether to go on. PausingPrompts wraps each question in a Paused guard, so the progress window
 * is hidden while the question is open. CompleteWithDefaults fills in just the services that are
 * still empty, so those a caller has set stay in use.
 */
#include "form_services.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "base/dates.h"
#include "colors.h"
#include "qt_prompts.h"

namespace zentrova::gui {
namespace {

// Pause and Resume around one question, also when it throws.
class Paused {
 public:
  explicit Paused(RunProgress& progress) : progress_(progress) { progress_.Pause(); }
  ~Paused() { progress_.Resume(); }
  Paused(const Paused&) = delete;
  Paused& operator=(const Paused&) = delete;

 private:
  // Must outlive the guard, whose destructor calls Resume on it.
  RunProgress& progress_;
};

// Made only when it is to be seen: Qt's own progress dialog shows itself on a timer of its
// own, also while a question of the run is open, and then blocks that question.
class ProgressWindow : public RunProgress {
 public:
  explicit ProgressWindow(QWidget* parent) : parent_(parent) {
    clock_.start();
    // Puts the last event round 50 ms before the start, so the first Step is not held back by the
    // interval.
    lastEvents_ = -kEventsEveryMs;
  }
  // If the parent was destroyed first, it took the window with it and the QPointer is null, so
  // nothing is deleted twice.
  ~ProgressWindow() override { delete window_.data(); }
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // Returns false once the run is cancelled. While paused it neither shows the window nor handles
  // events. With calls at 0, 20 and 60 ms, the first and third let events through and the second
  // returns early.
  bool Step(int done, int total, const QString& label) override {
    // Events are let through a few times a second: often enough to paint and to hear the
    // cancel button, rarely enough to cost nothing.
    if (paused_ > 0 || clock_.elapsed() - lastEvents_ < kEventsEveryMs) return !cancelled_;
    lastEvents_ = clock_.elapsed();
    if (clock_.elapsed() - quietSince_ >= kProgressDelayMs) Show();
    // Asked after Show, which leaves the window hidden once the run is cancelled. The check also
    // guards label_ and bar_, plain pointers to children that die with the window.
    const bool shown = window_ && window_->isVisible();
    if (shown) {
      label_->setText(label);
      bar_->setRange(0, total);
      // With a total of 0 the range is 0 to 0, which Qt draws as a busy bar without a percentage.
      bar_->setValue(total == 0 ? 0 : done);
    }
    // Until the window shows, the person's clicks must not reach the window that is busy.
    QApplication::processEvents(shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Read after the events ran, so a click on Cancel handled just above already counts in this
    // call.
    return !cancelled_;
  }

  void Pause() override {
    // Pauses nest: the outermost one hides the window, and the inner ones just raise the count.
    if (paused_++ == 0 && window_) window_->hide();
  }

  void Resume() override {
    // Each Resume must match a Pause. The delay starts again here, so the window comes back after
    // another kProgressDelayMs of work, not right after the answer.
    if (--paused_ == 0) quietSince_ = clock_.elapsed();
  }

 private:
  static constexpr qint64 kEventsEveryMs = 50;

  // Builds the window on the first call and reuses it after each pause. Once cancelled, it is not
  // shown again.
  void Show() {
    if (!window_) {
      window_ = new QDialog(parent_);
      window_->setObjectName(QStringLiteral("runProgress"));
      // Blocks input to the parent window while shown, yet show() returns at once, so the run goes
      // on.
      window_->setWindowModality(Qt::WindowModal);
      if (parent_ != nullptr) window_->setWindowTitle(parent_->window()->windowTitle());
      auto* layout = new QVBoxLayout(window_);
      label_ = new QLabel(window_);
      layout->addWidget(label_);
      bar_ = new QProgressBar(window_);
      layout->addWidget(bar_);
      auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, window_);
      layout->addWidget(buttons);
      // The Cancel button, Escape and closing the window all stop the run.
      QObject::connect(buttons, &QDialogButtonBox::rejected, window_, &QDialog::reject);
      // Qt does not emit rejected for a plain hide(), so hiding the window in Pause does not
      // cancel the run.
      QObject::connect(window_, &QDialog::rejected, window_, [this] { cancelled_ = true; });
      window_->setMinimumWidth(360);
    }
    if (!window_->isVisible() && !cancelled_) window_->show();
  }

  // Turns null if the parent is destroyed while Step handles events; Show then makes a window
  // without a parent or title.
  QPointer<QWidget> parent_;
  QPointer<QDialog> window_;
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  // Started once and never reset; lastEvents_ and quietSince_ are milliseconds on this clock.
  QElapsedTimer clock_;
  qint64 lastEvents_ = 0;
  qint64 quietSince_ = 0;  // since when work ran without a question
  int paused_ = 0;
  bool cancelled_ = false;
};

// Returns when the person closes the dialog; until then exec() runs its own event loop.
void ShowFindingsDialog(QWidget* parent, const QString& title, const QString& text) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QPlainTextEdit(&dialog);
  list->setObjectName(QStringLiteral("findings"));
  list->setReadOnly(true);
  // Keeps each line of the text whole; long ones scroll sideways.
  list->setLineWrapMode(QPlainTextEdit::NoWrap);
  list->setPlainText(text);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  // Close has the reject role, so its click arrives as rejected.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(620, 360);
  dialog.exec();
}

}  // namespace

// Nothing is visible yet: the window is made by a later Step, once the work has lasted long
// enough.
std::unique_ptr<RunProgress> StartProgressWindow(QWidget* parent) {
  return std::make_unique<ProgressWindow>(parent);
}

void PausingPrompts::ShowMessage(const std::string& text) {
  const Paused paused(progress_);
  inner_.ShowMessage(text);
}

bool PausingPrompts::Confirm(const std::string& text) {
  const Paused paused(progress_);
  // The guard resumes after the answer is in, so the time spent on the question does not count
  // towards the delay.
  return inner_.Confirm(text);
}

bool PausingPrompts::ConfirmDefaultNo(const std::string& text) {
  const Paused paused(progress_);
  return inner_.ConfirmDefaultNo(text);
}

std::optional<std::string> PausingPrompts::SaveFileName(const std::string& proposedPath) {
  const Paused paused(progress_);
  return inner_.SaveFileName(proposedPath);
}

std::optional<std::string> PausingPrompts::SavePage(const std::string& title,
                                                    const std::string& proposedPath) {
  const Paused paused(progress_);
  return inner_.SavePage(title, proposedPath);
}

Prompts::Reply PausingPrompts::ConfirmFiles(const std::string& question,
                                            const std::vector<std::string>& names) {
  const Paused paused(progress_);
  return inner_.ConfirmFiles(question, names);
}

// Call this before the services are used. Just the prompts are tied to dialogParent; the pickers
// are given a parent at each call.
void CompleteWithDefaults(FormServices& services, QWidget* dialogParent) {
  if (!services.prompts) services.prompts = std::make_shared<QtPrompts>(dialogParent);
  if (!services.pickColor) {
    services.pickColor = [](QWidget* parent, uint32_t current) -> std::optional<uint32_t> {
      const QColor picked = QColorDialog::getColor(ToQColor(current), parent);
      // Cancelling gives an invalid colour. Returning nothing keeps that apart from black, which
      // is 0.
      if (!picked.isValid()) return std::nullopt;
      return FromQColor(picked);
    };
  }
  if (!services.browseDirectory) {
    services.browseDirectory = [](QWidget* parent,
                                  const QString& current) -> std::optional<QString> {
      const QString dir = QFileDialog::getExistingDirectory(parent, QString(), current);
      // Qt returns an empty name when the person cancels.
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
    // The environment is read at each call, not when the default is set.
    services.locateSettings = [](const std::string& appDir) {
      return LocateSettings(appDir, CurrentSettingsEnvironment());
    };
  }
  if (!services.startProgress) {
    services.startProgress = [](QWidget* parent) -> std::unique_ptr<RunProgress> {
      return StartProgressWindow(parent);
    };
  }
  if (!services.showFindings) services.showFindings = ShowFindingsDialog;
  if (!services.generatorDate) {
    // The date is taken when asked for, so a window left open overnight does not give yesterday's.
    services.generatorDate = [] {
      return GeneratorDateText(GeneratorNow(), LocaleDateSeparator(), LocaleTimeSeparator());
    };
  }
}

}  // namespace zentrova::gui
