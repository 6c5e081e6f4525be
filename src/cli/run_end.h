#pragma once

#include <stdexcept>
#include <string>

namespace zentrova::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;
// --check: something was found.
inline constexpr int kExitFindings = 1;

// Ends a run early with a status and a message for the person who started it.
class RunEnd : public std::runtime_error {
 public:
  RunEnd(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

}  // namespace zentrova::cli
