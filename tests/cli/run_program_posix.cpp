/*
 * Runs the program through the shell with a fixed environment, sends its output to temporary files
 * and returns them with the exit status.
 */
#include <sys/wait.h>

#include <cstdlib>

#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the string is closed, a quote added and
      // the string reopened: it's becomes 'it'\''s'.
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& args, const fs::path& cwd,
                     const std::string& extraEnv) {
  TempDir capture;
  // extraEnv stays unquoted so that the shell splits it into separate settings.
  std::string cmd = "cd " + ShellQuote(cwd.string()) + " && env SOURCE_DATE_EPOCH=" + kEpoch +
                    " LC_ALL=C.UTF-8 " + extraEnv + " " + ShellQuote(ZENTROVA_CLI_PATH);
  for (const std::string& a : args) cmd += " " + ShellQuote(a);
  cmd += " >" + ShellQuote(capture / "out") + " 2>" + ShellQuote(capture / "err") + " </dev/null";
  const int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadBytes(capture / "out");
  r.err = ReadBytes(capture / "err");
  return r;
}

}  // namespace zentrova::cli::testing
