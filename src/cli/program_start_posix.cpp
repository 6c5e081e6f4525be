#include <unistd.h>

#include <clocale>
#include <iostream>

#include "cli_main.h"
#include "program_start.h"
#include "stop_signals.h"

namespace zentrova::cli {

int StartProgram(int argc, char** argv) {
  // The date column and the GENERATOR date follow the user's locale.
  std::setlocale(LC_ALL, "");
  // A reader of the page list that goes away, a signal or a size limit must not end the
  // run half way with temporaries left behind.
  CatchStopSignals();
  return CliMain(argc, argv, std::cout, std::cerr, isatty(2) != 0);
}

}  // namespace zentrova::cli
