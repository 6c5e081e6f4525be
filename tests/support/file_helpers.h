#pragma once

// Writing and reading whole files and listing folders, for every suite. A helper that cannot
// do its work throws, so that a test fails at the cause rather than at a later comparison.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/fs_path.h"

namespace zentrova::testing {

namespace fs = std::filesystem;

// The system's separator between the parts of a path, which the program shows in paths.
inline constexpr char kNativeSeparator = static_cast<char>(fs::path::preferred_separator);
// Whether a file name may be any bytes but "/" and NUL, as on POSIX. A Windows name is
// UTF-16 and holds no control character, so tests of such names cannot make their files.
inline constexpr bool kNamesAreBytes = kNativeSeparator == '/';

// A path a test spells with "/" as the program shows it: with the native separator.
inline std::string Native(std::string path) {
  std::replace(path.begin(), path.end(), '/', kNativeSeparator);
  return path;
}

// Writes the bytes as they are, making the missing folders of the path.
inline void WriteBytes(const fs::path& path, const std::string& bytes = "") {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes dir holding the files (names may have folders) with their contents.
inline void WriteFiles(const fs::path& dir,
                       const std::vector<std::pair<std::string, std::string>>& files) {
  fs::create_directories(dir);
  for (const auto& [name, contents] : files) WriteBytes(dir / name, contents);
}

// Every entry below dir as a path relative to it, sorted; none for a missing folder.
inline std::vector<std::string> ListTree(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // "/" between the parts on every system, so that one expected list serves them all;
    // UTF-8 names, as the program keeps them (FsPath makes a path of one again).
    std::string name = Utf8Path(e.path().lexically_relative(dir));
    std::replace(name.begin(), name.end(), kNativeSeparator, '/');
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zentrova::testing
