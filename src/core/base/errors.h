#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace zentrova {

// A file operation failed; the message names the file and the reason. Built from what was
// done, the path and the system's error code, it keeps the code for callers that decide on it.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // "<what> <path>: <reason>", or "<what> <path>" when code holds no error.
  IoError(const std::string& what, const std::string& path, std::error_code code);

  std::error_code code() const { return code_; }
  // The path the failure is about (empty for a message made whole by its thrower).
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::error_code code_;
};

// A text that should hold an integer does not.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The code of a name that stands for something other than a regular file (a folder, a FIFO,
// a device): such a name is never opened for reading, so nothing blocks on it.
std::error_code NotRegularFileError();

// Whether a failed lookup of a path means that nothing is there: the name is missing, a part
// of the path is no folder, a link leads nowhere, or the system cannot even hold the name.
bool MeansNothingThere(std::error_code code);

// The code the system gave as a value: errno on POSIX, GetLastError() on Windows.
std::error_code LastSystemError();

}  // namespace zentrova
