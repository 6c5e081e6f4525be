#include "filelist/file_grid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "base/encoding.h"
#include "base/errors.h"
#include "base/strconv.h"

namespace zentrova {

const std::array<const char*, kColumnCount> kGridHeaders = {
    "№", "Название", "Файл", "Размер", "Дата", "Картинка", "Описание", "Прим.", ""};

namespace {

// The rows of a list of a million take some 70 MB before their texts; in large pages that is a
// few page faults instead of thousands, taken before the rows are first written.
void AdviseLargePages(void* data, size_t bytes) {
#ifdef __linux__
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace

std::string_view FileGrid::Row::Text(int i) const {
  if (!text) return {};  // a row of empty texts has no block
  const uint32_t from = i == 0 ? 0 : ends[static_cast<size_t>(i - 1)];
  return {text.get() + from, ends[static_cast<size_t>(i)] - from};
}

FileGrid::Row::Row(const Row& other) : ends(other.ends) {
  const uint32_t size = ends.back();
  if (size == 0) return;
  text = std::make_unique<char[]>(size);
  std::memcpy(text.get(), other.text.get(), size);
}

FileGrid::Row& FileGrid::Row::operator=(const Row& other) {
  if (this != &other) *this = Row(other);
  return *this;
}

FileGrid::FileGrid() {
  Grow(kInitialRows);
  RowTexts headers;
  for (int c = kColTitle; c < kColumnCount; ++c) headers[c - kColTitle] = kGridHeaders[c];
  SetRow(0, kGridHeaders[kColNumber], headers);
}

void FileGrid::Grow(int rows) {
  if (static_cast<int>(rows_.size()) >= rows) return;
  if (rows_.capacity() < static_cast<size_t>(rows)) {
    // Doubled at least, so that a count raised one row at a time still grows in steps.
    const size_t capacity = std::max(static_cast<size_t>(rows), 2 * rows_.capacity());
    rows_.reserve(capacity);
    numbers_.reserve(capacity);
    AdviseLargePages(rows_.data(), rows_.capacity() * sizeof(Row));
    AdviseLargePages(numbers_.data(), numbers_.capacity() * sizeof(Number));
  }
  rows_.resize(static_cast<size_t>(rows));
  numbers_.resize(static_cast<size_t>(rows));
}

void FileGrid::SetRowCount(int count) {
  rowCount_ = std::max(count, 1);
  if (fixedRows_ > rowCount_ - 1) fixedRows_ = rowCount_ - 1;
  Grow(rowCount_);
}

void FileGrid::SetFixedRows(int count) { fixedRows_ = std::clamp(count, 0, rowCount_ - 1); }

std::string_view FileGrid::Cell(int col, int row) const {
  if (col < 0 || col >= kColumnCount || row < 0 || row >= static_cast<int>(rows_.size())) {
    return {};
  }
  if (col == kColNumber) {
    const Number& number = numbers_[static_cast<size_t>(row)];
    if (number.size == Number::kLong) return longNumbers_.at(row);
    return {number.text, number.size};
  }
  return rows_[static_cast<size_t>(row)].Text(col - kColTitle);
}

// text may be a view of the number it replaces.
void FileGrid::SetNumber(int row, std::string_view text) {
  Number& number = numbers_[static_cast<size_t>(row)];
  if (text.size() <= sizeof number.text) {
    if (!text.empty()) std::memmove(number.text, text.data(), text.size());
    const bool wasLong = number.size == Number::kLong;
    number.size = static_cast<uint8_t>(text.size());
    if (wasLong) longNumbers_.erase(row);
    return;
  }
  std::string copy(text);
  longNumbers_[row] = std::move(copy);
  number.size = Number::kLong;
}

// The new block is made before the old one goes: texts may be views into the row itself.
void FileGrid::Replace(int row, const RowTexts& texts) {
  Row& target = rows_[static_cast<size_t>(row)];
  size_t total = 0;
  for (const std::string_view text : texts) total += text.size();
  if (total > UINT32_MAX) throw std::length_error("a row of the list is longer than 4 GB");
  std::unique_ptr<char[]> block = total == 0 ? nullptr : std::make_unique<char[]>(total);
  uint32_t at = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i].empty()) std::memcpy(block.get() + at, texts[i].data(), texts[i].size());
    at += static_cast<uint32_t>(texts[i].size());
    target.ends[i] = at;
  }
  target.text = std::move(block);
}

