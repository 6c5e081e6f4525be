#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "base/errors.h"
#include "base/strconv.h"
#include "filelist/file_grid.h"

namespace zentrova {
namespace {

// The selection sort by exchange, step by step, as the reference for SortGrid. Keys are
// read in the order of the comparison "key(j) < key(m)", left operand first.
void NaiveSortGrid(FileGrid& grid, int col) {
  const int n = grid.RowCount() - 1;
  if (n < 2) return;
  for (int i = 1; i <= n - 1; ++i) {
    int m = i;
    for (int j = i + 1; j <= n; ++j) {
      bool less;
      if (col == 3) {
        const int64_t kj = StrToInt64(grid.Cell(col, j));
        const int64_t km = StrToInt64(grid.Cell(col, m));
        less = kj < km;
      } else {
        less = ToCp1251(grid.Cell(col, j)) < ToCp1251(grid.Cell(col, m));
      }
      if (less) m = j;
    }
    if (m > i) {
      for (int c = 1; c < FileGrid::kColCount; ++c) {
        const std::string t = grid.Cell(c, i);
        grid.SetCell(c, i, grid.Cell(c, m));
        grid.SetCell(c, m, t);
      }
    }
  }
}

// Every stored cell of both grids, for an exact comparison.
void ExpectSameGrid(const FileGrid& a, const FileGrid& b) {
  ASSERT_EQ(a.RowCount(), b.RowCount());
  const int rows = std::max(a.StoredRows(), b.StoredRows());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < FileGrid::kColCount; ++c) {
      ASSERT_EQ(a.Cell(c, r), b.Cell(c, r)) << "cell " << c << "," << r;
    }
  }
}

// Rows 1..values.size() with column `col` set to the values, column 0 numbered, and
// column 8 naming the row's original position so that moves can be traced.
FileGrid GridWith(int col, const std::vector<std::string>& values) {
  FileGrid grid;
  grid.SetRowCount(static_cast<int>(values.size()) + 1);
  for (size_t i = 0; i < values.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid.SetCell(0, r, std::to_string(r));
    grid.SetCell(col, r, values[i]);
    if (col != 8) grid.SetCell(8, r, "row" + std::to_string(r));
  }
  return grid;
}

std::vector<std::string> Column(const FileGrid& grid, int col) {
  std::vector<std::string> out;
  for (int r = 1; r < grid.RowCount(); ++r) out.push_back(grid.Cell(col, r));
  return out;
}

TEST(FileGridTest, StartsWithHeaderAndFourEmptyEntries) {
  const FileGrid grid;
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.ColCount(), 9);
  const std::vector<std::string> headers = {"№",        "Название", "Файл",  "Размер", "Дата",
                                            "Картинка", "Описание", "Прим.", ""};
  for (int c = 0; c < 9; ++c) {
    EXPECT_EQ(grid.Cell(c, 0), headers[c]);
    EXPECT_EQ(kGridHeaders[c], headers[c]);
    for (int r = 1; r < 5; ++r) EXPECT_EQ(grid.Cell(c, r), "");
  }
  // "№" is the one Windows-1251 character 0xB9.
  EXPECT_EQ(ToCp1251(grid.Cell(0, 0)), "\xB9");
  EXPECT_EQ(grid.Cell(9, 0), "");
  EXPECT_EQ(grid.Cell(-1, 1), "");
  EXPECT_EQ(grid.Cell(1, 1000), "");
}

TEST(FileGridTest, RowCountKeepsCellsAndFixedRowsBelowIt) {
  FileGrid grid;
  for (int r = 1; r < 5; ++r) grid.SetCell(7, r, "note" + std::to_string(r));
  grid.SetRowCount(2);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  grid.SetRowCount(5);
  for (int r = 1; r < 5; ++r) EXPECT_EQ(grid.Cell(7, r), "note" + std::to_string(r));

  grid.SetRowCount(0);  // below 1 becomes 1, and row 0 stops being fixed
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);
  grid.SetRowCount(3);  // raising does not fix row 0 again
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(grid.Cell(7, 2), "note2");
  grid.SetFixedRows(1);
  EXPECT_EQ(grid.FixedRows(), 1);
  grid.SetFixedRows(7);  // kept below the row count
  EXPECT_EQ(grid.FixedRows(), 2);
}

TEST(FileGridTest, CopyRowCopiesAllNineTexts) {
  FileGrid grid;
  for (int c = 0; c < 9; ++c) grid.SetCell(c, 2, "c" + std::to_string(c));
  grid.CopyRow(2, 4);
  for (int c = 0; c < 9; ++c) EXPECT_EQ(grid.Cell(c, 4), "c" + std::to_string(c));
  grid.CopyRow(2, 12);  // beyond the stored rows
  EXPECT_EQ(grid.Cell(8, 12), "c8");
  grid.CopyRow(20, 2);  // never stored: reads as empty
  EXPECT_EQ(grid.Cell(3, 2), "");
}

