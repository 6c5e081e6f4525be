#include <clocale>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#define ZENTROVA_ISATTY _isatty
#else
#include <unistd.h>
#define ZENTROVA_ISATTY isatty
#endif

#include "cli_main.h"

int main(int argc, char** argv) {
  // The date column and the GENERATOR date follow the user's locale.
  std::setlocale(LC_ALL, "");
  return zentrova::cli::CliMain(argc, argv, std::cout, std::cerr, ZENTROVA_ISATTY(2) != 0);
}
