#include "modern/search_data.h"

#include <algorithm>
#include <compare>
#include <type_traits>
#include <unordered_map>

#include "base/encoding.h"
#include "base/strconv.h"

namespace zentrova::modern {
namespace {

constexpr const char* kColumns[] = {"title", "file", "size", "date"};

// A character of the text as the trigrams take it (lower case, "ё" as "е"), or 0 where a
// trigram breaks: blanks, control characters, and every character whose lower case the
// browser might fold differently. The browser keeps the same characters of its folded
// query; the only others whose lower case is one of them are the Kelvin sign and "İ" (an
// "i" and a combining dot).
char32_t GramChar(char32_t c) {
  if (c > 0x20 && c < 0x7F) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  if (c >= 0x0410 && c <= 0x042F) c += 0x20;
  if (c == 0x0401 || c == 0x0451) return 0x0435;
  if (c >= 0x0430 && c <= 0x044F) return c;
  if (c == 0x212A) return 'k';
  return 0;
}

// Lower case as the browser's sort folds titles and names, for the letters of Latin,
// Greek and Cyrillic most names use; "ё" as "е".
char32_t SortFold(char32_t c) {
  if (c < 0x20 || c == 0x7F) return ' ';
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c < 0x80) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) ||
      (c >= 0x0410 && c <= 0x042F)) {
    c += 0x20;
  } else if (c >= 0x0400 && c <= 0x040F) {
    c += 0x50;
  }
  return c == 0x0451 ? 0x0435 : c;
}

void AppendSortKey(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8At(text, i, cp);
    if (len == 0) {
      out += text[i++];
      continue;
    }
    AppendUtf8Char(out, SortFold(cp));
    i += len;
  }
}

// A field of a row's line as the string it stands for: the escapes of AppendRecordText
// undone, "\r" between description lines a line end of its own.
void Unescape(std::string_view field, std::string& out) {
  out.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    if (next == 'r') {
      out += '\r';
    } else if (next == 'u' && i + 4 < field.size()) {
      AppendUtf8Char(out, field.substr(i + 1, 4) == "2028" ? 0x2028 : 0x2029);
      i += 4;
    } else {
      out += next;
    }
  }
}

uint64_t GramKey(char32_t a, char32_t b, char32_t c) {
  return (static_cast<uint64_t>(a) << 32) | (static_cast<uint64_t>(b) << 16) | c;
}

uint64_t Mix(uint64_t key) {
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdULL;
  key ^= key >> 33;
  return key;
}

// The start of a piece: ztPiece("name",'  and its lines follow, each ending "\n" of the
// string and a line of the file.
void StartPiece(std::string& out, std::string_view name) {
  out += "ztPiece(\"";
  out += name;
  out += "\",";
  out += kRowsStart;
}

void EndPiece(std::string& out) {
  out += kRowsEnd;
  out += ");\n";
}

std::string_view ShortName(std::string_view path) {
  path.remove_prefix(5);  // "data/"
  path.remove_suffix(3);  // ".js"
  return path;
}

void AppendGramText(std::string& out, uint64_t key) {
  std::string text;
  for (const int shift : {32, 16, 0})
    AppendUtf8Char(text, static_cast<char32_t>((key >> shift) & 0xFFFF));
  AppendRecordText(out, text, {});
}

// A row and the first bytes of its key as one number: most comparisons of a sort then read
// neither the key nor anything else of the row, which at a million rows is a cache miss each.
struct Keyed {
  uint64_t head;
  uint32_t row;
};

