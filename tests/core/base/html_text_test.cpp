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

}  // namespace
}  // namespace zentrova
