#pragma once

#include <string>

#include "run_end.h"

namespace zentrova::cli {

// The requests to stop that a run obeys in good order (SIGINT, SIGTERM, SIGHUP on POSIX;
// Ctrl+C, Ctrl+Break and closing the console on Windows): the run stops before its next
// page or at the next step of its scan, removes its temporaries and ends with status
// 128 + the signal's number. A second request of the same kind ends the program at once.
// Writes to a closed pipe fail as errors instead of ending the program, and a file beyond
// the size limit is an ordinary "File too large" error.
void CatchStopSignals();

// The number of the stop signal caught so far (SIGINT = 2 on every system), or 0.
int StopSignal();

// "SIGINT", "SIGTERM", "SIGHUP", or "signal N".
std::string StopSignalName(int signal);

// Throws RunEnd with status 128 + the signal's number when a stop request came. What was
// written is whole; the temporaries go as the writers unwind.
inline void StopIfAsked() {
  if (const int signal = StopSignal(); signal != 0) {
    throw RunEnd(128 + signal, "stopped by " + StopSignalName(signal) +
                                   "; the pages written so far are complete, no temporary "
                                   "file is left");
  }
}

}  // namespace zentrova::cli