// The rows sorted by head, then by rest(a, b) (an ordering of two rows of equal heads), equal
// keys in list order (without the buffer a stable sort takes), and where each run of equal keys
// starts.
template <typename Rest>
SortedRows SortKeyed(std::vector<Keyed> keyed, const Rest& rest) {
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.head != b.head) return a.head < b.head;
    const auto c = rest(a.row, b.row);
    return c < 0 || (c == 0 && a.row < b.row);
  });
  SortedRows order;
  const size_t n = keyed.size();
  order.rows.resize(n);
  order.runStarts.resize(n);
  for (size_t p = 0; p < n; ++p) {
    order.rows[p] = keyed[p].row;
    order.runStarts[p] =
        p == 0 || keyed[p - 1].head != keyed[p].head || rest(keyed[p - 1].row, keyed[p].row) != 0;
  }
  return order;
}

// The rows 0 .. n - 1 sorted by a number, keyOf(row), that fits 64 bits.
template <typename KeyOf>
SortedRows SortedBy(uint32_t n, const KeyOf& keyOf) {
  std::vector<Keyed> keyed(n);
  for (uint32_t i = 0; i < n; ++i) {
    const auto key = keyOf(i);
    static_assert(std::is_integral_v<decltype(key)> && sizeof key <= 8);
    // Signed numbers in the order of their unsigned images.
    uint64_t head = static_cast<uint64_t>(key);
    if constexpr (std::is_signed_v<decltype(key)>) head ^= uint64_t{1} << 63;
    keyed[i] = {head, i};
  }
  return SortKeyed(std::move(keyed),
                   [](uint32_t, uint32_t) { return std::strong_ordering::equal; });
}

// The rows sorted by their keys, kept one after the other in keys with their ends, as the
// keys' bytes compare unsigned.
SortedRows SortedByText(const std::string& keys, const std::vector<size_t>& ends) {
  const auto key = [&](uint32_t i) {
    const size_t from = i == 0 ? 0 : ends[i - 1];
    return std::string_view(keys).substr(from, ends[i] - from);
  };
  std::vector<Keyed> keyed(ends.size());
  for (uint32_t i = 0; i < keyed.size(); ++i) {
    // Heads compare as the keys' first eight bytes do; equal heads leave it to the whole keys.
    keyed[i] = {BytePrefix(key(i), 0), i};
  }
  return SortKeyed(std::move(keyed), [&](uint32_t a, uint32_t b) { return key(a) <=> key(b); });
}

}  // namespace

int GramBuckets(int rows) {
  int buckets = 1;
  while (buckets < 4096 && buckets * 256 < rows) buckets *= 2;
  return buckets;
}

int RowPieces(int rows) { return (rows + kRowsPerPiece - 1) / kRowsPerPiece; }
int OrderPieces(int rows) { return (rows + kOrderPerPiece - 1) / kOrderPerPiece; }

std::string RowPieceName(int k) { return "data/rows-" + std::to_string(k) + ".js"; }
std::string GramPieceName(int bucket) { return "data/grams-" + std::to_string(bucket) + ".js"; }
std::string MorePieceName(int bucket) { return "data/more-" + std::to_string(bucket) + ".js"; }
std::string OrderPieceName(std::string_view column, bool descending, int k) {
  std::string name = "data/order-";
  name += column;
  name += descending ? "-desc-" : "-asc-";
  name += std::to_string(k);
  name += ".js";
  return name;
}

void AppendOrderNames(int rows, std::vector<std::string>& files) {
  for (const char* column : kColumns) {
    for (const bool descending : {false, true}) {
      for (int k = 0; k < OrderPieces(rows); ++k) {
        files.push_back(OrderPieceName(column, descending, k));
      }
    }
  }
}

void AppendClosingDataNames(int rows, std::vector<std::string>& files) {
  for (int b = 0; b < GramBuckets(rows); ++b) {
    files.push_back(GramPieceName(b));
    files.push_back(MorePieceName(b));
  }
  files.emplace_back(kDataIndexName);
}

