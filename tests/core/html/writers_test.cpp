// How the writers talk to the person (dialogs, questions) and the page details that the
// expected pages do not show.

#include <gtest/gtest.h>

#include "html/writers.h"
#include "site_fixture.h"
#include "support/file_helpers.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using namespace testing;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A grid of n rows whose description files are d1.txt .. dn.txt.
FileGrid NumberedGrid(int n) {
  // Title, file and description of a row carry the same number, counted from 1, so a page or a
  // question can be traced back to its row.
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    rows.push_back({"T" + k, "f" + k + ".zip", "10", "", "", "d" + k + ".txt"});
  }
  return MakeGrid(rows);
}

// Points only the HTML directory at the test's own directory. The save dialogs then propose paths
// inside it, which the tests can compare with what was asked.
PageOptions OptionsInto(const TempDir& out) {
  PageOptions o = SiteOptions();
  o.htmlDir = out.Str();
  return o;
}

TEST(WriteListPage, CancelOrDeclineWritesNothing) {
  TempDir out;
  WriteBytes(out / "list.htm", "earlier");
  ScriptedPrompts prompts;
  // The first run meets a cancelled dialog and stops there. The second gets a path, finds the file
  // already there and so also asks whether to rewrite it.
  prompts.Cancel();
  EXPECT_TRUE(WriteListPage(SiteGrid(), OptionsInto(out), prompts).empty());
  prompts.Save(out / "list.htm").Answer(false);
  EXPECT_TRUE(WriteListPage(SiteGrid(), OptionsInto(out), prompts).empty());
  EXPECT_EQ(ReadBytes(out / "list.htm"), "earlier");
  EXPECT_EQ(Entries(out.Path()), std::set<std::string>{"list.htm"});
  // Three questions for two runs: the cancelled dialog leads to no rewrite question, though
  // list.htm exists.
  const std::vector<std::string> asked = {"save: " + (out / "list.htm"),
                                          "save: " + (out / "list.htm"),
                                          "confirm: Rewrite file " + (out / "list.htm") + "?"};
  EXPECT_EQ(prompts.Asked(), asked);
}

TEST(WriteListPage, EmptyGridGivesATableWithoutRows) {
  TempDir out;
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm");
  FileGrid grid;
  // A row count of 1 means a grid without files: the page gets its table but no row in it.
  grid.SetRowCount(1);
  WriteListPage(grid, OptionsInto(out), prompts);
  const std::string page = ReadBytes(out / "list.htm");
  EXPECT_TRUE(Contains(page, "<TABLE BORDER=0>\r\n</TABLE>\r\n</FONT>\r\n</BODY>\r\n</HTML>\r\n"))
      << page;
  EXPECT_FALSE(Contains(page, "<TR>"));
}

TEST(WriteListPage, FilesInTheHtmlDirectoryGetBareLinks) {
  TempDir out;
  PageOptions options = SiteOptions();
  // With files and pages in one directory the link has no "../files/" in front. A folder inside
  // the cell stays in the address, while the visible text is the part after the last slash.
  options.filesDir = options.htmlDir;
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm");
  WriteListPage(SiteGrid(), options, prompts);
  const std::string page = ReadBytes(out / "list.htm");
  EXPECT_TRUE(Contains(page, "<A HREF=\"arc.zip\">arc.zip</A>"));
  EXPECT_TRUE(Contains(page, "<A HREF=\"sub/tool.exe\">tool.exe</A>"));
}

TEST(WriteListPage, PathsFollowThePathStyle) {
  TempDir out;
  PageOptions options = SiteOptions();
  // The directories are compared by Windows rules whatever system runs the test: "C:\Site" and
  // "c:\site" differ in case only, so the link from html to files is still the relative
  // "../files/". The page itself is saved to a real path, since the script answers the dialog with
  // one.
  options.style = PathStyle::Windows();
  options.htmlDir = "C:\\Site\\html\\";
  options.filesDir = "c:\\site\\files";
  options.imagesDir = "D:\\pics";
  options.picture = true;
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm");
  WriteListPage(SiteGrid(), options, prompts);
  // The directory text is taken as typed, its trailing separator included.
  EXPECT_EQ(prompts.Asked(), std::vector<std::string>{"save: C:\\Site\\html\\\\list.htm"});
  const std::string page = ReadBytes(out / "list.htm");
  EXPECT_TRUE(Contains(page, "<A HREF=\"../files/arc.zip\">arc.zip</A>"));
}

