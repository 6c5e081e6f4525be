#include "html/site_check.h"

#include <gtest/gtest.h>

#include <string>

#include "filelist/file_grid.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using testing::TempDir;
using testing::WriteBytes;

// The check in the core, without the batch program: a grid as a DIRINFO file would give it.
TEST(CheckSite, FindsOnAGridGivenAsItStands) {
  TempDir d;
  const std::string root = d.Str();
  WriteBytes(d.Path() / "texts/a.txt", "A\r\n");
  WriteBytes(d.Path() / "texts/unused.txt", "U\r\n");
  WriteBytes(d.Path() / "pics/b.jpg", "j");
  FileGrid grid;
  grid.SetRowCount(3);
  const char* rows[][4] = {{"A ∑", "a.zip", "", "a.txt"}, {"b", "b.zip", "", "b.txt"}};
  for (int r = 1; r <= 2; ++r) {
    grid.SetCell(kColTitle, r, rows[r - 1][0]);
    grid.SetCell(kColPath, r, rows[r - 1][1]);
    grid.SetCell(kColPicture, r, rows[r - 1][2]);
    grid.SetCell(kColDescription, r, rows[r - 1][3]);
  }
  SiteCheckOptions options;
  options.page.filesDir = root + "/files";
  options.page.textsDir = root + "/texts";
  options.page.imagesDir = root + "/pics";
  options.page.htmlDir = root + "/html";
  options.page.style = PathStyle::Posix();
  const std::vector<Finding> findings = CheckSite(grid, options);
  const std::vector<Finding> expected = {
      {FindingKind::kNoDescription, root + "/files/b.zip",
       "no description file " + root + "/texts/b.txt"},
      {FindingKind::kOrphanDescription, root + "/texts/unused.txt", "used by no listed file"},
      {FindingKind::kOrphanPicture, root + "/pics/b.jpg", "used by no listed file"},
      {FindingKind::kTitleText, root + "/files/a.zip", "title: U+2211 (∑)"},
  };
  EXPECT_EQ(findings, expected);
  EXPECT_STREQ(FindingKindName(FindingKind::kReplacesPage), "replaces-page");
}

}  // namespace
}  // namespace zentrova
