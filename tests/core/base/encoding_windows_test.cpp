#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/encoding.h"
#include "base/wide_text.h"

namespace zentrova {
namespace {

// The system's own code page 1251 is the reference on Windows.
TEST(Cp1251Table, MatchesTheSystemCodePageBothWays) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (b == 0x98) continue;  // unassigned in Windows-1251
    const char byte = static_cast<char>(b);
    wchar_t wide = 0;
    ASSERT_EQ(MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1), 1)
        << "byte " << b;
    const std::string expected = Utf8FromWide(std::wstring(1, wide));
    EXPECT_EQ(Cp1251ToUtf8(std::string(1, byte)), expected) << "byte " << b;
    EXPECT_EQ(ToCp1251(expected), std::string(1, byte)) << "byte " << b;
    EXPECT_EQ(UnicodeToCp1251(static_cast<char32_t>(wide)), b) << "byte " << b;
  }
}

}  // namespace
}  // namespace zentrova
