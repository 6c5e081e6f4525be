/*
 * Writes whole sites into a temporary folder and checks the resulting files: HTML pages, search
 * data, feed, thumbnails and manifest. The fixture holds the options, which a test changes between
 * runs, and its helpers read the output back from disk. Many tests run the writer more than once
 * over one folder, because the manifest left by one run decides what the next may keep, reuse or
 * remove. Others compare the plan, which names folders and files beforehand, with what was
 * written. The stop callback is used to end runs early and see what they leave behind.
 */
#include "modern/modern_site.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "modern/checksums.h"
#include "modern/embedded_assets.h"
#include "modern/sha256.h"
#include "modern/site_manifest.h"
#include "modern/thumbnails.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/picture_fixtures.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::MakeGrid;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A folder with files/, texts/, images/ and html/, and options over it.
class ModernSiteTest : public ::testing::Test {
 protected:
  // Only html/ is made here. The grids may name files, texts and pictures that do not exist, and
  // the site is written all the same.
  ModernSiteTest() {
    fs::create_directories(dir_.Path() / "html");
    options_.htmlDir = dir_ / "html";
    options_.filesDir = dir_ / "files";
    options_.imagesDir = dir_ / "images";
    options_.textsDir = dir_ / "texts";
    options_.topTitle = "Архив";
    options_.picture = true;
    // Has to match the dates in the test grids; a date that does not fit the pattern counts as
    // none.
    modern_.datePattern = "%d.%m.%y";
  }

  // Stores a description file under the name that a row's last cell refers to.
  void Text(const std::string& name, const std::string& bytes) {
    WriteBytes(dir_.Path() / "texts" / name, bytes);
  }
  // The name is relative to html/ and may lead into a folder, as in "folders/1.html".
  std::string Html(const std::string& name) const {
    return ReadBytes(dir_.Path() / "html" / fs::path(name));
  }
  // The lines of the rows pieces, in order, each ending "\n\" and a line end.
  std::string RowData() const {
    std::string out;
    // The pieces are numbered from 0 without gaps, so the first missing one ends the loop.
    for (int k = 0; HtmlHas("data/rows-" + std::to_string(k) + ".js"); ++k) {
      const std::string piece = Html("data/rows-" + std::to_string(k) + ".js");
      const std::string start = "ztPiece(\"rows-" + std::to_string(k) + "\",'\\\n";
      // These are EXPECT checks because ASSERT returns without a value and cannot be used in a
      // function that returns a string.
      EXPECT_EQ(piece.rfind(start, 0), 0u) << piece;
      EXPECT_TRUE(piece.ends_with("');\n")) << piece;
      // Takes off the opening call and the four closing characters: quote, bracket, semicolon and
      // line end. The pieces then join into one run of records.
      out += piece.substr(start.size(), piece.size() - start.size() - 4);
    }
    return out;
  }
  bool HtmlHas(const std::string& name) const {
    return fs::exists(dir_.Path() / "html" / fs::path(name));
  }
  // Uses the options as they stand at the call and passes no stop callback, so such a run goes
  // through to its end.
  ModernSiteResult Write(const FileGrid& grid) { return WriteModernSite(grid, options_, modern_); }
  // Rows titled "T1" ... "Tn", dated one day apart, the newest last.
  static FileGrid Numbered(int n) {
    // From row 32 on the date runs past the month, as in "32.01.24", and cannot be read. The feed
    // test relies on this to get undated rows.
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= n; ++i) {
      char date[32];
      std::snprintf(date, sizeof date, "%02d.01.24", i);
      rows.push_back({"T" + std::to_string(i), "f" + std::to_string(i) + ".zip", "100", date, "",
                      "f" + std::to_string(i) + ".txt"});
    }
    return MakeGrid(rows);
  }

  TempDir dir_;
  PageOptions options_;
  ModernOptions modern_;
};

// The line of row data of one row, without the "\n\" that ends it.
std::string Record(const std::string& rows, int index) {
  // A record ends in four characters, backslash, n, backslash and line end, hence the 4. The index
  // counts from 0, while the row anchors count from 1: record 0 belongs to r1. The index must be
  // that of an existing record.
  size_t pos = 0;
  for (int i = 0; i < index; ++i) pos = rows.find("\\n\\\n", pos) + 4;
  return rows.substr(pos, rows.find("\\n\\\n", pos) - pos);
}

TEST_F(ModernSiteTest, RowDataAndFeedEscapeEveryTitle) {
  // One title takes three forms. The page keeps its markup. Data and feed hold plain text, with
  // tags dropped and entities decoded, and that text is then escaped anew, for a script string in
  // single quotes or for XML.
  struct Case {
    std::string title;
    std::string data;  // the title field of the row data
    std::string xml;   // the entry title of the feed
    std::string html;  // what the list page holds
  };
  // A tab separates the fields of a record, so in the data a tab inside a title turns into a
  // blank, while feed and page keep it. The title in Windows-1251 bytes comes out as UTF-8 in all
  // three places.
  const std::vector<Case> cases = {
      {"Tool &amp; <i>kit</i>", "Tool & kit", "<title>Tool &amp; kit</title>",
       "<h2 class=\"zt-title\">Tool &amp; <i>kit</i></h2>"},
      {"Say \"hi\"", "Say \"hi\"", "<title>Say &quot;hi&quot;</title>",
       "<h2 class=\"zt-title\">Say \"hi\"</h2>"},
      {"It's C:\\x", "It\\'s C:\\\\x", "<title>It's C:\\x</title>",
       "<h2 class=\"zt-title\">It's C:\\x</h2>"},
      {"Tab\there", "Tab here", "<title>Tab\there</title>",
       "<h2 class=\"zt-title\">Tab\there</h2>"},
      {"x &lt;/script&gt; y", "x <\\/script> y", "<title>x &lt;/script&gt; y</title>",
       "<h2 class=\"zt-title\">x &lt;/script&gt; y</h2>"},
      {"Архив «Ёж»", "Архив «Ёж»", "<title>Архив «Ёж»</title>",
       "<h2 class=\"zt-title\">Архив «Ёж»</h2>"},
      {"\xC0\xF0\xF5\xE8\xE2", "Архив", "<title>Архив</title>",
       "<h2 class=\"zt-title\">Архив</h2>"},
      // Line and paragraph separators would end the literal in older script engines.
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "a\\u2028b\\u2029",
       "<title>a\xE2\x80\xA8"
       "b\xE2\x80\xA9</title>",
       "<h2 class=\"zt-title\">a\xE2\x80\xA8"
       "b\xE2\x80\xA9</h2>"},
  };
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    // The common folder "d" puts all rows on one page, folders/1.html, which is the list read
    // below.
    rows.push_back({cases[i].title, "d/n" + std::to_string(i) + ".zip", "10", "01.01.24", "",
                    "n" + std::to_string(i) + ".txt"});
  }
  Write(MakeGrid(rows));
  const std::string data = RowData();
  const std::string feed = Html("feed.xml");
  const std::string list = Html("folders/1.html");
  for (size_t i = 0; i < cases.size(); ++i) {
    // Position 0 means that the record begins with the title. The tab and the start of the path
    // after it show that the title field ends where it should.
    EXPECT_EQ(Record(data, static_cast<int>(i)).find(cases[i].data + "\td/n"), 0u)
        << Record(data, static_cast<int>(i));
    EXPECT_NE(feed.find(cases[i].xml), std::string::npos) << cases[i].xml;
    EXPECT_NE(list.find(cases[i].html), std::string::npos) << cases[i].html;
  }
  // Nothing in the data (the trigram pieces hold "</s" of the titles too) can end the script
  // element that loads it.
  for (const auto& e : fs::directory_iterator(dir_.Path() / "html" / "data")) {
    EXPECT_EQ(ReadBytes(e.path()).find("</"), std::string::npos) << e.path();
  }
  // Makes sure that the loop above had something to find: a three-character piece of the script
  // title is there, in its escaped form.
  EXPECT_NE(Html("data/grams-0.js").find("<\\/s\t"), std::string::npos);
}

