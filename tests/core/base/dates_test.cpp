/*
 * Pins down the text of generator dates, the choice of clock behind them and the separators of the
 * C locale. GeneratorNow takes a usable SOURCE_DATE_EPOCH and marks the clock as UTC; otherwise it
 * takes the current time and leaves the mark off. GeneratorDateText follows that mark. Both
 * variables, TZ and SOURCE_DATE_EPOCH, belong to the whole process, so tests set them before
 * asking for a clock or a text.
 */
#include "base/dates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "support/local_time.h"
#include "support/scoped_env.h"

namespace zentrova {
namespace {

using testing::LocalTime;
using testing::ScopedEnv;

// 19787 days of 86400 seconds make 1709596800; the remaining 32820 seconds are 9 hours and 7
// minutes.
constexpr std::time_t k5March2024At0907Utc = 1709629620;

struct DateCase {
  int year, month, day, hour, minute;
  char dateSep, timeSep;
  const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DateCase.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.text; }

class GeneratorDateCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(GeneratorDateCases, TwoDigitFieldsWithTheGivenSeparators) {
  const DateCase& c = GetParam();
  // Built from local fields and read back as local time, so the expected texts do not depend on
  // the machine's time zone.
  const std::time_t t = LocalTime(c.year, c.month, c.day, c.hour, c.minute);
  EXPECT_EQ(GeneratorDateText(t, c.dateSep, c.timeSep), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorDateCases,
    ::testing::Values(DateCase{2024, 3, 5, 9, 7, '.', ':', "05.03.24 - 09:07"},
                      DateCase{2024, 3, 5, 9, 7, '/', ':', "05/03/24 - 09:07"},
                      DateCase{2024, 3, 5, 9, 7, '-', '.', "05-03-24 - 09.07"},
                      DateCase{1999, 12, 31, 23, 59, '.', ':', "31.12.99 - 23:59"},
                      DateCase{2000, 1, 1, 0, 0, '.', ':', "01.01.00 - 00:00"},
                      DateCase{2105, 11, 22, 12, 30, '.', ':', "22.11.05 - 12:30"}));

TEST(GeneratorDate, ClockFromTheEnvironmentIsReadAsUtc) {
  // Nine hours ahead of UTC, spelled so that no time zone database is needed.
  ScopedEnv tz("TZ", "ZTT-9");
  const GeneratorClock utc{k5March2024At0907Utc, true};
  const GeneratorClock local{k5March2024At0907Utc, false};
  EXPECT_EQ(GeneratorDateText(utc, '.', ':'), "05.03.24 - 09:07");
  // POSIX counts TZ offsets westwards, so -9 lies east of UTC and 09:07 becomes 18:07.
  EXPECT_EQ(GeneratorDateText(local, '.', ':'), "05.03.24 - 18:07");
}

TEST(GeneratorDate, SourceDateEpochIsHonoured) {
  ScopedEnv epoch("SOURCE_DATE_EPOCH", "1709629620");
  ScopedEnv tz("TZ", "ZTT-9");
  const GeneratorClock clock = GeneratorNow();
  EXPECT_TRUE(clock.utc);
  EXPECT_EQ(clock.when, k5March2024At0907Utc);
  EXPECT_EQ(GeneratorDateText(clock, '.', ':'), "05.03.24 - 09:07");
}

TEST(GeneratorDate, ZeroEpochIsValid) {
  ScopedEnv epoch("SOURCE_DATE_EPOCH", "0");
  const GeneratorClock clock = GeneratorNow();
  EXPECT_TRUE(clock.utc);
  EXPECT_EQ(clock.when, 0);
  EXPECT_EQ(GeneratorDateText(clock, '.', ':'), "01.01.70 - 00:00");
}

class InvalidSourceDateEpoch : public ::testing::TestWithParam<const char*> {};

TEST_P(InvalidSourceDateEpoch, IsIgnoredForTheCurrentTime) {
  ScopedEnv epoch("SOURCE_DATE_EPOCH", GetParam());
  // The clock may tick during the call, so the result is held between two readings.
  const std::time_t before = std::time(nullptr);
  const GeneratorClock clock = GeneratorNow();
  const std::time_t after = std::time(nullptr);
  EXPECT_FALSE(clock.utc);
  EXPECT_GE(clock.when, before);
  EXPECT_LE(clock.when, after);
}

// Digits alone count: a sign, a blank or a trailing letter voids the value. The last case, 2^63 -
// 1, fits a signed 64-bit integer and is still refused.
INSTANTIATE_TEST_SUITE_P(Cases, InvalidSourceDateEpoch,
                         ::testing::Values(nullptr, "", "abc", "-1", "+5", " 123", "123 ", "12abc",
                                           "1.5", "0x10", "99999999999999999999999",
                                           "9223372036854775807"));

TEST(LocaleSeparators, OfTheCLocale) {
  // The test program never calls setlocale, so the "C" locale is in force: "%x" is mm/dd/yy.
  EXPECT_EQ(LocaleDateSeparator(), '/');
  EXPECT_EQ(LocaleTimeSeparator(), ':');
  const std::time_t t = LocalTime(2024, 3, 5, 9, 7);
  EXPECT_EQ(FormatLocalDate(t, kLocaleShortDate), "03/05/24");
  EXPECT_EQ(FormatLocalDate(t, "%d.%m.%Y"), "05.03.2024");
}

}  // namespace
}  // namespace zentrova
