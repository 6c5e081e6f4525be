#pragma once

// The data behind the modern site's search and its table of all rows, in pieces a reader's
// browser loads one by one as a query or a screen needs them, so that what it loads does
// not grow with the collection. Every piece is a script that calls
// window.ztPiece(name, payload): a <script> element can load it from file:// as well as
// from a server.
//
//   data/index.js            the directory: counts and sizes of the pieces (a few hundred bytes)
//   data/rows-K.js           rows K*kRowsPerPiece ... as lines of the rows text (below)
//   data/grams-B.js          the trigrams whose hash falls in bucket B: each with the
//                            number of rows holding it, and those rows when they are few
//   data/more-B.js           the rows of the bucket's trigrams held by many rows
//   data/order-C-D-K.js      positions K*kOrderPerPiece ... of the rows sorted by column C
//                            ("title", "file", "size", "date"), D "asc" or "desc"
//
// A query's words are cut into trigrams of the characters both sides fold alike (ASCII
// but the blank, and Cyrillic): the rows holding all the trigrams looked up are the
// candidates, which the browser checks against the rows' own text, so the matching is the
// same as over the whole text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "modern/modern_rows.h"

namespace zentrova::modern {

inline constexpr int kRowsPerPiece = 16;
inline constexpr int kOrderPerPiece = 2048;
// A trigram held by more rows than this keeps its rows in the bucket's second piece, so
// that a bucket stays small when the query needs only the counts.
inline constexpr int kInlinePostings = 512;

// Buckets of trigrams for a list of `rows` rows: a power of two, about one per 256 rows.
int GramBuckets(int rows);
int RowPieces(int rows);
int OrderPieces(int rows);

inline constexpr std::string_view kDataIndexName = "data/index.js";
std::string RowPieceName(int k);
std::string GramPieceName(int bucket);
std::string MorePieceName(int bucket);
std::string OrderPieceName(std::string_view column, bool descending, int k);

// The names of the sorted orders' pieces, and of the pieces written after the rows (grams,
// index), each in writing order.
void AppendOrderNames(int rows, std::vector<std::string>& files);
void AppendClosingDataNames(int rows, std::vector<std::string>& files);
// Whether a name of the manifest may be a piece of the data.
bool IsDataFileName(std::string_view name);

// The trigram hash both sides compute: FNV-1a over the three UTF-16 code units.
uint32_t GramHash(char32_t a, char32_t b, char32_t c);

// One number of a piece: base 32, most significant digit first, each digit but the last
// as a character from ']' on, the last from '0' on. No quote, backslash or slash among them.
void AppendPieceNumber(std::string& out, uint64_t value);

// Writes one piece: false when the person asked to stop.
using PutPiece = std::function<bool(std::string_view name, std::string_view bytes)>;

// The rows sorted by one column, rows of equal keys in list order, and where each run of
// equal keys starts.
struct SortedRows {
  std::vector<uint32_t> rows;
  std::vector<bool> runStarts;
};

// Takes the rows' lines (AppendRowRecord) in list order and writes the rows pieces as they
// fill; Finish writes the rest. With the orders written ahead, keeps per row only the
// trigrams' rows.
class SearchDataWriter {
 public:
  explicit SearchDataWriter(int rows);
  // What row i's (from 0) line will hold.
  using TextOf = std::function<void(uint32_t row, std::string& text)>;
  struct RowValues {
    TextOf title;
    TextOf path;
    TextOf date;
    std::function<int64_t(uint32_t row)> size;  // -1 for none
  };
  // Writes the rows' sorted orders (AppendOrderNames) before any line is added, one column at a
  // time, so that no key or order is held while the trigrams' rows are gathered. Without it,
  // Add keeps every row's keys and Finish writes the orders.
  bool WriteOrdersAhead(const RowValues& rows, const PutPiece& put);
  bool Add(std::string_view record, const PutPiece& put);
  bool Finish(const PutPiece& put);

 private:
  struct Gram {
    uint64_t key = 0;
    uint32_t count = 0;
    uint32_t last = 0;  // the last row added plus one; 0 for none yet
    std::string rows;   // row numbers, each as the difference to the one before
  };
  void AddGrams(std::string_view text, uint32_t row);
  void AddGram(uint64_t key, uint32_t row);
  void Grow();
  bool WriteGrams(const PutPiece& put);
  bool WriteOrders(const PutPiece& put);
  bool WriteOrder(std::string_view column, const SortedRows& order, const PutPiece& put);
  uint32_t DateId(const std::string& text);  // the date text's place in dateTexts_
  SortedRows SortedByDate(const std::vector<uint32_t>& dates) const;

  int rows_;
  int added_ = 0;
  std::string value_;  // a field of the row being added, its escapes undone
  std::string piece_;  // the rows piece being filled
  // Sort keys: titles and paths folded as the browser folds them, one buffer each.
  std::string titles_;
  std::string paths_;
  std::vector<size_t> titleEnds_;
  std::vector<size_t> pathEnds_;
  bool ordersWritten_ = false;  // by WriteOrdersAhead
  std::vector<int64_t> sizes_;
  std::vector<std::string> dateTexts_;  // the distinct date texts
  std::unordered_map<std::string, uint32_t> dateIds_;
  std::vector<uint32_t> dates_;  // each row's date text, by its place in dateTexts_
  std::vector<Gram> grams_;
  // Open addressing from a trigram to its place in grams_ plus one.
  std::vector<uint64_t> slotKeys_;
  std::vector<uint32_t> slots_;
};

}  // namespace zentrova::modern
