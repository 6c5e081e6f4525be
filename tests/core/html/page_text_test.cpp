// The page text buffer: every text reaches the page as the full Windows-1251 conversion
// gives it, whichever way it took, and pieces of any size arrive whole and in order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "base/encoding.h"
#include "html/htmlutil.h"
#include "html/page_parts.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using namespace testing;

std::string WrittenBy(const std::function<void(page::PageText&)>& write) {
  TempDir dir;
  AtomicFile file(dir / "page.htm");
  page::PageText page(file);
  write(page);
  page.Commit();
  return ReadBytes(dir / "page.htm");
}

TEST(PageText, TextIsConvertedAsTheFullConversionDoes) {
  const std::vector<std::string> texts = {
      "",
      "plain ASCII <b>&amp;</b>",
      "Программа 12",                      // letters U+0410..U+044F only
      "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",  // D0 90..D0 AF
      "абвгдежзийклмнопрстуфхцчшщъыьэюя",  // D0 B0..D0 BF, D1 80..D1 8F
      "Ёж и ёлка",                         // U+0401, U+0451: outside that run
      "Ѐ ѐ Ђ ђ Ѡ",                         // D0 80, D1 90, ...: not all in Windows-1251
      "日本 and €",                        // not in Windows-1251 / in it, three bytes each
      "\xCF\xF0\xE8\xE2\xE5\xF2",          // Windows-1251 bytes: not UTF-8
      "\xD0",                              // a sequence cut at the end
      "\xD0\x41",                          // a lead byte before ASCII
      "Мир\xFF",                           // valid letters, then an invalid byte
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(WrittenBy([&](page::PageText& p) { p.Text(text); }), ToCp1251Html(text));
  }
}

// A raw control byte never reaches the page, whichever way it came: as text, as a name or as
// the author's markup. Tab and line ends are the page's own white space.
TEST(PageText, ControlBytesNeverReachThePageRaw) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string("nul\0inside", 10), "nul?inside"}, {"esc\x1b[2J bell\x07", "esc?[2J bell?"},
      {"del\x7f ff\x0c vt\x0b", "del? ff? vt?"},      {"tab\tcr\rlf\n", "tab\tcr\rlf\n"},
      {"\xC2\x85 next line", "&#133; next line"},  // a C1 control of UTF-8: a reference
  };
  for (const auto& [text, page] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(WrittenBy([&](page::PageText& p) { p.Text(text); }), page);
    EXPECT_EQ(WrittenBy([&](page::PageText& p) { p.Name(text); }), page);
    if (IsAscii(text)) {
      EXPECT_EQ(WrittenBy([&](page::PageText& p) { p.Raw(text); }), page);
    }
  }
}

TEST(PageText, NamesAndLinksAsTheirOwnRulesGiveThem) {
  const std::vector<std::string> names = {"a.zip", "R&D <new>.zip", "Отчёт \"1\".doc",
                                          "\xCF\xF0\xE8.zip", "sub dir/file (1).zip"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(WrittenBy([&](page::PageText& p) { p.Name(name); }), ToCp1251Html(HtmlEscape(name)));
    EXPECT_EQ(WrittenBy([&](page::PageText& p) { p.Url(name, PathStyle::Posix()); }),
              UrlEncode(name, PathStyle::Posix()));
    EXPECT_EQ(WrittenBy([&](page::PageText& p) { p.Url(name, PathStyle::Windows()); }),
              UrlEncode(name, PathStyle::Windows()));
  }
}

TEST(PageText, IntegersOfEveryWidth) {
  const std::vector<int64_t> values = {
      0, 7, 10, 999999999, 1000000000, -1, -9223372036854775807 - 1, 9223372036854775807};
  for (const int64_t v : values) {
    EXPECT_EQ(WrittenBy([&](page::PageText& p) { p.Int(v); }), std::to_string(v));
  }
}

// Pieces far larger than the buffer and many small lines: the page holds all, in order.
TEST(PageText, LargeAndManyPiecesArriveWhole) {
  const std::string big(3 << 20, 'x');
  std::string expected;
  const std::string page = WrittenBy([&](page::PageText& p) {
    for (int i = 0; i < 40000; ++i) {
      p.Raw("row ");
      p.Int(i);
      p.EndLine();
      expected += "row " + std::to_string(i) + "\r\n";
      if (i == 20000) {
        p.Raw(big);
        expected += big;
      }
    }
  });
  EXPECT_EQ(page.size(), expected.size());
  EXPECT_TRUE(page == expected);
}

}  // namespace
}  // namespace zentrova
