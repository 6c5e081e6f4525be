/*
 * Checks the Windows-1251 and UTF-8 conversions against literal byte strings, so the expected
 * values come from no system library. Single characters go through the code table, whole texts
 * through the converters, which put a mark or a numeric HTML reference where the code page has no
 * character. The UTF-8 check is tested on its own, and its effect shows in the functions that read
 * text that is not valid UTF-8 as Windows-1251.
 */
#include "base/encoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zentrova {
namespace {

TEST(Cp1251Table, UnassignedByteKeepsItsValue) {
  // The unassigned byte maps to the code point of the same number, U+0098, which is C2 98 in
  // UTF-8. That keeps the round trip lossless for this byte as well.
  EXPECT_EQ(Cp1251ToUnicode(0x98), U'\u0098');
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xC2\x98");
  EXPECT_EQ(ToCp1251("\xC2\x98"), "\x98");
}

TEST(Cp1251Table, AsciiIsUnchanged) {
  std::string all;
  // Starting at 0 puts a NUL into the text, so a conversion that stopped at a terminator would
  // return too little.
  for (int b = 0; b < 0x80; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Cp1251ToUtf8(all), all);
  EXPECT_EQ(ToCp1251(all), all);
  EXPECT_EQ(ToCp1251Html(all), all);
  for (int b = 0; b < 0x80; ++b) EXPECT_EQ(UnicodeToCp1251(static_cast<char32_t>(b)), b);
}

TEST(Cp1251Table, CharactersOutsideHaveNoCode) {
  // The low byte of U+00C4 is 0xC4, itself a Windows-1251 code, so a lookup that merely cut the
  // code point down to a byte would fail here.
  for (const char32_t cp : {U'\u00C4', U'\u0100', U'\u4E2D', U'\U0001F600', U'\u0509'}) {
    EXPECT_EQ(UnicodeToCp1251(cp), -1) << static_cast<uint32_t>(cp);
  }
}

// One UTF-8 input with its two expected results: cp1251 uses the default mark "?", html uses
// decimal references.
struct Conversion {
  const char* input;
  const char* cp1251;
  const char* html;
};
void PrintTo(const Conversion& c, std::ostream* os) { *os << "'" << c.input << "'"; }

class ToCp1251Cases : public ::testing::TestWithParam<Conversion> {};

TEST_P(ToCp1251Cases, MissingCharactersBecomeMarksOrReferences) {
  const Conversion& c = GetParam();
  EXPECT_EQ(ToCp1251(c.input), c.cp1251);
  EXPECT_EQ(ToCp1251Html(c.input), c.html);
}

// U+4E2D is 20013 in decimal, hence "&#20013;". A missing character gives one mark however many
// bytes it has in UTF-8: the four bytes of U+1F600 become a single "?". The "a<b>&" row shows that
// the HTML form leaves markup as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToCp1251Cases,
    ::testing::Values(Conversion{"", "", ""}, Conversion{"a<b>&", "a<b>&", "a<b>&"},
                      Conversion{"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xCF\xF0\xE8\xE2\xE5\xF2"},
                      Conversion{"Ёё№", "\xA8\xB8\xB9", "\xA8\xB8\xB9"},
                      Conversion{"5 €", "5 \x88", "5 \x88"},  // the euro sign is in Windows-1251
                      Conversion{"中", "?", "&#20013;"},
                      Conversion{"a😀b", "a?b", "a&#128512;b"},  // beyond the 16-bit range
                      Conversion{"Äpfel", "?pfel", "&#196;pfel"},
                      Conversion{"Цена 中 €", "\xD6\xE5\xED\xE0 ? \x88",
                                 "\xD6\xE5\xED\xE0 &#20013; \x88"},
                      // Not UTF-8 as a whole: already Windows-1251, passed through untouched.
                      Conversion{"\xCF\xF0\xE8 x", "\xCF\xF0\xE8 x", "\xCF\xF0\xE8 x"}));

TEST(ToCp1251, UsesTheGivenMark) { EXPECT_EQ(ToCp1251("a中b", '_'), "a_b"); }

TEST(Cp1251AsUtf8, RunsOfAsciiAndOtherBytesInAnyOrder) {
  std::string out = "x";
  // The literal is split because a hex escape swallows all hex digits that follow: "\xE0cd" would
  // be read as one escape.
  AppendCp1251AsUtf8(out,
                     "ab\xC0\xE0"
                     "cd\xB8");
  EXPECT_EQ(out, "xabАаcdё");
  EXPECT_EQ(Cp1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2, world \x98"), "Привет, world \u0098");
  EXPECT_EQ(Cp1251ToUtf8(""), "");
}

TEST(AppendCp1251Html, AppendsToWhatIsThere) {
  std::string out = "<p>";
  AppendCp1251Html(out, "Ж中");
  AppendCp1251Html(out, "!");
  EXPECT_EQ(out, "<p>\xC6&#20013;!");
}

TEST(ToDisplayUtf8, InvalidUtf8IsReadAsCp1251) {
  EXPECT_EQ(ToDisplayUtf8("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет");
  EXPECT_EQ(ToDisplayUtf8("Привет"), "Привет");
  EXPECT_EQ(ToDisplayUtf8("plain"), "plain");
  // One stray byte makes the whole text Windows-1251, the valid UTF-8 around it included.
  EXPECT_EQ(ToDisplayUtf8("\xD0\x96\xFF"), "\xD0\xA0\xE2\x80\x93\xD1\x8F");
}

// The bytes end at the first NUL, so a case cannot contain a zero byte.
struct Utf8Case {
  const char* bytes;
  bool valid;
};
void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.bytes));
}

class IsValidUtf8Cases : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(IsValidUtf8Cases, Classifies) {
  EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid) << GetParam().bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsValidUtf8Cases,
    ::testing::Values(Utf8Case{"", true}, Utf8Case{"abc", true}, Utf8Case{"Привет", true},
                      Utf8Case{"\xE4\xB8\xAD", true}, Utf8Case{"\xF0\x9F\x98\x80", true},
                      Utf8Case{"\xF4\x8F\xBF\xBF", true},   // U+10FFFF, the last code point
                      Utf8Case{"\x80", false},              // lone continuation byte
                      Utf8Case{"\xD0", false},              // cut short
                      Utf8Case{"\xE4\xB8", false},          // cut short
                      Utf8Case{"\xC0\x80", false},          // overlong NUL
                      Utf8Case{"\xE0\x80\x80", false},      // overlong
                      Utf8Case{"\xED\xA0\x80", false},      // surrogate
                      Utf8Case{"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
                      Utf8Case{"\xF8\x88\x80\x80\x80", false}, Utf8Case{"\xFF", false},
                      Utf8Case{"\xCF\xF0\xE8", false}));

TEST(IsAscii, OnlySevenBitBytes) {
  EXPECT_TRUE(IsAscii(""));
  // 0x7F is the last ASCII byte and 0x80 the first one beyond, so these two lines fix the
  // boundary.
  EXPECT_TRUE(IsAscii("a\x7F"));
  EXPECT_FALSE(IsAscii("a\x80"));
  EXPECT_FALSE(IsAscii("Ж"));
}

}  // namespace
}  // namespace zentrova