void FileGrid::SetCell(int col, int row, std::string_view text) {
  if (col < 0 || col >= kColumnCount || row < 0) return;
  Grow(row + 1);
  if (col == kColNumber) {
    SetNumber(row, text);
    return;
  }
  RowTexts texts;
  const Row& current = rows_[static_cast<size_t>(row)];
  for (int i = 0; i < kColumnCount - 1; ++i) texts[i] = current.Text(i);
  texts[col - kColTitle] = text;
  Replace(row, texts);
}

void FileGrid::SetRow(int row, std::string_view number, const RowTexts& texts) {
  if (row < 0) return;
  Grow(row + 1);
  SetNumber(row, number);
  Replace(row, texts);
}

void FileGrid::CopyRow(int from, int to) {
  if (from < 0 || to < 0 || from == to) return;
  Grow(std::max(from, to) + 1);
  RowTexts texts;
  for (int i = 0; i < kColumnCount - 1; ++i) texts[i] = rows_[static_cast<size_t>(from)].Text(i);
  SetRow(to, Cell(kColNumber, from), texts);
}

void FileGrid::DeleteRow(int r) {
  if (r < 1) return;
  for (int i = r; i <= rowCount_ - 2; ++i) CopyRow(i + 1, i);
  SetRowCount(rowCount_ - 1);
}

namespace {

// The exchanges of a selection sort by exchange over ranks[0..n) (0 .. rankCount-1): at step
// i the leftmost smallest rank of positions i..n-1 is exchanged into position i. Returns
// the resulting order: order[i] is the original position of the element that ends at i.
//
// Step i needs the i-th smallest rank r (known from the counts) and the leftmost position
// holding r, so each rank keeps the positions holding it in a min-heap of its own segment of
// one array. Taking position m for step i removes m from r's heap; an exchange moves the
// element of position i, the smallest position of its rank r2, to m: r2's heap top is
// replaced by m. O(n log d) for d equal ranks, and O(n) when ranks are distinct.
std::vector<int> SelectionSortByExchange(std::vector<int>& ranks, int rankCount) {
  const int n = static_cast<int>(ranks.size());
  std::vector<int> start(static_cast<size_t>(rankCount) + 1, 0);
  for (const int r : ranks) ++start[r + 1];
  for (int r = 0; r < rankCount; ++r) start[r + 1] += start[r];
  std::vector<int> size(rankCount);
  std::vector<int> heap(n);
  // Positions in ascending order make each segment a valid heap already.
  for (int p = 0; p < n; ++p) heap[start[ranks[p]] + size[ranks[p]]++] = p;

  const auto siftDown = [](int* seg, int count) {
    int k = 0;
    const int value = seg[0];
    for (;;) {
      int child = 2 * k + 1;
      if (child >= count) break;
      if (child + 1 < count && seg[child + 1] < seg[child]) ++child;
      if (seg[child] >= value) break;
      seg[k] = seg[child];
      k = child;
    }
    seg[k] = value;
  };

  std::vector<int> order(n);
  for (int p = 0; p < n; ++p) order[p] = p;
  int r = 0;
  for (int i = 0; i < n - 1; ++i) {
    while (size[r] == 0) ++r;  // the smallest rank not yet placed
    int* seg = heap.data() + start[r];
    const int m = seg[0];
    seg[0] = seg[--size[r]];
    siftDown(seg, size[r]);
    if (m == i) continue;
    // The element at i (rank r2 > r, and the smallest position of its rank) goes to m.
    const int r2 = ranks[i];
    int* seg2 = heap.data() + start[r2];
    seg2[0] = m;
    siftDown(seg2, size[r2]);
    ranks[m] = r2;
    ranks[i] = r;
    std::swap(order[i], order[m]);
  }
  return order;
}

// A hint to bring memory into the cache ahead of its use.
inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

// Ranks of texts in Windows-1251 byte order; equal texts get equal ranks. Returns the number
// of distinct texts. Keys compare by their first 16 bytes as two integers and go to the texts
// only when those are equal, so the sort rarely leaves its own compact array. A list read
// from a sorted folder listing is mostly in order already: the keys that keep the order are
// set apart, only the others are sorted, and the two runs are merged.
int RankTexts(const std::vector<std::string_view>& texts, std::vector<int>& ranks) {
  struct Key {
    uint64_t high, low;
    uint32_t size;
    int index;
  };
  // Equal prefixes: texts up to 16 bytes then differ only in trailing zero bytes, so the
  // shorter one is smaller; longer texts are compared whole.
  const auto compare = [&texts](const Key& a, const Key& b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    if (a.size <= 16 && b.size <= 16) return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
    const int c = texts[a.index].compare(texts[b.index]);
    return c == 0 ? 0 : (c < 0 ? -1 : 1);
  };
  const auto less = [&compare](const Key& a, const Key& b) { return compare(a, b) < 0; };

  const int n = static_cast<int>(texts.size());
  std::vector<Key> keys(n);
  std::vector<Key> rest;
  int inOrder = 0;  // keys[0, inOrder) keep their order
  for (int p = 0; p < n; ++p) {
    const Key key{BytePrefix(texts[p], 0), BytePrefix(texts[p], 8),
                  static_cast<uint32_t>(texts[p].size()), p};
    if (inOrder == 0 || !less(key, keys[inOrder - 1])) {
      keys[inOrder++] = key;
    } else {
      rest.push_back(key);
    }
  }
  if (rest.size() > static_cast<size_t>(inOrder)) {
    std::copy(rest.begin(), rest.end(), keys.begin() + inOrder);
    std::sort(keys.begin(), keys.end(), less);
  } else {
    // Merged from the back, into the room the others leave at the end.
    std::sort(rest.begin(), rest.end(), less);
    int i = inOrder - 1, j = static_cast<int>(rest.size()) - 1, to = n - 1;
    while (j >= 0) keys[to--] = i >= 0 && less(rest[j], keys[i]) ? keys[i--] : rest[j--];
  }
  int rank = -1;
  for (int k = 0; k < n; ++k) {
    if (k == 0 || compare(keys[k - 1], keys[k]) != 0) ++rank;
    ranks[keys[k].index] = rank;
  }
  return rank + 1;
}

}  // namespace

