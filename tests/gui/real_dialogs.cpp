/*
 * A timer polls the application while a blocked call shows its dialogs, and plays a queue of
 * prepared answers against the modal window in front. Tests queue the steps before the click that
 * opens the first dialog, because that click returns only when the run is over. The front step
 * goes from waiting, through looking, to acting; the next one starts only after the answered
 * dialog has left the front. A fault fails the test and closes the modal dialogs, so the blocked
 * call can return.
 */
#include "real_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace zentrova::gui::testing {
namespace {

// How long an answered dialog may take to go, and how long a run may keep the person.
constexpr qint64 kAnswerTakesMs = 3000;
constexpr qint64 kPatienceMs = 30000;

// One clock serves every Person; it starts on first use, so only differences between its readings
// mean anything.
QElapsedTimer& Clock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  return clock;
}

QString Describe(QWidget* widget) {
  if (widget == nullptr) return QStringLiteral("no window");
  return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" \"") +
         DialogText(widget) + QLatin1Char('"');
}

std::vector<QDialog*> OpenModalDialogs() {
  std::vector<QDialog*> open;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(w);
    if (dialog != nullptr && dialog->isVisible() && dialog->windowModality() != Qt::NonModal) {
      open.push_back(dialog);
    }
  }
  return open;
}

}  // namespace

Person::Person() {
  // The wait for the first dialog is counted from here, as if something had just been answered.
  answeredAt_ = Clock().elapsed();
  timer_.setInterval(20);
  // The timer also fires inside a dialog's own event loop, which is how a dialog gets answered
  // while the test's click is still blocked.
  connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
  timer_.start();
}

Person::~Person() {
  timer_.stop();
  if (!gaveUp_ && !steps_.empty()) {
    ADD_FAILURE() << steps_.size() << " dialogs the person waited for never came";
  }
}

Person& Person::Then(Act act, int pauseMs) {
  steps_.push_back({std::move(act), pauseMs, false});
  return *this;
}

Person& Person::ThenProgress(Act act, int pauseMs) {
  steps_.push_back({std::move(act), pauseMs, true});
  return *this;
}

// Only the first call reports a failure. Later ticks call this again with an empty reason, to
// close dialogs the run opens afterwards.
void Person::GiveUp(const QString& why) {
  if (!gaveUp_) ADD_FAILURE() << why.toStdString();
  gaveUp_ = true;
  steps_.clear();
  current_.clear();
  for (QDialog* dialog : OpenModalDialogs()) {
    if (auto* progress = qobject_cast<QProgressDialog*>(dialog)) {
      // cancel() also sets wasCanceled(), which hiding the window through reject() would not do.
      progress->cancel();
    } else {
      dialog->reject();
    }
  }
}

void Person::Look() {
  const qint64 now = Clock().elapsed();
  if (gaveUp_) {
    GiveUp({});
    return;
  }
  QWidget* front = QApplication::activeModalWidget();
  if (answered_) {
    // Until the answered dialog leaves the front no step may start, or the next step would take
    // the same dialog. A progress window is exempt: it may stay up after its answer.
    if (answered_->isVisible() && front == answered_.data() && !IsProgressWindow(answered_)) {
      if (now - answeredAt_ > kAnswerTakesMs) {
        GiveUp(QStringLiteral("The dialog did not take the answer: ") + Describe(answered_));
      }
      return;
    }
    answered_.clear();
  }
  if (steps_.empty()) {
    // A question nobody told the person of would wait for ever: fail instead of hanging.
    if (front == nullptr || !front->isVisible() || IsProgressWindow(front)) {
      unexpected_.clear();
    } else if (unexpected_ != front) {
      // A different window starts the count again, so only one that stays in front for over 30000
      // ms is reported.
      unexpected_ = front;
      unexpectedSince_ = now;
    } else if (now - unexpectedSince_ > kPatienceMs) {
      GiveUp(QStringLiteral("A dialog the person was not told of: ") + Describe(front));
    }
    return;
  }
  const Step& step = steps_.front();
  if (current_) {
    if (!current_->isVisible()) {
      GiveUp(QStringLiteral("The dialog went before it was answered: ") + Describe(current_));
      return;
    }
    if (front != current_.data()) {
      GiveUp(Describe(front) + QStringLiteral(" came in front of the open dialog ") +
             Describe(current_));
      return;
    }
    QWidget* progress = VisibleProgressWindow();
    // The progress window may be visible behind the dialog, so looking at the front window alone
    // would miss it.
    if (!step.progress && progress != nullptr) {
      GiveUp(QStringLiteral("A progress window shows while the dialog is open: ") +
             Describe(current_));
      return;
    }
    // The checks above repeat on each tick of the pause: with 1500 ms and a 20 ms timer, about 75
    // times.
    if (now - currentSince_ < step.pauseMs) return;
    // Copied out because pop_front() destroys the step that the reference points to.
    const Act act = step.act;
    steps_.pop_front();
    // Read before acting: typing a file name changes this text, and tests expect the name first
    // proposed.
    seen_ << DialogText(current_);
    answered_ = current_;
    answeredAt_ = now;
    current_.clear();
    act(answered_);
    return;
  }
  if (front == nullptr || !front->isVisible()) {
    // Measured from the last answer, and only while no modal window is in front; a long run behind
    // its progress window does not use up this patience.
    if (now - answeredAt_ > kPatienceMs) GiveUp(QStringLiteral("No dialog came"));
    return;
  }
  // While work runs its progress window may be in front; the question comes after.
  if (IsProgressWindow(front) != step.progress) return;
  current_ = front;
  currentSince_ = now;
}

