/*
 * Turns stop signals into an ordinary end of the event loop: the handler writes the signal's
 * number to a pipe, and a notifier on the read end passes it to app.exit.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>

#include "stop_signals.h"

namespace zentrova::app {
namespace {

// The handler may only write to a pipe; the event loop reads it.
int gSignalPipe[2] = {-1, -1};

extern "C" void OnStopSignal(int signal) {
  // write may change errno, which the interrupted code may still be about to read.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &number, 1);
  errno = saved;
}

}  // namespace

void QuitOnStopSignals(QApplication& app) {
  ::signal(SIGXFSZ, SIG_IGN);
  // Non-blocking, so that a full pipe cannot hang the handler.
  if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
    unsigned char number = 0;
    // SIGTERM is 15, so it ends with 143.
    if (::read(gSignalPipe[0], &number, 1) == 1) app.exit(128 + number);
  });
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace zentrova::app