TEST(WriteFilePages, DeclinedRowIsSkippedAndTheRunGoesOn) {
  TempDir out;
  WriteBytes(out / "d3.htm", "earlier");
  ScriptedPrompts prompts;
  // Answers are queued in the order of the questions. Only d3.htm exists beforehand, so only its
  // save is followed by a yes-or-no answer.
  prompts.Save(out / "d1.htm").Save(out / "d2.htm").Save(out / "d3.htm").Answer(false);
  prompts.Save(out / "d4.htm").Save(out / "d5.htm");
  const auto written = WriteFilePages(NumberedGrid(5), OptionsInto(out), prompts);
  const std::vector<std::string> expected = {out / "d1.htm", out / "d2.htm", out / "d4.htm",
                                             out / "d5.htm"};
  EXPECT_EQ(written, expected);
  EXPECT_EQ(ReadBytes(out / "d3.htm"), "earlier");
  // The anchor number is that of the grid row and not of the page written: d4.htm is the third
  // page saved but still holds n4.
  EXPECT_TRUE(
      Contains(ReadBytes(out / "d4.htm"), "<A NAME=\"n4\"></A><FONT COLOR=#800000>T4</FONT>"));
  // Five save dialogs and one rewrite question; the latter comes fourth, right after the dialog
  // for d3.htm.
  EXPECT_EQ(prompts.Asked().size(), 6u);
  EXPECT_EQ(prompts.Asked()[3], "confirm: Rewrite file " + (out / "d3.htm") + "?");
  EXPECT_EQ(Entries(out.Path()),
            (std::set<std::string>{"d1.htm", "d2.htm", "d3.htm", "d4.htm", "d5.htm"}));
}

TEST(WriteFilePages, CancelledDialogEndsTheRunQuietly) {
  TempDir out;
  ScriptedPrompts prompts;
  // Cancelling differs from declining a rewrite: it ends the whole run, while the pages saved
  // before it stay on disk and in the returned list.
  prompts.Save(out / "d1.htm").Save(out / "d2.htm").Cancel();
  const auto written = WriteFilePages(NumberedGrid(5), OptionsInto(out), prompts);
  EXPECT_EQ(written, (std::vector<std::string>{out / "d1.htm", out / "d2.htm"}));
  // Rows 4 and 5 are not offered, and no message is shown.
  EXPECT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(Entries(out.Path()), (std::set<std::string>{"d1.htm", "d2.htm"}));
}

TEST(WriteFilePages, PagePathsAndTitlesComeFromTheDescriptionName) {
  TempDir out;
  // The page name is the description name with its last extension replaced by ".htm": "v1.2.txt"
  // gives "v1.2.htm", "notes" gets the extension added, and an empty name leaves just ".htm".
  const FileGrid grid = MakeGrid({
      {"A", "a.zip", "1", "", "", "readme.txt"},
      {"B", "b.zip", "1", "", "", ""},
      {"C", "c.zip", "1", "", "", "notes"},
      {"D", "d.zip", "1", "", "", "v1.2.txt"},
      {"E", "e.zip", "1", "", "", "readme.txt"},  // the same page again: asked to overwrite
  });
  ScriptedPrompts prompts;
  const char* names[] = {"readme.htm", ".htm", "notes.htm", "v1.2.htm"};
  for (const char* n : names) prompts.Save(out / n);
  prompts.Save(out / "readme.htm").Answer(true);
  const auto written = WriteFilePages(grid, OptionsInto(out), prompts);
  // The fifth page counts although it replaced the first, so one path appears twice among the
  // pages written.
  ASSERT_EQ(written.size(), 5u);
  std::vector<std::string> proposed;
  for (const auto& q : prompts.Asked()) proposed.push_back(q);
  const std::vector<std::string> expected = {
      "save: " + (out / "readme.htm"), "save: " + (out / ".htm"),
      "save: " + (out / "notes.htm"),  "save: " + (out / "v1.2.htm"),
      "save: " + (out / "readme.htm"), "confirm: Rewrite file " + (out / "readme.htm") + "?"};
  EXPECT_EQ(prompts.Asked(), expected);
  // The title element holds the description name with its extension, and is empty when the row
  // names no description.
  EXPECT_TRUE(Contains(ReadBytes(out / ".htm"), "<TITLE></TITLE>"));
  EXPECT_TRUE(Contains(ReadBytes(out / "readme.htm"), "<TITLE>readme.txt</TITLE>"));
  // The page of row E has taken the place of the page of row A.
  EXPECT_TRUE(Contains(ReadBytes(out / "readme.htm"), ">E</FONT>"));
}

