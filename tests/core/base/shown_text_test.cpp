#include "base/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrova {
namespace {

struct ShownCase {
  std::string text;
  size_t maxBytes;
  std::string shown;
};

TEST(ShownText, EscapesControlsAndForeignBytesAndCutsAtACharacter) {
  const size_t all = std::string::npos;
  const ShownCase cases[] = {
      {"plain name.zip", all, "plain name.zip"},
      {"Архив", all, "Архив"},
      {"\x1b[2J\x07", all, "\\x1B[2J\\x07"},
      {"a\tb\r\n", all, "a\\x09b\\x0D\\x0A"},
      {"del\x7f", all, "del\\x7F"},
      {"csi\xc2\x9b", all, "csi\\u{009B}"},      // a C1 control in UTF-8 form
      {"\xe0\xf2\xee", all, "\\xE0\\xF2\\xEE"},  // Windows-1251 bytes, no UTF-8
      {"a\xe2\x80\xa8"
       "b\xe2\x80\xa9",
       all, "a\\u{2028}b\\u{2029}"},                       // line and paragraph ends
      {"x\xe2\x80\xaegpj.exe", all, "x\\u{202E}gpj.exe"},  // right-to-left override
      {"\xe2\x81\xa6r\xe2\x81\xa9 \xe2\x80\xaa", all, "\\u{2066}r\\u{2069} \\u{202A}"},
      {"\xe2\x80\x8fmark", all, "\xe2\x80\x8fmark"},  // a mark is no override: it stays
      {"abcdef", 3, "abc... (6 bytes)"},
      {"ЖЖ", 3, "Ж... (4 bytes)"},  // never half a character
      {"abc", 3, "abc"},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(ShownText(c.text, c.maxBytes), c.shown) << c.text;
    // Shown text is plain: showing it again changes nothing.
    EXPECT_EQ(ShownText(ShownText(c.text, c.maxBytes)), ShownText(c.text, c.maxBytes));
  }
}

TEST(ShownText, QuotedValueIsCutAndAMessageKeepsItsLines) {
  const std::string value = "\x1b" + std::string(1000, 'x');
  const std::string quoted = QuotedValue(value);
  EXPECT_EQ(quoted, "'\\x1B" + std::string(kShownValueBytes - 1, 'x') + "... (1001 bytes)'");
  EXPECT_EQ(ShownMessage("first\x1b\n  second\t\n"), "first\\x1B\n  second\\x09\n");
}

}  // namespace
}  // namespace zentrova
