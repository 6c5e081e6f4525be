#pragma once

// The reference that the grid's fast sort is held against: the selection sort by exchange,
// step by step, and an exact comparison of two grids.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/encoding.h"
#include "base/strconv.h"
#include "filelist/file_grid.h"

namespace zentrova::testing {

// Keys are read in the order of the comparison "key(j) < key(m)", left operand first, so
// that the first text that is no number is the one the grid's sort names.
inline void ReferenceSortGrid(FileGrid& grid, int col) {
  const int n = grid.RowCount() - 1;
  for (int i = 1; i <= n - 1; ++i) {
    int m = i;
    for (int j = i + 1; j <= n; ++j) {
      bool less;
      if (col == kColSize) {
        const int64_t kj = StrToInt64(grid.Cell(col, j));
        const int64_t km = StrToInt64(grid.Cell(col, m));
        less = kj < km;
      } else {
        less = ToCp1251(grid.Cell(col, j)) < ToCp1251(grid.Cell(col, m));
      }
      if (less) m = j;
    }
    if (m > i) {
      for (int c = kColTitle; c < kColumnCount; ++c) {
        const std::string t(grid.Cell(c, i));
        grid.SetCell(c, i, grid.Cell(c, m));
        grid.SetCell(c, m, t);
      }
    }
  }
}

// Every stored cell of both grids, hidden rows included.
inline void ExpectSameGrid(const FileGrid& a, const FileGrid& b) {
  ASSERT_EQ(a.RowCount(), b.RowCount());
  const int rows = std::max(a.StoredRows(), b.StoredRows());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kColumnCount; ++c) {
      ASSERT_EQ(a.Cell(c, r), b.Cell(c, r)) << "cell " << c << "," << r;
    }
  }
}

}  // namespace zentrova::testing