TEST(WriteFilePages, EmptyGridAsksNothing) {
  TempDir out;
  FileGrid grid;
  // A grid without files, as for the list page: the run ends before the first dialog.
  grid.SetRowCount(1);
  ScriptedPrompts prompts;
  EXPECT_TRUE(WriteFilePages(grid, OptionsInto(out), prompts).empty());
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST(WriteFilePages, WithoutSizeNoSizeOrDateIsShown) {
  TempDir out;
  PageOptions options = SiteOptions();
  // The date shares the cell of the size, so switching the size off removes both. The 1536 bytes
  // would otherwise show as "2 Kb".
  options.size = false;
  ScriptedPrompts prompts;
  prompts.Save(out / "arc.htm");
  WriteFilePages(MakeGrid({{"A", "arc.zip", "1536", "05.03.24", "", "arc.txt"}}), options, prompts);
  const std::string page = ReadBytes(out / "arc.htm");
  EXPECT_FALSE(Contains(page, "Kb"));
  EXPECT_FALSE(Contains(page, "05.03.24\r\n"));
  EXPECT_FALSE(Contains(page, "#DDEECC"));
  // The link cell is followed directly by the description cell, with no empty cell left where the
  // size was.
  EXPECT_TRUE(Contains(page, "<TD><A HREF=\"../files/arc.zip\">arc.zip</A></TD>\r\n<TD>\r\n"));
}

TEST(WriteFilePages, SizeCellAtEveryUnitBoundary) {
  // The boundaries of FileSizeText again, this time seen through a whole page, so that the cell's
  // markup and the date are checked along with the figure.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0 b "},         {"999", "999 b "},     {"1000", "1 Kb"},
      {"1535", "1 Kb"},      {"1536", "2 Kb"},      {"10485759", "10240 Kb"},
      {"10485760", "10 Mb"}, {"11534335", "10 Mb"}, {"2147483647", "2047 Mb"},
      {"-5", "-5 b "},       {"abc", "?"},          {"4294967296", "4096 Mb"},
  };
  TempDir out;
  std::vector<std::vector<std::string>> rows;
  ScriptedPrompts prompts;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "s" + std::to_string(i);
    // Each row has a description name of its own and so a page of its own, s0.htm onwards. No
    // rewrite question comes up and the script needs only saves.
    rows.push_back({"T", "f.zip", cases[i].first, "01.02.03", "", name + ".txt"});
    prompts.Save(out / (name + ".htm"));
  }
  WriteFilePages(MakeGrid(rows), OptionsInto(out), prompts);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string page = ReadBytes(out / ("s" + std::to_string(i) + ".htm"));
    // Two blanks stand between size and date. Sizes in bytes bring a trailing blank of their own,
    // so "0 b " is followed by three blanks in all.
    EXPECT_TRUE(Contains(
        page, std::string("\r\n<TD BGCOLOR=#DDEECC>") + cases[i].second + "  01.02.03</TD>\r\n"))
        << cases[i].first;
  }
}

TEST(WriteCatalogPage, LinksToSeparatePagesAndCancel) {
  TempDir out;
  PageOptions options = OptionsInto(out);
  // With separate pages the catalog links to one page per row, under the same names that
  // WriteFilePages proposes for these descriptions.
  options.separateFiles = true;
  const FileGrid grid = MakeGrid({{"A", "", "", "", "", "readme.txt"},
                                  {"B", "", "", "", "", ""},
                                  {"C", "", "", "", "", "notes"}});
  ScriptedPrompts prompts;
  // One script serves both runs below: the first is cancelled and leaves the directory empty, the
  // second saves.
  prompts.Cancel().Save(out / "cat.htm");
  EXPECT_TRUE(WriteCatalogPage(grid, options, prompts).empty());
  EXPECT_TRUE(Entries(out.Path()).empty());
  WriteCatalogPage(grid, options, prompts);
  const std::string page = ReadBytes(out / "cat.htm");
  // The links open in the frame named "list", the name that the frameset gives its list frame. A
  // change of that name has to be made on both sides.
  EXPECT_TRUE(Contains(page,
                       "<LI><A HREF=\"readme.htm\" TARGET=\"list\">A</A>\r\n"
                       "<LI><A HREF=\".htm\" TARGET=\"list\">B</A>\r\n"
                       "<LI><A HREF=\"notes.htm\" TARGET=\"list\">C</A>\r\n</FONT>\r\n"))
      << page;
}