TEST_F(ModernSiteTest, NamesThatAreNotUtf8AndAwkwardPathsGiveWorkingLinks) {
  // A name from an old disk (Windows-1251 bytes), one with markup characters and a blank.
  Write(MakeGrid({{"Old", "\xC0\xF0\xF5.zip", "5", "01.01.24", "", "old.txt"},
                  {"Odd", "a&b/<x> #1.zip", "5", "01.01.24", "", "odd.txt"}}));
  // The address keeps the bytes of the name on disk, percent-encoded, since a link to the UTF-8
  // spelling would miss the file. Only the visible text is converted.
  EXPECT_NE(Html("index.html").find("href=\"../files/%C0%F0%F5.zip\">Арх.zip</a>"),
            std::string::npos);
  // The folder's page lies a folder deeper, and so do its links.
  EXPECT_NE(Html("folders/1.html")
                .find("href=\"../../files/a%26b/%3Cx%3E%20%231.zip\">&lt;x&gt; #1.zip</a>"),
            std::string::npos);
  EXPECT_NE(Html("index.html").find("<a href=\"folders/1.html\">a&amp;b</a>"), std::string::npos);
  const std::string data = RowData();
  // The fields are title, path, description, size text, size in bytes, date, own page and place of
  // the row. Description and own page are empty here, but their tabs remain, so the later fields
  // keep their positions.
  EXPECT_EQ(Record(data, 0), "Old\tАрх.zip\t\t5 b\t5\t01.01.24\t\tindex.html#r1");
  EXPECT_EQ(Record(data, 1), "Odd\ta&b/<x> #1.zip\t\t5 b\t5\t01.01.24\t\tfolders/1.html#r2");
}

TEST_F(ModernSiteTest, DescriptionsShowAsOnTheClassicPages) {
  // The first line of a description file is its title and is not shown in the description. The
  // texts differ in line ends, "\r\n" here and "\n" in the next two, and both are understood.
  Text("a.txt", "Title\r\nfirst <b>bold</b> &amp; more\r\nsecond\r\n");
  Text("b.txt", "Title\n\xCF\xF0\xE8\xE2\xE5\xF2\n");  // Windows-1251 "Привет"
  Text("d.txt", "Title\nx\ty\n");
  Write(MakeGrid({{"A", "a.zip", "1", "01.01.24", "", "a.txt"},
                  {"B", "b.zip", "1", "01.01.24", "", "b.txt"},
                  {"C", "c d.zip", "1", "01.01.24", "", "missing.txt"},
                  {"D", "d.zip", "1", "01.01.24", "", "d.txt"}}));
  const std::string list = Html("index.html");
  EXPECT_NE(
      list.find("<div class=\"zt-desc\">first <b>bold</b> &amp; more<br>\nsecond<br>\n</div>"),
      std::string::npos);
  EXPECT_NE(list.find("<div class=\"zt-desc\">Привет<br>\n</div>"), std::string::npos);
  // A missing description file gives a fallback text with the file name on the page.
  EXPECT_NE(list.find("<div class=\"zt-desc\">Описание c d.zip<br>\n</div>"), std::string::npos);
  const std::string data = RowData();
  // In the data tags and entities are gone, and the line break within the description is an
  // escaped "\r", because "\n" already ends the record. The tab of the last text has become a
  // blank.
  EXPECT_NE(data.find("\tfirst bold & more\\rsecond\t"), std::string::npos);
  EXPECT_NE(data.find("\tПривет\t"), std::string::npos);
  EXPECT_NE(data.find("\tx y\t"), std::string::npos);
}

TEST_F(ModernSiteTest, ALargeDescriptionIsCutAtALineEndAsOnTheClassicPages) {
  // 3 MiB of numbered lines: the page shows those that end within the first MiB.
  std::string text = "Big\r\n";
  for (int i = 0; text.size() < (3u << 20); ++i) text += "line " + std::to_string(i) + "\r\n";
  Text("big.txt", text);
  Write(MakeGrid({{"Big", "big.zip", "1", "01.01.24", "", "big.txt"}}));
  const std::string page = Html("index.html");
  // Works out the expected cut: take the first 1048576 bytes, then go back to the last line end in
  // them. A line that the limit splits is left out whole.
  std::string shown = text.substr(0, 1 << 20);
  shown = shown.substr(0, shown.rfind("\r\n"));
  const std::string last = shown.substr(shown.rfind("\n") + 1);
  EXPECT_NE(page.find(last + "<br>\n</div>"), std::string::npos) << last;
  // The file is 3 MiB, so a page below 2 MiB cannot hold all of it.
  EXPECT_LT(page.size(), size_t{2} << 20);
}

