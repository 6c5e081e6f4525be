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

TEST(WindowsNameProblem, NamesWhatWindowsRefuses) {
  struct Case {
    const char* name;
    const char* problem;  // empty: Windows and FAT hold the name
  };
  const Case cases[] = {
      {"readme.txt", ""},
      {"Программа.zip", ""},
      {".hidden", ""},
      {"a b.c d", ""},
      {"CONSOLE.txt", ""},
      {"COM0", ""},
      {"LPT10.txt", ""},
      {"xcon", ""},
      {"a<b", "reserved character '<'"},
      {"a>b", "reserved character '>'"},
      {"c:d", "reserved character ':'"},
      {"say \"hi\"", "reserved character '\"'"},
      {"back\\slash", "reserved character '\\'"},
      {"pipe|and?star*", "reserved characters '|', '?', '*'"},
      {"tab\there", "control character 0x09"},
      {"bell\x07.txt", "control character 0x07"},
      {"ends.", "ends in a dot"},
      {"ends ", "ends in a blank"},
      {"CON", "reserved device name CON"},
      {"con.txt", "reserved device name CON"},
      {"Prn.tar.gz", "reserved device name PRN"},
      {"aux", "reserved device name AUX"},
      {"NUL .txt", "reserved device name NUL"},
      {"com1", "reserved device name COM1"},
      {"COM9.zip", "reserved device name COM9"},
      {"lpt1", "reserved device name LPT1"},
      {"LPT9.", "ends in a dot; reserved device name LPT9"},
      {"a:b?.", "reserved characters ':', '?'; ends in a dot"},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsNameProblem(c.name), c.problem) << c.name;
}

TEST(NameCaseKey, FoldsLatinAndCyrillicAlike) {
  EXPECT_EQ(NameCaseKey("ReadMe.TXT"), NameCaseKey("readme.txt"));
  EXPECT_EQ(NameCaseKey("ПРОГРАММА.zip"), NameCaseKey("программа.ZIP"));
  EXPECT_NE(NameCaseKey("программа.zip"), NameCaseKey("програмa.zip"));
  // A name that is not UTF-8 is read as Windows-1251: "\xCF" is "П", "\xEF" is "п".
  EXPECT_EQ(NameCaseKey("\xCF.zip"), NameCaseKey("п.zip"));
}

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
