// Pages compared byte for byte with expected files written out by hand.

#include <gtest/gtest.h>

#include <functional>

#include "html/writers.h"
#include "site_fixture.h"
#include "support/file_helpers.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using namespace testing;

void ExpectSameBytes(const std::string& written, const std::string& golden) {
  const std::string expected = ReadBytes(golden);
  ASSERT_FALSE(expected.empty()) << "missing " << golden;
  const std::string actual = ReadBytes(written);
  if (actual == expected) return;
  size_t line = 1, i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) {
    if (actual[i] == '\n') ++line;
    ++i;
  }
  ADD_FAILURE() << golden << ": first difference on line " << line << ", byte " << i
                << "\n expected: " << expected.substr(i, 60)
                << "\n   actual: " << actual.substr(i, 60);
}

struct ListCase {
  const char* golden;
  std::function<void(PageOptions&)> adjust;
  std::function<FileGrid()> grid = SiteGrid;
};

// The first fixture row alone (a picture, a description with CR LF lines): enough to show
// which cells of a row are shaded.
FileGrid ArcGrid() {
  return MakeGrid({{"Архиватор АРК", "arc.zip", "1536", "05.03.24", "arc.gif", "arc.txt"}});
}

FileGrid EmptyGrid() { return MakeGrid({}); }