// Rows whose descriptions together are larger than a piece of a page: the folder page
// holds every one whole, in order, while the search data and the feed hold the start of each
// (2 KiB, cut at a character: Cyrillic letters are two bytes) and so stay small.
TEST_F(ModernSiteTest, LongDescriptionsAreWholeOnThePageAndTheirStartInTheData) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> lines;
  for (int i = 1; i <= 4; ++i) {
    std::string line = "x";  // an odd start: the letters after it lie across 2 KiB
    while (line.size() < 200000) line += "Ж" + std::to_string(i);
    lines.push_back(line);
    Text("d" + std::to_string(i) + ".txt", "Title " + std::to_string(i) + "\r\n" + line + "\r\n");
    rows.push_back({"Title " + std::to_string(i), "f" + std::to_string(i) + ".zip", "1",
                    "0" + std::to_string(i) + ".01.24", "", "d" + std::to_string(i) + ".txt"});
  }
  Write(MakeGrid(rows));
  const std::string page = Html("index.html");
  // Each search goes on from the previous find, so the descriptions have to be there in row order
  // and not merely somewhere on the page.
  size_t at = 0;
  for (const std::string& line : lines) {
    at = page.find("<div class=\"zt-desc\">" + line + "<br>\n</div>", at);
    ASSERT_NE(at, std::string::npos);
  }
  EXPECT_TRUE(page.ends_with("</html>\n"));
  const std::string data = RowData();
  for (int i = 0; i < 4; ++i) {
    const std::string record = Record(data, i);
    // Skips title and path, the first two fields, to reach the description.
    const size_t start = record.find("\t", record.find("\t") + 1) + 1;
    const std::string desc = record.substr(start, record.find("\t", start) - start);
    // After the "x" the text repeats in units of three bytes, a two-byte letter and a digit. 1 +
    // 682 * 3 = 2047, so a letter covers bytes 2047 and 2048 and a cut at 2048 would split it. The
    // cut falls before that letter.
    EXPECT_EQ(desc, lines[static_cast<size_t>(i)].substr(0, 2047));
  }
  const std::string feed = Html("feed.xml");
  EXPECT_NE(feed.find("<summary>" + lines[0].substr(0, 2047) + "</summary>"), std::string::npos);
  // The four descriptions come to about 800000 bytes, so the bound fails if even one goes into the
  // feed whole.
  EXPECT_LT(feed.size(), size_t{20000});
}

TEST_F(ModernSiteTest, ColumnChoicesDecideTheParts) {
  // The file holds only the first bytes of a GIF and no picture, so the page shows the file
  // itself, at 160 by 120, and not a thumbnail.
  WriteBytes(dir_.Path() / "images" / "a.gif", "GIF89a");
  const FileGrid grid = MakeGrid({{"A <b>x</b>", "a.zip", "2048", "01.01.24", "a.gif", "a.txt"}});
  Write(grid);
  std::string list = Html("index.html");
  // The value and datetime attributes hold forms for programs, while the text is for the reader.
  // The thousands and the unit are set off by non-breaking spaces.
  EXPECT_NE(list.find("<p class=\"zt-meta\"><data class=\"zt-size\" value=\"2048\" "
                      "title=\"2\u00A0048 байт\">2\u00A0КБ</data> <time class=\"zt-date\" "
                      "datetime=\"2024-01-01\">01.01.2024</time></p>"),
            std::string::npos);
  EXPECT_NE(list.find("<figure class=\"zt-pic\"><img src=\"../images/a.gif\" alt=\"A x\" "
                      "loading=\"lazy\" width=\"160\" height=\"120\"></figure>"),
            std::string::npos);

  // The same folder is written again with three parts switched off. The size was left on and has
  // to stay, which shows that the choices do not depend on each other.
  options_.picture = false;
  options_.fileDate = false;
  options_.description = false;
  Write(grid);
  list = Html("index.html");
  EXPECT_EQ(list.find("zt-pic"), std::string::npos);
  EXPECT_EQ(list.find("zt-date"), std::string::npos);
  EXPECT_EQ(list.find("zt-desc"), std::string::npos);
  EXPECT_NE(list.find("zt-size"), std::string::npos);
}

TEST_F(ModernSiteTest, AFlatListIsPagedOnTheEntryPage) {
  // Seven rows at three to a page give pages of 3, 3 and 1.
  modern_.pageRows = 3;
  const ModernSiteResult result = Write(Numbered(7));
  EXPECT_EQ(result.pages, 3u);
  for (const auto& [page, first, last] :
       {std::tuple{"index.html", 1, 3}, {"index-2.html", 4, 6}, {"index-3.html", 7, 7}}) {
    const std::string text = Html(page);
    for (int r = 1; r <= 7; ++r) {
      const bool here = r >= first && r <= last;
      // Checks both ways: a row is on the page it belongs to and on none of the other pages.
      EXPECT_EQ(text.find("id=\"r" + std::to_string(r) + "\"") != std::string::npos, here)
          << page << " row " << r;
    }
    // The numbering continues from page to page: the second list starts at 4, the third at 7.
    EXPECT_NE(text.find("<ol class=\"zt-rows\" start=\"" + std::to_string(first) + "\">"),
              std::string::npos);
    EXPECT_EQ(text.find("zt-crumbs"), std::string::npos) << "the top has no way up";
  }
  EXPECT_FALSE(HtmlHas("index-4.html"));
  EXPECT_FALSE(HtmlHas("folders"));
  EXPECT_NE(Html("index.html").find("<a rel=\"next\" href=\"index-2.html\">"), std::string::npos);
  EXPECT_EQ(Html("index.html").find("rel=\"prev\""), std::string::npos);
  EXPECT_NE(Html("index-3.html").find("<a rel=\"prev\" href=\"index-2.html\">"), std::string::npos);
  EXPECT_NE(Html("index-2.html").find("<span class=\"zt-page-of\">страница 2 из 3</span>"),
            std::string::npos);
  // The whole text is compared, so a change in the format of the data or in the size of its pieces
  // shows up here.
  EXPECT_EQ(
      Html("data/index.js"),
      "ztPiece(\"index\",{\"v\":3,\"rows\":7,\"rowsPer\":16,\"buckets\":1,\"orderPer\":2048});\n");
  // Search and the whole table live on the entry page only.
  EXPECT_NE(Html("index.html").find("<div id=\"zt-all\">"), std::string::npos);
  EXPECT_EQ(Html("index-2.html").find("<div id=\"zt-all\">"), std::string::npos);

  // A list that fits one page shows its files on the entry page, without a pager.
  modern_.pageRows = 500;
  // The run goes over the three-page site, so the missing index-2.html at the end also shows that
  // surplus pages of the earlier run are removed.
  Write(Numbered(60));
  const std::string entry = Html("index.html");
  EXPECT_NE(entry.find("id=\"r60\""), std::string::npos);
  EXPECT_EQ(entry.find("zt-pager"), std::string::npos);
  EXPECT_FALSE(HtmlHas("index-2.html"));
}

