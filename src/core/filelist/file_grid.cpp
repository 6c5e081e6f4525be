#include "filelist/file_grid.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/encoding.h"
#include "base/errors.h"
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

namespace {

// Applies the exchanges of a selection sort by exchange over keys[0..n): at step i the
// leftmost smallest key of positions i..n-1 is exchanged into position i. A tree over the
// positions answers "leftmost smallest" in O(1) at its root; a finished position is taken
// out of the tree, and since finished positions are all to the left of the remaining ones
// the root always answers for the suffix still to sort. O(n log n) instead of O(n^2).
template <typename Exchange>
void SelectionSortByExchange(std::vector<int64_t>& keys, Exchange exchange) {
  const int n = static_cast<int>(keys.size());
  int size = 1;
  while (size < n) size <<= 1;
  std::vector<int> tree(2 * static_cast<size_t>(size), -1);
  // The left operand wins ties, which keeps the lowest position among equal keys.
  const auto better = [&keys](int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return keys[b] < keys[a] ? b : a;
  };
  for (int p = 0; p < n; ++p) tree[size + p] = p;
  for (int node = size - 1; node >= 1; --node) {
    tree[node] = better(tree[2 * node], tree[2 * node + 1]);
  }
  const auto refresh = [&](int p) {
    for (int node = (size + p) / 2; node >= 1; node /= 2) {
      tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    }
  };
  for (int i = 0; i < n - 1; ++i) {
    const int m = tree[1];
    tree[size + i] = -1;
    if (m > i) {
      std::swap(keys[i], keys[m]);
      exchange(i, m);
      refresh(m);
    }
    refresh(i);
  }
}

}  // namespace

void FileGrid::SortGrid(int col) {
  const int n = rowCount_ - 1;
  if (n < 2 || col < 1 || col >= kColCount) return;
  MutableRow(n);
  // keys[p] belongs to row p + 1.
  std::vector<int64_t> keys(n);
  if (col == 3) {
    // All keys are converted before anything moves. A selection sort reads every row in
    // its first pass (row 2, then row 1, then rows 3 to n) before its first exchange, so a
    // text that is not a number fails there, names that first text and leaves the rows as
    // they were.
    const auto convert = [&](int row) {
      const std::string& text = rows_[row][col];
      if (!TryStrToInt64(text, keys[row - 1])) throw ConvertError(ConvertErrorMessage(text));
    };
    convert(2);
    convert(1);
    for (int row = 3; row <= n; ++row) convert(row);
  } else {
    // Texts compare by their Windows-1251 bytes; ranking them once lets the selection
    // compare plain integers. Equal texts get equal ranks.
    std::vector<std::string> converted;
    converted.reserve(n);  // no reallocation: the views below point into it
    std::vector<std::string_view> texts(n);
    for (int p = 0; p < n; ++p) {
      const std::string& text = rows_[p + 1][col];
      if (IsAscii(text)) {
        texts[p] = text;
      } else {
        texts[p] = converted.emplace_back(ToCp1251(text));
      }
    }
    std::vector<int> order(n);
    for (int p = 0; p < n; ++p) order[p] = p;
    std::sort(order.begin(), order.end(), [&texts](int a, int b) { return texts[a] < texts[b]; });
    int64_t rank = 0;
    for (int k = 0; k < n; ++k) {
      if (k > 0 && texts[order[k - 1]] != texts[order[k]]) ++rank;
      keys[order[k]] = rank;
    }
  }
  SelectionSortByExchange(keys, [this](int i, int m) {
    for (int c = 1; c < kColCount; ++c) std::swap(rows_[i + 1][c], rows_[m + 1][c]);
  });
}

}  // namespace zentrova
