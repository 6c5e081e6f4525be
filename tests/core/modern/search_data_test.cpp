#include "modern/search_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modern/modern_site.h"
#include "modern/site_manifest.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::MakeGrid;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The numbers of a piece, read as the browser reads them.
std::vector<uint64_t> Numbers(std::string_view text, bool delta) {
  std::vector<uint64_t> out;
  uint64_t v = 0;
  for (const char c : text) {
    if (c >= ']') {
      v = v * 32 + static_cast<uint64_t>(c - ']');
      continue;
    }
    v = v * 32 + static_cast<uint64_t>(c - '0');
    out.push_back(delta && !out.empty() ? out.back() + v : v);
    v = 0;
  }
  return out;
}

// The string a piece passes to ztPiece, its escapes undone.
std::string Payload(const std::string& piece) {
  const size_t open = piece.find_first_of("'\"", piece.find(',')) + 1;
  const size_t close = piece.rfind(piece[open - 1]);
  std::string out;
  for (size_t i = open; i < close; ++i) {
    if (piece[i] != '\\') {
      out += piece[i];
    } else if (piece[i + 1] == '\n') {
      ++i;
    } else if (piece[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += piece[++i];
    }
  }
  return out;
}

class SearchDataTest : public ::testing::Test {
 protected:
  SearchDataTest() {
    fs::create_directories(dir_.Path() / "html");
    options_.htmlDir = dir_ / "html";
    options_.filesDir = dir_ / "files";
    options_.textsDir = dir_ / "texts";
    modern_.datePattern = "%d.%m.%y";
  }
  void Write(const FileGrid& grid) { WriteModernSite(grid, options_, modern_); }
  std::string Data(const std::string& name) const {
    return ReadBytes(dir_.Path() / "html" / "data" / name);
  }
  // Trigram -> the rows holding it, from every bucket.
  std::map<std::string, std::vector<uint64_t>> Grams(int buckets) const {
    std::map<std::string, std::vector<uint64_t>> grams;
    for (int b = 0; b < buckets; ++b) {
      std::map<std::string, std::string> more;
      const std::string moreText = Payload(Data("more-" + std::to_string(b) + ".js"));
      for (size_t at = 0; at < moreText.size();) {
        const size_t end = moreText.find('\n', at);
        const std::string line = moreText.substr(at, end - at);
        more[line.substr(0, line.find('\t'))] = line.substr(line.find('\t') + 1);
        at = end + 1;
      }
      const std::string text = Payload(Data("grams-" + std::to_string(b) + ".js"));
      for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        const size_t t1 = line.find('\t');
        const size_t t2 = line.find('\t', t1 + 1);
        const std::string gram = line.substr(0, t1);
        const auto count = std::stoul(line.substr(t1 + 1, t2 - t1 - 1));
        std::string rows = line.substr(t2 + 1);
        if (count > static_cast<unsigned long>(modern::kInlinePostings)) {
          EXPECT_TRUE(rows.empty()) << gram;
          rows = more[gram];
        }
        grams[gram] = Numbers(rows, true);
        EXPECT_EQ(grams[gram].size(), count) << gram;
        char32_t cp[3];
        size_t i = 0;
        for (int k = 0; k < 3; ++k) {
          const auto c = static_cast<unsigned char>(gram[i]);
          const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
          cp[k] = len == 1 ? c
                  : len == 2
                      ? ((c & 0x1F) << 6) | (gram[i + 1] & 0x3F)
                      : ((c & 0x0F) << 12) | ((gram[i + 1] & 0x3F) << 6) | (gram[i + 2] & 0x3F);
          i += static_cast<size_t>(len);
        }
        EXPECT_EQ(modern::GramHash(cp[0], cp[1], cp[2]) % static_cast<uint32_t>(buckets),
                  static_cast<uint32_t>(b))
            << gram;
        at = end + 1;
      }
    }
    return grams;
  }
  std::vector<uint64_t> Order(const std::string& column, bool descending, int rows) const {
    std::vector<uint64_t> order;
    for (int k = 0; k < modern::OrderPieces(rows); ++k) {
      const std::string name = std::string("order-") + column + (descending ? "-desc-" : "-asc-") +
                               std::to_string(k) + ".js";
      const std::vector<uint64_t> part = Numbers(Payload(Data(name)), false);
      order.insert(order.end(), part.begin(), part.end());
    }
    return order;
  }

  TempDir dir_;
  PageOptions options_;
  ModernOptions modern_;
};

TEST(PieceNumbers, ReadBackAsWritten) {
  for (const uint64_t v : {0ULL, 1ULL, 31ULL, 32ULL, 1023ULL, 1024ULL, 999999ULL, 4294967295ULL}) {
    std::string text;
    modern::AppendPieceNumber(text, v);
    modern::AppendPieceNumber(text, 7);
    EXPECT_EQ(Numbers(text, false), (std::vector<uint64_t>{v, 7})) << v;
    EXPECT_EQ(text.find_first_of("'\"\\/"), std::string::npos) << text;
  }
}

