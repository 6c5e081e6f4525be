/*
 * Takes the program from argv to its exit status: the arguments are parsed, help and version are
 * answered on out, and a run is handed to RunCli. A parse error goes to err and returns kExitUsage
 * before anything runs.
 */
#include "cli_main.h"

#include <string>
#include <vector>

#include "base/shown_text.h"
#include "cli_options.h"
#include "cli_run.h"

namespace zentrova::cli {

int CliMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            bool stderrIsTerminal) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const ParseResult parsed = ParseArgs(args);
  if (!parsed.Ok()) {
    err << kProgramName << ": " << ShownMessage(parsed.error) << "\nTry --help\n";
    return kExitUsage;
  }
  const CliOptions& options = parsed.options;
  switch (options.action) {
    case CliOptions::Action::kHelp:
      out << UsageText();
      return kExitOk;
    case CliOptions::Action::kVersion:
      out << VersionText();
      return kExitOk;
    case CliOptions::Action::kRun:
      break;
  }
  // --quiet wins even when stderr is a terminal.
  return RunCli(options, out, err, stderrIsTerminal && !options.quiet);
}

}  // namespace zentrova::cli
