#pragma once

// Filling and reading the file list, for the suites that hand it to a filler or a writer.

#include <string>
#include <vector>

#include "filelist/file_grid.h"

namespace zentrova::testing {

// A list of the given entries, each giving the texts from the title column on; the running
// numbers are filled in.
inline FileGrid MakeGrid(const std::vector<std::vector<std::string>>& rows) {
  FileGrid grid;
  grid.SetRowCount(static_cast<int>(rows.size()) + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid.SetCell(kColNumber, r, std::to_string(r));
    for (size_t c = 0; c < rows[i].size(); ++c) {
      grid.SetCell(kColTitle + static_cast<int>(c), r, rows[i][c]);
    }
  }
  return grid;
}

// The texts of one column, entries only, top to bottom.
inline std::vector<std::string> ColumnTexts(const FileGrid& grid, int col) {
  std::vector<std::string> texts;
  for (int r = 1; r < grid.RowCount(); ++r) texts.emplace_back(grid.Cell(col, r));
  return texts;
}

}  // namespace zentrova::testing