bool IsDataFileName(std::string_view name) {
  if (!name.starts_with("data/") || !name.ends_with(".js") || name.size() <= 8) return false;
  for (const char c : name.substr(5, name.size() - 8)) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

uint32_t GramHash(char32_t a, char32_t b, char32_t c) {
  uint32_t h = 2166136261U;
  for (const char32_t unit : {a, b, c}) {
    h ^= static_cast<uint32_t>(unit);
    h *= 16777619U;
  }
  return h;
}

void AppendPieceNumber(std::string& out, uint64_t value) {
  // Filled from the end, then appended at once: most numbers are one or two digits, and a
  // trigram's rows are millions of them.
  char digits[16];
  size_t at = sizeof digits;
  digits[--at] = static_cast<char>('0' + (value & 31));
  value >>= 5;
  while (value != 0) {
    digits[--at] = static_cast<char>(']' + (value & 31));
    value >>= 5;
  }
  out.append(digits + at, sizeof digits - at);
}

SearchDataWriter::SearchDataWriter(int rows) : rows_(rows) {
  slotKeys_.assign(1 << 16, 0);
  slots_.assign(1 << 16, 0);
}

bool SearchDataWriter::WriteOrdersAhead(const RowValues& rows, const PutPiece& put) {
  const auto n = static_cast<uint32_t>(rows_);
  std::string text;
  const auto byText = [&](const TextOf& textOf) {
    std::string keys;
    std::vector<size_t> ends;
    ends.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      textOf(i, text);
      // The key Add would take from the row's line: the line's escapes undo to the text, but
      // for its control characters, which the key folds to a blank as the line does.
      AppendSortKey(keys, text);
      ends.push_back(keys.size());
    }
    return SortedByText(keys, ends);
  };
  if (!WriteOrder("title", byText(rows.title), put) ||
      !WriteOrder("file", byText(rows.path), put)) {
    return false;
  }
  {
    std::vector<int64_t> sizes(n);
    for (uint32_t i = 0; i < n; ++i) sizes[i] = rows.size(i);
    if (!WriteOrder("size", SortedBy(n, [&](uint32_t i) { return sizes[i]; }), put)) return false;
  }
  std::vector<uint32_t> dates(n);
  std::string line;
  for (uint32_t i = 0; i < n; ++i) {
    rows.date(i, text);
    // Compared as the row's line holds it: its control characters blanks.
    line.clear();
    AppendRecordText(line, text, {});
    Unescape(line, value_);
    dates[i] = DateId(value_);
  }
  if (!WriteOrder("date", SortedByDate(dates), put)) return false;
  dateIds_ = {};
  dateTexts_ = {};
  ordersWritten_ = true;
  return true;
}

uint32_t SearchDataWriter::DateId(const std::string& text) {
  // A few thousand distinct dates among all rows: looked up before anything is made.
  auto it = dateIds_.find(text);
  if (it == dateIds_.end()) {
    it = dateIds_.emplace(text, static_cast<uint32_t>(dateTexts_.size())).first;
    dateTexts_.push_back(text);
  }
  return it->second;
}

SortedRows SearchDataWriter::SortedByDate(const std::vector<uint32_t>& dates) const {
  // The distinct dates ranked once; rows sorted by rank.
  std::vector<uint32_t> byText(dateTexts_.size());
  for (uint32_t i = 0; i < byText.size(); ++i) byText[i] = i;
  std::sort(byText.begin(), byText.end(),
            [&](uint32_t a, uint32_t b) { return dateTexts_[a] < dateTexts_[b]; });
  std::vector<uint32_t> rank(byText.size());
  for (uint32_t i = 0; i < byText.size(); ++i) rank[byText[i]] = i;
  return SortedBy(static_cast<uint32_t>(dates.size()), [&](uint32_t i) { return rank[dates[i]]; });
}

