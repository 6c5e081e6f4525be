#pragma once

namespace zentrova::cli {

// What main() does on this system: sets up the locale (and the console), takes the
// arguments as UTF-8 and runs CliMain with the standard streams.
int StartProgram(int argc, char** argv);

}  // namespace zentrova::cli