// Rows under folders: a, a/b, a/b/c and z, with files of known sizes and dates.
FileGrid Tree() {
  // One size and one date cannot be read, "x" and "?". They add nothing to the totals of their
  // folders, but their files are still counted.
  return MakeGrid({{"Top", "top.zip", "10", "05.01.24", "", "t.txt"},
                   {"In z", "z/z1.zip", "1", "09.03.24", "", "z1.txt"},
                   {"In c", "a/b/c/c1.zip", "3000000", "02.02.24", "", "c1.txt"},
                   {"In a", "a/a1.zip", "2048", "01.01.23", "", "a1.txt"},
                   {"In b", "a/b/b1.zip", "100", "?", "", "b1.txt"},
                   {"Also a", "a/a2.zip", "x", "03.01.24", "", "a2.txt"}});
}

TEST_F(ModernSiteTest, EachFolderHasAPageWithSubfoldersFirst) {
  const FileGrid grid = Tree();
  const ModernSitePlan plan = PlanModernSite(grid, options_, modern_);
  ASSERT_EQ(plan.folders.size(), 5u);
  // Page order: each folder before its subfolders, subfolders by name.
  const std::vector<std::string> paths = {"", "a", "a/b", "a/b/c", "z"};
  for (size_t f = 0; f < paths.size(); ++f) EXPECT_EQ(plan.folders[f].path, paths[f]);
  struct Totals {
    int64_t files, size;
    int32_t newest;
  };
  // Totals take in everything below a folder. For "a" the size is 3000000 + 2048 + 100 = 3002148,
  // with "x" adding nothing. The newest date is a number in the order year, month, day, so that a
  // larger one is later: 02.02.24 is 20240202.
  const std::vector<Totals> totals = {{6, 3002159, 20240309},
                                      {4, 3002148, 20240202},
                                      {2, 3000100, 20240202},
                                      {1, 3000000, 20240202},
                                      {1, 1, 20240309}};
  for (size_t f = 0; f < totals.size(); ++f) {
    EXPECT_EQ(plan.folders[f].filesBelow, totals[f].files) << f;
    EXPECT_EQ(plan.folders[f].sizeBelow, totals[f].size) << f;
    EXPECT_EQ(plan.folders[f].newestBelow, totals[f].newest) << f;
  }
  // Rows are counted from 1 in grid order, and a folder page is numbered by the folder's index in
  // the plan. Row 3 lies in "a/b/c", which has index 3, so its place is folders/3.html#r3.
  EXPECT_EQ(plan.RowPlace(1), "index.html#r1");
  EXPECT_EQ(plan.RowPlace(6), "folders/1.html#r6");
  EXPECT_EQ(plan.RowPlace(3), "folders/3.html#r3");

  Write(grid);
  const std::string top = Html("index.html");
  // The subfolders come before the files, each with what lies below it.
  const size_t a = top.find(
      "<li class=\"zt-folder\"><a href=\"folders/1.html\">a</a> "
      "<span class=\"zt-meta\"><span class=\"zt-count\">файлов: 4</span> "
      "<data class=\"zt-size\" value=\"3002148\" title=\"3\u00A0002\u00A0148 "
      "байт\">2,9\u00A0МБ</data> <time class=\"zt-date\" "
      "datetime=\"2024-02-02\">02.02.2024</time></span></li>");
  // "z" is folder 4 although its row is second in the grid, because the numbers follow the order
  // of folders and not of rows.
  const size_t z = top.find("<a href=\"folders/4.html\">z</a>");
  const size_t file = top.find("id=\"r1\"");
  EXPECT_NE(a, std::string::npos);
  EXPECT_LT(a, z);
  EXPECT_LT(z, file);
  EXPECT_EQ(top.find("id=\"r2\""), std::string::npos);

  // A folder below: breadcrumbs up to the top, its own subfolder, its own files only.
  const std::string b = Html("folders/2.html");
  // Links between folder pages go up to html/ and down again. The last crumb is the page itself
  // and is linked by its bare name.
  EXPECT_NE(b.find("<nav class=\"zt-crumbs\" aria-label=\"Путь к папке\">\n<ol>\n"
                   "<li><a href=\"../index.html\">Архив</a></li>\n"
                   "<li><a href=\"../folders/1.html\">a</a></li>\n"
                   "<li><a href=\"2.html\" aria-current=\"page\">b</a></li>\n</ol>\n</nav>"),
            std::string::npos);
  EXPECT_NE(b.find("<h1>b</h1>"), std::string::npos);
  EXPECT_NE(b.find("<title>b — Архив</title>"), std::string::npos);
  EXPECT_NE(b.find("<a href=\"../folders/3.html\">c</a>"), std::string::npos);
  EXPECT_NE(b.find("id=\"r5\""), std::string::npos);
  // Row 1 lies at the top, row 4 in the parent folder and row 3 in the subfolder; none of them
  // belongs on the page of "b".
  for (const char* other : {"id=\"r1\"", "id=\"r3\"", "id=\"r4\""}) {
    EXPECT_EQ(b.find(other), std::string::npos) << other;
  }
  // A date the list cannot read is shown as it stands, without a machine value.
  EXPECT_NE(b.find("<span class=\"zt-date\">?</span>"), std::string::npos);
  // The feed and the search data lead to the row on its folder page.
  EXPECT_NE(Html("feed.xml").find("<link href=\"folders/3.html#r3\"/>"), std::string::npos);
  EXPECT_NE(Record(RowData(), 2).find("\tfolders/3.html#r3"), std::string::npos);
}

