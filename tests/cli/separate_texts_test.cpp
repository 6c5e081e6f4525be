// One page per file with --create-texts: the list is made before the check of the pages and
// the missing descriptions only after it. Pages and descriptions must be those of a list
// made while creating the descriptions, as the wizard makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dates.h"
#include "cli_test_support.h"
#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "html/page_options.h"
#include "html/writers.h"
#include "support/scripted_prompts.h"

namespace zentrova::cli::testing {
namespace {

// files/ and texts/ under root; one description exists, a folder holds the name of another.
void MakeTree(const fs::path& root, const std::vector<std::string>& names) {
  for (const std::string& name : names) WriteBytes(root / "files" / FsPath(name), name);
  WriteBytes(root / "texts" / "kept.txt", "Kept title\r\nЕё описание\r\n");
  fs::create_directories(root / "texts" / "taken.txt");
}

// The wizard's way: a scan that creates the descriptions as it goes, then the pages.
void WriteReference(const fs::path& root, const std::string& texts = "texts", bool exclude = true) {
  ScanOptions scan;
  scan.root = (root / "files").string();
  scan.subDirectories = true;
  scan.exceptMask = exclude;
  scan.textsDir = (root / texts).string();
  scan.imagesDir = scan.root;
  scan.createTexts = true;
  FileGrid grid;
  ScanDirectory(grid, scan);
  PageOptions page;
  page.htmlDir = (root / "html").string();
  page.filesDir = scan.root;
  page.textsDir = scan.textsDir;
  page.imagesDir = scan.imagesDir;
  page.separateFiles = true;
  page.dateText = GeneratorDateText(GeneratorClock{1700000000, true}, '/', ':');
  fs::create_directories(page.htmlDir);
  YesPrompts prompts;
  WriteCatalogPage(grid, page, prompts);
  WriteFilePages(grid, page, prompts);
}

void ExpectSameFiles(const fs::path& expected, const fs::path& actual) {
  const std::vector<std::string> names = ListTree(expected);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(ListTree(actual), names);
  for (const std::string& name : names) {
    if (fs::is_directory(expected / FsPath(name))) continue;
    EXPECT_EQ(ReadBytes(actual / FsPath(name)), ReadBytes(expected / FsPath(name))) << name;
  }
}

struct NamesCase {
  const char* what;
  std::vector<std::string> names;
  bool bytesOnly = false;  // names only a system of byte names can hold
};

class SeparateCreateTexts : public ::testing::TestWithParam<NamesCase> {};

TEST_P(SeparateCreateTexts, GiveTheWizardsPagesAndDescriptions) {
  if (GetParam().bytesOnly && !kNamesAreBytes) {
    GTEST_SKIP() << "Windows cannot make a file whose name is not UTF-16 or holds a CR";
  }
  TempDir program, wizard;
  MakeTree(program.Path(), GetParam().names);
  MakeTree(wizard.Path(), GetParam().names);
  const RunResult r = RunProgram({"--source", "files", "--subdirs", "--texts", "texts", "--html",
                                  "html", "--separate", "--create-texts", "--no-frame"},
                                 program.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  WriteReference(wizard.Path());
  ExpectSameFiles(wizard.Path() / "texts", program.Path() / "texts");
  ExpectSameFiles(wizard.Path() / "html", program.Path() / "html");
}

// With the descriptions folder inside the listed tree and no exclusion list, the
// descriptions made in this run are files of the tree, which a listing made while creating
// them lists too (with pages of their own).
TEST(SeparateCreateTextsInsideTheTree, ListsTheDescriptionsMade) {
  TempDir program, wizard;
  for (const fs::path& root : {program.Path(), wizard.Path()}) {
    WriteBytes(root / "files" / "a.zip", "a");
    WriteBytes(root / "files" / "sub" / "b.zip", "b");
    fs::create_directories(root / "files" / "texts");
  }
  const RunResult r =
      RunProgram({"--source", "files", "--subdirs", "--no-exclude", "--texts", "files/texts",
                  "--html", "html", "--separate", "--create-texts", "--no-frame"},
                 program.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  WriteReference(wizard.Path(), "files/texts", false);
  ExpectSameFiles(wizard.Path() / "files", program.Path() / "files");
  ExpectSameFiles(wizard.Path() / "html", program.Path() / "html");
}

INSTANTIATE_TEST_SUITE_P(
    Names, SeparateCreateTexts,
    ::testing::Values(
        // Two files share a description: the second reads the one the first created.
        NamesCase{"SharedDescription",
                  {"a.zip", "a.rar", "kept.zip", "taken.zip", "sub/b.exe", "sub/a.doc", "Я.zip"}},
        // A shared name that is not UTF-8: the created description's first line differs
        // from the name, so the second file's title comes from it.
        NamesCase{"SharedNameNotUtf8", {"\xC0.zip", "\xC0.rar", "c.zip"}, true},
        // A shared name with a CR in it: its first line stops there.
        NamesCase{"SharedNameWithCr", {"x\ry.zip", "x\ry.rar", "d.zip"}, true}),
    [](const ::testing::TestParamInfo<NamesCase>& info) { return info.param.what; });

}  // namespace
}  // namespace zentrova::cli::testing
