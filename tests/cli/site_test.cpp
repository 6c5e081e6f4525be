// The real zentrova-cli on small trees: the pages against the core writers' own, and what
// each option changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dates.h"
#include "base/encoding.h"
#include "cli_test_support.h"
#include "filelist/dirinfo.h"
#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "html/page_options.h"
#include "html/writers.h"
#include "support/scripted_prompts.h"

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

// A copy of the fixture tree under a fresh directory, so that links between its folders
// are the same on every machine.
struct SiteCopy {
  // Members are initialised in the order declared, so dir must stay above site, whose path is
  // built from dir.Path().
  TempDir dir;
  fs::path site = dir.Path() / "site";
  SiteCopy() {
    fs::copy(kSite, site, fs::copy_options::recursive);
    // An empty place for descriptions, apart from the fixture's own texts/. The --create-texts
    // tests point --texts here so that the descriptions have to be made.
    fs::create_directories(site / "notes");
  }
  // The tests run the program in dir and pass it relative paths such as "site/files". Abs("files")
  // is the absolute form of that same folder, for the in-process side and for expected messages.
  std::string Abs(const std::string& name) const { return (site / name).string(); }
};

// The pages a person gets from the wizard with the same settings.
void WriteInProcess(const FileGrid& grid, PageOptions page, bool frame) {
  // page is a copy, so the date set here does not reach the caller's options. The clock is a fixed
  // moment rather than the present one, because the pages are compared byte for byte.
  page.dateText = GeneratorDateText(GeneratorClock{1700000000, true}, '/', ':');
  // The reference folder has to exist before the first writer puts a page into it.
  fs::create_directories(page.htmlDir);
  YesPrompts prompts;
  if (frame) WriteFramePages(grid, page, prompts);
  WriteCatalogPage(grid, page, prompts);
  // The pages per file and the single list page exclude each other, as --separate does in the
  // program: one run gives one kind or the other, next to the same catalogue.
  if (page.separateFiles) {
    WriteFilePages(grid, page, prompts);
  } else {
    WriteListPage(grid, page, prompts);
  }
}

// Compares two folders in both directions. The lists of names must be equal, so an extra page
// fails as well as a missing one, and then the bytes of each expected page are compared. The
// failures do not throw, so one call can report several differing pages.
void ExpectSameTrees(const fs::path& expected, const fs::path& actual) {
  const std::vector<std::string> names = ListTree(expected);
  // Without this, an empty reference folder would make the loop below pass without comparing
  // anything.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(ListTree(actual), names);
  for (const std::string& name : names) {
    EXPECT_EQ(ReadBytes(actual / name), ReadBytes(expected / name)) << name;
  }
}

// Runs the program into html/, then does the same scan and writes the pages in process into ref/
// of the same copy. Both sides see the same input files, so a difference can come only from how
// the program turned its arguments into options.
TEST(Site, DefaultsGiveTheWizardsPages) {
  SiteCopy s;
  const RunResult r = RunProgram({"--source", "site/files", "--subdirs", "--texts", "site/texts",
                                  "--images", "site/images", "--html", "site/html"},
                                 s.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  // A successful run must be silent on the error stream. Status 0 alone would let a warning
  // through.
  EXPECT_EQ(r.err, "");

  ScanOptions scan;
  scan.root = s.Abs("files");
  scan.subDirectories = true;
  scan.textsDir = s.Abs("texts");
  scan.imagesDir = s.Abs("images");
  FileGrid grid;
  ScanDirectory(grid, scan);
  PageOptions page;
  // ref/ lies beside html/, at the same depth under site/. Links such as ../files/arc.zip
  // therefore come out the same in both sets of pages.
  page.htmlDir = s.Abs("ref");
  page.filesDir = scan.root;
  page.textsDir = scan.textsDir;
  page.imagesDir = scan.imagesDir;
  // No --top-title was given, so the heading must be the Russian default followed by the source
  // folder. It is the absolute path, although the argument was the relative site/files.
  page.topTitle = "Содержимое " + scan.root;
  WriteInProcess(grid, page, true);
  ExpectSameTrees(s.site / "ref", s.site / "html");

  // One line per page, in the order written.
  const std::string html = s.Abs("html") + kNativeSeparator;
  // The program reports absolute paths, although --html was relative. The order is also that of
  // the calls in WriteInProcess: the frame pages first, then the catalogue, then the list.
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{html + "index.htm", html + "top.htm",
                                                    html + "cat.htm", html + "list.htm"}));
}

