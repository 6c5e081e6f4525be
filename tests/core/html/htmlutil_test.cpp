#include "html/htmlutil.h"

#include <gtest/gtest.h>

namespace zentrova {
namespace {

TEST(ColorToHTML, WritesRedGreenBlue) {
  const std::pair<Color, const char*> cases[] = {
      {0x000000FF, "#FF0000"},  // pure red
      {0x00123456, "#563412"},  // red 56, green 34, blue 12
      {0x00FFFFFF, "#FFFFFF"},
      {0x00000000, "#000000"},
      {0x000080FF, "#FF8000"},
      {0x00FF0000, "#0000FF"},
      {0x0000FF00, "#00FF00"},
      // A value using the fourth byte has more digits; only the first six count.
      {0x01234567, "#563412"},
      {0xFF000000, "#0000FF"},
  };
  for (const auto& [color, text] : cases) {
    EXPECT_EQ(ColorToHTML(color), text) << std::hex << color;
  }
}

TEST(NormalizeColor, RoundsEveryByteToTheNearestMultipleOf51) {
  const std::pair<Color, Color> cases[] = {
      {25, 0},
      {26, 51},
      {128, 153},
      {229, 204},
      {230, 255},
      {255, 255},
      {0, 0},
      {76, 51},
      {77, 102},  // red 25, green 128, blue 255 -> red 0, green 153, blue 255
      {0x00FF8019, 0x00FF9900},
      {0x19000000, 0x00000000},  // the fourth byte is rounded too
      {0x1A1A1A1A, 0x33333333},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(NormalizeColor(in), out) << std::hex << in;
  }
}

TEST(UrlEncode, KeepsOnlySafeCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"../files/arc.zip", "../files/arc.zip"},
      {"AZaz09-._~!$'()*+,;=@/:", "AZaz09-._~!$'()*+,;=@/:"},
      // A ":" before the first "/" would read as a scheme.
      {"javascript:alert(3)", "javascript%3Aalert(3)"},
      {"https://host/y", "https%3A//host/y"},
      {"c:d/e:f", "c%3Ad/e:f"},
      {"D:/x", "D%3A/x"},
      {"a b", "a%20b"},
      {"a#b?c", "a%23b%3Fc"},
      {"100%28", "100%2528"},
      {"q\"u<o>t&e", "q%22u%3Co%3Et%26e"},
      {"\xD0\xA4", "%D0%A4"},  // UTF-8 "Ф"
      {"\xCF\xF0", "%CF%F0"},  // raw Windows-1251 bytes stay themselves
      {"a\\b", "a%5Cb"},
      {"[x]{y}|^`", "%5Bx%5D%7By%7D%7C%5E%60"},
      {"\t\r\n", "%09%0D%0A"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(UrlEncode(in, PathStyle::Posix()), out) << in;
  }
  // Where "\" separates path parts it stays one.
  EXPECT_EQ(UrlEncode("D:\\files a", PathStyle::Windows()), "D:\\files%20a");
  // A drive stays a drive there; any other first part with a ":" is no scheme either.
  EXPECT_EQ(UrlEncode("D:", PathStyle::Windows()), "D:");
  EXPECT_EQ(UrlEncode("javascript:x", PathStyle::Windows()), "javascript%3Ax");
  EXPECT_EQ(UrlEncode("a\\b:c", PathStyle::Windows()), "a\\b:c");
}

TEST(LinksInside, OnlyPathsBelowTheCollectionBecomeLinks) {
  const std::pair<const char*, bool> cases[] = {
      {"arc.zip", true},
      {"sub/deep/arc.zip", true},
      {"sub/../arc.zip", true},
      {"javascript:alert(3)", true},  // a file of that name; its ":" is encoded in the link
      {"https://host/y", true},       // likewise a folder "https:" (its ":" encoded)
      {"/etc/passwd", false},
      {"//host/y", false},
      {"../secret.zip", false},
      {"sub/../../secret.zip", false},
  };
  for (const auto& [path, inside] : cases) {
    EXPECT_EQ(LinksInside(path, PathStyle::Posix()), inside) << path;
  }
  EXPECT_FALSE(LinksInside("C:\\x.zip", PathStyle::Windows()));
  EXPECT_FALSE(LinksInside("\\\\host\\y", PathStyle::Windows()));
  EXPECT_FALSE(LinksInside("sub\\..\\..\\x", PathStyle::Windows()));
  EXPECT_TRUE(LinksInside("sub\\x.zip", PathStyle::Windows()));
}

TEST(HtmlEscape, EscapesTheFourMarkupCharacters) {
  EXPECT_EQ(HtmlEscape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  EXPECT_EQ(HtmlEscape("plain.zip"), "plain.zip");
  EXPECT_EQ(HtmlEscape("\xCF\xF0&"), "\xCF\xF0&amp;");
}

}  // namespace
}  // namespace zentrova
