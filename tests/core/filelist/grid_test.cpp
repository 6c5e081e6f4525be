/*
 * Checks FileGrid, a table of nine text columns under a header row, and its sort. The storage
 * tests show that rows hidden by a lower row count stay stored, that reads outside the grid give
 * an empty text, and that cells can be set from the grid's own texts. The sort tests run SortGrid
 * and ReferenceSortGrid on equal grids and demand the same result, ties included. Sizes are
 * compared as numbers and can raise ConvertError, other columns as texts. Fixed seeds make the
 * random tables the same on each run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "base/errors.h"
#include "base/strconv.h"
#include "core/filelist/reference_sort.h"
#include "filelist/file_grid.h"
#include "support/grid_helpers.h"

namespace zentrova {
namespace {

using testing::ColumnTexts;
using testing::ExpectSameGrid;
using testing::ReferenceSortGrid;

// Rows 1..values.size() with column `col` set to the values, numbered, and the spare column
// naming the row's original position so that moves can be traced.
FileGrid GridWith(int col, const std::vector<std::string>& values) {
  FileGrid grid;
  grid.SetRowCount(static_cast<int>(values.size()) + 1);
  for (size_t i = 0; i < values.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid.SetCell(kColNumber, r, std::to_string(r));
    grid.SetCell(col, r, values[i]);
    // When the spare column is itself under test, the mark would overwrite its value, so it is
    // left out.
    if (col != kColSpare) grid.SetCell(kColSpare, r, "row" + std::to_string(r));
  }
  return grid;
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
  EXPECT_EQ(ToCp1251(grid.Cell(kColNumber, 0)), "\xB9");
  // Reads past the last column, before the first or beyond the rows give an empty text instead of
  // failing.
  EXPECT_EQ(grid.Cell(kColumnCount, 0), "");
  EXPECT_EQ(grid.Cell(-1, 1), "");
  EXPECT_EQ(grid.Cell(kColTitle, 1000), "");
}

TEST(FileGridTest, RowCountKeepsCellsAndFixedRowsBelowIt) {
  FileGrid grid;
  for (int r = 1; r < 5; ++r) grid.SetCell(kColNote, r, "note" + std::to_string(r));
  // This hides rows 2 to 4 without erasing them, so their notes are back once the count is raised.
  grid.SetRowCount(2);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  grid.SetRowCount(5);
  for (int r = 1; r < 5; ++r) EXPECT_EQ(grid.Cell(kColNote, r), "note" + std::to_string(r));

  grid.SetRowCount(0);  // below 1 becomes 1, and row 0 stops being fixed
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);
  grid.SetRowCount(3);  // raising does not fix row 0 again
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(grid.Cell(kColNote, 2), "note2");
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
  EXPECT_EQ(grid.Cell(kColSpare, 12), "c8");
  // Copying from such a row clears the target instead of leaving it as it was.
  grid.CopyRow(20, 2);  // never stored: reads as empty
  EXPECT_EQ(grid.Cell(kColSize, 2), "");
}

// A row's texts share one block: a cell set from a text of its own row, or a row set from
// texts of another, must come out whole, and every other cell of the row unchanged.
TEST(FileGridTest, CellsSetFromTextsOfTheGridItself) {
  FileGrid grid;
  // Column c gets c + 1 copies of its own letter, so the title is "bb" and the spare column nine
  // times "i". Any shift inside the block would show in a length or a letter.
  for (int c = 0; c < 9; ++c) grid.SetCell(c, 1, std::string(c + 1, static_cast<char>('a' + c)));
  grid.SetCell(kColNote, 1, grid.Cell(kColTitle, 1));         // shorter than before
  // The title grows from two bytes to seven while its source lies in the same block, so the source
  // must not be overwritten or released before it is copied.
  grid.SetCell(kColTitle, 1, grid.Cell(kColDescription, 1));  // longer, from later in the block
  grid.SetCell(kColPath, 1, "");
  EXPECT_EQ(grid.Cell(kColNumber, 1), "a");
  EXPECT_EQ(grid.Cell(kColTitle, 1), "ggggggg");
  EXPECT_EQ(grid.Cell(kColPath, 1), "");
  EXPECT_EQ(grid.Cell(kColSize, 1), "dddd");
  EXPECT_EQ(grid.Cell(kColDescription, 1), "ggggggg");
  EXPECT_EQ(grid.Cell(kColNote, 1), "bb");
  EXPECT_EQ(grid.Cell(kColSpare, 1), "iiiiiiiii");

  FileGrid::RowTexts texts;
  for (int c = kColTitle; c < 9; ++c) texts[c - kColTitle] = grid.Cell(c, 1);
  texts[kColDate - kColTitle] = "01/02/03";
  grid.SetRow(7, "7", texts);                     // beyond the stored rows
  // The number comes from the size cell of the row being replaced, so "dddd" must be picked up
  // before the old block goes.
  grid.SetRow(1, grid.Cell(kColSize, 1), texts);  // its own texts, one of them new
  for (const int r : {1, 7}) {
    EXPECT_EQ(grid.Cell(kColTitle, r), "ggggggg");
    EXPECT_EQ(grid.Cell(kColDate, r), "01/02/03");
    EXPECT_EQ(grid.Cell(kColSpare, r), "iiiiiiiii");
  }
  EXPECT_EQ(grid.Cell(kColNumber, 1), "dddd");
  EXPECT_EQ(grid.RowCount(), 5);  // storing a row does not show it
  EXPECT_EQ(grid.StoredRows(), 8);

  // A copy of the grid keeps its own texts.
  FileGrid copy = grid;
  // If the copy shared its texts with the grid, this change would reach it too.
  grid.SetCell(kColTitle, 1, "changed");
  EXPECT_EQ(copy.Cell(kColTitle, 1), "ggggggg");
  copy = grid;
  EXPECT_EQ(copy.Cell(kColTitle, 1), "changed");
  EXPECT_EQ(copy.Cell(kColTitle, 0), "Название");
}

// Running numbers are kept in place up to 15 bytes and apart beyond: each length, and a
// number replaced by a longer, a shorter or a part of itself, reads back as set.
TEST(FileGridTest, RunningNumbersOfEveryLengthReadBackAsSet) {
  FileGrid grid;
  // 15 and 16 bytes lie on either side of the limit, and the last text has 51 bytes, ten of them
  // for its five Cyrillic letters. The loops try all 25 ordered pairs, so the number moves between
  // both kinds of storage in each direction.
  const std::string lengths[] = {"", "7", std::string(15, '5'), std::string(16, '6'),
                                 "номер " + std::string(40, 'n')};
  for (const std::string& first : lengths) {
    for (const std::string& second : lengths) {
      grid.SetCell(kColNumber, 3, first);
      EXPECT_EQ(grid.Cell(kColNumber, 3), first);
      grid.SetCell(kColNumber, 3, second);
      EXPECT_EQ(grid.Cell(kColNumber, 3), second);
      // Sets the number from its own second half. Of 16 bytes 8 remain, so the text moves into
      // place from the very storage it gives up and must be copied first.
      grid.SetCell(kColNumber, 3, grid.Cell(kColNumber, 3).substr(second.size() / 2));
      EXPECT_EQ(grid.Cell(kColNumber, 3), second.substr(second.size() / 2));
    }
  }
  grid.SetCell(kColNumber, 3, lengths[4]);
  // Row 2 needs its own copy of the long number, because row 3 is changed right after. The same is
  // then checked between two grids.
  grid.CopyRow(3, 2);
  grid.SetCell(kColNumber, 3, "3");
  EXPECT_EQ(grid.Cell(kColNumber, 2), lengths[4]);
  const FileGrid copy = grid;
  grid.SetCell(kColNumber, 2, "2");
  EXPECT_EQ(copy.Cell(kColNumber, 2), lengths[4]);
  EXPECT_EQ(grid.Cell(kColNumber, 2), "2");
  EXPECT_EQ(grid.Cell(kColNumber, 0), "№");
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
    SCOPED_TRACE(::testing::Message() << c.entries << " entries, delete " << c.deleted);
    FileGrid grid;
    grid.SetRowCount(c.entries + 1);
    for (int r = 1; r <= c.entries; ++r) {
      // Each cell holds the number of its row, so after the deletion the cells of a row must still
      // agree, which shows that rows move whole.
      for (int col = 0; col < kColumnCount; ++col) grid.SetCell(col, r, std::to_string(r));
    }
    grid.DeleteRow(c.deleted);
    EXPECT_EQ(grid.RowCount(), c.rowCountAfter);
    EXPECT_EQ(ColumnTexts(grid, kColNumber), c.numbersAfter);
    for (int r = 1; r < grid.RowCount(); ++r) {
      for (int col = kColTitle; col < kColumnCount; ++col) {
        EXPECT_EQ(grid.Cell(col, r), grid.Cell(kColNumber, r));
      }
    }
    EXPECT_EQ(grid.Cell(kColTitle, 0), "Название");
  }
}

TEST(FileGridTest, DeletingTheOnlyEntryLeavesAnOrdinaryRowZero) {
  FileGrid grid;
  grid.SetRowCount(2);
  grid.DeleteRow(1);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);
  // Row 0 is no longer fixed, yet deleting it still does nothing and its header texts stay.
  grid.DeleteRow(0);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(kColPath, 0), "Файл");
}

struct SortCase {
  const char* what;
  int col;
  std::vector<std::string> values;
  std::vector<std::string> sorted;
  std::vector<std::string> origins;  // the spare column after the sort; empty: not checked
};

TEST(SortGridTest, OrdersAsTheSelectionSortDoes) {
  // In the first case the A of row 3 changes places with the B of row 1, which puts that B behind
  // the one of row 2. A stable sort would give row3, row1, row2 and fail. "$FFFFFFFFFFFFFFFF"
  // counts as -1 and sorts between -2 and 3, and "$10" is 16. Cyrillic follows the Windows-1251
  // bytes, where Ё and ё (A8, B8) lie before Я (DF) and а (E0).
  const std::vector<SortCase> cases = {
      {"equal titles: the later B comes first",
       kColTitle,
       {"B", "B", "A"},
       {"A", "B", "B"},
       {"row3", "row2", "row1"}},
      {"sizes as numbers", kColSize, {"10", "9", "100"}, {"9", "10", "100"}, {}},
      {"sizes in every integer form",
       kColSize,
       {" 7", "+3", "-2", "$10", "$FFFFFFFFFFFFFFFF", "5000000000"},
       {"-2", "$FFFFFFFFFFFFFFFF", "+3", " 7", "$10", "5000000000"},
       {}},
      {"dates as texts", kColDate, {"31.12.98", "01.01.99"}, {"01.01.99", "31.12.98"}, {}},
      {"capitals before small letters",
       kColTitle,
       {"apple", "Zebra", "Яблоко"},
       {"Zebra", "apple", "Яблоко"},
       {}},
      {"digits, Latin, then Cyrillic",
       kColPicture,
       {"я", "a", "A", "1", "Ё", "ё", "Я", "а"},
       {"1", "A", "a", "Ё", "ё", "Я", "а", "я"},
       {}},
      {"empty first, then prefixes", kColPath, {"ab", "", "a"}, {"", "a", "ab"}, {}},
      {"raw Windows-1251 next to UTF-8", kColNote, {"\xE1", "в", "а"}, {"а", "\xE1", "в"}, {}},
      {"same letter in both encodings keeps the lower row",
       kColDescription,
       {"б", "\xE0", "а"},
       {"\xE0", "а", "б"},
       {"row2", "row3", "row1"}},
      {"spare column", kColSpare, {"z", "y"}, {"y", "z"}, {}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.what);
    FileGrid grid = GridWith(c.col, c.values);
    FileGrid reference = GridWith(c.col, c.values);
    grid.SortGrid(c.col);
    EXPECT_EQ(ColumnTexts(grid, c.col), c.sorted);
    if (!c.origins.empty()) {
      EXPECT_EQ(ColumnTexts(grid, kColSpare), c.origins);
    }
    // The running numbers are never exchanged.
    for (int r = 1; r < grid.RowCount(); ++r)
      EXPECT_EQ(grid.Cell(kColNumber, r), std::to_string(r));
    ReferenceSortGrid(reference, c.col);
    ExpectSameGrid(grid, reference);
  }
}

TEST(SortGridTest, LeavesHeaderHiddenRowsAndBadColumnsAlone) {
  FileGrid grid = GridWith(kColTitle, {"c", "b", "a", "hidden"});
  grid.SetRowCount(4);  // "hidden" stays stored in row 4
  grid.SetFixedRows(0);
  // With no fixed row this text would sort last if row 0 took part, so finding it still on top
  // shows that the sort begins at row 1.
  grid.SetCell(kColTitle, 0, "zzz header");
  grid.SortGrid(kColTitle);
  EXPECT_EQ(ColumnTexts(grid, kColTitle), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(grid.Cell(kColTitle, 0), "zzz header");
  EXPECT_EQ(grid.Cell(kColTitle, 4), "hidden");

  for (const int col : {static_cast<int>(kColNumber), static_cast<int>(kColumnCount), -1}) {
    FileGrid g = GridWith(kColTitle, {"b", "a"});
    // The numbers run downwards, so a sort by column 0 would show as a change in the order of the
    // titles.
    g.SetCell(kColNumber, 1, "9");
    g.SetCell(kColNumber, 2, "1");
    g.SortGrid(col);
    EXPECT_EQ(ColumnTexts(g, kColTitle), (std::vector<std::string>{"b", "a"}));
  }
}

TEST(SortGridTest, SizeThatIsNotANumberStopsTheSortBeforeAnyExchange) {
  struct Case {
    std::vector<std::string> sizes;
    std::string message;  // empty: no error
  };
  // Each comparison reads the lower row first. With "bad1", "2", "bad3" that is "2" and then
  // "bad1", where the sort stops before it reaches "bad3". 9223372036854775808 is one more than a
  // signed 64-bit number can hold.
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
    FileGrid grid = GridWith(kColSize, c.sizes);
    const FileGrid before = grid;
    FileGrid reference = grid;
    std::string message, referenceMessage;
    try {
      grid.SortGrid(kColSize);
    } catch (const ConvertError& e) {
      message = e.what();
    }
    try {
      ReferenceSortGrid(reference, kColSize);
    } catch (const ConvertError& e) {
      referenceMessage = e.what();
    }
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(referenceMessage, c.message);
    ExpectSameGrid(grid, reference);
    // The first pass reads all sizes before it exchanges two rows, so one bad size at any place
    // leaves the grid as it was.
    ExpectSameGrid(grid, before);
  }
}

// Texts from small pools, so that many keys are equal and the position of equal keys after
// the exchanges is put to the test.
std::string RandomText(std::mt19937& rng, int col, bool allowBadSize) {
  // UTF-8 "б" and the raw byte E1 are the same letter in Windows-1251, as are "Б" and C1, so they
  // tie as keys while their bytes still tell them apart. "日本" and "ä" lie outside that page.
  static const std::vector<std::string> kTexts = {
      "",  "a",  "A", "apple", "Zebra", "яблоко", "Яблоко", "Ёж",   "ёж", "б", "\xE1",
      "B", "ab", "1", "10",    "9",     "日本",   "Б",      "\xC1", "z",  "ä", "\x98"};
  // " 3" and "+3" are equal as numbers but not as texts, which gives ties whose order can be seen.
  // The last two are the ends of the signed 64-bit range.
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
  if (col == kColSize) {
    // allowBadSize is tested first, so tables without bad sizes draw no extra random number. With
    // it, about one size in 97 is bad.
    if (allowBadSize && rng() % 97 == 0) return "bad" + std::to_string(rng() % 10);
    return kSizes[rng() % kSizes.size()];
  }
  // The pool size is drawn anew for each text, so texts near the front of the list come up more
  // often and tie more often.
  const size_t pool = 1 + rng() % kTexts.size();  // some tables use only a few texts
  return kTexts[rng() % pool];
}

TEST(SortGridTest, MatchesTheSelectionSortOnRandomTables) {
  for (const unsigned seed : {1u, 2u, 3u, 17u, 12345u}) {
    std::mt19937 rng(seed);
    // Sizes 0 to 12 are all tried, then 49, 86 and so on in steps of 37 up to 271.
    for (int n = 0; n <= 300; n += (n < 12 ? 1 : 37)) {
      for (int col = kColTitle; col < kColumnCount; ++col) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " n " << n << " col " << col);
        FileGrid grid;
        grid.SetRowCount(n + 1);
        for (int r = 1; r <= n; ++r) {
          grid.SetCell(kColNumber, r, std::to_string(r));
          for (int c = kColTitle; c < kColumnCount; ++c)
            grid.SetCell(c, r, RandomText(rng, c, false));
        }
        FileGrid reference = grid;
        grid.SortGrid(col);
        ReferenceSortGrid(reference, col);
        ExpectSameGrid(grid, reference);
      }
    }
  }
}

TEST(SortGridTest, MatchesTheSelectionSortWhenSizesAreBad) {
  int failures = 0;
  for (const unsigned seed : {5u, 6u, 7u, 8u}) {
    std::mt19937 rng(seed);
    // Starts at 2, because a single entry is never compared and so cannot fail.
    for (int n = 2; n <= 300; n += 23) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " n " << n);
      FileGrid grid;
      grid.SetRowCount(n + 1);
      for (int r = 1; r <= n; ++r) grid.SetCell(kColSize, r, RandomText(rng, kColSize, true));
      FileGrid reference = grid;
      std::string message, referenceMessage;
      try {
        grid.SortGrid(kColSize);
      } catch (const ConvertError& e) {
        message = e.what();
      }
      try {
        ReferenceSortGrid(reference, kColSize);
      } catch (const ConvertError& e) {
        referenceMessage = e.what();
      }
      // Both sorts must name the same bad size, which depends on the order they read in. If
      // neither fails, both messages are empty and the sorted grids are compared instead.
      EXPECT_EQ(message, referenceMessage);
      ExpectSameGrid(grid, reference);
      if (!message.empty()) ++failures;
    }
  }
  EXPECT_GT(failures, 0);  // the tables did reach the error path
}

}  // namespace
}  // namespace zentrova