TEST(WriteCatalogPage, EmptyGridHasNoEntries) {
  TempDir out;
  FileGrid grid;
  grid.SetRowCount(1);
  ScriptedPrompts prompts;
  prompts.Save(out / "cat.htm");
  WriteCatalogPage(grid, OptionsInto(out), prompts);
  const std::string page = ReadBytes(out / "cat.htm");
  // The list is still opened and closed without entries. The page ends after the body, with no
  // closing HTML tag, and the last check pins that.
  EXPECT_TRUE(Contains(page, "<UL><FONT SIZE=\"2\">\r\n</FONT>\r\n</UL>\r\n</BODY>\r\n"));
  EXPECT_FALSE(Contains(page, "<LI>"));
  EXPECT_FALSE(Contains(page, "</HTML>"));
}

TEST(WriteFramePages, CancelledFramesetOffersNoTitlePage) {
  TempDir out;
  ScriptedPrompts prompts;
  prompts.Cancel();
  EXPECT_TRUE(WriteFramePages(MakeGrid({}), OptionsInto(out), prompts).empty());
  // The frameset comes first. Once it is cancelled the title page is not even proposed, so there
  // is a single question.
  EXPECT_EQ(prompts.Asked(), std::vector<std::string>{"save: " + (out / "index.htm")});
}

TEST(WriteFramePages, DeclinedTitlePageLeavesTheFramesetWritten) {
  TempDir out;
  WriteBytes(out / "top.htm", "earlier");
  ScriptedPrompts prompts;
  // Declining the second page does not undo the first: the returned list holds the frameset alone.
  prompts.Save(out / "index.htm").Save(out / "top.htm").Answer(false);
  EXPECT_EQ(WriteFramePages(MakeGrid({}), OptionsInto(out), prompts),
            std::vector<std::string>{out / "index.htm"});
  EXPECT_EQ(ReadBytes(out / "top.htm"), "earlier");
  EXPECT_TRUE(Contains(ReadBytes(out / "index.htm"), "<FRAMESET"));
}

TEST(WriteFramePages, TitlePageGoesWhereTheFramesetWasSaved) {
  TempDir out;
  // The folder is made here because the script sends both pages into it.
  std::filesystem::create_directory(out.Path() / "elsewhere");
  const std::string main = (out.Path() / "elsewhere" / "start.htm").string();
  ScriptedPrompts prompts;
  // The title page is proposed beside the place where the frameset was really saved, not in the
  // HTML directory of the options. It is then saved under a name other than the proposed one.
  prompts.Save(main).Save((out.Path() / "elsewhere" / "heading.htm").string());
  const auto written = WriteFramePages(MakeGrid({}), OptionsInto(out), prompts);
  const std::vector<std::string> asked = {
      "save: " + (out / "index.htm"), "save: " + (out.Path() / "elsewhere" / "top.htm").string()};
  EXPECT_EQ(prompts.Asked(), asked);
  EXPECT_EQ(written,
            (std::vector<std::string>{main, (out.Path() / "elsewhere" / "heading.htm").string()}));
  // The frame sources keep the names as typed.
  EXPECT_TRUE(Contains(ReadBytes(main), " <FRAME SRC=\"top.htm\" NAME=\"top\""));
}

