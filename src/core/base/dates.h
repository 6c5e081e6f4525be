#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace zentrova {

// strftime pattern of the locale's short date ("%x": LC_TIME of the C library).
inline constexpr const char* kLocaleShortDate = "%x";

// The local calendar time of t (thread-safe on every platform).
std::tm LocalTm(std::time_t t);
// The UTC calendar time of t; false when t lies beyond the calendar.
bool UtcTm(std::time_t t, std::tm& out);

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

// Date texts of many file times in one pattern (the list's date column), formatted once per
// local day: a day seen once is kept as the 86,400
// seconds it covers, found again through the UTC days it overlaps (a flat table, one probe
// for most files). A day is kept only when its first and last second read 00:00:00 and
// 23:59:59 of that date, i.e. no clock change falls inside it; on the few days with one,
// every time is formatted on its own.
class DateTexts {
 public:
  explicit DateTexts(const std::string& pattern) : pattern_(pattern), table_(kInitialSlots) {}

  const std::string& Of(std::time_t t) {
    if (last_ >= 0 && Covers(firsts_[last_], t)) return texts_[last_];
    const Slot& slot = table_[Find(UtcDay(t))];
    for (const int i : slot.days) {
      if (i >= 0 && Covers(firsts_[i], t)) {
        last_ = i;
        return texts_[i];
      }
    }
    const std::tm tm = LocalTm(t);
    std::string text = Format(tm);
    const std::time_t first = t - (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
    const std::tm a = LocalTm(first);
    const std::tm b = LocalTm(first + kDay - 1);
    if (!(SameDate(a, tm) && SameDate(b, tm) && a.tm_hour == 0 && a.tm_min == 0 && a.tm_sec == 0 &&
          b.tm_hour == 23 && b.tm_min == 59 && b.tm_sec == 59)) {
      uncached_ = std::move(text);
      return uncached_;
    }
    last_ = static_cast<int>(texts_.size());
    texts_.push_back(std::move(text));
    firsts_.push_back(first);
    // Days kept never overlap, so a UTC day meets at most two of them.
    for (int64_t d = UtcDay(first); d <= UtcDay(first + kDay - 1); ++d) {
      if (2 * (used_ + 1) > table_.size()) Grow();
      Slot& s = table_[Find(d)];
      if (s.day != d) {
        s.day = d;
        ++used_;
      }
      s.days[s.days[0] < 0 ? 0 : 1] = last_;
    }
    return texts_[last_];
  }

 private:
  static constexpr int64_t kDay = 86400;
  static constexpr int64_t kNoDay = INT64_MIN;
  static constexpr size_t kInitialSlots = 256;
  struct Slot {
    int64_t day = kNoDay;
    std::array<int, 2> days = {-1, -1};
  };

  static bool Covers(std::time_t first, std::time_t t) { return t >= first && t < first + kDay; }
  static int64_t UtcDay(std::time_t t) {
    const auto v = static_cast<int64_t>(t);
    return v / kDay - (v % kDay < 0 ? 1 : 0);
  }
  static bool SameDate(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
  }
  // The slot of `day`, or the empty slot where it belongs (linear probing).
  size_t Find(int64_t day) const {
    const size_t mask = table_.size() - 1;
    size_t i = static_cast<size_t>(static_cast<uint64_t>(day) * 0x9E3779B97F4A7C15ull >> 40) & mask;
    while (table_[i].day != day && table_[i].day != kNoDay) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<Slot> old(table_.size() * 2);
    old.swap(table_);
    for (const Slot& s : old) {
      if (s.day != kNoDay) table_[Find(s.day)] = s;
    }
  }
  std::string Format(const std::tm& tm) const {
    char buf[128];
    const size_t n = std::strftime(buf, sizeof buf, pattern_.c_str(), &tm);
    return std::string(buf, n);
  }

  std::string pattern_;
  std::vector<Slot> table_;  // a power of two in size, at most half used
  size_t used_ = 0;
  std::vector<std::string> texts_;   // per day kept
  std::vector<std::time_t> firsts_;  // its first second
  int last_ = -1;
  std::string uncached_;
};

}  // namespace zentrova