TEST_F(ModernSiteTest, AFolderOfManyEntriesIsPagedSubfoldersFirst) {
  // Subfolders and files share the pages, six entries at two a page. Page 1 holds w and x, page 2
  // holds y and row 4, and page 3 holds rows 5 and 6.
  modern_.pageRows = 2;
  // Three subfolders and three files of the top: pages of two entries.
  const FileGrid grid = MakeGrid({{"A", "x/a.zip", "1", "01.01.24", "", "a.txt"},
                                  {"B", "y/b.zip", "1", "01.01.24", "", "b.txt"},
                                  {"C", "w/c.zip", "1", "01.01.24", "", "c.txt"},
                                  {"D", "d.zip", "1", "01.01.24", "", "d.txt"},
                                  {"E", "e.zip", "1", "01.01.24", "", "e.txt"},
                                  {"F", "f.zip", "1", "01.01.24", "", "f.txt"}});
  const ModernSitePlan plan = PlanModernSite(grid, options_, modern_);
  EXPECT_EQ(plan.folders[0].pages, 3);
  EXPECT_EQ(plan.RowPlace(4), "index-2.html#r4");
  EXPECT_EQ(plan.RowPlace(6), "index-3.html#r6");
  Write(grid);
  EXPECT_NE(Html("index.html").find(">w</a>"), std::string::npos);
  EXPECT_NE(Html("index.html").find(">x</a>"), std::string::npos);
  EXPECT_NE(Html("index-2.html").find(">y</a>"), std::string::npos);
  // The numbering counts files only: row 4 is the first file of the folder and starts at 1,
  // although three subfolders come before it.
  EXPECT_NE(Html("index-2.html")
                .find("<ol class=\"zt-rows\" start=\"1\">\n<li class=\"zt-row\" "
                      "id=\"r4\">"),
            std::string::npos);
  EXPECT_NE(Html("index-3.html")
                .find("<ol class=\"zt-rows\" start=\"2\">\n<li class=\"zt-row\" "
                      "id=\"r5\">"),
            std::string::npos);
  EXPECT_NE(Html("index-3.html").find("<a href=\"index.html\">« Первая</a>"), std::string::npos);
}

TEST_F(ModernSiteTest, ADeepTreeGetsAPagePerFolder) {
  std::string path;
  for (int level = 1; level <= 30; ++level) path += "level" + std::to_string(level) + "/";
  const FileGrid grid = MakeGrid({{"Deep", path + "deep.zip", "7", "01.01.24", "", "deep.txt"}});
  const ModernSitePlan plan = PlanModernSite(grid, options_, modern_);
  // Thirty levels and the top, including the levels that hold no file of their own. Each of them
  // counts the one file below it.
  ASSERT_EQ(plan.folders.size(), 31u);
  EXPECT_EQ(plan.RowPlace(1), "folders/30.html#r1");
  for (const SiteFolder& folder : plan.folders) EXPECT_EQ(folder.filesBelow, 1);
  Write(grid);
  const std::string deep = Html("folders/30.html");
  EXPECT_NE(deep.find("id=\"r1\""), std::string::npos);
  // Thirty-one crumbs: the top and every level.
  size_t crumbs = 0;
  // Counts the crumbs alone, since the item of a subfolder carries a class and does not match this
  // text.
  for (size_t at = deep.find("<li><a href="); at != std::string::npos;
       at = deep.find("<li><a href=", at + 1)) {
    ++crumbs;
  }
  EXPECT_EQ(crumbs, 31u);
  EXPECT_NE(Html("folders/29.html").find("<a href=\"../folders/30.html\">level30</a>"),
            std::string::npos);
}

TEST_F(ModernSiteTest, TheTitleIsTheFolderNameByDefault) {
  // The title is the last name in the path, with or without a closing slash. A root has no name,
  // so a word for the contents in the language of the labels takes its place.
  const std::vector<std::tuple<std::string, bool, std::string>> cases = {
      {"/home/someone/files", true, "files"},
      {"/home/someone/Фото/", true, "Фото"},
      {"/", true, "Оглавление"},
      {"/", false, "Contents"},
  };
  for (const auto& [dir, russian, title] : cases) {
    EXPECT_EQ(DefaultSiteTitle(dir, russian, PathStyle::Posix()), title) << dir;
  }
  // A bare drive is a root as well.
  EXPECT_EQ(DefaultSiteTitle("C:\\", true, PathStyle::Windows()), "Оглавление");
  EXPECT_EQ(DefaultSiteTitle("D:\\Архив\\2024", true, PathStyle::Windows()), "2024");
}

TEST_F(ModernSiteTest, EveryPageIsUtf8Html5InTheLabelsLanguage) {
  options_.russian = false;
  options_.separateFiles = true;
  Write(Numbered(2));
  // An entry page and a page one folder deeper, since both must open with the same head while
  // their links differ by a "../".
  for (const char* name : {"index.html", "files/f1.html"}) {
    const std::string page = Html(name);
    EXPECT_EQ(page.rfind("<!doctype html>\n<html lang=\"en\" class=\"zt-default-colors\">\n<head>\n"
                         "<meta charset=\"utf-8\">\n<meta name=\"viewport\" "
                         "content=\"width=device-width, initial-scale=1\">",
                         0),
              0u)
        << name;
    EXPECT_NE(page.find("<main id=\"main\">"), std::string::npos);
    // With the default colors the page needs no style element; the class on its html element marks
    // that case.
    EXPECT_EQ(page.find("<style>"), std::string::npos);
  }
  EXPECT_NE(Html("files/f1.html").find("href=\"../assets/site.css\""), std::string::npos);
  EXPECT_NE(Html("files/f1.html").find("<a href=\"../index.html#r1\">"), std::string::npos);
  EXPECT_NE(Html("index.html").find("type=\"application/atom+xml\" href=\"feed.xml\""),
            std::string::npos);

  options_.russian = true;
  // The lowest byte of the color value is red, so 0x0000FF comes out as #FF0000 in the style.
  options_.colors.titleBack = 0x0000FF;  // red
  Write(Numbered(2));
  const std::string page = Html("index.html");
  EXPECT_EQ(page.rfind("<!doctype html>\n<html lang=\"ru\">\n", 0), 0u);
  // One changed color brings out all six as variables, and the class for default colors is gone
  // from the html element.
  EXPECT_NE(page.find("<style>:root{--zt-text:#000000;--zt-back:#FFFFFF;--zt-title-text:#000000;"
                      "--zt-title-back:#FF0000;--zt-other-text:#000000;--zt-other-back:#FFFFFF}"
                      "</style>"),
            std::string::npos);
}

TEST_F(ModernSiteTest, OwnPagesOfClashingNamesStayApart) {
  options_.separateFiles = true;
  // Names that differ only in case count as the same, since some file systems cannot keep both:
  // a.txt, A.txt and a.doc give a, A-2 and a-3. An empty name becomes "_". "con" is a device name
  // on Windows and gets an underscore, and ":" and "?" are replaced by one.
  Write(MakeGrid({{"A", "a.zip", "1", "01.01.24", "", "a.txt"},
                  {"B", "b.zip", "1", "01.01.24", "", "A.txt"},
                  {"C", "c.zip", "1", "01.01.24", "", "a.doc"},
                  {"D", "d.zip", "1", "01.01.24", "", ""},
                  {"E", "e.zip", "1", "01.01.24", "", "con.txt"},
                  {"F", "f.zip", "1", "01.01.24", "", "x:y?.txt"}}));
  const std::set<std::string> expected = {"a.html", "A-2.html",  "a-3.html",
                                          "_.html", "con_.html", "x_y_.html"};
  EXPECT_EQ(testing::Entries(dir_.Path() / "html" / "files"), expected);
  const std::string list = Html("index.html");
  EXPECT_NE(list.find("<p class=\"zt-own\"><a href=\"files/A-2.html\">"), std::string::npos);
  // The data leads to the numbered page too, and names the place of the row right after it.
  EXPECT_NE(RowData().find("\tfiles/a-3.html\tindex.html#r3\\n\\\n"), std::string::npos);
}

