#pragma once

#include <stdexcept>
#include <string>

namespace zentrova {

// A file operation failed; the message names the file and the reason.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that should hold an integer does not.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "<what> <path>: <reason from errno>"; for IoError messages built right after a failed call.
std::string ErrnoMessage(const std::string& what, const std::string& path);

}  // namespace zentrova
