#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "base/paths.h"
#include "base/said.h"

namespace zentrova {

// The longest file name the file systems in use hold: 255 bytes on POSIX, 255 UTF-16 code
// units on Windows.
inline constexpr size_t kMaxNameLength = 255;

// The length of name as the file system counts it: bytes, or UTF-16 units where drives
// exist (a byte that is not UTF-8 counts as one unit).
size_t NameLength(std::string_view name, const PathStyle& style = PathStyle::Native());
bool NameTooLong(std::string_view name, const PathStyle& style = PathStyle::Native());

// Why the program may not write a file at path: its name is too long (filename_too_long),
// or something that is not a regular file stands there once links are followed (a folder:
// is_a_directory; a FIFO, a device, a socket: NotRegularFileError()). No error when path is
// free or a regular file. Asks the system nothing about a name that is too long.
std::error_code WriteTargetProblem(const std::string& path,
                                   const PathStyle& style = PathStyle::Native());

// "the name is 257 bytes long; a file name holds at most 255", "a folder stands there", ...
// for a message that names the path already.
std::string WriteTargetProblemText(std::error_code problem, std::string_view name,
                                   const PathStyle& style = PathStyle::Native(),
                                   Language language = Language::kEnglish);

}  // namespace zentrova
