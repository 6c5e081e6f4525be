// Pages compared byte for byte with expected files written out by hand.

#include <gtest/gtest.h>

#include <functional>

#include "html/writers.h"
#include "scripted_prompts.h"
#include "site_fixture.h"
#include "test_support.h"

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    TempDir out;
    PageOptions options = SiteOptions();
    c.adjust(options);
    ScriptedPrompts prompts;
    prompts.Save(out / "list.htm");
    const auto written = WriteListPage(c.grid(), options, prompts);
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"save: " + kSite + "/html/list.htm"});
    ASSERT_EQ(written, std::vector<std::string>{out / "list.htm"});
    ExpectSameBytes(written[0], kGolden + "/" + c.golden);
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
      expectedAsked.push_back("save: " + kSite + "/html/" + p);
      expectedWritten.push_back(out / p);
    }
    const auto written = WriteFilePages(SiteGrid(), options, prompts);
    EXPECT_EQ(prompts.asked, expectedAsked);
    ASSERT_EQ(written, expectedWritten);
    for (const char* p : pages) {
      ExpectSameBytes(out / p, kGolden + "/" + dir + "/" + p);
    }
  }
}

TEST(GoldenPages, CatalogPage) {
  const std::pair<const char*, std::function<void(PageOptions&)>> cases[] = {
      {"cat_default.htm", [](PageOptions&) {}},
      {"cat_separate.htm",
       [](PageOptions& o) {
         o.russian = false;
         o.separateFiles = true;
       }},
  };
  for (const auto& [golden, adjust] : cases) {
    SCOPED_TRACE(golden);
    TempDir out;
    PageOptions options = SiteOptions();
    adjust(options);
    ScriptedPrompts prompts;
    prompts.Save(out / "cat.htm");
    const auto written = WriteCatalogPage(SiteGrid(), options, prompts);
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"save: " + kSite + "/html/cat.htm"});
    ASSERT_EQ(written, std::vector<std::string>{out / "cat.htm"});
    ExpectSameBytes(written[0], kGolden + "/" + golden);
  }
}

TEST(GoldenPages, FramePages) {
  {
    TempDir out;
    ScriptedPrompts prompts;
    prompts.Save(out / "index.htm").Save(out / "top.htm");
    const auto written = WriteFramePages(SiteOptions(), prompts);
    const std::vector<std::string> asked = {"save: " + kSite + "/html/index.htm",
                                            "save: " + out.Str() + "/top.htm"};
    EXPECT_EQ(prompts.asked, asked);
    ASSERT_EQ(written, (std::vector<std::string>{out / "index.htm", out / "top.htm"}));
    ExpectSameBytes(written[0], kGolden + "/index_default.htm");
    ExpectSameBytes(written[1], kGolden + "/top_default.htm");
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
    const auto written = WriteFramePages(options, prompts);
    ASSERT_EQ(written, (std::vector<std::string>{out / "main.htm", out / "title.htm"}));
    ExpectSameBytes(written[0], kGolden + "/index_english.htm");
    ExpectSameBytes(written[1], kGolden + "/top_english.htm");
  }
}

}  // namespace
}  // namespace zentrova