// With one page per file there is no list page: the list frame opens the first row's page.
TEST(WriteFramePages, ListFrameOpensAPageThatIsWritten) {
  const FileGrid rows = MakeGrid(
      {{"Zeta", "z.zip", "1", "", "", "my notes.txt"}, {"Alpha", "a.zip", "1", "", "", "a.txt"}});
  // Separate pages with rows open the first row in grid order, Zeta and not Alpha, with the blank
  // in its page name written as %20. Without rows there is no such page, so the source falls back
  // to the list name, as it does without separate pages.
  struct Case {
    bool separate;
    FileGrid grid;
    const char* source;
  } const cases[] = {
      {false, rows, "lists.htm"},
      {true, rows, "my%20notes.htm"},
      {true, MakeGrid({}), "lists.htm"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since the check below is shared by all of them.
    SCOPED_TRACE(c.source);
    TempDir out;
    PageOptions options = OptionsInto(out);
    options.listName = "lists.htm";
    options.separateFiles = c.separate;
    ScriptedPrompts prompts;
    prompts.Save(out / "index.htm").Save(out / "top.htm");
    WriteFramePages(c.grid, options, prompts);
    EXPECT_TRUE(Contains(ReadBytes(out / "index.htm"),
                         std::string("\r\n <FRAME SRC=\"") + c.source +
                             "\" NAME=\"list\" FRAMEBORDER=0 MARGINWINTH=0>\r\n"));
  }
}

TEST(PageText, CharactersOutsideWindows1251BecomeReferences) {
  TempDir out;
  TempDir texts;
  // U+2713 has no Windows-1251 code; "€" (U+20AC) has 0x88.
  WriteBytes(texts / "u.txt", "Title\r\nok \xE2\x9C\x93 \xE2\x82\xAC\r\n");
  // An old description in Windows-1251 ("Привет") goes through byte for byte.
  WriteBytes(texts / "w.txt", "\xCF\xF0\xE8\r\n\xCF\xF0\xE8\xE2\xE5\xF2\r\n");
  PageOptions options = OptionsInto(out);
  options.textsDir = texts.Str();
  // One grid mixes both encodings, so each text is judged by itself: the star U+2605 becomes
  // &#9733;, its decimal number, while the second row's title is no valid UTF-8 and keeps its
  // bytes.
  const FileGrid grid = MakeGrid({{"Star \xE2\x98\x85", "a.zip", "1", "", "", "u.txt"},
                                  {"\xCF\xF0\xE8", "b.zip", "1", "", "", "w.txt"}});
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm");
  WriteListPage(grid, options, prompts);
  const std::string page = ReadBytes(out / "list.htm");
  EXPECT_TRUE(Contains(page, "<B>Star &#9733;</B>"));
  EXPECT_TRUE(Contains(page, "\r\nok &#10003; \x88<BR>\r\n"));
  EXPECT_TRUE(Contains(page, "<B>\xCF\xF0\xE8</B>"));
  EXPECT_TRUE(Contains(page, "\r\n\xCF\xF0\xE8\xE2\xE5\xF2<BR>\r\n"));
}

TEST(PageText, NamesShownAsTextAreEscapedTitlesAreNot) {
  TempDir out;
  PageOptions options = SiteOptions();
  // The same characters meet three treatments. The row title is taken as markup and goes through
  // untouched, the file name is escaped where it is shown, and in the address it is
  // percent-encoded.
  const FileGrid grid =
      MakeGrid({{"<b>Bold</b> & co", "dir/a&b<c>.zip", "1", "", "", "missing&.txt"}});
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm").Save(out / "missing&.htm");
  WriteListPage(grid, options, prompts);
  const std::string page = ReadBytes(out / "list.htm");
  EXPECT_TRUE(Contains(page, "<B><b>Bold</b> & co</B>"));
  EXPECT_TRUE(Contains(page, "<A HREF=\"../files/dir/a%26b%3Cc%3E.zip\">a&amp;b&lt;c&gt;.zip</A>"));
  // The description file does not exist, so a fallback text with the escaped file path stands in
  // its place.
  EXPECT_TRUE(Contains(page, "\r\n\xCE\xEF\xE8\xF1\xE0\xED\xE8\xE5 dir/a&amp;b&lt;c&gt;.zip\r\n"));
  WriteFilePages(grid, options, prompts);
  // The page title comes from the description name, which is escaped, unlike the row title. The
  // name of the file on disk keeps its plain "&".
  EXPECT_TRUE(Contains(ReadBytes(out / "missing&.htm"), "<TITLE>missing&amp;.txt</TITLE>"));
}

}  // namespace
}  // namespace zentrova
