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

namespace zentrova::testing {

namespace fs = std::filesystem;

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
    // "/" between the parts on every system, so that one expected list serves them all.
    names.push_back(e.path().lexically_relative(dir).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zentrova::testing
