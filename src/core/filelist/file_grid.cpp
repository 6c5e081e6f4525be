#include "filelist/file_grid.h"

#include <algorithm>
#include <utility>

#include "base/strconv.h"

namespace zentrova {

const std::array<const char*, FileGrid::kColCount> kGridHeaders = {
    "№", "Название", "Файл", "Размер", "Дата", "Картинка", "Описание", "Прим.", ""};

namespace {
const std::string kEmpty;
}

FileGrid::FileGrid() : rows_(kInitialRows) {
  for (int c = 0; c < kColCount; ++c) rows_[0][c] = kGridHeaders[c];
}

void FileGrid::SetRowCount(int count) {
  rowCount_ = std::max(count, 1);
  if (fixedRows_ > rowCount_ - 1) fixedRows_ = rowCount_ - 1;
  if (static_cast<int>(rows_.size()) < rowCount_) rows_.resize(rowCount_);
}

void FileGrid::SetFixedRows(int count) { fixedRows_ = std::clamp(count, 0, rowCount_ - 1); }

const std::string& FileGrid::Cell(int col, int row) const {
  if (col < 0 || col >= kColCount || row < 0 || row >= static_cast<int>(rows_.size())) {
    return kEmpty;
  }
  return rows_[row][col];
}

FileGrid::Row& FileGrid::MutableRow(int row) {
  if (row >= static_cast<int>(rows_.size())) rows_.resize(row + 1);
  return rows_[row];
}

void FileGrid::SetCell(int col, int row, std::string text) {
  if (col < 0 || col >= kColCount || row < 0) return;
  MutableRow(row)[col] = std::move(text);
}

void FileGrid::CopyRow(int from, int to) {
  if (from < 0 || to < 0 || from == to) return;
  MutableRow(std::max(from, to));
  rows_[to] = rows_[from];
}

void FileGrid::DeleteRow(int r) {
  if (r < 1) return;
  for (int i = r; i <= rowCount_ - 2; ++i) CopyRow(i + 1, i);
  SetRowCount(rowCount_ - 1);
}

// Placeholder order: straightforward selection sort. To be replaced by the O(n log n) form.
void FileGrid::SortGrid(int col) {
  const int n = rowCount_ - 1;
  if (n < 2 || col < 1 || col >= kColCount) return;
  for (int i = 1; i <= n - 1; ++i) {
    int m = i;
    for (int j = i + 1; j <= n; ++j) {
      bool less;
      if (col == 3) {
        less = StrToInt64(Cell(col, j)) < StrToInt64(Cell(col, m));
      } else {
        less = Cell(col, j) < Cell(col, m);
      }
      if (less) m = j;
    }
    if (m > i) {
      for (int c = 1; c < kColCount; ++c) std::swap(rows_[i][c], rows_[m][c]);
    }
  }
}

}  // namespace zentrova
