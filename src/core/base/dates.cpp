/*
 * Turns times into date text and picks the moment pages are stamped with. ParseEpoch decides
 * whether GeneratorNow takes the environment's time or the system clock, and the utc flag set
 * there tells GeneratorDateText which calendar to read. Separators come from formatting a sample
 * time in the current locale.
 */
#include "base/dates.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace zentrova {
namespace {

// Formats 22 November 2024, 11:33:44 and returns the first character that is neither digit nor
// space: 22/11/24 yields a slash, and output with no such character yields the fallback.
char SeparatorOf(const char* pattern, char fallback) {
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 10;
  tm.tm_mday = 22;
  tm.tm_hour = 11;
  tm.tm_min = 33;
  tm.tm_sec = 44;
  char buf[64];
  const size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
  for (size_t i = 0; i < n; ++i) {
    const char c = buf[i];
    if (!(c >= '0' && c <= '9') && c != ' ') return c;
  }
  return fallback;
}

std::string Format(const std::tm& tm, char dateSep, char timeSep) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d - %02d%c%02d", tm.tm_mday, dateSep,
                tm.tm_mon + 1, dateSep, tm.tm_year % 100, tm.tm_hour, timeSep, tm.tm_min);
  return buf;
}

// A value that is not plain decimal digits, or too large for a calendar date, is ignored:
// strtoll alone would accept blanks, signs and trailing junk and saturate on overflow.
bool ParseEpoch(const char* text, std::time_t& out) {
  if (text == nullptr || *text == '\0') return false;
  long long v = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    const int d = *p - '0';
    // Tested before multiplying, because signed overflow in v * 10 + d would be undefined.
    if (v > (std::numeric_limits<long long>::max() - d) / 10) return false;
    v = v * 10 + d;
  }
  if (v > std::numeric_limits<std::time_t>::max()) return false;
  const auto t = static_cast<std::time_t>(v);
  std::tm tm{};
  if (!UtcTm(t, tm)) return false;
  out = t;
  return true;
}

}  // namespace

std::string FormatLocalDate(std::time_t t, const std::string& pattern) {
  const std::tm tm = LocalTm(t);
  char buf[128];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  const size_t n = std::strftime(buf, sizeof buf, pattern.c_str(), &tm);
  return std::string(buf, n);
}

char LocaleDateSeparator() { return SeparatorOf("%x", '/'); }
char LocaleTimeSeparator() { return SeparatorOf("%X", ':'); }

std::string GeneratorDateText(std::time_t t, char dateSep, char timeSep) {
  return Format(LocalTm(t), dateSep, timeSep);
}

GeneratorClock GeneratorNow() {
  std::time_t t = 0;
  if (ParseEpoch(std::getenv("SOURCE_DATE_EPOCH"), t)) return {t, true};
  return {std::time(nullptr), false};
}

std::string GeneratorDateText(const GeneratorClock& clock, char dateSep, char timeSep) {
  std::tm utc{};
  // A UTC clock from GeneratorNow has already passed UtcTm in ParseEpoch.
  if (clock.utc) UtcTm(clock.when, utc);
  return Format(clock.utc ? utc : LocalTm(clock.when), dateSep, timeSep);
}

}  // namespace zentrova