void SearchDataWriter::AddGram(uint64_t key, uint32_t row) {
  size_t mask = slots_.size() - 1;
  size_t at = Mix(key) & mask;
  while (slots_[at] != 0 && slotKeys_[at] != key) at = (at + 1) & mask;
  if (slots_[at] == 0) {
    grams_.push_back({key, 0, 0, {}});
    slots_[at] = static_cast<uint32_t>(grams_.size());
    slotKeys_[at] = key;
  }
  Gram& g = grams_[slots_[at] - 1];
  if (g.last == row + 1) return;
  AppendPieceNumber(g.rows, g.last == 0 ? row : row - (g.last - 1));
  g.last = row + 1;
  ++g.count;
  if (grams_.size() * 2 > slots_.size()) Grow();
}

void SearchDataWriter::Grow() {
  // Twice the slots, every trigram placed anew.
  std::vector<uint32_t> slots(slots_.size() * 2, 0);
  std::vector<uint64_t> keys(slots.size(), 0);
  const size_t mask = slots.size() - 1;
  for (size_t g = 0; g < grams_.size(); ++g) {
    size_t to = Mix(grams_[g].key) & mask;
    while (slots[to] != 0) to = (to + 1) & mask;
    slots[to] = static_cast<uint32_t>(g + 1);
    keys[to] = grams_[g].key;
  }
  slots_.swap(slots);
  slotKeys_.swap(keys);
}

void SearchDataWriter::AddGrams(std::string_view text, uint32_t row) {
  char32_t a = 0;
  char32_t b = 0;
  const auto take = [&](char32_t c) {
    if (c != 0 && a != 0 && b != 0) AddGram(GramKey(a, b, c), row);
    a = b;
    b = c;
    if (c == 0) a = 0;
  };
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8At(text, i, cp);
    if (len == 0) {
      take(0);
      ++i;
      continue;
    }
    i += len;
    if (cp == 0x0130) {
      take('i');
      take(0);
    } else {
      take(GramChar(cp));
    }
  }
}

bool SearchDataWriter::Add(std::string_view record, const PutPiece& put) {
  const int k = added_ / kRowsPerPiece;
  if (added_ % kRowsPerPiece == 0) {
    piece_.clear();
    StartPiece(piece_, ShortName(RowPieceName(k)));
  }
  piece_ += record;
  // The fields as the browser reads them: title, path, description, size text, bytes, date.
  std::string_view fields[6];
  for (std::string_view& field : fields) {
    const size_t tab = std::min(record.find('\t'), record.size());
    field = record.substr(0, tab);
    record.remove_prefix(std::min(tab + 1, record.size()));
  }
  const auto r = static_cast<uint32_t>(added_);
  for (int f = 0; f < 3; ++f) {
    Unescape(fields[f], value_);
    AddGrams(value_, r);
    if (ordersWritten_ || f == 2) continue;
    AppendSortKey(f == 0 ? titles_ : paths_, value_);
  }
  if (!ordersWritten_) {
    titleEnds_.push_back(titles_.size());
    pathEnds_.push_back(paths_.size());
    int64_t size = -1;
    if (!TryStrToInt64(fields[4], size)) size = -1;
    sizes_.push_back(size);
    Unescape(fields[5], value_);
    dates_.push_back(DateId(value_));
  }
  ++added_;
  if (added_ % kRowsPerPiece == 0 || added_ == rows_) {
    EndPiece(piece_);
    return put(RowPieceName(k), piece_);
  }
  return true;
}

