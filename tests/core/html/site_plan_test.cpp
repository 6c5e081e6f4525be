/*
 * Plans the pages of a site before any is written, and checks their names, their order and the
 * clashes between them. A SitePlan is built from a grid, the options and a flag that adds the
 * frame pages; its queries answer with indexes into Pages(). PageNameProblem judges a single name,
 * and PagesOutside gives the same wording for planned pages. Only the last test looks at real
 * files, so the folder /site of the others need not exist.
 */
#include "html/site_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "base/disk.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

// Only the exact names "." and ".." count as directories, so "..htm" passes. Windows style refuses
// both slashes and also a drive prefix such as "C:".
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

// With separate set, each listed row gets a page of its own; otherwise a single list.htm stands in
// for them.
PageOptions Options(bool separate) {
  PageOptions o;
  o.htmlDir = "/site";
  o.separateFiles = separate;
  o.style = PathStyle::Posix();
  return o;
}

// Row 0 gets no page, so four rows give three row pages. The descriptions cover a plain name, an
// empty one and one that leaves the folder. SetCell takes the column before the row.
FileGrid Grid() {
  FileGrid g;
  g.SetRowCount(4);
  g.SetCell(kColDescription, 1, "readme.txt");
  g.SetCell(kColDescription, 2, "");
  g.SetCell(kColDescription, 3, "../up");
  return g;
}

TEST(SitePlan, InWritingOrder) {
  std::vector<std::string> paths;
  // The flag true puts index.htm and top.htm ahead of the catalogue page; the test below passes
  // false and starts with cat.htm.
  const SitePlan site(Grid(), Options(false), true);
  for (const PlannedPage& p : site.Pages()) paths.push_back(p.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/site/index.htm", "/site/top.htm", "/site/cat.htm",
                                             "/site/list.htm"}));
  EXPECT_EQ(SitePlan::What(site.Pages()[1]), "title page");
}

TEST(SitePlan, OnePagePerRowWithoutFrame) {
  const SitePlan site(Grid(), Options(true), false);
  const std::vector<PlannedPage>& pages = site.Pages();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].path, "/site/cat.htm");
  EXPECT_EQ(pages[0].row, 0);
  // The page name is the description with its extension replaced: readme.txt gives readme.htm, an
  // empty cell gives just ".htm", and "../up" gains the extension.
  EXPECT_EQ(pages[1].name, "readme.htm");
  EXPECT_EQ(SitePlan::What(pages[1]), "page of row 1");
  EXPECT_EQ(pages[2].name, ".htm");
  EXPECT_EQ(pages[3].name, "../up.htm");
  EXPECT_EQ(pages[3].row, 3);
  // Only the row whose name leaves the folder is refused.
  const auto outside = site.PagesOutside();
  ASSERT_EQ(outside.size(), 1u);
  // This is the index into Pages(); it equals the row number here because the catalogue page takes
  // index 0.
  EXPECT_EQ(outside[0].first, 3u);
  EXPECT_EQ(outside[0].second, "'../up.htm' has a directory part");
}

// Pages of one path are chained in writing order; the last one written stays.
TEST(SitePlan, PagesOfOnePathAreGroupedInWritingOrder) {
  FileGrid g;
  g.SetRowCount(5);
  // a.txt and a.doc both become a.htm, and cat.txt in row 4 falls on the catalogue page, so two
  // paths are shared.
  g.SetCell(kColDescription, 1, "a.txt");
  g.SetCell(kColDescription, 2, "b.txt");
  g.SetCell(kColDescription, 3, "a.doc");
  g.SetCell(kColDescription, 4, "cat.txt");
  const SitePlan site(g, Options(true), false);
  std::vector<std::string> groups;
  for (const size_t first : site.FirstPages()) {
    // PagesOfPath starts from the first page of a path and joins the labels that What gives for
    // each page on it.
    groups.push_back(site.Pages()[first].name + ": " + site.PagesOfPath(first, SitePlan::What));
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"cat.htm: catalogue page, page of row 4",
                                              "a.htm: page of row 1, page of row 3",
                                              "b.htm: page of row 2"}));
  // b.htm has a single page and is left out. Sets are compared because the order of a hash set
  // isn't fixed.
  EXPECT_EQ(site.SharedPaths(), (std::unordered_set<std::string>{"/site/cat.htm", "/site/a.htm"}));
}

// Which pages exist is asked of the run's disk once, and the answer names each path once.
TEST(SitePlan, ExistingPagesOncePerPath) {
  testing::TempDir dir;
  testing::WriteBytes(dir / "a.htm", "old");
  // This file is on disk but not in the plan, as separate pages leave out list.htm; cat.htm is the
  // reverse, planned but absent. Neither may be reported.
  testing::WriteBytes(dir / "list.htm", "old");
  PageOptions o = Options(true);
  o.htmlDir = dir.Path().string();
  o.style = PathStyle::Native();
  FileGrid g;
  g.SetRowCount(3);
  // Both rows lead to a.htm, yet the answer must hold that path once.
  g.SetCell(kColDescription, 1, "a.txt");
  g.SetCell(kColDescription, 2, "a.doc");
  Disk disk;
  const SitePlan site(g, o, false);
  std::vector<std::string> existing;
  for (const size_t i : site.ExistingPages(disk)) existing.push_back(site.Pages()[i].name);
  EXPECT_EQ(existing, (std::vector<std::string>{"a.htm"}));
}

}  // namespace
}  // namespace zentrova
