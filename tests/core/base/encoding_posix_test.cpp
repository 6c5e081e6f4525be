/*
 * Compares the project's Windows-1251 conversions with those of iconv for the bytes 0x80 to 0xFF.
 * The UTF-8 text iconv gives for a byte is the reference for both directions, so the test carries
 * no table of expected characters.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "base/encoding.h"

namespace zentrova {
namespace {

// Converts with the C library's own tables; returns false when it rejects the input.
bool Iconv(const char* to, const char* from, const std::string& in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string src = in;
  char buf[64];
  char* inPtr = src.data();
  size_t inLeft = src.size();
  char* outPtr = buf;
  size_t outLeft = sizeof buf;
  const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // A result longer than the 64-byte buffer ends here too, because iconv reports an error when the
  // output does not fit. The callers convert one character at a time.
  if (rc == static_cast<size_t>(-1) || inLeft != 0) return false;
  out.assign(buf, outPtr);
  return true;
}

TEST(Cp1251Table, MatchesTheCLibraryBothWays) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (b == 0x98) continue;  // unassigned in Windows-1251; the C library rejects it
    const std::string byte(1, static_cast<char>(b));
    std::string expected;
    ASSERT_TRUE(Iconv("UTF-8", "CP1251", byte, expected)) << "iconv cannot read byte " << b;
    EXPECT_EQ(Cp1251ToUtf8(byte), expected) << "byte " << b;

    std::string back;
    ASSERT_TRUE(Iconv("CP1251", "UTF-8", expected, back));
    // The reference has to survive its own round trip before it can judge ToCp1251.
    ASSERT_EQ(back, byte);
    EXPECT_EQ(ToCp1251(expected), byte) << "byte " << b;
    EXPECT_EQ(ToCp1251Html(expected), byte) << "byte " << b;
    EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(static_cast<unsigned char>(b))), b);
  }
}

}  // namespace
}  // namespace zentrova
