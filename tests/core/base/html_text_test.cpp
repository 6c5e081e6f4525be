#include "base/html_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace zentrova {
namespace {

TEST(HtmlText, ControlCharactersOfAUtf8PageBecomeReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {std::string("a\0b", 3), "a" + fffd + "b"},
      {"\x1b[31mred\x7f", fffd + "[31mred" + fffd},
      {"c1 \xC2\x80 \xC2\x9F end", "c1 " + fffd + " " + fffd + " end"},
  };
  for (const auto& [page, clean] : cases) {
    std::string out = "left over";
    EXPECT_TRUE(ReplaceControlCharacters(page, out)) << page;
    EXPECT_EQ(out, clean);
  }
  // Text without them is used as it is (a lead byte alone at the end is no control).
  for (const std::string page :
       {"", "<p>tab\tline\r\n</p>", "nbsp\xC2\xA0 Ж \xE2\x80\xA8", "\xC2"}) {
    std::string out = "untouched";
    EXPECT_FALSE(ReplaceControlCharacters(page, out)) << page;
    EXPECT_EQ(out, "untouched");
  }
}

// Pages are swept eight bytes at a time: a control must be found wherever it lies against
// those words, the two bytes of a C1 control also when they straddle two of them.
TEST(HtmlText, ControlCharactersAreFoundAtEveryPlaceOfAPage) {
  const std::string fffd = "\xEF\xBF\xBD";
  const std::string text = "<p>plain text of a page, long enough</p>";
  for (const std::string control : {"\x01", "\x1F", "\x7F", "\xC2\x85"}) {
    for (size_t at = 0; at <= 20; ++at) {
      for (size_t second : {at, at + 7, at + 8, at + 13}) {
        std::string page = text;
        std::string clean = text;
        if (second != at) {
          page.insert(second, control);
          clean.insert(second, fffd);
        }
        page.insert(at, control);
        clean.insert(at, fffd);
        std::string out;
        EXPECT_TRUE(ReplaceControlCharacters(page, out)) << at << " " << second;
        EXPECT_EQ(out, clean) << at << " " << second;
      }
    }
  }
  // Tabs, line ends and non-breaking spaces at every place are no controls.
  for (const std::string allowed : {"\t", "\r\n", "\xC2\xA0", "Ж"}) {
    for (size_t at = 0; at <= text.size(); ++at) {
      std::string page = text;
      page.insert(at, allowed);
      std::string out = "untouched";
      EXPECT_FALSE(ReplaceControlCharacters(page, out)) << at;
    }
  }
}

}  // namespace
}  // namespace zentrova
