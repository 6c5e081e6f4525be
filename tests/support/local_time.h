#pragma once

// A moment given in the local time of the machine running the tests, as a file's change
// time or a clock reading.

#include <ctime>

namespace zentrova::testing {

inline std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // the rules of that day decide
  return std::mktime(&tm);
}

}  // namespace zentrova::testing
