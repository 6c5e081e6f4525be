#pragma once

#include <ostream>

namespace zentrova::cli {

// The whole program after start-up: parses argv, runs, returns the exit status.
int CliMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            bool stderrIsTerminal);

}  // namespace zentrova::cli