void FileGrid::SortGrid(int col) {
  const int n = rowCount_ - 1;
  if (n < 2 || col < kColTitle || col >= kColumnCount) return;
  Grow(n + 1);
  // ranks[p] belongs to row p + 1.
  std::vector<int> ranks(n);
  int rankCount = 0;
  if (col == kColSize) {
    // All keys are converted before anything moves. A selection sort reads every row in
    // its first pass (row 2, then row 1, then rows 3 to n) before its first exchange, so a
    // text that is not a number fails there, names that first text and leaves the rows as
    // they were.
    std::vector<int64_t> values(n);
    const auto convert = [&](int row) {
      const std::string_view text = rows_[static_cast<size_t>(row)].Text(col - kColTitle);
      if (!TryStrToInt64(text, values[row - 1])) throw ConvertError(ConvertErrorMessage(text));
    };
    convert(2);
    convert(1);
    for (int row = 3; row <= n; ++row) convert(row);
    std::vector<int> order(n);
    for (int p = 0; p < n; ++p) order[p] = p;
    std::sort(order.begin(), order.end(),
              [&values](int a, int b) { return values[a] < values[b]; });
    for (int k = 0; k < n; ++k) {
      if (k > 0 && values[order[k - 1]] != values[order[k]]) ++rankCount;
      ranks[order[k]] = rankCount;
    }
    ++rankCount;
  } else {
    // Texts compare by their Windows-1251 bytes.
    std::vector<std::string> converted;
    converted.reserve(n);  // no reallocation: the views below point into it
    std::vector<std::string_view> texts(n);
    for (int p = 0; p < n; ++p) {
      if (p + 8 < n) Prefetch(rows_[static_cast<size_t>(p + 9)].text.get());
      const std::string_view text = rows_[static_cast<size_t>(p + 1)].Text(col - kColTitle);
      if (IsAscii(text)) {
        texts[p] = text;
      } else {
        texts[p] = converted.emplace_back(ToCp1251(text));
      }
    }
    rankCount = RankTexts(texts, ranks);
  }
  const std::vector<int> order = SelectionSortByExchange(ranks, rankCount);

  // Rows take their places along the cycles of the order, each moved once; the running
  // numbers stay. A cycle jumps across the whole list, so the rows two steps ahead are fetched
  // early.
  const auto prefetchRow = [this](int row) { Prefetch(&rows_[static_cast<size_t>(row)]); };
  std::vector<bool> placed(n, false);
  for (int s = 0; s < n; ++s) {
    if (placed[s] || order[s] == s) continue;
    Row held = std::move(rows_[static_cast<size_t>(s + 1)]);
    int j = s;
    while (order[j] != s) {
      const int next = order[j];
      prefetchRow(order[order[next]] + 1);
      rows_[static_cast<size_t>(j + 1)] = std::move(rows_[static_cast<size_t>(next + 1)]);
      placed[j] = true;
      j = next;
    }
    rows_[static_cast<size_t>(j + 1)] = std::move(held);
    placed[j] = true;
  }
}

}  // namespace zentrova
