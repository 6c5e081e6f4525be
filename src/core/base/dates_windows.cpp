/*
 * Converts times with gmtime_s and localtime_s, which return zero on success.
 */
#include <time.h>

#include "base/dates.h"

namespace zentrova {

bool UtcTm(std::time_t t, std::tm& out) { return gmtime_s(&out, &t) == 0; }

std::tm LocalTm(std::time_t t) {
  std::tm tm{};
  localtime_s(&tm, &t);
  return tm;
}

}  // namespace zentrova
