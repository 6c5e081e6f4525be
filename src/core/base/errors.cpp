#include "base/errors.h"

#include <cerrno>
#include <cstring>

namespace zentrova {

std::string ErrnoMessage(const std::string& what, const std::string& path) {
  const int code = errno;
  std::string msg = what;
  msg += ' ';
  msg += path;
  if (code != 0) {
    msg += ": ";
    msg += std::strerror(code);
  }
  return msg;
}

}  // namespace zentrova
