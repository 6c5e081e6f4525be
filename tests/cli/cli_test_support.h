#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_helpers.h"
#include "support/temp_dir.h"
#include "support/test_data.h"

namespace zentrova::cli::testing {

namespace fs = std::filesystem;
using namespace zentrova::testing;

// The GENERATOR date of every run: 14 Nov 2023 22:13:20 UTC.
inline constexpr const char* kEpoch = "1700000000";

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the real zentrova-cli in cwd with a fixed clock and the C.UTF-8 locale; stdout and
// stderr are caught in files outside cwd.
inline RunResult RunProgram(const std::vector<std::string>& args, const fs::path& cwd,
                            const std::string& extraEnv = "") {
  TempDir capture;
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

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Lines of the program's stdout.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace zentrova::cli::testing
