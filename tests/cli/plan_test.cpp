/*
 * Checks how pages are named and planned, and how the command line answers the questions a page
 * writer asks. A small grid and a set of options go through PlanPages, and the resulting paths,
 * names and rows are compared in order. PageNameProblem judges single names under both path
 * styles. CliPrompts is driven as in a run, SaveFileName before Confirm, since its answers depend
 * on the paths offered earlier.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_prompts.h"
#include "page_plan.h"

namespace zentrova::cli {
namespace {

TEST(PageNameProblem, OnlyBareFileNamesPass) {
  struct Case {
    const char* name;
    PathStyle style;
    const char* problem;  // empty: the name is fine
  };
  const Case cases[] = {
      {"list.htm", PathStyle::Posix(), ""},
      {"..htm", PathStyle::Posix(), ""},
      {".htm", PathStyle::Posix(), ""},
      {"a b&c.htm", PathStyle::Posix(), ""},
      {"", PathStyle::Posix(), "the name is empty"},
      {".", PathStyle::Posix(), "'.' names a directory"},
      {"..", PathStyle::Posix(), "'..' names a directory"},
      {"../list.htm", PathStyle::Posix(), "'../list.htm' has a directory part"},
      {"sub/list.htm", PathStyle::Posix(), "'sub/list.htm' has a directory part"},
      {"/list.htm", PathStyle::Posix(), "'/list.htm' has a directory part"},
      // A backslash is an ordinary character of a POSIX name, a separator on Windows.
      {"a\\b.htm", PathStyle::Posix(), ""},
      {"a\\b.htm", PathStyle::Windows(), "'a\\b.htm' has a directory part"},
      {"..\\b.htm", PathStyle::Windows(), "'..\\b.htm' has a directory part"},
      {"C:b.htm", PathStyle::Windows(), "'C:b.htm' has a directory part"},
      {"a/b.htm", PathStyle::Windows(), "'a/b.htm' has a directory part"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageNameProblem(c.name, c.style), c.problem) << c.name;
  }
}

// The path style is fixed, so the expected paths have forward slashes whatever platform runs the
// tests.
PageOptions Options(bool separate) {
  PageOptions o;
  o.htmlDir = "/site";
  o.separateFiles = separate;
  o.style = PathStyle::Posix();
  return o;
}

// Row 0 gets no description here. The other three cover an extension to replace, an empty text and
// a directory part.
FileGrid Grid() {
  FileGrid g;
  g.SetRowCount(4);
  g.SetCell(kColDescription, 1, "readme.txt");
  g.SetCell(kColDescription, 2, "");
  g.SetCell(kColDescription, 3, "../up");
  return g;
}

TEST(PlanPages, InWritingOrder) {
  std::vector<std::string> paths;
  for (const PlannedPage& p : PlanPages(Grid(), Options(false), true)) paths.push_back(p.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/site/index.htm", "/site/top.htm", "/site/cat.htm",
                                             "/site/list.htm"}));
}

TEST(PlanPages, OnePagePerRowWithoutFrame) {
  // Without the frame, index.htm and top.htm drop out, and the four rows give four pages.
  const std::vector<PlannedPage> pages = PlanPages(Grid(), Options(true), false);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].path, "/site/cat.htm");
  EXPECT_EQ(pages[0].row, 0);
  EXPECT_EQ(pages[1].name, "readme.htm");
  EXPECT_EQ(pages[1].what, "page of row 1");
  // Planning passes odd names on instead of refusing them. An empty description leaves just the
  // extension, which PageNameProblem accepts, while "../up.htm" is a name it reports. The dots of
  // "../" are not taken for the start of an extension.
  EXPECT_EQ(pages[2].name, ".htm");
  EXPECT_EQ(pages[3].name, "../up.htm");
  EXPECT_EQ(pages[3].row, 3);
}

TEST(CliPrompts, ReplacesOnlyUnderForceOrItsOwnPage) {
  std::ostringstream err;
  CliPrompts prompts(false, {"/site/a.htm"}, err);
  EXPECT_EQ(prompts.SaveFileName("/site/b.htm"), "/site/b.htm");
  EXPECT_FALSE(prompts.Confirm("Rewrite file /site/b.htm?"));
  // The first page of a shared name meets a file that was there before the run.
  EXPECT_EQ(prompts.SaveFileName("/site/a.htm"), "/site/a.htm");
  // The same question gets two answers: no at the first offer of a.htm, yes at the second. So
  // Confirm must follow the SaveFileName of its own page.
  EXPECT_FALSE(prompts.Confirm("Rewrite file /site/a.htm?"));
  // The second one meets the page written a moment ago.
  EXPECT_EQ(prompts.SaveFileName("/site/a.htm"), "/site/a.htm");
  EXPECT_TRUE(prompts.Confirm("Rewrite file /site/a.htm?"));
  // Refusals are kept in the order they were made, not sorted, and the later yes for a.htm does
  // not remove its entry.
  EXPECT_EQ(prompts.Declined(), (std::vector<std::string>{"/site/b.htm", "/site/a.htm"}));

  CliPrompts forced(true, {}, err);
  forced.SaveFileName("/site/b.htm");
  EXPECT_TRUE(forced.Confirm("Rewrite file /site/b.htm?"));
  EXPECT_TRUE(forced.Declined().empty());

  forced.ShowMessage("hello");
  // Both objects write to this stream, so the exact match also shows that the refusals above
  // printed nothing.
  EXPECT_EQ(err.str(), "zentrova-cli: hello\n");
}

TEST(CliPrompts, CountsThePagesOffered) {
  std::ostringstream err;
  CliPrompts prompts(false, {}, err);
  std::vector<int> seen;
  prompts.SetPageCallback([&seen](int n) { seen.push_back(n); });
  prompts.SaveFileName("/a");
  prompts.SaveFileName("/b");
  prompts.SaveFileName("/a");
  // Offers are counted, not distinct paths: the second "/a" is number 3.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace zentrova::cli
