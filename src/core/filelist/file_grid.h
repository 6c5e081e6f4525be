#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentrova {

// The columns of the file list. The note and the spare column are shown, edited and sorted,
// but no page and no DIRINFO file carries them; the running number is read by nobody.
enum GridColumn : int {
  kColNumber = 0,   // running number in the filler's order; never moved by a sort
  kColTitle,        // title: first line of the description file, or the base name
  kColPath,         // the file below the scanned root: its folders, "/", then its name
  kColSize,         // size in bytes, decimal; the one column sorted as a number
  kColDate,         // last change, in the short date format
  kColPicture,      // picture file name in the pictures directory, or empty
  kColDescription,  // description file name in the descriptions directory
  kColNote,         // free text
  kColSpare,        // free text
  kColumnCount
};

// The file list: nine text columns, row 0 the header. Cell texts are kept independently of
// the row count, so lowering the count hides rows and raising it shows them again.
class FileGrid {
 public:
  static constexpr int kInitialRows = 5;

  FileGrid();  // 5 rows, row 0 fixed and holding the header texts

  int ColCount() const { return kColumnCount; }
  int RowCount() const { return rowCount_; }
  // Below 1 becomes 1; the fixed rows are lowered to stay below the row count.
  void SetRowCount(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);  // kept below the row count

  // Cells never stored read as empty text. The view holds until the row is next changed.
  std::string_view Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);
  // The texts of kColTitle to kColSpare at once, as a list is read: one change of the row
  // instead of eight.
  using RowTexts = std::array<std::string_view, kColumnCount - 1>;
  void SetRow(int row, std::string_view number, const RowTexts& texts);
  void CopyRow(int from, int to);  // all nine texts

  // Orders rows 1..RowCount-1 ascending by column `col` (kColTitle to kColSpare) exactly as
  // a selection sort by exchange would (not stable; kColNumber stays in place). kColSize
  // compares the texts as 64-bit integers and throws ConvertError at the first text that is
  // not one, leaving the exchanges made so far.
  void SortGrid(int col);

  // Moves rows r+1.. up by one and lowers the row count; nothing when r < 1.
  void DeleteRow(int r);

  // Rows for which texts are stored (at least RowCount()).
  int StoredRows() const { return static_cast<int>(rows_.size()); }

 private:
  // A row's texts from the title on, one after the other in one block: a list of a million
  // rows keeps about a hundred bytes a row instead of nine strings. The running number,
  // which stays in place when rows are sorted, is kept apart.
  struct Row {
    Row() = default;
    Row(const Row& other);
    Row(Row&&) = default;
    Row& operator=(const Row& other);
    Row& operator=(Row&&) = default;
    std::unique_ptr<char[]> text;
    std::array<uint32_t, kColumnCount - 1> ends{};  // of each text in the block
    std::string_view Text(int i) const;             // i from 0 (the title)
  };
  // A running number in 16 bytes: its text in place when it is short (as every number is),
  // else in longNumbers_.
  struct Number {
    static constexpr uint8_t kLong = 0xFF;
    uint8_t size = 0;
    char text[15];
  };
  void Grow(int rows);  // stores texts for at least `rows` rows
  void Replace(int row, const RowTexts& texts);
  void SetNumber(int row, std::string_view text);

  std::vector<Row> rows_;
  std::vector<Number> numbers_;
  std::unordered_map<int, std::string> longNumbers_;
  int rowCount_ = kInitialRows;
  int fixedRows_ = 1;
};

// Header texts of row 0.
extern const std::array<const char*, kColumnCount> kGridHeaders;

}  // namespace zentrova
