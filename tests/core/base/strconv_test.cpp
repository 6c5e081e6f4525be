/*
 * Checks the conversion of decimal and "$" hexadecimal text to 32-bit and 64-bit integers, and the
 * formatting of numbers as hexadecimal. The tables of good and bad texts go through both the
 * throwing function and its Try form, so the two have to agree on what is a number. The last test
 * joins the halves by reading back what IntToHex wrote.
 */
#include "base/strconv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "base/errors.h"
#include "base/shown_text.h"

namespace zentrova {
namespace {

constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

struct Good32 {
  const char* text;
  int32_t value;
};
void PrintTo(const Good32& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class StrToIntAccepts : public ::testing::TestWithParam<Good32> {};

TEST_P(StrToIntAccepts, GivesTheValue) {
  const Good32& c = GetParam();
  EXPECT_EQ(StrToInt(c.text), c.value) << "text: '" << c.text << "'";
  int32_t v = 0;
  EXPECT_TRUE(TryStrToInt(c.text, v));
  EXPECT_EQ(v, c.value);
}

// Blanks are allowed in front, and a sign may precede the "$". The digits after "$" are taken as a
// bit pattern first and the sign is applied afterwards: "$FFFFFFFF" is -1, so "-$FFFFFFFF" is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToIntAccepts,
    ::testing::Values(
        Good32{"0", 0}, Good32{"123", 123}, Good32{"007", 7}, Good32{"+7", 7}, Good32{"-7", -7},
        Good32{"-0", 0}, Good32{"   42", 42}, Good32{"  -42", -42}, Good32{"2147483647", kMax32},
        Good32{"-2147483648", kMin32}, Good32{"00000000000000000000001", 1},
        // "$" digits are the 32-bit pattern, in either case.
        Good32{"$0", 0}, Good32{"$ff", 255}, Good32{"$FF", 255}, Good32{"$aBcDeF", 0xABCDEF},
        Good32{"$7FFFFFFF", kMax32}, Good32{"$80000000", kMin32}, Good32{"$FFFFFFFF", -1},
        Good32{"  $A", 10}, Good32{"-$10", -16}, Good32{"+$10", 16}, Good32{"-$FFFFFFFF", 1},
        // Leading zeros do not count against the eight digits.
        Good32{"$000000000FF", 255}, Good32{"$0000000000", 0}, Good32{"$00FFFFFFFF", -1}));

class StrToIntRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntRejects, ThrowsNamingTheText) {
  const std::string text = GetParam();
  try {
    StrToInt(text);
    // FAIL leaves the test function at once, so the Try form is checked only for texts that the
    // throwing form refused.
    FAIL() << "accepted '" << text << "'";
  } catch (const ConvertError& e) {
    // Control characters of the text are shown escaped.
    EXPECT_EQ(std::string(e.what()), "'" + ShownText(text) + "' is not a valid integer value");
  }
  int32_t v = 0;
  EXPECT_FALSE(TryStrToInt(text, v));
}

// Blanks are refused anywhere but in front, and a tab or line end is refused even there. The
// limits are tested one step outside: 2147483648 and -2147483649 in decimal, and nine digits
// without leading zeros after "$". "0x10" fails because "$" is the only prefix for hexadecimal.
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntRejects,
                         ::testing::Values("", " ", "+", "-", "$", "-$", "+ 1", "- 1", "+-1", "--1",
                                           "1 ", " 1 ", "1-", "\t1", "\n1", "1\t", "1.0", "1e3",
                                           "1,000", "0x10", "12G", "$G", "$ FF", "$FF ", "$-1",
                                           "$$1", "2147483648", "-2147483649",
                                           "99999999999999999999", "$100000000", "$123456789",
                                           "$FFFFFFFFF",
                                           "\xD9\xA1"  // an Arabic-Indic digit one
                                           ));

TEST(StrToInt, MessageFormat) {
  EXPECT_EQ(ConvertErrorMessage("$12G"), "'$12G' is not a valid integer value");
  // The quotes stay around an empty text, so the message still shows that nothing was given.
  EXPECT_EQ(ConvertErrorMessage(""), "'' is not a valid integer value");
}

