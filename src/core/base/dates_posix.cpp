/*
 * Converts times with gmtime_r and localtime_r, which fill the caller's own tm.
 */
#include <time.h>

#include "base/dates.h"

namespace zentrova {

bool UtcTm(std::time_t t, std::tm& out) { return gmtime_r(&t, &out) != nullptr; }

std::tm LocalTm(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace zentrova
