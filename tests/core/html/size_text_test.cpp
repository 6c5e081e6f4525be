/*
 * Pins the text that two size formatters make of a raw cell, at unit boundaries and for unreadable
 * input, and the name cut from a file path.
 */
#include <gtest/gtest.h>

#include "html/page_parts.h"

namespace zentrova::page {
namespace {

TEST(ListSizeText, UnitBoundaries) {
  // Bytes last up to 1024, and later units round halves up: 1535 / 1024 is 1.499 and gives 1, 1536
  // gives 2. Mb starts at 2097664, which is 2048.5 Kb. A leading "$" marks hexadecimal, so "$400"
  // is 1024.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0 b"},
      {"1024", "1024 b"},
      {"1025", "1 Kb"},
      {"1535", "1 Kb"},
      {"1536", "2 Kb"},
      {"2097663", "2048 Kb"},
      {"2097664", "2 Mb"},
      {"3670016", "4 Mb"},
      {"2147483647", "2048 Mb"},
      {"-5", "-5 b"},
      {"", "1 ?"},
      {"12 ", "1 ?"},
      {"abc", "1 ?"},
      // Sizes are 64-bit: past 2 GiB the figure keeps growing.
      {"2147483648", "2048 Mb"},
      {"4294967296", "4096 Mb"},
      {"9223372036854775807", "8796093022208 Mb"},
      {"9223372036854775808", "1 ?"},
      {"  +2048", "2 Kb"},
      {"$400", "1024 b"},
  };
  for (const auto& [cell, text] : cases) {
    EXPECT_EQ(ListSizeText(cell), text) << "cell '" << cell << "'";
  }
}

TEST(FileSizeText, UnitBoundaries) {
  // Here Kb starts at 1000 and Mb at 10485760. Kb rounds, Mb is cut: 11534335 bytes are 10.99 Mb
  // and give 10.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0 b "},
      {"999", "999 b "},
      {"1000", "1 Kb"},
      {"1535", "1 Kb"},
      {"1536", "2 Kb"},
      {"10485759", "10240 Kb"},
      {"10485760", "10 Mb"},
      {"11534335", "10 Mb"},
      {"2147483647", "2047 Mb"},
      {"-5", "-5 b "},
      {"abc", "?"},
      {"", "?"},
      {"2147483648", "2048 Mb"},
      {"4294967296", "4096 Mb"},
      {"9223372036854775807", "8796093022207 Mb"},
  };
  for (const auto& [cell, text] : cases) {
    EXPECT_EQ(FileSizeText(cell), text) << "cell '" << cell << "'";
  }
}

TEST(LinkName, IsThePartAfterTheLastSlash) {
  EXPECT_EQ(LinkName("arc.zip"), "arc.zip");
  EXPECT_EQ(LinkName("Sub/Deep/f.zip"), "f.zip");
  EXPECT_EQ(LinkName("Sub\\Deep/f.zip"), "f.zip");
  // A path ending in a slash has an empty name.
  EXPECT_EQ(LinkName("docs/"), "");
}

}  // namespace
}  // namespace zentrova::page