TEST(FileGridTest, DeleteRow) {
  struct Case {
    int entries;
    int deleted;
    std::vector<std::string> numbersAfter;
    int rowCountAfter;
  };
  const std::vector<Case> cases = {
      {4, 2, {"1", "3", "4"}, 4},  // numbers move with their rows, no renumbering
      {3, 1, {"2", "3"}, 3},
      {3, 3, {"1", "2"}, 3},  // the last entry: only the row count drops
      {1, 1, {}, 1},
      {3, 0, {"1", "2", "3"}, 4},  // row 0 is never deleted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries, delete " << c.deleted);
    FileGrid grid;
    grid.SetRowCount(c.entries + 1);
    for (int r = 1; r <= c.entries; ++r) {
      for (int col = 0; col < 9; ++col) grid.SetCell(col, r, std::to_string(r));
    }
    grid.DeleteRow(c.deleted);
    EXPECT_EQ(grid.RowCount(), c.rowCountAfter);
    EXPECT_EQ(Column(grid, 0), c.numbersAfter);
    for (int r = 1; r < grid.RowCount(); ++r) {
      for (int col = 1; col < 9; ++col) EXPECT_EQ(grid.Cell(col, r), grid.Cell(0, r));
    }
    EXPECT_EQ(grid.Cell(1, 0), "Название");
  }
}

TEST(FileGridTest, DeletingTheOnlyEntryLeavesAnOrdinaryRowZero) {
  FileGrid grid;
  grid.SetRowCount(2);
  grid.DeleteRow(1);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);
  grid.DeleteRow(0);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(2, 0), "Файл");
}

struct SortCase {
  const char* what;
  int col;
  std::vector<std::string> values;
  std::vector<std::string> sorted;
  std::vector<std::string> origins;  // column 8 after the sort; empty: not checked
};

TEST(SortGridTest, OrdersAsTheSelectionSortDoes) {
  const std::vector<SortCase> cases = {
      {"equal titles: the later B comes first",
       1,
       {"B", "B", "A"},
       {"A", "B", "B"},
       {"row3", "row2", "row1"}},
      {"sizes as numbers", 3, {"10", "9", "100"}, {"9", "10", "100"}, {}},
      {"sizes in every integer form",
       3,
       {" 7", "+3", "-2", "$10", "$FFFFFFFFFFFFFFFF", "5000000000"},
       {"-2", "$FFFFFFFFFFFFFFFF", "+3", " 7", "$10", "5000000000"},
       {}},
      {"dates as texts", 4, {"31.12.98", "01.01.99"}, {"01.01.99", "31.12.98"}, {}},
      {"capitals before small letters",
       1,
       {"apple", "Zebra", "Яблоко"},
       {"Zebra", "apple", "Яблоко"},
       {}},
      {"digits, Latin, then Cyrillic",
       5,
       {"я", "a", "A", "1", "Ё", "ё", "Я", "а"},
       {"1", "A", "a", "Ё", "ё", "Я", "а", "я"},
       {}},
      {"empty first, then prefixes", 2, {"ab", "", "a"}, {"", "a", "ab"}, {}},
      {"raw Windows-1251 next to UTF-8", 7, {"\xE1", "в", "а"}, {"а", "\xE1", "в"}, {}},
      {"same letter in both encodings keeps the lower row",
       6,
       {"б", "\xE0", "а"},
       {"\xE0", "а", "б"},
       {"row2", "row3", "row1"}},
      {"spare column", 8, {"z", "y"}, {"y", "z"}, {}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.what);
    FileGrid grid = GridWith(c.col, c.values);
    FileGrid reference = GridWith(c.col, c.values);
    grid.SortGrid(c.col);
    EXPECT_EQ(Column(grid, c.col), c.sorted);
    if (!c.origins.empty()) {
      EXPECT_EQ(Column(grid, 8), c.origins);
    }
    // Column 0 is never exchanged.
    for (int r = 1; r < grid.RowCount(); ++r) EXPECT_EQ(grid.Cell(0, r), std::to_string(r));
    NaiveSortGrid(reference, c.col);
    ExpectSameGrid(grid, reference);
  }
}

TEST(SortGridTest, LeavesHeaderHiddenRowsAndBadColumnsAlone) {
  FileGrid grid = GridWith(1, {"c", "b", "a", "hidden"});
  grid.SetRowCount(4);  // "hidden" stays stored in row 4
  grid.SetFixedRows(0);
  grid.SetCell(1, 0, "zzz header");
  grid.SortGrid(1);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(grid.Cell(1, 0), "zzz header");
  EXPECT_EQ(grid.Cell(1, 4), "hidden");

  for (const int col : {0, 9, -1}) {
    FileGrid g = GridWith(1, {"b", "a"});
    g.SetCell(0, 1, "9");
    g.SetCell(0, 2, "1");
    g.SortGrid(col);
    EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"b", "a"}));
  }
}

