#pragma once

#include <ctime>
#include <string>

namespace zentrova {

// strftime pattern of the locale's short date ("%x": LC_TIME of the C library).
inline constexpr const char* kLocaleShortDate = "%x";

// The local calendar time of t (thread-safe on every platform).
std::tm LocalTm(std::time_t t);

// The local date of t in a strftime pattern.
std::string FormatLocalDate(std::time_t t, const std::string& pattern);

// The date and time separators of the current LC_TIME locale, read off its own "%x"/"%X".
char LocaleDateSeparator();
char LocaleTimeSeparator();

// "dd/mm/yy - hh:mm" of the local time t with the given separators.
std::string GeneratorDateText(std::time_t t, char dateSep, char timeSep);

// The moment pages are stamped with: SOURCE_DATE_EPOCH when set and valid (taken as UTC,
// so a rebuild anywhere gives the same pages), else now.
struct GeneratorClock {
  std::time_t when = 0;
  bool utc = false;
};
GeneratorClock GeneratorNow();
std::string GeneratorDateText(const GeneratorClock& clock, char dateSep, char timeSep);

}  // namespace zentrova
