#include "base/dates.h"

#include <cstdio>
#include <cstdlib>

namespace zentrova {
namespace {

std::tm LocalTm(std::time_t t) {
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return tm;
}

std::tm UtcTm(std::time_t t) {
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &t);
#else
  gmtime_r(&t, &tm);
#endif
  return tm;
}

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

}  // namespace

std::string FormatLocalDate(std::time_t t, const std::string& pattern) {
  const std::tm tm = LocalTm(t);
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, pattern.c_str(), &tm);
  return std::string(buf, n);
}

char LocaleDateSeparator() { return SeparatorOf("%x", '/'); }
char LocaleTimeSeparator() { return SeparatorOf("%X", ':'); }

std::string GeneratorDateText(std::time_t t, char dateSep, char timeSep) {
  return Format(LocalTm(t), dateSep, timeSep);
}

GeneratorClock GeneratorNow() {
  if (const char* env = std::getenv("SOURCE_DATE_EPOCH"); env != nullptr && *env != '\0') {
    char* end = nullptr;
    const long long v = std::strtoll(env, &end, 10);
    if (end != nullptr && *end == '\0' && v >= 0) return {static_cast<std::time_t>(v), true};
  }
  return {std::time(nullptr), false};
}

std::string GeneratorDateText(const GeneratorClock& clock, char dateSep, char timeSep) {
  return Format(clock.utc ? UtcTm(clock.when) : LocalTm(clock.when), dateSep, timeSep);
}

}  // namespace zentrova
