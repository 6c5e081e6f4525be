#include <windows.h>

#include <atomic>
#include <csignal>

#include "stop_signals.h"

namespace zentrova::cli {
namespace {

// Set by the console's handler thread; read by the run between its steps.
std::atomic<int> gStopSignal{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // Ctrl+C is SIGINT as on POSIX; Ctrl+Break and closing the console ask the program to end.
  const int signal = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
  int expected = 0;
  if (!gStopSignal.compare_exchange_strong(expected, signal) && expected == signal) {
    return FALSE;  // asked twice: the default handler ends the program
  }
  return TRUE;
}

}  // namespace

void CatchStopSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

int StopSignal() { return gStopSignal.load(); }

std::string StopSignalName(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  return "signal " + std::to_string(signal);
}

}  // namespace zentrova::cli