struct Good64 {
  const char* text;
  int64_t value;
};
void PrintTo(const Good64& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class StrToInt64Accepts : public ::testing::TestWithParam<Good64> {};

TEST_P(StrToInt64Accepts, GivesTheValue) {
  const Good64& c = GetParam();
  EXPECT_EQ(StrToInt64(c.text), c.value) << "text: '" << c.text << "'";
  int64_t v = 0;
  EXPECT_TRUE(TryStrToInt64(c.text, v));
  EXPECT_EQ(v, c.value);
}

// The bit pattern is 64 bits wide here, so "$FFFFFFFF" is 4294967295, where StrToInt gives -1. The
// sign bit is reached only with sixteen digits: "$8000000000000000" is the smallest value and
// sixteen F digits are -1. As in the 32-bit form, leading zeros do not count against the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToInt64Accepts,
    ::testing::Values(Good64{"0", 0}, Good64{" 12", 12}, Good64{"2147483648", 2147483648LL},
                      Good64{"4294967296", 4294967296LL}, Good64{"-2147483649", -2147483649LL},
                      Good64{"9223372036854775807", kMax64}, Good64{"-9223372036854775808", kMin64},
                      Good64{"$100000000", 0x100000000LL}, Good64{"$FFFFFFFF", 0xFFFFFFFFLL},
                      Good64{"$7FFFFFFFFFFFFFFF", kMax64}, Good64{"$8000000000000000", kMin64},
                      Good64{"$FFFFFFFFFFFFFFFF", -1}, Good64{"-$10", -16},
                      Good64{"$0000FFFFFFFFFFFFFFFF", -1}));

class StrToInt64Rejects : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToInt64Rejects, ThrowsNamingTheText) {
  const std::string text = GetParam();
  try {
    StrToInt64(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const ConvertError& e) {
    // Control characters of the text are shown escaped.
    EXPECT_EQ(std::string(e.what()), "'" + ShownText(text) + "' is not a valid integer value");
  }
  int64_t v = 0;
  EXPECT_FALSE(TryStrToInt64(text, v));
}

// 18446744073709551616 is 2 to the power 64, which would wrap round to 0 if overflow went
// unnoticed. The last two texts have seventeen digits after "$", one more than fits.
INSTANTIATE_TEST_SUITE_P(Cases, StrToInt64Rejects,
                         ::testing::Values("", "-", "$", "1 ", "\t5", "4 GB", "9223372036854775808",
                                           "-9223372036854775809", "18446744073709551616",
                                           "$10000000000000000", "$1FFFFFFFFFFFFFFFF"));

// minDigits is a lower bound and not a width: 0x1234567 with 6 keeps its seven digits, while 255
// with 6 is padded to "0000FF". Zero still gives one digit when minDigits is 0.
struct Hex {
  uint64_t value;
  int minDigits;
  const char* text;
};
void PrintTo(const Hex& c, std::ostream* os) { *os << c.value << "/" << c.minDigits; }

class IntToHexCases : public ::testing::TestWithParam<Hex> {};

TEST_P(IntToHexCases, UpperCaseWithLeadingZeros) {
  const Hex& c = GetParam();
  EXPECT_EQ(IntToHex(c.value, c.minDigits), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntToHexCases,
                         ::testing::Values(Hex{0, 0, "0"}, Hex{0, 1, "0"}, Hex{0, 6, "000000"},
                                           Hex{10, 0, "A"}, Hex{255, 6, "0000FF"},
                                           Hex{0xFF0000, 6, "FF0000"}, Hex{0xABCDEF, 2, "ABCDEF"},
                                           Hex{0x1234567, 6, "1234567"},
                                           Hex{0xFFFFFFFF, 6, "FFFFFFFF"},
                                           Hex{0xFF, 10, "00000000FF"},
                                           Hex{0xFFFFFFFFFFFFFFFFull, 0, "FFFFFFFFFFFFFFFF"}));

TEST(IntToHex, ReadsBackThroughDollarForm) {
  for (const int32_t v : {0, 1, 255, 0x123456, kMax32, kMin32, -1}) {
    // The cast to uint32_t comes first because IntToHex is used with 64-bit values. A plain -1
    // widened to 64 bits would give sixteen F digits, and StrToInt takes no more than eight;
    // through the cast it is "$FFFFFFFF", which reads back as -1. Small values arrive padded, 1 as
    // "$000001".
    EXPECT_EQ(StrToInt("$" + IntToHex(static_cast<uint32_t>(v), 6)), v) << v;
  }
}

}  // namespace
}  // namespace zentrova
