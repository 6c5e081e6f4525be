// The real zentrova-cli on bad input: message, status, and nothing left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

// Names of temporary files the writers might have left anywhere below dir.
std::vector<std::string> Leftovers(const fs::path& dir) {
  // ListTree gives paths relative to dir, such as files/a.zip, so the temporary folder's own name
  // cannot cause a match.
  std::vector<std::string> found;
  for (const std::string& name : ListTree(dir)) {
    if (Contains(name, ".zt-") || Contains(name, ".tmp")) found.push_back(name);
  }
  return found;
}

// The members are initialised in the order declared, so dir must stay first: files and html are
// built from it. Nothing here creates html, which lets a test take its absence as proof that the
// program made no output.
struct Tree {
  TempDir dir;
  fs::path files = dir.Path() / "files";
  fs::path html = dir.Path() / "html";
  Tree() {
    WriteBytes(files / "a.zip", "aaaa");
    WriteBytes(files / "b.zip", "bb");
  }
};

TEST(Errors, MissingSource) {
  Tree t;
  const RunResult r = RunProgram({"--source", "nowhere", "--html", "html"}, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, t.dir / "nowhere")) << r.err;
  EXPECT_TRUE(Contains(r.err, "No such file or directory")) << r.err;
  // The help hint goes with usage errors, status 2; a source that cannot be read is a failure of
  // the run, status 1.
  EXPECT_FALSE(Contains(r.err, "Try --help"));
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(t.html));
}

TEST(Errors, SourceIsAFile) {
  Tree t;
  const RunResult r = RunProgram({"--source", "files/a.zip", "--html", "html"}, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  // Only the end of the path is matched, so whatever precedes files/a.zip in the message does not
  // matter.
  EXPECT_TRUE(Contains(r.err, Native("files/a.zip: Not a directory"))) << r.err;
  EXPECT_FALSE(fs::exists(t.html));
}

TEST(Errors, MissingDirInfo) {
  Tree t;
  const RunResult r = RunProgram({"--dirinfo", "none.txt", "--html", "html"}, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, t.dir / "none.txt")) << r.err;
  EXPECT_FALSE(fs::exists(t.html));
}

// A path below a regular file cannot be made, whoever runs the test.
TEST(Errors, HtmlDirectoryCannotBeMade) {
  Tree t;
  const RunResult r = RunProgram(
      {"--source", "files", "--html", "files/a.zip/out", "--save-dirinfo", "d.txt"}, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "HTML directory " + (t.dir / "files/a.zip/out"))) << r.err;
  EXPECT_TRUE(Contains(r.err, "Not a directory")) << r.err;
  EXPECT_EQ(r.out, "");
  // The exact listing covers d.txt too: its own place is writable, yet a failed HTML directory
  // must leave no saved list behind.
  EXPECT_EQ(ListTree(t.dir.Path()),
            (std::vector<std::string>{"files", "files/a.zip", "files/b.zip"}));
}

TEST(Errors, HtmlPathIsAFile) {
  Tree t;
  const RunResult r = RunProgram({"--source", "files", "--html", "files/a.zip"}, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, Native("files/a.zip: not a directory"))) << r.err;
  // The file given as the HTML directory is also one of the sources, so its bytes are compared to
  // show it was not overwritten.
  EXPECT_EQ(ReadBytes(t.files / "a.zip"), "aaaa");
}

TEST(Errors, ExistingPagesWithoutForce) {
  Tree t;
  WriteBytes(t.html / "cat.htm", "old cat");
  WriteBytes(t.html / "list.htm", "old list");
  const RunResult r = RunProgram({"--source", "files", "--html", "html"}, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "--force")) << r.err;
  // The line break and two spaces before the path, and the line break after it, pin each conflict
  // to a line of its own.
  EXPECT_TRUE(Contains(r.err, "\n  " + (t.dir / "html/cat.htm") + "\n")) << r.err;
  EXPECT_TRUE(Contains(r.err, "\n  " + (t.dir / "html/list.htm") + "\n")) << r.err;
  // Only pages that already exist are conflicts; index.htm would be a new one, so it is not named.
  EXPECT_FALSE(Contains(r.err, "index.htm"));
  EXPECT_EQ(r.out, "");
  // Nothing was written: not even the pages that did not exist.
  EXPECT_EQ(ListTree(t.html), (std::vector<std::string>{"cat.htm", "list.htm"}));
  EXPECT_EQ(ReadBytes(t.html / "cat.htm"), "old cat");
  EXPECT_EQ(ReadBytes(t.html / "list.htm"), "old list");
}