TEST(DataNames, TheManifestTakesThePiecesAndNothingOutsideData) {
  for (const char* name : {"data/rows-0.js", "data/order-size-desc-12.js", "data/index.js",
                           "thumbs/0123456789abcdef.jpg"}) {
    EXPECT_TRUE(IsSiteFileName(name)) << name;
  }
  for (const char* name : {"data/../x.js", "data/a/b.js", "data/.js", "data/x.html", "data/X.js",
                           "thumbs/0123456789ABCDEF.jpg", "thumbs/0123456789abcde.jpg",
                           "thumbs/../0123456789abcdef.jpg", "thumbs/0123456789abcdef.png"}) {
    EXPECT_FALSE(IsSiteFileName(name)) << name;
  }
}

TEST_F(SearchDataTest, EachTrigramListsExactlyTheRowsWhoseFoldedTextHoldsIt) {
  WriteBytes(dir_.Path() / "texts" / "a.txt", "T\nSecret ПЛАН\n");
  // Rows: the folding the browser does (case, "ё" as "е", the Kelvin sign as "k", "İ" as
  // "i" and a combining dot) and the breaks (blanks, tabs, other letters) the trigrams keep.
  Write(MakeGrid({{"Ёлка", "x/ёлка.zip", "1", "01.01.24", "", "none.txt"},
                  {"ELKA elk", "y/Елка.rar", "1", "01.01.24", "", "a.txt"},
                  {"\xE2\x84\xAA"
                   "ey İnk",
                   "k.zip", "1", "01.01.24", "", "none.txt"},
                  {"café au", "d0123/prog_0.zip", "1", "01.01.24", "", "none.txt"}}));
  const std::map<std::string, std::vector<uint64_t>> grams = Grams(1);
  const auto rows = [&](const std::string& gram) {
    const auto it = grams.find(gram);
    return it == grams.end() ? std::vector<uint64_t>{} : it->second;
  };
  EXPECT_EQ(rows("елк"), (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(rows("лка"), (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(rows("elk"), (std::vector<uint64_t>{1}));
  EXPECT_EQ(rows("пла"), (std::vector<uint64_t>{1}));  // from the description
  EXPECT_EQ(rows("sec"), (std::vector<uint64_t>{1}));
  EXPECT_EQ(rows("key"), (std::vector<uint64_t>{2}));  // Kelvin sign
  EXPECT_EQ(rows("d01"), (std::vector<uint64_t>{3}));
  EXPECT_EQ(rows("3/p"), (std::vector<uint64_t>{3}));
  EXPECT_EQ(rows("caf"), (std::vector<uint64_t>{3}));
  // No trigram across a blank, a tab between fields, or a letter folded otherwise.
  EXPECT_TRUE(rows("a e").empty());
  EXPECT_TRUE(rows("afe").empty());
  EXPECT_TRUE(rows("ink").empty());
  for (const auto& [gram, list] : grams) {
    EXPECT_EQ(gram.find_first_of(" \t\r\n"), std::string::npos) << gram;
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << gram;
    EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end()) << gram;
  }
}

TEST_F(SearchDataTest, TrigramsOfManyRowsKeepTheirRowsInTheSecondPiece) {
  std::vector<std::vector<std::string>> table;
  const int n = modern::kInlinePostings + 40;
  for (int i = 0; i < n; ++i) {
    table.push_back(
        {"common " + std::to_string(i), "f" + std::to_string(i) + ".zip", "1", "01.01.24", "", ""});
  }
  Write(MakeGrid(table));
  ASSERT_EQ(modern::GramBuckets(n), 4);
  const std::map<std::string, std::vector<uint64_t>> grams = Grams(4);
  std::vector<uint64_t> all(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) all[static_cast<size_t>(i)] = static_cast<uint64_t>(i);
  EXPECT_EQ(grams.at("com"), all);
  EXPECT_EQ(grams.at(".zi"), all);
  EXPECT_EQ(grams.at("f5."), (std::vector<uint64_t>{5}));
}

TEST_F(SearchDataTest, SortedOrdersKeepTheListOrderOfEqualKeysBothWays) {
  // More rows than one piece of an order holds; sizes, dates and titles with ties.
  const int n = modern::kOrderPerPiece + 30;
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> titles;
  std::vector<std::string> paths;
  std::vector<int64_t> sizes;
  std::vector<std::string> dates;
  for (int i = 0; i < n; ++i) {
    const int t = (i * 7919) % 97;
    // Some keys alike in far more than their first eight bytes.
    titles.push_back((t % 2 ? "ёж " : "Еж ") + std::string(t % 3 ? "длинный хвост " : "") +
                     std::to_string(t % 13));
    paths.push_back((i % 3 ? "B/" : "a/") + std::string(i % 5 ? "folder/" : "") +
                    std::to_string((i * 31) % 50) + ".zip");
    // Sizes beyond 32 bits too.
    sizes.push_back(i % 11 == 0   ? -1
                    : i % 17 == 0 ? int64_t{5'000'000'000} + i % 3
                                  : (i * 104729) % 1000);
    char date[16];
    std::snprintf(date, sizeof date, "%02d.%02d.%02d", 1 + i % 28, 1 + i % 12, 90 + i % 5);
    dates.emplace_back(date);
    table.push_back({titles.back(), paths.back(),
                     sizes.back() < 0 ? "" : std::to_string(sizes.back()), date, "", ""});
  }
  Write(MakeGrid(table));
  const auto fold = [](std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s.compare(i, 2, "Е") == 0 || s.compare(i, 2, "ё") == 0) {
        out += "е";
        ++i;
      } else {
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
      }
    }
    return out;
  };
  const auto expected = [&](const auto& key, bool descending) {
    std::vector<uint64_t> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = static_cast<uint64_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](uint64_t a, uint64_t b) {
      return descending ? key(b) < key(a) : key(a) < key(b);
    });
    return order;
  };
  for (const bool desc : {false, true}) {
    EXPECT_EQ(Order("size", desc, n), expected([&](uint64_t i) { return sizes[i]; }, desc));
    EXPECT_EQ(Order("date", desc, n), expected([&](uint64_t i) { return dates[i]; }, desc));
    EXPECT_EQ(Order("title", desc, n), expected([&](uint64_t i) { return fold(titles[i]); }, desc));
    EXPECT_EQ(Order("file", desc, n), expected([&](uint64_t i) { return fold(paths[i]); }, desc));
  }
}