TEST_F(ModernSiteTest, FeedNamesTheNewestFiftyNewestFirst) {
  const ModernSiteResult first = Write(Numbered(60));
  (void)first;
  const std::string feed = Html("feed.xml");
  // Captures the number in each entry's title, so that the order of the entries can be compared
  // with that of the rows.
  const std::regex entry("<entry>\n<title>T(\\d+)</title>\n<link href=\"index.html#r\\d+\"/>");
  std::vector<int> order;
  for (auto it = std::sregex_iterator(feed.begin(), feed.end(), entry);
       it != std::sregex_iterator(); ++it) {
    order.push_back(std::stoi((*it)[1]));
  }
  ASSERT_EQ(order.size(), 50u);
  // Dates run 01.01.24 to 31.01.24 and beyond the month into no date for rows 32 to 60.
  EXPECT_EQ(order.front(), 31);
  // Rows 31 down to 1 fill positions 0 to 30. The 19 places left go to rows 32 to 50, and rows 51
  // to 60 fall out.
  EXPECT_EQ(order[30], 1);
  EXPECT_EQ(order[31], 32);  // undated rows last, in list order
  EXPECT_NE(feed.find("<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:lang=\"ru\">"),
            std::string::npos);
  // The feed's time is that of its newest dated entry and not of the run. A clock time here would
  // change the feed on each run and break the test after this one.
  EXPECT_NE(feed.find("</id>\n<updated>2024-01-31T00:00:00Z</updated>\n<author>"),
            std::string::npos);
}

TEST_F(ModernSiteTest, AnUnchangedRunRewritesNothing) {
  options_.separateFiles = true;
  const FileGrid grid = Numbered(5);
  const ModernSiteResult first = Write(grid);
  // Every file of the site is stamped long ago; a run that wrote one would renew its stamp.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  // Covers the files in subfolders as well: data, assets, own pages and folder pages are all held
  // to the same rule.
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir_.Path() / "html")) {
    if (e.is_regular_file()) {
      fs::last_write_time(e.path(), old);
      files.push_back(e.path());
    }
  }
  const std::set<std::string> before = testing::Entries(dir_.Path() / "html");
  const ModernSiteResult second = Write(grid);
  // What is reported as written covers the files of the site, also those found unchanged and left
  // alone. The time stamps are what shows that nothing was touched.
  EXPECT_EQ(second.written, first.written);
  EXPECT_TRUE(second.removed.empty());
  for (const fs::path& f : files) EXPECT_EQ(fs::last_write_time(f), old) << f;
  EXPECT_EQ(testing::Entries(dir_.Path() / "html"), before);
}

TEST_F(ModernSiteTest, AShorterListRemovesOnlyWhatTheProgramWrote) {
  modern_.pageRows = 2;
  options_.separateFiles = true;
  // Five rows at two to a page make three pages, with five own pages beside them, all named in the
  // manifest.
  Write(Numbered(5));
  ASSERT_TRUE(HtmlHas("index-3.html"));
  // Files of the person's own in the folder, one of a name the site could use.
  WriteBytes(dir_.Path() / "html" / "index-4.html", "mine");
  WriteBytes(dir_.Path() / "html" / "notes.txt", "mine");
  WriteBytes(dir_.Path() / "html" / "files" / "mine.html", "mine");
  // A name put into the manifest by hand that is no file of the site.
  const fs::path manifest = dir_.Path() / "html" / kSiteManifestName;
  // A line in the manifest is not enough to have a file deleted: the name must also be one that
  // the site could use. "notes.txt" is not, and "../outside.txt" leads out of the folder.
  WriteBytes(manifest, ReadBytes(manifest) + "notes.txt\n../outside.txt\n");
  WriteBytes(dir_.Path() / "outside.txt", "mine");

  options_.separateFiles = false;
  // Three rows need two pages and no own pages, so index-3.html and files/ f1 to f5 are surplus.
  const ModernSiteResult result = Write(Numbered(3));
  EXPECT_TRUE(HtmlHas("index-2.html"));
  EXPECT_FALSE(HtmlHas("index-3.html"));
  EXPECT_FALSE(HtmlHas("files/f1.html"));
  EXPECT_EQ(result.removed.size(), 6u);  // index-3.html and five own pages
  // The name fits the site's pattern, but no run wrote it and the manifest does not list it, so it
  // stays.
  EXPECT_EQ(Html("index-4.html"), "mine");
  EXPECT_EQ(Html("notes.txt"), "mine");
  EXPECT_EQ(Html("files/mine.html"), "mine");
  EXPECT_TRUE(fs::exists(dir_.Path() / "outside.txt"));
  Disk disk;
  const std::vector<std::string> names = ReadSiteManifest(options_.htmlDir, disk);
  // The new manifest drops the removed page and the line added by hand, so neither is carried on
  // to later runs.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).count("index-3.html"), 0u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).count("notes.txt"), 0u);
}

