#pragma once

// A person in front of the window: the real dialogs open, and are answered one after the
// other as they come, after a look at each, with keys and clicks through the dialog's own
// window (so that a dialog some other window blocks does not hear them).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

namespace zentrova::gui::testing {

// A pause longer than the progress window waits before it shows: a person who reads.
inline constexpr int kReadingPauseMs = 1500;
// Longer than Qt's own progress dialog waits before it shows itself unasked.
inline constexpr int kLongReadingMs = 4500;
// A glance: enough for the window to paint.
inline constexpr int kGlanceMs = 100;

class Person : public QObject {
 public:
  using Act = std::function<void(QWidget* dialog)>;

  Person();
  // Fails the test for a dialog it was told of that never came.
  ~Person() override;

  // The next question or dialog (any modal window but the progress window): when it is the
  // window in front, the person looks at it for pauseMs and then acts. All the while it must
  // stay in front, and once answered it must go.
  Person& Then(Act act, int pauseMs = kGlanceMs);
  // The progress window of a long run, answered the same way.
  Person& ThenProgress(Act act, int pauseMs = kGlanceMs);

  // How many dialogs were told of and not yet answered.
  size_t Pending() const { return steps_.size(); }
  // The title and text of each dialog answered, in order ("title | text").
  const QStringList& Seen() const { return seen_; }

 private:
  struct Step {
    Act act;
    int pauseMs;
    bool progress;
  };
  void Look();
  // After a fault: every modal window is closed so that the run ends.
  void GiveUp(const QString& why);

  std::deque<Step> steps_;
  QStringList seen_;
  QTimer timer_;
  QPointer<QWidget> current_;   // the dialog being looked at
  qint64 currentSince_ = 0;     // when it came to the front
  QPointer<QWidget> answered_;  // the last dialog answered, until it goes
  qint64 answeredAt_ = 0;
  QPointer<QWidget> unexpected_;  // a dialog in front when no step was left
  qint64 unexpectedSince_ = 0;
  bool gaveUp_ = false;
};

// The progress window of the running work, if one is shown.
QWidget* VisibleProgressWindow();
bool IsProgressWindow(const QWidget* widget);

// Answers, as keys pressed on the dialog's window or clicks on its buttons.
void PressKey(QWidget* dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types into the focused box of the dialog, key by key (ASCII text).
void TypeKeys(QWidget* dialog, const QString& text);
// Clicks the button of the dialog that shows this text (mnemonic marks ignored).
void ClickButton(QWidget* dialog, const QString& text);
// Clicks a standard button (QMessageBox::Yes, QMessageBox::Cancel, ...) of a message box or of
// a dialog's button row.
void ClickStandardButton(QWidget* dialog, int button);
// The file dialog: replaces the name in its file name box by what is typed, then Enter.
void TypeFileNameAndEnter(QWidget* dialog, const QString& name);
// The title and text a dialog shows.
QString DialogText(QWidget* dialog);

}  // namespace zentrova::gui::testing