bool IsProgressWindow(const QWidget* widget) {
  return widget != nullptr && (qobject_cast<const QProgressDialog*>(widget) != nullptr ||
                               widget->objectName() == QLatin1String("runProgress"));
}

QWidget* VisibleProgressWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && IsProgressWindow(w)) return w;
  }
  return nullptr;
}

void PressKey(QWidget* dialog, int key, Qt::KeyboardModifiers modifiers) {
  // The handle exists only once the dialog has a native window, so it must have been shown. The
  // assertion leaves just this helper; the caller carries on.
  QWindow* window = dialog->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::keyClick(window, static_cast<Qt::Key>(key), modifiers);
}

void TypeKeys(QWidget* dialog, const QString& text) {
  QWindow* window = dialog->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  // toLatin1() yields 0 for a character outside Latin-1, such as a Cyrillic letter, so such text
  // cannot be typed this way.
  for (const QChar ch : text) QTest::keyClick(window, ch.toLatin1());
}

namespace {

void ClickOn(QWidget* top, QAbstractButton* button) {
  // The click goes to the top window, so the point must be in its coordinates: an 80x24 button at
  // (200, 100) is clicked at (239, 111).
  const QPoint at = button->mapTo(top, button->rect().center());
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
}

}  // namespace

void ClickStandardButton(QWidget* dialog, int button) {
  // A message box, or any dialog with a standard button row (the two share the numbers).
  QAbstractButton* target = nullptr;
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    target = box->button(static_cast<QMessageBox::StandardButton>(button));
  } else if (auto* row = dialog->findChild<QDialogButtonBox*>()) {
    target = row->button(static_cast<QDialogButtonBox::StandardButton>(button));
  }
  ASSERT_NE(target, nullptr) << "no such button on " << Describe(dialog).toStdString();
  ClickOn(dialog->window(), target);
}

void ClickButton(QWidget* dialog, const QString& text) {
  QWidget* top = dialog->window();
  for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
    // A button labelled "&Save" matches "Save"; text() returns a copy, so the label itself keeps
    // its mark.
    if (!button->isVisible() || button->text().remove(QLatin1Char('&')) != text) continue;
    ClickOn(top, button);
    return;
  }
  ADD_FAILURE() << "No button \"" << text.toStdString() << "\" on " << Describe(top).toStdString();
}

void TypeFileNameAndEnter(QWidget* dialog, const QString& name) {
  // This is the object name inside Qt's own file dialog; a native one has no such child, hence the
  // tests turn native dialogs off.
  auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr) << "not a file dialog: " << Describe(dialog).toStdString();
  // Click into the box, select what it holds, type over it.
  QWidget* top = dialog->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                    edit->mapTo(top, edit->rect().center()));
  // With everything selected, the first typed character replaces the proposed name instead of
  // being inserted into it.
  PressKey(dialog, Qt::Key_A, Qt::ControlModifier);
  TypeKeys(dialog, name);
  PressKey(dialog, Qt::Key_Return);
}

QString DialogText(QWidget* dialog) {
  if (dialog == nullptr) return {};
  QString text = dialog->windowTitle();
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    text += QStringLiteral(" | ") + box->text();
  } else if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
    const QStringList chosen = files->selectedFiles();
    // With nothing selected, as when a folder has just been opened, the directory shown stands in
    // for the file.
    text += QStringLiteral(" | ") + (chosen.isEmpty() ? files->directory().path() : chosen.front());
  } else if (auto* shown = dialog->findChild<QPlainTextEdit*>()) {
    text += QStringLiteral(" | ") + shown->toPlainText();
  }
  return text;
}

}  // namespace zentrova::gui::testing
