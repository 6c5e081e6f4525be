#pragma once

#include <gtest/gtest.h>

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

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the real zentrova-cli in cwd with a fixed clock (SOURCE_DATE_EPOCH=kEpoch) and the
// C.UTF-8 locale; stdout and stderr are caught in files outside cwd, stdin is empty.
// extraEnv: more NAME=value settings, separated by blanks. One file per system.
RunResult RunProgram(const std::vector<std::string>& args, const fs::path& cwd,
                     const std::string& extraEnv = "");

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