TEST_F(ModernSiteTest, PicturesShowAsThumbnailsThatOpenThem) {
  if (!ThumbnailsAvailable()) GTEST_SKIP() << "this build makes no thumbnails";
  // Three times as wide as a thumbnail may be, so 480 by 120 comes out as 160 by 40.
  WriteBytes(dir_.Path() / "images" / "wide.png", testing::PngPicture(480, 120));
  // A picture whose stated size alone, 50000 by 50000 pixels, puts it beyond what is decoded.
  WriteBytes(dir_.Path() / "images" / "bomb.png", testing::PngClaiming(50000, 50000));
  // Two rows of one picture share its thumbnail.
  FileGrid grid = MakeGrid({{"W", "w.zip", "1", "01.01.24", "wide.png", "w.txt"},
                            {"V", "v.zip", "1", "01.01.24", "wide.png", "v.txt"},
                            {"B", "b.zip", "1", "01.01.24", "bomb.png", "b.txt"}});
  const ModernSiteResult first = Write(grid);
  const std::string thumb = ThumbnailName("wide.png");
  ASSERT_TRUE(HtmlHas(thumb));
  // The thumbnail of a PNG is a JPEG, known by its first three bytes.
  EXPECT_EQ(Html(thumb).rfind("\xFF\xD8\xFF", 0), 0u);
  const std::string page = Html("index.html");
  EXPECT_NE(
      page.find("<figure class=\"zt-pic\"><a href=\"../images/wide.png\"><img src=\"" + thumb +
                "\" alt=\"W\" loading=\"lazy\" width=\"160\" height=\"40\"></a>"
                "</figure>"),
      std::string::npos);
  // The picture beyond the budget shows as it is, and is named.
  EXPECT_NE(page.find("<img src=\"../images/bomb.png\""), std::string::npos);
  ASSERT_EQ(first.unthumbed.size(), 1u);
  EXPECT_EQ(first.unthumbed[0].rfind("bomb.png: ", 0), 0u);
  // Three rows but two pictures: the shared one is read once.
  EXPECT_EQ(first.picturesRead, 2u);
  Disk disk;
  const std::vector<std::string> names = ReadSiteManifest(options_.htmlDir, disk);
  // The manifest names the shared thumbnail once too.
  EXPECT_EQ(std::count(names.begin(), names.end(), thumb), 1);

  // Unchanged: not made again, not written again.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // An old stamp on the thumbnail reveals whether the second run writes it again.
  fs::last_write_time(dir_.Path() / "html" / fs::path(thumb), old);
  const ModernSiteResult second = Write(grid);
  EXPECT_EQ(second.picturesRead, 1u);  // the bomb is looked at again, and refused again
  EXPECT_EQ(fs::last_write_time(dir_.Path() / "html" / fs::path(thumb)), old);
  EXPECT_EQ(second.written, first.written);

  // A picture no row shows any more loses its thumbnail; the last one takes the folder along.
  WriteBytes(dir_.Path() / "images" / "tall.png", testing::PngPicture(10, 20));
  grid = MakeGrid({{"T", "t.zip", "1", "01.01.24", "tall.png", "t.txt"}});
  const ModernSiteResult third = Write(grid);
  EXPECT_FALSE(HtmlHas(thumb));
  EXPECT_TRUE(HtmlHas(ThumbnailName("tall.png")));
  // A picture smaller than the thumbnail size keeps its own 10 by 20 and is not enlarged.
  EXPECT_NE(Html("index.html").find("width=\"10\" height=\"20\""), std::string::npos);
  // Switching thumbnails off removes the whole folder and the manifest's notes about them, and the
  // page goes back to the picture itself.
  modern_.thumbnails = false;
  Write(grid);
  EXPECT_FALSE(HtmlHas("thumbs"));
  EXPECT_NE(Html("index.html").find("<img src=\"../images/tall.png\""), std::string::npos);
  EXPECT_EQ(Html("index.html").find("thumbs/"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir_.Path() / "html" / kSiteManifestName).find("#thumbnail"),
            std::string::npos);
}

// A stop while the files are summed or the thumbnails made is heard at once, not after the
// last of them; what was done is kept, so the next run does only the rest.
TEST_F(ModernSiteTest, AStopWhileSummingOrMakingThumbnailsLeavesOnlyTheRestToDo) {
  if (!ThumbnailsAvailable() || !Sha256Available()) GTEST_SKIP() << "no thumbnails or checksums";
  constexpr size_t kRows = 40;
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 1; i <= kRows; ++i) {
    const std::string n = std::to_string(i);
    WriteBytes(dir_.Path() / "files" / ("f" + n + ".zip"), n);
    // Each picture has a height of its own, from 11 to 50, so no two of the files are the same.
    WriteBytes(dir_.Path() / "images" / ("p" + n + ".png"),
               testing::PngPicture(20, 10 + static_cast<int>(i)));
    rows.push_back({"T" + n, "f" + n + ".zip", "1", "01.01.24", "p" + n + ".png", "t.txt"});
  }
  const FileGrid grid = MakeGrid(rows);
  modern_.checksums = true;
  // With one thread the work and the questions come in a fixed order, which the exact counts below
  // need.
  modern_.threads = 1;
  // Says stop at the given question.
  const auto stopAt = [](size_t question) {
    // The callback returns true to go on. Its counter lives in the lambda, hence mutable, and
    // starts anew with each stopAt: stopAt(1) refuses at once, stopAt(41) allows 40 questions
    // first.
    return [question, asked = size_t{0}](size_t, size_t) mutable { return ++asked < question; };
  };

  // At the first question: one file summed, no picture read, no page written.
  const ModernSiteResult first = WriteModernSite(grid, options_, modern_, nullptr, stopAt(1));
  EXPECT_TRUE(first.cancelled);
  EXPECT_EQ(first.filesRead, 1u);
  EXPECT_EQ(first.picturesRead, 0u);
  EXPECT_FALSE(HtmlHas("index.html"));

  // A question a file: the first file's sum was kept; stopped among the thumbnails.
  const ModernSiteResult second =
      WriteModernSite(grid, options_, modern_, nullptr, stopAt(kRows + 1));
  EXPECT_TRUE(second.cancelled);
  // 39 and not 40, because the sum made before the first stop was found in the manifest.
  EXPECT_EQ(second.filesRead, kRows - 1);
  EXPECT_GT(second.picturesRead, 0u);
  EXPECT_LT(second.picturesRead, kRows);

  const ModernSiteResult third = Write(grid);
  EXPECT_FALSE(third.cancelled);
  EXPECT_EQ(third.filesRead, 0u);
  // The two runs together read each picture once, which holds only if the thumbnails made before
  // the stop were recorded.
  EXPECT_EQ(third.picturesRead, kRows - second.picturesRead);
  const std::string sums = Html(kChecksumsName);
  // The checksum file has one line per row, so no sum was lost over the two stops.
  EXPECT_EQ(static_cast<size_t>(std::count(sums.begin(), sums.end(), '\n')), kRows);
  for (size_t i = 1; i <= kRows; ++i) {
    EXPECT_TRUE(HtmlHas(ThumbnailName("p" + std::to_string(i) + ".png"))) << i;
  }

  // Stopped before it looked at most of them, a run keeps what it did not look at.
  EXPECT_TRUE(WriteModernSite(grid, options_, modern_, nullptr, stopAt(1)).cancelled);
  const ModernSiteResult fifth = Write(grid);
  EXPECT_EQ(fifth.filesRead, 0u);
  EXPECT_EQ(fifth.picturesRead, 0u);
}

