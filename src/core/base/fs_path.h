#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zentrova {

// std::filesystem paths from and to the UTF-8 texts the program keeps names in. A path
// made from a plain std::string is read in the ANSI code page on Windows, which would turn
// every Cyrillic name into another one; on POSIX both ways copy the bytes as they are.
inline std::filesystem::path FsPath(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace zentrova