TEST(SortGridTest, SizeThatIsNotANumberStopsTheSortBeforeAnyExchange) {
  struct Case {
    std::vector<std::string> sizes;
    std::string message;  // empty: no error
  };
  const std::vector<Case> cases = {
      {{"5", "x", "3"}, "'x' is not a valid integer value"},
      {{"5", "3", ""}, "'' is not a valid integer value"},
      // Row 2 is read before row 1, row 1 before rows 3 and on.
      {{"bad1", "2", "bad3"}, "'bad1' is not a valid integer value"},
      {{"bad1", "bad2", "1"}, "'bad2' is not a valid integer value"},
      {{"3", "2", "1", "12x", "z"}, "'12x' is not a valid integer value"},
      {{"9223372036854775808", "1"}, "'9223372036854775808' is not a valid integer value"},
      {{"bad"}, ""},  // a single entry is never compared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FileGrid grid = GridWith(3, c.sizes);
    const FileGrid before = grid;
    FileGrid reference = grid;
    std::string message, referenceMessage;
    try {
      grid.SortGrid(3);
    } catch (const ConvertError& e) {
      message = e.what();
    }
    try {
      NaiveSortGrid(reference, 3);
    } catch (const ConvertError& e) {
      referenceMessage = e.what();
    }
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(referenceMessage, c.message);
    ExpectSameGrid(grid, reference);
    ExpectSameGrid(grid, before);
  }
}

// Texts from small pools, so that many keys are equal and the position of equal keys after
// the exchanges is put to the test.
std::string RandomText(std::mt19937& rng, int col, bool allowBadSize) {
  static const std::vector<std::string> kTexts = {
      "",  "a",  "A", "apple", "Zebra", "яблоко", "Яблоко", "Ёж",   "ёж", "б", "\xE1",
      "B", "ab", "1", "10",    "9",     "日本",   "Б",      "\xC1", "z",  "ä", "\x98"};
  static const std::vector<std::string> kSizes = {"0",
                                                  "1",
                                                  "9",
                                                  "10",
                                                  "100",
                                                  "-5",
                                                  " 3",
                                                  "+3",
                                                  "$FF",
                                                  "5000000000",
                                                  "-9223372036854775808",
                                                  "9223372036854775807"};
  if (col == 3) {
    if (allowBadSize && rng() % 97 == 0) return "bad" + std::to_string(rng() % 10);
    return kSizes[rng() % kSizes.size()];
  }
  const size_t pool = 1 + rng() % kTexts.size();  // some tables use only a few texts
  return kTexts[rng() % pool];
}

TEST(SortGridTest, MatchesTheSelectionSortOnRandomTables) {
  for (const unsigned seed : {1u, 2u, 3u, 17u, 12345u}) {
    std::mt19937 rng(seed);
    for (int n = 0; n <= 300; n += (n < 12 ? 1 : 37)) {
      for (int col = 1; col <= 8; ++col) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " n " << n << " col " << col);
        FileGrid grid;
        grid.SetRowCount(n + 1);
        for (int r = 1; r <= n; ++r) {
          grid.SetCell(0, r, std::to_string(r));
          for (int c = 1; c <= 8; ++c) grid.SetCell(c, r, RandomText(rng, c, false));
        }
        FileGrid reference = grid;
        grid.SortGrid(col);
        NaiveSortGrid(reference, col);
        ExpectSameGrid(grid, reference);
      }
    }
  }
}

TEST(SortGridTest, MatchesTheSelectionSortWhenSizesAreBad) {
  int failures = 0;
  for (const unsigned seed : {5u, 6u, 7u, 8u}) {
    std::mt19937 rng(seed);
    for (int n = 2; n <= 300; n += 23) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " n " << n);
      FileGrid grid;
      grid.SetRowCount(n + 1);
      for (int r = 1; r <= n; ++r) grid.SetCell(3, r, RandomText(rng, 3, true));
      FileGrid reference = grid;
      std::string message, referenceMessage;
      try {
        grid.SortGrid(3);
      } catch (const ConvertError& e) {
        message = e.what();
      }
      try {
        NaiveSortGrid(reference, 3);
      } catch (const ConvertError& e) {
        referenceMessage = e.what();
      }
      EXPECT_EQ(message, referenceMessage);
      ExpectSameGrid(grid, reference);
      if (!message.empty()) ++failures;
    }
  }
  EXPECT_GT(failures, 0);  // the tables did reach the error path
}

}  // namespace
}  // namespace zentrova
