/*
 * Tests the filling of numbered places in a message and the translation of messages. Translation
 * looks a phrase up by its English text, so a message from elsewhere, such as a library's error,
 * comes back unchanged.
 */
#include "base/said.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrova {
namespace {

TEST(Fill, PutsEachArgumentWhereItsNumberStandsAndNeverReadsDataAsAPattern) {
  struct Case {
    std::string_view pattern;
    std::vector<std::string_view> args;
    std::string expected;
  };
  // A number with no argument leaves nothing in its place, and a "%" without a number stays.
  const Case cases[] = {
      {"row %1 (%2)", {"3", "a.zip"}, "row 3 (a.zip)"},
      {"%2 и %1", {"a", "b"}, "b и a"},
      {"%1%1", {"x"}, "xx"},
      {"50% off %1", {"%2"}, "50% off %2"},  // a name holding "%2" stays as it is
      {"%3 missing", {"a"}, " missing"},
      {"ends in %", {}, "ends in %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern));
    std::string out;
    // A braced list has its length fixed in the source, so the vector is spread out by count. The
    // default branch passes two arguments; a case with three would need a branch of its own.
    switch (c.args.size()) {
      case 0:
        out = Fill(c.pattern, {});
        break;
      case 1:
        out = Fill(c.pattern, {c.args[0]});
        break;
      default:
        out = Fill(c.pattern, {c.args[0], c.args[1]});
        break;
    }
    EXPECT_EQ(out, c.expected);
  }
}

TEST(Translated, SaysAKnownPhraseInTheLanguageAndLeavesOtherTextAsItIs) {
  EXPECT_EQ(Translated(said::kTooManyPixels.english, Language::kRussian),
            said::kTooManyPixels.russian);
  EXPECT_EQ(Translated(said::kTooManyPixels.english, Language::kEnglish),
            said::kTooManyPixels.english);
  EXPECT_EQ(Translated("VipsJpeg: premature end of file", Language::kRussian),
            "VipsJpeg: premature end of file");
}

}  // namespace
}  // namespace zentrova
