// SortGrid on texts that share long beginnings, hold NUL bytes or end where another goes on
// with NULs, and on many equal keys in large tables: the cases its compact keys and its
// exchange bookkeeping must get exactly right.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "base/strconv.h"
#include "core/filelist/reference_sort.h"
#include "filelist/file_grid.h"

namespace zentrova {
namespace {

using testing::ExpectSameGrid;
using testing::ReferenceSortGrid;

// A random text around a shared stem: the stem cut at 0 to 24 bytes, then a tail of a few
// bytes from a pool that holds NUL, high Windows-1251 bytes and Cyrillic letters.
std::string StemText(std::mt19937& rng) {
  static const std::string kStem = "program_archive_0001_release";
  static const std::vector<std::string> kTails = {
      "", std::string(1, '\0'), std::string("\0\0", 2), "a", "b", "\xE1", "я", "Я", "0", "~"};
  std::string s = kStem.substr(0, rng() % 25);
  for (unsigned k = rng() % 3; k > 0; --k) s += kTails[rng() % kTails.size()];
  return s;
}

TEST(SortGridKeys, LongSharedBeginningsAndNulBytesSortAsTheSelectionSort) {
  for (const unsigned seed : {3u, 4u, 99u}) {
    std::mt19937 rng(seed);
    for (const int n : {2, 3, 17, 60, 250}) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " n " << n);
      FileGrid grid;
      grid.SetRowCount(n + 1);
      for (int r = 1; r <= n; ++r) {
        grid.SetCell(kColNumber, r, std::to_string(r));
        grid.SetCell(kColTitle, r, StemText(rng));
        grid.SetCell(kColSpare, r, "row " + std::to_string(r));  // traces where each row went
      }
      FileGrid reference = grid;
      grid.SortGrid(kColTitle);
      ReferenceSortGrid(reference, 1);
      ExpectSameGrid(grid, reference);
    }
  }
}

TEST(SortGridKeys, TextsThatDifferOnlyByTrailingNulsAreDistinct) {
  FileGrid grid;
  const std::vector<std::string> titles = {std::string("ab\0", 3), "ab", std::string("ab\0\0", 4),
                                           "ab"};
  grid.SetRowCount(static_cast<int>(titles.size()) + 1);
  for (size_t i = 0; i < titles.size(); ++i) {
    grid.SetCell(kColTitle, static_cast<int>(i) + 1, titles[i]);
    grid.SetCell(kColPath, static_cast<int>(i) + 1, std::to_string(i));
  }
  grid.SortGrid(kColTitle);
  EXPECT_EQ(grid.Cell(kColTitle, 1), "ab");
  EXPECT_EQ(grid.Cell(kColTitle, 2), "ab");
  EXPECT_EQ(grid.Cell(kColTitle, 3), std::string("ab\0", 3));
  EXPECT_EQ(grid.Cell(kColTitle, 4), std::string("ab\0\0", 4));
  // The two equal titles end in the order the exchanges leave them: row 2's first.
  EXPECT_EQ(grid.Cell(kColPath, 1), "1");
  EXPECT_EQ(grid.Cell(kColPath, 2), "3");
}

// Large tables with few distinct keys: long runs of equal keys whose order is decided by
// the exchanges alone.
TEST(SortGridKeys, ManyEqualKeysInALargeTable) {
  std::mt19937 rng(7);
  for (const int col : {kColTitle, kColSize}) {
    for (const unsigned distinct : {1u, 2u, 5u, 40u}) {
      SCOPED_TRACE(::testing::Message() << "col " << col << " distinct " << distinct);
      const int n = 800;
      FileGrid grid;
      grid.SetRowCount(n + 1);
      for (int r = 1; r <= n; ++r) {
        const unsigned v = rng() % distinct;
        grid.SetCell(
            col, r,
            col == kColSize ? std::to_string(static_cast<int>(v) - 2) : "t" + std::to_string(v));
        grid.SetCell(kColSpare, r, std::to_string(r));
      }
      FileGrid reference = grid;
      grid.SortGrid(col);
      ReferenceSortGrid(reference, col);
      ExpectSameGrid(grid, reference);
    }
  }
}

// As after a scan: titles mostly ascending (file names from sorted listings), every few
// rows one taken from a description, some of them repeated.
TEST(SortGridKeys, MostlyOrderedTitlesAsAfterAScan) {
  std::mt19937 rng(11);
  const int n = 2000;
  FileGrid grid;
  grid.SetRowCount(n + 1);
  for (int r = 1; r <= n; ++r) {
    std::string title = "prog_" + std::to_string(100000 + r);
    if (r % 7 == 0) title = "Program " + std::to_string(rng() % 300);
    if (r % 13 == 0) title = "prog_" + std::to_string(100000 + r - 5);  // equal to an earlier one
    grid.SetCell(kColTitle, r, title);
    grid.SetCell(kColSpare, r, std::to_string(r));
  }
  FileGrid reference = grid;
  grid.SortGrid(kColTitle);
  ReferenceSortGrid(reference, 1);
  ExpectSameGrid(grid, reference);
}

}  // namespace
}  // namespace zentrova