// The orders written from the rows' texts and sizes before their lines are added are those
// sorted from the lines themselves, whatever the lines escape.
TEST(SearchDataWriter, OrdersSortedAheadAreThoseOfTheRowsLines) {
  const std::vector<std::string> texts = {
      "b",     "a\tb", "A b",  "it's", "a\\b", "</x>",      "<\\/x>", "x\xE2\x80\xA8y",
      "\xC3(", "Ёлка", "елка", "ÄB",   "äb",   "\x7F\x01z", "",       " "};
  // Rows enough for the trigrams to be handed over in several batches, the last one short.
  const int n = static_cast<int>(texts.size()) * 40;
  const auto title = [&](uint32_t i) { return texts[i % texts.size()]; };
  const auto path = [&](uint32_t i) { return texts[(i * 7 + 3) % texts.size()] + "/f.zip"; };
  // Dates with controls, which a line holds as blanks, and sizes with ties and none.
  const auto date = [&](uint32_t i) {
    return (i % 4 == 0 ? "0\t" : i % 4 == 1 ? "0 " : "0") + std::to_string(1 + i % 9) + ".01.20";
  };
  const auto size = [](uint32_t i) { return i % 7 == 0 ? int64_t{-1} : int64_t{1000 + i % 5}; };
  const auto write = [&](bool ahead) {
    std::map<std::string, std::string> pieces;
    const modern::PutPiece put = [&](std::string_view name, std::string_view bytes) {
      pieces[std::string(name)] = std::string(bytes);
      return true;
    };
    modern::SearchDataWriter writer(n);
    if (ahead) {
      modern::SearchDataWriter::RowValues values;
      values.title = [&](uint32_t i, std::string& text) { text = title(i); };
      values.path = [&](uint32_t i, std::string& text) { text = path(i); };
      values.date = [&](uint32_t i, std::string& text) { text = date(i); };
      values.size = [&](uint32_t i) { return size(i); };
      EXPECT_TRUE(writer.WriteOrdersAhead(values, put));
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
      modern::Row row;
      row.titleText = title(i);
      row.pathText = path(i);
      row.sizeText = "1 KB";
      row.size = size(i);
      row.dateText = date(i);
      row.descText = texts[(i * 5 + 1) % texts.size()];
      std::string record;
      modern::AppendRowRecord(record, row, {}, "index.html#r" + std::to_string(i + 1));
      EXPECT_TRUE(writer.Add(record, put));
    }
    EXPECT_TRUE(writer.Finish(put));
    return pieces;
  };
  const std::map<std::string, std::string> ahead = write(true);
  EXPECT_EQ(ahead, write(false));
  // The list is not in title order, so the order is worked out, not copied.
  const std::vector<uint64_t> byTitle =
      Numbers(Payload(ahead.at(modern::OrderPieceName("title", false, 0))), false);
  ASSERT_EQ(byTitle.size(), static_cast<size_t>(n));
  EXPECT_FALSE(std::is_sorted(byTitle.begin(), byTitle.end()));
}

TEST_F(SearchDataTest, TheRowDataOfAnEarlierVersionGoes) {
  WriteBytes(dir_.Path() / "html" / "rows.js", "ztRows({});\n");
  WriteBytes(dir_.Path() / "html" / kSiteManifestName,
             "# Files written by Zentrova's modern site; do not edit.\nrows.js\n");
  Write(MakeGrid({{"A", "a.zip", "1", "01.01.24", "", ""}}));
  EXPECT_FALSE(fs::exists(dir_.Path() / "html" / "rows.js"));
  EXPECT_TRUE(fs::exists(dir_.Path() / "html" / "data" / "index.js"));
}

}  // namespace
}  // namespace zentrova