TEST_F(ModernSiteTest, AThumbnailOpensTheFileWhenThePictureIsItsLink) {
  if (!ThumbnailsAvailable()) GTEST_SKIP() << "this build makes no thumbnails";
  WriteBytes(dir_.Path() / "images" / "p.png", testing::PngPicture(20, 20));
  // The picture now links to the row's file and no longer to the full picture, and a thumbnail has
  // to follow that choice.
  options_.gifAsAnchor = true;
  Write(MakeGrid({{"P", "p.zip", "1", "01.01.24", "p.png", "p.txt"}}));
  EXPECT_NE(Html("index.html")
                .find("<figure class=\"zt-pic\"><a href=\"../files/p.zip\"><img src=\"" +
                      ThumbnailName("p.png") + "\""),
            std::string::npos);
}

TEST_F(ModernSiteTest, TheCheckNamesPicturesWithoutAThumbnail) {
  if (!ThumbnailsAvailable()) GTEST_SKIP() << "this build makes no thumbnails";
  WriteBytes(dir_.Path() / "images" / "good.png", testing::PngPicture(20, 20));
  // Exists under a picture's name but holds no picture, which is the case to be reported.
  // none.png, which is not there at all, is not reported by this check.
  WriteBytes(dir_.Path() / "images" / "text.png", "text");
  const FileGrid grid = MakeGrid({{"G", "g.zip", "1", "01.01.24", "good.png", "g.txt"},
                                  {"T", "t.zip", "1", "01.01.24", "text.png", "t.txt"},
                                  {"N", "n.zip", "1", "01.01.24", "none.png", "n.txt"}});
  Disk disk;
  const std::vector<ThumbnailProblem> problems =
      PicturesWithoutThumbnails(grid, options_, modern_, disk);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].picture, "text.png");
  // The check only looks: it leaves no thumbnails behind.
  EXPECT_FALSE(HtmlHas("thumbs"));
  modern_.thumbnails = false;
  // With thumbnails off there is nothing to miss, so the same grid gives no problems.
  EXPECT_TRUE(PicturesWithoutThumbnails(grid, options_, modern_, disk).empty());
}

TEST_F(ModernSiteTest, StoppingHalfWayKeepsTheEarlierFilesNamed) {
  modern_.pageRows = 1;
  Write(Numbered(4));
  size_t calls = 0;
  // The new list needs one page, so a full run would remove index-2 to index-4. The callback
  // refuses at its second question, before the run is complete.
  const ModernSiteResult result = WriteModernSite(Numbered(1), options_, modern_, nullptr,
                                                  [&calls](size_t, size_t) { return ++calls < 2; });
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(result.removed.empty());
  EXPECT_TRUE(HtmlHas("index-4.html"));
  Disk disk;
  const std::vector<std::string> names = ReadSiteManifest(options_.htmlDir, disk);
  // The page was not removed, so its name must stay in the manifest. Without it a later run would
  // no longer know the file as its own and could not clear it away.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).count("index-4.html"), 1u);
}

// A run that dies half way (killed outright: no word at the end) has named every file it
// was about to write: the next run finds none of them foreign, and keeps the earlier names.
TEST_F(ModernSiteTest, ARunThatDiesHalfWayLeavesItsFilesNamed) {
  modern_.pageRows = 2;
  Write(Numbered(2));
  options_.separateFiles = true;
  size_t calls = 0;
  EXPECT_THROW(WriteModernSite(Numbered(9), options_, modern_, nullptr,
                               [&calls](size_t, size_t) {
                                 // The exception leaves the writer from the middle of its work, so
                                 // nothing that it does at the end takes place. The twelfth
                                 // question is late enough that writing is under way.
                                 if (++calls == 12) throw std::runtime_error("killed");
                                 return true;
                               }),
               std::runtime_error);
  const ModernSitePlan plan = PlanModernSite(Numbered(9), options_, modern_);
  Disk disk;
  const std::vector<std::string> names = ReadSiteManifest(options_.htmlDir, disk);
  const std::set<std::string> named(names.begin(), names.end());
  // Holds only if the names are put down before the files are written; files still unwritten are
  // named as well.
  for (const std::string& file : plan.files) EXPECT_EQ(named.count(file), 1u) << file;
  EXPECT_EQ(named.count("index.html"), 1u);
  EXPECT_TRUE(ForeignSiteFiles(plan, options_, disk).empty());
  // The next run finishes the site and names only what it wrote.
  Write(Numbered(9));
  const std::vector<std::string> after = ReadSiteManifest(options_.htmlDir, disk);
  // Both ways: no file of the plan is missing from the manifest, and no leftover name remains in
  // it.
  EXPECT_EQ(std::set<std::string>(after.begin(), after.end()),
            std::set<std::string>(plan.files.begin(), plan.files.end()));
}

TEST_F(ModernSiteTest, ForeignFilesAreThoseNoEarlierRunWrote) {
  const FileGrid grid = Numbered(2);
  // The plan is made once, before anything is on disk, and serves for all three looks, as it
  // depends on grid and options.
  const ModernSitePlan plan = PlanModernSite(grid, options_, modern_);
  // Each look with a disk of its own: the files change between them behind its back.
  const auto foreign = [&] {
    Disk disk;
    return ForeignSiteFiles(plan, options_, disk);
  };
  EXPECT_TRUE(foreign().empty());
  WriteBytes(dir_.Path() / "html" / "index.html", "someone's page");
  // The file has a name that the site needs, and no manifest claims it.
  EXPECT_EQ(foreign(), std::vector<std::string>{dir_ / "html/index.html"});
  Write(grid);
  // The run has put index.html into its manifest, so the same path now counts as the program's
  // own.
  EXPECT_TRUE(foreign().empty());
}

TEST_F(ModernSiteTest, TheSiteCarriesEveryAssetAsItsSourceIs) {
  Write(Numbered(1));
  std::set<std::string> sources;
  // ZENTROVA_ASSETS is a path set by the build. Comparing with the source files catches assets
  // embedded from an older state.
  for (const auto& e : fs::directory_iterator(ZENTROVA_ASSETS)) {
    const std::string name = e.path().filename().string();
    sources.insert(name);
    EXPECT_EQ(Html("assets/" + name), ReadBytes(e.path())) << name;
  }
  std::set<std::string> embedded;
  for (const EmbeddedAsset& a : EmbeddedAssets()) embedded.emplace(a.name);
  // Equal sets, so an asset embedded without a source file fails the test just as a source that
  // was not embedded does.
  EXPECT_EQ(embedded, sources);
  // Without this an empty asset folder would pass, as the loops would have nothing to compare.
  EXPECT_TRUE(sources.count("site.css") == 1 && sources.count("site.js") == 1);
}

}  // namespace
}  // namespace zentrova
