/*
 * Pins down how sizes and dates are shown in Russian and English, first as plain text and then
 * inside the HTML elements built from them. The flag passed last chooses Russian when true. Sizes
 * start from a byte count and dates from a yyyymmdd integer, with 0 for no date.
 */
#include "modern/readable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrova::modern {
namespace {

TEST(Readable, SizesInTheLanguagesUnitsWithOneDecimalWhereItHelps) {
  struct Case {
    int64_t bytes;
    std::string russian, english;
  };
  const std::string nb = "\u00A0";
  // Units step by 1024, and a decimal appears only below 100 and when it is not zero: 1536 / 1024
  // is 1.5, but 150 KB and 700 bytes is 150.68 and shows as 151. The unit is chosen before
  // rounding, so one byte short of a megabyte reads 1024 KB, not 1 MB.
  const std::vector<Case> cases = {
      {0, "0" + nb + "байт", "0" + nb + "bytes"},
      {1023, "1023" + nb + "байт", "1023" + nb + "bytes"},
      {1024, "1" + nb + "КБ", "1" + nb + "KB"},
      {1536, "1,5" + nb + "КБ", "1.5" + nb + "KB"},
      {99 * 1024 + 900, "99,9" + nb + "КБ", "99.9" + nb + "KB"},
      {150 * 1024 + 700, "151" + nb + "КБ", "151" + nb + "KB"},
      {1024 * 1024 - 1, "1024" + nb + "КБ", "1024" + nb + "KB"},
      {3 * 1024 * 1024 + 300 * 1024, "3,3" + nb + "МБ", "3.3" + nb + "MB"},
      {int64_t{4} << 30, "4" + nb + "ГБ", "4" + nb + "GB"},
      {(int64_t{5} << 40) + (int64_t{1} << 39), "5,5" + nb + "ТБ", "5.5" + nb + "TB"},
      {INT64_MAX, "8" + nb + "ЭБ", "8" + nb + "EB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadableSize(c.bytes, true), c.russian) << c.bytes;
    EXPECT_EQ(ReadableSize(c.bytes, false), c.english) << c.bytes;
  }
  EXPECT_EQ(ReadableSize(-1, false), "");
}

TEST(Readable, ExactBytesGroupTheirDigits) {
  EXPECT_EQ(ExactBytes(1234567, false), "1,234,567 bytes");
  // Digit groups are parted by no-break spaces here, while an ordinary space stands before the
  // unit.
  EXPECT_EQ(ExactBytes(1234567, true), "1\u00A0234\u00A0567 байт");
  EXPECT_EQ(ExactBytes(999, false), "999 bytes");
  EXPECT_EQ(ExactBytes(0, true), "0 байт");
}

TEST(Readable, DatesAreIsoForMachinesAndAsTheLanguageWritesThem) {
  EXPECT_EQ(IsoDate(20201129), "2020-11-29");
  EXPECT_EQ(ShownDate(20201129, true), "29.11.2020");
  EXPECT_EQ(ShownDate(20201129, false), "2020-11-29");
  EXPECT_EQ(ShownDate(0, true), "");
  // Every part keeps its width: an early year, a month and day of one digit.
  EXPECT_EQ(IsoDate(990105), "0099-01-05");
  EXPECT_EQ(ShownDate(990105, true), "05.01.0099");
  EXPECT_EQ(ShownDate(19991231, true), "31.12.1999");
  std::string out;
  // With a valid key the shown text comes from the key, so the year grows to four digits. With key
  // 0, below, the given text is shown instead, escaped and without a datetime.
  AppendDateElement(out, 20240105, "05.01.24", true);
  EXPECT_EQ(out, "<time class=\"zt-date\" datetime=\"2024-01-05\">05.01.2024</time>");
  out.clear();
  AppendDateElement(out, 0, "<soon>", false);
  EXPECT_EQ(out, "<span class=\"zt-date\">&lt;soon&gt;</span>");
  out.clear();
  AppendSizeElement(out, 2048, false);
  EXPECT_EQ(out, "<data class=\"zt-size\" value=\"2048\" title=\"2,048 bytes\">2\u00A0KB</data>");
}

}  // namespace
}  // namespace zentrova::modern
