#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <clocale>
#include <iostream>

#include "cli_main.h"
#include "program_start.h"
#include "stop_signals.h"

namespace zentrova::cli {

int StartProgram(int argc, char** argv) {
  // The date column and the GENERATOR date follow the user's locale.
  std::setlocale(LC_ALL, "");
#if defined(__GLIBC__)
  // The writer's threads hand large buffers to one another and take turns with the biggest
  // ones. With an arena per thread, each arena kept its own high-water mark, and a
  // million-row site needed 40 MB more at its peak; one arena reuses what another thread let go.
  mallopt(M_ARENA_MAX, 1);
#endif
  // A reader of the page list that goes away, a signal or a size limit must not end the
  // run half way with temporaries left behind.
  CatchStopSignals();
  return CliMain(argc, argv, std::cout, std::cerr, isatty(2) != 0);
}

}  // namespace zentrova::cli