TEST(Errors, ExistingPerFilePageWithoutForce) {
  Tree t;
  WriteBytes(t.html / "b.htm", "old b");
  // The descriptions go to the same folder as the pages, so a text file made too early would show
  // up in the listing of html beside b.htm.
  const RunResult r = RunProgram(
      {"--source", "files", "--html", "html", "--separate", "--create-texts", "--texts", "html"},
      t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, t.dir / "html/b.htm")) << r.err;
  // The check comes before the description files are made.
  EXPECT_EQ(ListTree(t.html), (std::vector<std::string>{"b.htm"}));
}

TEST(Errors, ForceReplacesExistingPages) {
  Tree t;
  WriteBytes(t.html / "cat.htm", "old cat");
  const RunResult r = RunProgram({"--source", "files", "--html", "html", "--force"}, t.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(ReadBytes(t.html / "cat.htm"), "<LI><A HREF=\"list.htm#n1\""));
  // The whole temporary folder is searched, not just html, since a replaced page must leave no
  // temporary file anywhere.
  EXPECT_TRUE(Leftovers(t.dir.Path()).empty());
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores. The message is the full text between the program's name and the
// help hint, compared exactly.
struct UsageCase {
  const char* name;
  Args args;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UsageCase; without it a failure would print the struct as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

// Each case is appended to a command line that is complete in itself, so the added arguments are
// the only fault. TwoSources relies on this: it adds just --dirinfo, and the conflict comes from
// the --source already there.
TEST_P(UsageErrors, StatusTwoAndNothingWritten) {
  const UsageCase& c = GetParam();
  Tree t;
  Args args = {"--source", "files", "--html", "html"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const RunResult r = RunProgram(args, t.dir.Path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, std::string("zentrova-cli: ") + c.message + "\nTry --help\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(t.html));
}

// MissingValue works because the case's arguments come last, so nothing follows --texts that could
// pass for its value. BadColour has five digits where six are needed. The lambda turns the names
// into test names such as Table/UsageErrors.StatusTwoAndNothingWritten/BadColour.
INSTANTIATE_TEST_SUITE_P(
    Table, UsageErrors,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--colour=title=#000000"}, "unknown option --colour"},
        UsageCase{"BadColour",
                  {"--colors", "title=#80000"},
                  "--colors: bad colour 'title=#80000' (expected NAME=#RRGGBB, NAME one of "
                  "font, fontback, title, titleback, other, otherback)"},
        UsageCase{"BadStyle",
                  {"--style", "grid"},
                  "--style: 'grid' is not one of title-table, table, list"},
        UsageCase{"BadColumn",
                  {"--columns=title,size,author"},
                  "--columns: unknown column 'author' (choose from title, file, size, date, "
                  "picture, description)"},
        UsageCase{
            "TwoSources", {"--dirinfo", "d.txt"}, "--source and --dirinfo exclude each other"},
        UsageCase{"MissingValue", {"--texts"}, "--texts needs a value"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// A page name is a bare file name: anything else could put a page outside --html. Such a
// name is refused like the other page conflicts, with status 1, before anything is written.
struct NameCase {
  const char* name;
  Args args;
  // Looked for anywhere in the error output, unlike the message of UsageCase, which must match
  // exactly.
  const char* message;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PageNameErrors : public ::testing::TestWithParam<NameCase> {};

TEST_P(PageNameErrors, RefusedBeforeWriting) {
  const NameCase& c = GetParam();
  Tree t;
  // The HTML directory is one level further down than elsewhere, so '../index.htm' would land in
  // html/index.htm, still below the temporary folder, where the final listing would catch it.
  Args args = {"--source", "files", "--html", "html/site", "--save-dirinfo", "d.txt"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const RunResult r = RunProgram(args, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
  EXPECT_FALSE(Contains(r.err, "Try --help"));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ListTree(t.dir.Path()),
            (std::vector<std::string>{"files", "files/a.zip", "files/b.zip"}));
}

// The cases cover three separate reasons for refusal: a slash anywhere in the name, a name that is
// '.' or '..' and so has no slash to give it away, and an empty name, written as an equals sign
// with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Table, PageNameErrors,
    ::testing::Values(
        NameCase{
            "MainUp", {"--main", "../index.htm"}, "--main: '../index.htm' has a directory part"},
        NameCase{"TopSub", {"--top=pages/top.htm"}, "--top: 'pages/top.htm' has a directory part"},
        NameCase{
            "CatAbsolute", {"--cat=/tmp/cat.htm"}, "--cat: '/tmp/cat.htm' has a directory part"},
        NameCase{"ListDotDot", {"--list", ".."}, "--list: '..' names a directory"},
        NameCase{"ListDot", {"--list=."}, "--list: '.' names a directory"},
        NameCase{"ListEmpty", {"--list="}, "--list: the name is empty"},
        // Checked even where the name is not written: it is still a link.
        NameCase{"ListWithSeparate",
                 {"--separate", "--list=a/b.htm"},
                 "--list: 'a/b.htm' has a directory part"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// A DIRINFO list names the description files, and so the per-file pages.
TEST(Errors, PerFilePageOutsideTheHtmlDirectory) {
  Tree t;
  WriteBytes(t.dir.Path() / "list.dir",
             "\"Good\",\"a.zip\",\"4\",\"\",\"\",\"a.txt\"\r\n"
             "\"Evil\",\"b.zip\",\"2\",\"\",\"\",\"../evil.txt\"\r\n"
             "\"Deep\",\"b.zip\",\"2\",\"\",\"\",\"x/y.txt\"\r\n");
  // With this folder in place html/x/y.htm could be written, so row 1 is refused for its name and
  // not because a folder is missing.
  fs::create_directories(t.html / "x");
  const RunResult r =
      RunProgram({"--dirinfo", "list.dir", "--html", "html", "--separate"}, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "outside the HTML directory " + (t.dir / "html"))) << r.err;
  // Rows as sorted by title: Deep, Evil, Good.
  EXPECT_TRUE(Contains(r.err, "row 1: page name 'x/y.htm' (description file 'x/y.txt')")) << r.err;
  EXPECT_TRUE(Contains(r.err, "row 2: page name '../evil.htm' (description file '../evil.txt')"))
      << r.err;
  // Good sorts last and its page is plain a.htm, so the message must leave row 3 out.
  EXPECT_FALSE(Contains(r.err, "row 3"));
  EXPECT_EQ(ListTree(t.html), (std::vector<std::string>{"x"}));
  // The page ../evil.htm would land here, beside html, where the listing of html cannot show it.
  EXPECT_FALSE(fs::exists(t.dir.Path() / "evil.htm"));
}

TEST(Errors, BadColourInSettingsNamesTheFile) {
  Tree t;
  // Font is valid and Title is not, so the error has to come from the second value; the message
  // shows it with a dollar sign in front, as '$12G'.
  WriteBytes(t.dir.Path() / "z.ini", "[COLOR]\r\nFont=000000\r\nTitle=12G\r\n");
  const RunResult r =
      RunProgram({"--source", "files", "--html", "html", "--settings", "z.ini"}, t.dir.Path());
  // A bad colour in a file gives status 1, while the same kind of mistake on the command line
  // gives status 2, as in the BadColour case.
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "z.ini")) << r.err;
  EXPECT_TRUE(Contains(r.err, "'$12G' is not a valid integer value")) << r.err;
  EXPECT_FALSE(fs::exists(t.html));
}

TEST(Errors, MissingSettingsFile) {
  Tree t;
  const RunResult r =
      RunProgram({"--source", "files", "--html", "html", "--settings", "z.ini"}, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "settings file z.ini: No such file or directory")) << r.err;
}

TEST(Errors, SettingsWithoutSourceDirectory) {
  Tree t;
  WriteBytes(t.dir.Path() / "z.ini", "[INIT]\r\nHTML=html\r\n");
  const RunResult r = RunProgram({"--settings", "z.ini"}, t.dir.Path());
  // A settings file that can be read but names no source counts as a usage error, hence status 2
  // and the help hint, unlike the missing settings file above.
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, "INIT/Files")) << r.err;
  EXPECT_TRUE(Contains(r.err, "Try --help")) << r.err;
  EXPECT_FALSE(fs::exists(t.html));
}

// A folder where the last page goes is found before the first page is written: the run
// does not stop half way with the site half old, half new, and leaves no temporary file.
TEST(Errors, FolderWhereAPageGoesStopsTheRunBeforeAnyPage) {
  Tree t;
  // The inner folder shows in the listing that --force, which may replace old pages, did not empty
  // or remove a folder standing in a page's place.
  fs::create_directories(t.html / "list.htm" / "inside");
  const RunResult r = RunProgram({"--source", "files", "--html", "html", "--force"}, t.dir.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, t.dir / "html/list.htm")) << r.err;
  EXPECT_TRUE(Contains(r.err, "nothing was written")) << r.err;
  EXPECT_EQ(ListTree(t.html), (std::vector<std::string>{"list.htm", "list.htm/inside"}));
  EXPECT_TRUE(Leftovers(t.dir.Path()).empty());
  EXPECT_EQ(r.out, "");
}

TEST(Errors, SharedPageNameWarnsAndKeepsTheLastRow) {
  Tree t;
  // Both rows have the description file a.txt, so both want the page a.htm.
  WriteBytes(t.files / "a.exe", "exe");
  const RunResult r =
      RunProgram({"--source", "files", "--html", "html", "--separate"}, t.dir.Path());
  // A shared page name is no error: the run finishes with status 0 and only warns.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, "warning")) << r.err;
  // The bracket is left open in the expected text, so whatever follows row 2 in the message is not
  // tested.
  EXPECT_TRUE(Contains(r.err, (t.dir / "html/a.htm") + " (page of row 1, page of row 2")) << r.err;
  // Rows with equal titles keep the scan's order, so row 2 is a.zip.
  const std::string page = ReadBytes(t.html / "a.htm");
  // Row 1, a.exe, and row 2, a.zip, both map to a.htm; the later row's page is the one that must
  // remain, with no trace of the first.
  EXPECT_TRUE(Contains(page, "a.zip")) << page;
  EXPECT_FALSE(Contains(page, "a.exe")) << page;
}

// Needs no source files, so a bare temporary folder does. Help and version are answers, sent to
// standard output with status 0; a call with no arguments is a usage error with status 2.
TEST(Program, HelpAndVersion) {
  TempDir d;
  const RunResult help = RunProgram({"--help"}, d.Path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Contains(help.out, "Usage: zentrova-cli [options]\n"));
  EXPECT_TRUE(Contains(help.out, "  --source DIR          list the files of DIR"));
  EXPECT_EQ(help.err, "");
  const RunResult version = RunProgram({"--version"}, d.Path());
  EXPECT_EQ(version.status, 0);
  // Compared in full, so this line has to change along with the program's version.
  EXPECT_EQ(version.out, "zentrova-cli 26.06.02\n");
  const RunResult none = RunProgram({}, d.Path());
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(Contains(none.err, "Try --help"));
}

}  // namespace
}  // namespace zentrova::cli::testing