// The arguments here use the joined form, --name=value, where the test above passes name and value
// separately. There is no --subdirs, so the scan below leaves subDirectories at its default.
TEST(Site, EveryPageOptionReachesTheWriters) {
  SiteCopy s;
  const RunResult r =
      RunProgram({"--source=site/files", "--texts=site/texts", "--images=site/images",
                  "--html=site/html", "--separate", "--no-frame", "--english", "--style=table",
                  "--picture-links", "--columns=file,size,picture",
                  "--colors=fontback=#C0C0C0,title=#800000,titleback=#FFFFCC,"
                  "other=#000080,otherback=#E0E0E0",
                  "--cat=menu.htm"},
                 s.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;

  ScanOptions scan;
  scan.root = s.Abs("files");
  scan.textsDir = s.Abs("texts");
  scan.imagesDir = s.Abs("images");
  FileGrid grid;
  ScanDirectory(grid, scan);
  PageOptions page;
  page.htmlDir = s.Abs("ref");
  page.filesDir = scan.root;
  page.textsDir = scan.textsDir;
  page.imagesDir = scan.imagesDir;
  // The renamed catalogue must show up as a file name as well as in the links, since
  // ExpectSameTrees compares both names and contents.
  page.catName = "menu.htm";
  page.russian = false;
  // --style=table corresponds to titleTable being false, not true. The default style is the one
  // with the title in a row of its own, as the StyleTable case further down shows by the COLSPAN
  // that disappears.
  page.titleTable = false;
  page.separateFiles = true;
  // --columns=file,size,picture replaces the whole set of columns. Those not named (title, date,
  // description) are switched off, picture is switched on, and file and size keep the defaults of
  // PageOptions.
  page.title = false;
  page.fileDate = false;
  page.description = false;
  page.picture = true;
  page.gifAsAnchor = true;
  // The values hold red in the lowest byte, the reverse of the #RRGGBB arguments: #FFFFCC becomes
  // 0xCCFFFF and #800000 becomes 0x000080. The order is font, fontback, title, titleback, other,
  // otherback. No font colour was passed, so the first stays 0.
  page.colors = {0x000000, 0xC0C0C0, 0x000080, 0xCCFFFF, 0x800000, 0xE0E0E0};
  WriteInProcess(grid, page, false);
  ExpectSameTrees(s.site / "ref", s.site / "html");
}

// The frameset and title pages hold neither a date nor the list, so the batch program must
// give exactly the expected pages of the writers' own tests. (Their list and catalogue pages
// come from a hand-made list in an unsorted order, with a date in a locale this machine
// need not have; those pages are compared with the writers' output above instead.)
TEST(Site, FramePagesEqualTheGoldenPages) {
  // Both runs use this one copy but write to different folders, html/ and english/. The second
  // therefore finds no pages of the first in its way and needs no --force.
  SiteCopy s;
  // The colours are split over two --colors options, one with a separate value and one joined by
  // "=", and the same pair goes to both runs.
  const Args colours = {"--colors", "fontback=#FFFFCC,title=#800000,titleback=#99CCFF",
                        "--colors=other=#004000,otherback=#DDEECC"};
  Args russian = {"--source", "site/files", "--html", "site/html", "--top-title", "Архив программ"};
  russian.insert(russian.end(), colours.begin(), colours.end());
  RunResult r = RunProgram(russian, s.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(s.site / "html/index.htm"), ReadBytes(kGolden / "index_default.htm"));
  EXPECT_EQ(ReadBytes(s.site / "html/top.htm"), ReadBytes(kGolden / "top_default.htm"));

  // All four pages get other names here, again in a mix of the two argument forms. "--top-title="
  // with nothing after the sign is how an empty heading is passed.
  Args english = {"--source",        "site/files",   "--html",   "site/english",
                  "--english",       "--top-title=", "--main",   "main.htm",
                  "--top=title.htm", "--cat",        "menu.htm", "--list=files.htm"};
  english.insert(english.end(), colours.begin(), colours.end());
  r = RunProgram(english, s.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The frameset is written as main.htm but checked against index_english.htm: the expected file's
  // own name does not matter, only its bytes.
  EXPECT_EQ(ReadBytes(s.site / "english/main.htm"), ReadBytes(kGolden / "index_english.htm"));
  EXPECT_EQ(ReadBytes(s.site / "english/title.htm"), ReadBytes(kGolden / "top_english.htm"));
  // Two empty strings would also compare equal, so the expected page is checked to hold something.
  EXPECT_FALSE(ReadBytes(kGolden / "top_english.htm").empty());
}

TEST(Site, DirInfoListGivesTheWizardsPages) {
  SiteCopy s;
  // Fields: title, file, size, date, picture, description file; code page 866 holds only
  // ASCII here.
  WriteBytes(s.site / "list.dir",
             "\"Zeta tool\",\"sub/tool.exe\",\"3000000\",\"01.02.98\",\"\",\"tool.txt\"\r\n"
             "\"Arc\",\"arc.zip\",\"1500\",\"03.04.99\",\"arc.gif\",\"arc.txt\"\r\n"
             "\"Mid\",\"x y.dat\",\"abc\",\"\",\"\",\"\"\r\n");
  const RunResult r = RunProgram({"--dirinfo", "site/list.dir", "--texts", "site/texts", "--images",
                                  "site/images", "--html", "site/html"},
                                 s.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;

  FileGrid grid;
  // The grid is filled from the very file the program read, with no directory scan. The third row,
  // with "abc" for a size and several empty fields, goes through both sides as well.
  LoadDirInfo(grid, s.Abs("list.dir"));
  PageOptions page;
  page.htmlDir = s.Abs("ref");
  // The listed files are taken to lie beside the DIRINFO file.
  page.filesDir = s.site.string();
  page.textsDir = s.Abs("texts");
  page.imagesDir = s.Abs("images");
  page.topTitle = "Содержимое " + s.site.string();
  WriteInProcess(grid, page, true);
  ExpectSameTrees(s.site / "ref", s.site / "html");
  // A fixed check beside the comparison, which alone would miss an error common to both sides. The
  // listed sub/tool.exe is taken from site/, and the page lies in site/html/, so the link climbs
  // one level.
  EXPECT_TRUE(Contains(ReadBytes(s.site / "html/list.htm"), "<A HREF=\"../sub/tool.exe\">"));
}

TEST(Site, SecondRunNeedsForceAndThenGivesTheSamePages) {
  SiteCopy s;
  const Args args = {"--source", "site/files", "--html", "site/html"};
  // This run must succeed: it puts in place the pages that the next run has to refuse to replace.
  ASSERT_EQ(RunProgram(args, s.dir.Path()).status, 0);
  // Read before the later runs, so that the forced run is compared with the first run's page and
  // not with its own.
  const std::string list = ReadBytes(s.site / "html/list.htm");

  const RunResult again = RunProgram(args, s.dir.Path());
  EXPECT_EQ(again.status, 1);

  Args forced = args;
  forced.push_back("--force");
  const RunResult r = RunProgram(forced, s.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The forced run reports the four pages again, replaced ones included.
  EXPECT_EQ(Lines(r.out).size(), 4u);
  EXPECT_EQ(ReadBytes(s.site / "html/list.htm"), list);
  // The exact list also shows that replacing the pages left no other file behind in the folder.
  EXPECT_EQ(ListTree(s.site / "html"),
            (std::vector<std::string>{"cat.htm", "index.htm", "list.htm", "top.htm"}));
}

TEST(Site, TitleAndPagesDefaultToTheSourceDirectory) {
  SiteCopy s;
  // The "./" and the trailing slash are there on purpose: the heading checked below must show the
  // path without either.
  const RunResult r = RunProgram({"--source", "site/./files/", "--english"}, s.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  // No --html: the pages go beside the listed files, and the heading names the source.
  const std::string top = ReadBytes(s.site / "files/top.htm");
  EXPECT_TRUE(Contains(top, "<H2>Directory of " + s.Abs("files") + "</H2>")) << top;
  // The pages lie in the listed folder itself, so the link is the bare file name, without the
  // ../files/ of the other tests.
  EXPECT_TRUE(Contains(ReadBytes(s.site / "files/list.htm"), "<A HREF=\"arc.zip\">arc.zip</A>"));
}

// One option at a time: the run with it against the same run without it.
struct OptionCase {
  const char* name;
  Args base;                    // given to both runs
  Args option;                  // given to the second run only
  // From here on a field may be left out of a case. An empty one means that its check is skipped,
  // not that an empty text is looked for.
  std::string page = {};        // the page looked at
  std::string appears = {};     // in the page with the option, not without it
  std::string disappears = {};  // in the page without the option, not with it
  std::string newPage = {};     // a page only the second run writes
  std::string gonePage = {};    // a page only the first run writes
};

// GoogleTest finds this overload by the argument's type and prints the name for a failing case,
// rather than the raw bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// How the absolute paths of the test's folders begin: "/", or a drive such as "C:\\".
std::string TempRoot() { return fs::temp_directory_path().root_path().string(); }

class OptionEffect : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionEffect, ChangesItsPage) {
  const OptionCase& c = GetParam();
  SiteCopy before;
  // A second fresh copy, because a run into the first would meet the pages already there and be
  // refused without --force. The two temporary folders have different names, so an expected text
  // may hold no more of an absolute path than TempRoot().
  SiteCopy after;
  Args args = {"--source", "site/files", "--html", "site/html"};
  args.insert(args.end(), c.base.begin(), c.base.end());
  const RunResult r1 = RunProgram(args, before.dir.Path());
  ASSERT_EQ(r1.status, 0) << r1.err;
  // The option is added to the same list, so the second run has the base arguments too and differs
  // by the option alone.
  args.insert(args.end(), c.option.begin(), c.option.end());
  const RunResult r2 = RunProgram(args, after.dir.Path());
  ASSERT_EQ(r2.status, 0) << r2.err;

  const fs::path html1 = before.site / "html";
  const fs::path html2 = after.site / "html";
  if (!c.page.empty()) {
    // The page may be one that only the second run writes.
    const std::string p1 = fs::exists(html1 / c.page) ? ReadBytes(html1 / c.page) : "";
    const std::string p2 = ReadBytes(html2 / c.page);
    // An empty page would satisfy the "disappears" check below for the wrong reason.
    ASSERT_FALSE(p2.empty()) << c.page;
    if (!c.appears.empty()) {
      EXPECT_TRUE(Contains(p2, c.appears)) << p2;
      // The text must be missing without the option. Otherwise it would be there anyway and prove
      // nothing about the option.
      EXPECT_FALSE(Contains(p1, c.appears)) << p1;
    }
    if (!c.disappears.empty()) {
      EXPECT_TRUE(Contains(p1, c.disappears)) << p1;
      EXPECT_FALSE(Contains(p2, c.disappears)) << p2;
    }
  }
  if (!c.newPage.empty()) {
    EXPECT_FALSE(fs::exists(html1 / c.newPage));
    EXPECT_TRUE(fs::exists(html2 / c.newPage));
  }
  // Checked in both folders: a page that the first run never wrote would also be absent from the
  // second.
  if (!c.gonePage.empty()) {
    EXPECT_TRUE(fs::exists(html1 / c.gonePage));
    EXPECT_FALSE(fs::exists(html2 / c.gonePage));
  }
}

// Serves as the base of one case and as the option of another, and its single string is also taken
// by index where a base needs further arguments.
const Args kPictureColumn = {"--columns=title,file,size,date,picture,description"};

// The fields are given by position, with "" to skip one. For Separate, cat.htm must gain
// HREF="arc.htm", nothing is looked for as gone from it, arc.htm must be new and list.htm must no
// longer be written. NoFrame and NoFrameTop are the same run twice, because a case can name only
// one lost page. Cyrillic texts go through ToCp1251 to match the bytes of the pages. The names
// become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionEffect,
    ::testing::Values(
        OptionCase{"Subdirs", {}, {"--subdirs"}, "list.htm", "\"../files/sub/tool.exe\""},
        OptionCase{"NoExclude",
                   {"--subdirs"},
                   {"--no-exclude"},
                   "list.htm",
                   "\"../files/docs/readme.txt\""},
        OptionCase{"Mask", {}, {"--mask", "*.zip"}, "list.htm", "", "empty.dat"},
        OptionCase{"Texts",
                   {},
                   {"--texts", "site/texts"},
                   "list.htm",
                   ToCp1251("<B>Архиватор АРК</B></FONT></TD>")},
        OptionCase{"Images",
                   kPictureColumn,
                   {"--images", "site/images"},
                   "list.htm",
                   "<TD><IMG SRC=\"../images/arc.gif\"></TD>"},
        OptionCase{"ImageExts",
                   {"--images", "site/images", kPictureColumn[0]},
                   {"--image-exts", ".jpg .png"},
                   "list.htm",
                   "",
                   "<IMG SRC="},
        OptionCase{"CreateTexts",
                   {"--texts", "site/notes"},
                   {"--create-texts"},
                   "list.htm",
                   ToCp1251("Нет описания arc<BR>")},
        OptionCase{"English",
                   {},
                   {"--english"},
                   "top.htm",
                   "<H2>Directory of " + TempRoot(),
                   ToCp1251("<H2>Содержимое " + TempRoot())},
        OptionCase{"EnglishList", {}, {"--english"}, "list.htm", "<TITLE>File List</TITLE>"},
        OptionCase{"ColumnsNoDate",
                   {},
                   {"--columns=title,file,size,description"},
                   "list.htm",
                   ">20 b</TD>"},
        OptionCase{"ColumnsNoSize",
                   {},
                   {"--columns=title,file,date,description"},
                   "list.htm",
                   "arc.zip</A><BR> 20 b</TD>"},
        // The file cell is written anyway; leaving its box unticked only moves the shading.
        OptionCase{"ColumnsNoFile",
                   {},
                   {"--columns=title,size,date,description"},
                   "list.htm",
                   "<TD BGCOLOR=\"#FFFFFF\" ><A HREF=\"../files/arc.zip\">"},
        OptionCase{"ColumnsPicture",
                   {"--images", "site/images"},
                   kPictureColumn,
                   "list.htm",
                   "<IMG SRC=\"../images/arc.gif\">"},
        OptionCase{"PictureLinks",
                   {"--images", "site/images"},
                   {"--picture-links"},
                   "list.htm",
                   "<A HREF=\"../files/arc.zip\"><IMG SRC=\"../images/arc.gif\"></A>"},
        OptionCase{"StyleTable", {}, {"--style", "table"}, "list.htm", "", "COLSPAN=3"},
        OptionCase{"StyleList", {}, {"--style=list"}, "list.htm", "", "COLSPAN=3"},
        OptionCase{"Separate",
                   {},
                   {"--separate"},
                   "cat.htm",
                   "HREF=\"arc.htm\"",
                   "",
                   "arc.htm",
                   "list.htm"},
        OptionCase{"NoFrame", {}, {"--no-frame"}, "", "", "", "", "index.htm"},
        OptionCase{"NoFrameTop", {}, {"--no-frame"}, "", "", "", "", "top.htm"},
        OptionCase{"ColorFontBack",
                   {},
                   {"--colors=fontback=#C0C0C0"},
                   "top.htm",
                   "<BODY BGCOLOR=\"#C0C0C0\""},
        OptionCase{"ColorTitle",
                   {},
                   {"--colors=title=#800000"},
                   "list.htm",
                   "<FONT COLOR=\"#800000\"><B>"},
        OptionCase{"ColorTitleBack",
                   {},
                   {"--colors=titleback=#FFFFCC"},
                   "list.htm",
                   "<TD BGCOLOR=#FFFFCC COLSPAN=3"},
        OptionCase{"ColorOther",
                   {},
                   {"--colors=other=#123456"},
                   "list.htm",
                   "<FONT FACE=\"Times New Roman\" COLOR=\"#123456\">"},
        OptionCase{"ColorOtherBack",
                   {},
                   {"--colors=otherback=#ABCDEF"},
                   "list.htm",
                   "<TD BGCOLOR=\"#ABCDEF\" >20 b"},
        OptionCase{
            "Main", {}, {"--main", "start.htm"}, "start.htm", "", "", "start.htm", "index.htm"},
        OptionCase{"Top",
                   {},
                   {"--top", "head.htm"},
                   "index.htm",
                   "<FRAME SRC=\"head.htm\"",
                   "",
                   "head.htm",
                   "top.htm"},
        OptionCase{"Cat",
                   {},
                   {"--cat=menu.htm"},
                   "index.htm",
                   "<FRAME SRC=\"menu.htm\"",
                   "",
                   "menu.htm",
                   "cat.htm"},
        OptionCase{"List",
                   {},
                   {"--list=all.htm"},
                   "cat.htm",
                   "HREF=\"all.htm#n1\"",
                   "",
                   "all.htm",
                   "list.htm"},
        OptionCase{"TopTitle",
                   {},
                   {"--top-title", "My <i>own</i> archive"},
                   "top.htm",
                   "<H2>My <i>own</i> archive</H2>"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// The colour of plain text is kept in the settings but written into no page.
TEST(Site, FontColourIsWrittenNowhere) {
  SiteCopy s;
  // The successful status matters here: it shows that the font key was accepted, so its absence
  // from the pages is not due to a refused option.
  const RunResult r = RunProgram(
      {"--source", "site/files", "--html", "site/html", "--colors", "font=#123457"}, s.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& name : ListTree(s.site / "html")) {
    EXPECT_FALSE(Contains(ReadBytes(s.site / "html" / name), "#123457")) << name;
  }
}

TEST(Site, CreateTextsWritesTheMissingDescriptions) {
  SiteCopy s;
  const RunResult r = RunProgram(
      {"--source", "site/files", "--texts", "site/notes", "--html", "site/html", "--create-texts"},
      s.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  // Without --subdirs only the files directly in files/ are listed, arc.zip and empty.dat, and
  // each gets a description named after it with .txt in place of its extension.
  EXPECT_EQ(ListTree(s.site / "notes"), (std::vector<std::string>{"arc.txt", "empty.txt"}));
  // The first line is the title, taken from the name without its extension, and the second is the
  // fallback text, both ending in CR LF. The bytes are those of the literal itself, while the
  // CreateTexts case above looks for the fallback in the page as code page 1251.
  EXPECT_EQ(ReadBytes(s.site / "notes/arc.txt"), "arc\r\nНет описания arc\r\n");
}

}  // namespace
}  // namespace zentrova::cli::testing
