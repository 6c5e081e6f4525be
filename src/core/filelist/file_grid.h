#pragma once

#include <array>
#include <string>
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
  using Row = std::array<std::string, kColumnCount>;

  FileGrid();  // 5 rows, row 0 fixed and holding the header texts

  int ColCount() const { return kColumnCount; }
  int RowCount() const { return rowCount_; }
  // Below 1 becomes 1; the fixed rows are lowered to stay below the row count.
  void SetRowCount(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);  // kept below the row count

  // Cells never stored read as empty text.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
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
  Row& MutableRow(int row);

  std::vector<Row> rows_;
  int rowCount_ = kInitialRows;
  int fixedRows_ = 1;
};

// Header texts of row 0.
extern const std::array<const char*, kColumnCount> kGridHeaders;

}  // namespace zentrova
