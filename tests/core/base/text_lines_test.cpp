#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zentrova {
namespace {

struct Lines {
  std::string text;
  std::vector<std::string> lines;        // by the format's rule: CR and CR LF end a line
  std::vector<std::string> anyEnd = {};  // by the rule of files people write: a lone LF too
};
void PrintTo(const Lines& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class LineCursorCases : public ::testing::TestWithParam<Lines> {};

// Texts from elsewhere keep a Ctrl-Z as a character: the lines go on after it.
TEST(LineCursor, CtrlZIsTextWhereToldSo) {
  LineCursor cursor(
      "a\x1A"
      "b\r\n\x1A\nc",
      LineEnds::kAny, CtrlZ::kIsText);
  std::vector<std::string> got;
  while (!cursor.AtEnd()) got.emplace_back(cursor.ReadLine());
  EXPECT_EQ(got, (std::vector<std::string>{"a\x1A"
                                           "b",
                                           "\x1A", "c"}));
}

std::vector<std::string> Split(const std::string& text, LineEnds ends) {
  LineCursor cursor(text, ends);
  std::vector<std::string> got;
  while (!cursor.AtEnd()) {
    got.emplace_back(cursor.ReadLine());
    if (got.size() > 100) break;  // a cursor that does not advance
  }
  EXPECT_EQ(cursor.ReadLine(), "");  // reading past the end gives an empty line
  EXPECT_TRUE(cursor.AtEnd());
  return got;
}

TEST_P(LineCursorCases, SplitsByTheLineRules) {
  EXPECT_EQ(Split(GetParam().text, LineEnds::kCarriageReturn), GetParam().lines);
  // Where no lone LF is involved both rules agree.
  const auto& any = GetParam().anyEnd.empty() ? GetParam().lines : GetParam().anyEnd;
  EXPECT_EQ(Split(GetParam().text, LineEnds::kAny), any);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineCursorCases,
    ::testing::Values(Lines{"", {}}, Lines{"a", {"a"}}, Lines{"a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
                      Lines{"a\r\nb", {"a", "b"}, {"a", "b"}},
                      Lines{"a\rb", {"a", "b"}},  // CR alone ends a line
                      Lines{"a\r", {"a"}}, Lines{"a\r\r", {"a", ""}}, Lines{"\r\n", {""}, {""}},
                      Lines{"a\r\n\r\nb", {"a", "", "b"}, {"a", "", "b"}},  // empty line kept
                      Lines{"a\nb", {"a\nb"}, {"a", "b"}}, Lines{"\n", {"\n"}, {""}},
                      Lines{"a\nb\n", {"a\nb\n"}, {"a", "b"}},  // a file from a Linux editor
                      Lines{"a\n\nb", {"a\n\nb"}, {"a", "", "b"}},
                      Lines{"a\n\rb", {"a\n", "b"}, {"a", "", "b"}},  // LF then CR: two line ends
                      Lines{"a\r\n\nb", {"a", "\nb"}, {"a", "", "b"}},
                      Lines{"a\x1A"
                            "b",
                            {"a"}},  // Ctrl-Z ends the text
                      Lines{"\x1A"
                            "abc",
                            {}},
                      Lines{"a\r\n\x1A\r\nb", {"a"}, {"a"}},
                      Lines{"\xD0\x96\r\n\xCF", {"\xD0\x96", "\xCF"}},
                      Lines{std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}}));

TEST(HasLineEnd, TellsWhetherTheFirstLineIsComplete) {
  EXPECT_FALSE(HasLineEnd("title without end"));
  EXPECT_TRUE(HasLineEnd("title\r"));
  EXPECT_TRUE(HasLineEnd("title\nmore"));
  EXPECT_FALSE(HasLineEnd("title\nmore", LineEnds::kCarriageReturn));
  EXPECT_TRUE(HasLineEnd("title\x1A"));
}

TEST(SkipUtf8Bom, DropsOnlyAMarkAtTheStart) {
  EXPECT_EQ(SkipUtf8Bom("\xEF\xBB\xBFTitle"), "Title");
  EXPECT_EQ(SkipUtf8Bom("Title\xEF\xBB\xBF"), "Title\xEF\xBB\xBF");
  EXPECT_EQ(SkipUtf8Bom("\xEF\xBB"), "\xEF\xBB");
  EXPECT_EQ(SkipUtf8Bom(""), "");
}

}  // namespace
}  // namespace zentrova