bool SearchDataWriter::WriteGrams(const PutPiece& put) {
  const int buckets = GramBuckets(rows_);
  std::vector<std::vector<uint32_t>> members(static_cast<size_t>(buckets));
  for (size_t g = 0; g < grams_.size(); ++g) {
    const uint64_t key = grams_[g].key;
    const uint32_t h =
        GramHash(static_cast<char32_t>(key >> 32), static_cast<char32_t>((key >> 16) & 0xFFFF),
                 static_cast<char32_t>(key & 0xFFFF));
    members[h & static_cast<uint32_t>(buckets - 1)].push_back(static_cast<uint32_t>(g));
  }
  std::string piece;
  std::string more;
  for (int b = 0; b < buckets; ++b) {
    std::vector<uint32_t>& list = members[static_cast<size_t>(b)];
    std::sort(list.begin(), list.end(),
              [&](uint32_t x, uint32_t y) { return grams_[x].key < grams_[y].key; });
    piece.clear();
    more.clear();
    StartPiece(piece, ShortName(GramPieceName(b)));
    StartPiece(more, ShortName(MorePieceName(b)));
    for (const uint32_t g : list) {
      Gram& gram = grams_[g];
      const bool many = gram.count > static_cast<uint32_t>(kInlinePostings);
      AppendGramText(piece, gram.key);
      piece += '\t';
      piece += std::to_string(gram.count);
      piece += '\t';
      if (many) {
        AppendGramText(more, gram.key);
        more += '\t';
        more += gram.rows;
        more += "\\n\\\n";
      } else {
        piece += gram.rows;
      }
      piece += "\\n\\\n";
      std::string().swap(gram.rows);
    }
    EndPiece(piece);
    EndPiece(more);
    if (!put(GramPieceName(b), piece) || !put(MorePieceName(b), more)) return false;
  }
  std::vector<Gram>().swap(grams_);
  return true;
}

bool SearchDataWriter::WriteOrder(std::string_view column, const SortedRows& order,
                                  const PutPiece& put) {
  const std::vector<uint32_t>& ascending = order.rows;
  const size_t n = ascending.size();
  // Descending keeps rows of equal keys in list order too: the runs of equal keys in
  // reverse, each as it stands.
  std::vector<uint32_t> descending;
  descending.reserve(n);
  size_t end = n;
  while (end > 0) {
    size_t start = end - 1;
    while (!order.runStarts[start]) --start;
    descending.insert(descending.end(), ascending.begin() + static_cast<ptrdiff_t>(start),
                      ascending.begin() + static_cast<ptrdiff_t>(end));
    end = start;
  }
  std::string piece;
  for (const bool desc : {false, true}) {
    const std::vector<uint32_t>& rows = desc ? descending : ascending;
    for (int k = 0; k < OrderPieces(rows_); ++k) {
      const std::string name = OrderPieceName(column, desc, k);
      piece.clear();
      piece += "ztPiece(\"";
      piece += ShortName(name);
      piece += "\",\"";
      const size_t from = static_cast<size_t>(k) * kOrderPerPiece;
      const size_t to = std::min(n, from + kOrderPerPiece);
      for (size_t p = from; p < to; ++p) AppendPieceNumber(piece, rows[p]);
      piece += "\");\n";
      if (!put(name, piece)) return false;
    }
  }
  return true;
}

bool SearchDataWriter::WriteOrders(const PutPiece& put) {
  // Each order is let go before the next is made.
  if (!WriteOrder("title", SortedByText(titles_, titleEnds_), put)) return false;
  std::string().swap(titles_);
  std::vector<size_t>().swap(titleEnds_);
  if (!WriteOrder("file", SortedByText(paths_, pathEnds_), put)) return false;
  std::string().swap(paths_);
  std::vector<size_t>().swap(pathEnds_);
  const auto n = static_cast<uint32_t>(added_);
  if (!WriteOrder("size", SortedBy(n, [&](uint32_t i) { return sizes_[i]; }), put)) return false;
  return WriteOrder("date", SortedByDate(dates_), put);
}

bool SearchDataWriter::Finish(const PutPiece& put) {
  if (!WriteGrams(put) || (!ordersWritten_ && !WriteOrders(put))) return false;
  std::string index = "ztPiece(\"index\",{\"v\":3,\"rows\":" + std::to_string(added_) +
                      ",\"rowsPer\":" + std::to_string(kRowsPerPiece) +
                      ",\"buckets\":" + std::to_string(GramBuckets(rows_)) +
                      ",\"orderPer\":" + std::to_string(kOrderPerPiece) + "});\n";
  return put(std::string(kDataIndexName), index);
}

}  // namespace zentrova::modern