TEST(GoldenPages, ListPage) {
  const ListCase cases[] = {
      {"list_default.htm", [](PageOptions&) {}},
      {"list_as_table.htm", [](PageOptions& o) { o.titleTable = false; }},
      {"list_picture.htm", [](PageOptions& o) { o.picture = true; }},
      {"list_picture_anchor.htm",
       [](PageOptions& o) {
         o.picture = true;
         o.gifAsAnchor = true;
       }},
      // English texts; the file column not counted, which swaps the shading; the picture
      // as the link without a picture column.
      {"list_english.htm",
       [](PageOptions& o) {
         o.russian = false;
         o.fileName = false;
         o.gifAsAnchor = true;
       }},
      // The size inside the file cell, at every unit boundary; the date is shown nowhere.
      {"list_sizes.htm",
       [](PageOptions& o) {
         o.russian = false;
         o.size = false;
       },
       [] {
         const char* sizes[] = {"0",       "1024",    "1025",    "1535",       "1536",
                                "2097663", "2097664", "3670016", "2147483647", "-5",
                                "",        "12 ",     "abc",     "2147483648", "4294967296"};
         std::vector<std::vector<std::string>> rows;
         int r = 1;
         for (const char* s : sizes) {
           rows.push_back(
               {"r" + std::to_string(r), "f" + std::to_string(r) + ".bin", s, "01.01.24", "", ""});
           ++r;
         }
         return MakeGrid(rows);
       }},
      // Shading parity: a cell is shaded when its counter and the number of counted boxes
      // differ in parity. Outside title-table mode the title box counts and the counter
      // starts at 1, so dropping it swaps every cell.
      {"list_parity_as_table_no_title.htm",
       [](PageOptions& o) {
         o.titleTable = false;
         o.title = false;
       },
       ArcGrid},
      // In title-table mode the title box is not counted: the same shading as by default.
      {"list_parity_title_table_no_title.htm", [](PageOptions& o) { o.title = false; }, ArcGrid},
      // The description cell is written although its box is off; the size without the date.
      {"list_parity_no_description_no_date.htm",
       [](PageOptions& o) {
         o.description = false;
         o.fileDate = false;
       },
       ArcGrid},
      // Five counted cells after the title.
      {"list_parity_as_table_picture.htm",
       [](PageOptions& o) {
         o.titleTable = false;
         o.picture = true;
       },
       ArcGrid},
      // Nothing counted: the file cell (holding the size) shaded, the description plain.
      {"list_parity_none_counted.htm",
       [](PageOptions& o) {
         o.title = false;
         o.fileName = false;
         o.size = false;
         o.description = false;
       },
       ArcGrid},
      {"list_parity_picture_no_size.htm",
       [](PageOptions& o) {
         o.picture = true;
         o.size = false;
       },
       ArcGrid},
      {"list_empty.htm", [](PageOptions&) {}, EmptyGrid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    TempDir out;
    PageOptions options = SiteOptions();
    c.adjust(options);
    ScriptedPrompts prompts;
    prompts.Save(out / "list.htm");
    const auto written = WriteListPage(c.grid(), options, prompts);
    EXPECT_EQ(prompts.Asked(),
              std::vector<std::string>{"save: " + (kSite / "html" / "list.htm").string()});
    ASSERT_EQ(written, std::vector<std::string>{out / "list.htm"});
    ExpectSameBytes(written[0], (kGolden / c.golden).string());
  }
}

TEST(GoldenPages, FilePages) {
  const std::pair<const char*, std::function<void(PageOptions&)>> cases[] = {
      {"files_default", [](PageOptions&) {}},
      {"files_picture",
       [](PageOptions& o) {
         o.titleTable = false;
         o.picture = true;
         o.gifAsAnchor = true;
         o.fileDate = false;
       }},
      // No size cell; the picture cell with the name as the link; the boxes these pages do
      // not read (language, title, file name, description) turned off change nothing.
      {"files_no_size",
       [](PageOptions& o) {
         o.size = false;
         o.picture = true;
         o.russian = false;
         o.title = false;
         o.fileName = false;
         o.description = false;
       }},
  };
  const char* pages[] = {"arc.htm", "tool.htm", "empty.htm", "readme.htm"};
  for (const auto& [dir, adjust] : cases) {
    SCOPED_TRACE(dir);
    TempDir out;
    PageOptions options = SiteOptions();
    adjust(options);
    ScriptedPrompts prompts;
    std::vector<std::string> expectedAsked, expectedWritten;
    for (const char* p : pages) {
      prompts.Save(out / p);
      expectedAsked.push_back("save: " + (kSite / "html" / p).string());
      expectedWritten.push_back(out / p);
    }
    const auto written = WriteFilePages(SiteGrid(), options, prompts);
    EXPECT_EQ(prompts.Asked(), expectedAsked);
    ASSERT_EQ(written, expectedWritten);
    for (const char* p : pages) {
      ExpectSameBytes(out / p, (kGolden / dir / p).string());
    }
  }
}

TEST(GoldenPages, CatalogPage) {
  const ListCase cases[] = {
      {"cat_default.htm", [](PageOptions&) {}},
      {"cat_separate.htm",
       [](PageOptions& o) {
         o.russian = false;
         o.separateFiles = true;
       }},
      // The links into the list page carry the list page's name as typed.
      {"cat_list_name.htm",
       [](PageOptions& o) {
         o.russian = false;
         o.listName = "files.htm";
       }},
      {"cat_empty.htm", [](PageOptions&) {}, EmptyGrid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    TempDir out;
    PageOptions options = SiteOptions();
    c.adjust(options);
    ScriptedPrompts prompts;
    prompts.Save(out / "cat.htm");
    const auto written = WriteCatalogPage(c.grid(), options, prompts);
    EXPECT_EQ(prompts.Asked(),
              std::vector<std::string>{"save: " + (kSite / "html" / "cat.htm").string()});
    ASSERT_EQ(written, std::vector<std::string>{out / "cat.htm"});
    ExpectSameBytes(written[0], (kGolden / c.golden).string());
  }
}

// Description files of every awkward shape, in a site of their own: a title line only,
// lone CR line ends and a last line without an end, blank lines, an old Windows-1251 file,
// text after Ctrl-Z, LF inside lines, and a missing file. Pictures: one that exists, one
// name that is a directory, one that is missing. Sizes in hexadecimal and with a sign.
TEST(GoldenPages, ListPageDescriptions) {
  TempDir root;
  for (const char* d : {"html", "files", "images/dir.gif", "texts"}) {
    fs::create_directories(root.Path() / d);
  }
  WriteBytes(root / "images/pic.gif", "GIF89a");
  const std::pair<const char*, std::string> texts[] = {
      {"title_only.txt", "Only title\r\n"},
      {"cr.txt", "Title\rone\rtwo"},
      {"blank.txt", "Title\r\n\r\nafter a blank line\r\n\r\n"},
      {"cp1251.txt", "\xCF\xF0\xE8\r\n\xCF\xF0\xE8\xE2\xE5\xF2 & <b>\r\n"},
      {"ctrlz.txt",
       "Title\r\nkept\x1A"
       "cut\r\nmore\r\n"},
      {"lf_mixed.txt", "Title\nstill title\r\nsecond\n line\r\n"},
  };
  for (const auto& [name, bytes] : texts) WriteBytes(root / ("texts/" + std::string(name)), bytes);

  FileGrid grid = MakeGrid({
      {"Only title", "a.zip", "10", "01.01.24", "pic.gif", "title_only.txt"},
      {"Lone CR", "b.zip", "1025", "02.01.24", "dir.gif", "cr.txt"},
      {"Blank lines", "c.zip", "0", "03.01.24", "nothing.gif", "blank.txt"},
      {"Old code page", "d.zip", "-5", "04.01.24", "", "cp1251.txt"},
      {"Ctrl-Z", "e.zip", "$400", "05.01.24", "", "ctrlz.txt"},
      {"LF inside", "f.zip", " +2048", "06.01.24", "", "lf_mixed.txt"},
      {"No description", "g/h.zip", "1", "07.01.24", "", "missing.txt"},
  });
  // The anchors follow the grid's row index, not the number shown in column 0.
  for (int r = 1; r < grid.RowCount(); ++r) grid.SetCell(kColNumber, r, "99");

  PageOptions options = SiteOptions();
  options.htmlDir = root / "html";
  options.filesDir = root / "files";
  options.imagesDir = root / "images";
  options.textsDir = root / "texts";
  options.picture = true;
  options.gifAsAnchor = true;
  ScriptedPrompts prompts;
  prompts.Save(root / "html/list.htm");
  const auto written = WriteListPage(grid, options, prompts);
  ASSERT_EQ(written, std::vector<std::string>{root / "html/list.htm"});
  ExpectSameBytes(written[0], (kGolden / "list_descriptions.htm").string());
}

TEST(GoldenPages, FramePages) {
  {
    TempDir out;
    ScriptedPrompts prompts;
    prompts.Save(out / "index.htm").Save(out / "top.htm");
    const auto written = WriteFramePages(SiteGrid(), SiteOptions(), prompts);
    const std::vector<std::string> asked = {"save: " + (kSite / "html" / "index.htm").string(),
                                            "save: " + (out / "top.htm")};
    EXPECT_EQ(prompts.Asked(), asked);
    ASSERT_EQ(written, (std::vector<std::string>{out / "index.htm", out / "top.htm"}));
    ExpectSameBytes(written[0], (kGolden / "index_default.htm").string());
    ExpectSameBytes(written[1], (kGolden / "top_default.htm").string());
  }
  {
    TempDir out;
    PageOptions options = SiteOptions();
    options.russian = false;
    options.topTitle.clear();
    options.mainName = "main.htm";
    options.topName = "title.htm";
    options.catName = "menu.htm";
    options.listName = "files.htm";
    ScriptedPrompts prompts;
    prompts.Save(out / "main.htm").Save(out / "title.htm");
    const auto written = WriteFramePages(SiteGrid(), options, prompts);
    ASSERT_EQ(written, (std::vector<std::string>{out / "main.htm", out / "title.htm"}));
    ExpectSameBytes(written[0], (kGolden / "index_english.htm").string());
    ExpectSameBytes(written[1], (kGolden / "top_english.htm").string());
  }
}

}  // namespace
}  // namespace zentrova
