#pragma once

// The list file: the file list as UTF-8 text in comma-separated values (RFC 4180), with a
// header record naming the columns, so that every cell of every row comes back as it was
// saved and a spreadsheet program opens it as a table.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/disk.h"
#include "base/streamed_file.h"
#include "filelist/file_grid.h"

namespace zentrova {

// The columns of a list file as its header names them, in the order they are written.
inline constexpr int kListColumnCount = 7;
inline constexpr std::array<const char*, kListColumnCount> kListColumnNames = {
    "title", "file", "size", "date", "picture", "description", "note"};
inline constexpr std::array<GridColumn, kListColumnCount> kListColumns = {
    kColTitle, kColPath, kColSize, kColDate, kColPicture, kColDescription, kColNote};

// A record (a line, or several where a field holds line breaks) longer than this is refused:
// no list file is read whole, and no record of one takes more memory than this.
inline constexpr size_t kListRecordMax = 1 << 20;

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The two kinds of list the program reads and writes.
enum class ListKind { kListFile, kDirInfo };

struct LoadedList {
  ListKind kind = ListKind::kListFile;
  int rows = 0;
  // What was read but left out (columns the header names that no list has ...), for the
  // person who made the file.
  std::vector<std::string> warnings;
};

// Which kind of list a file is, told by its first bytes (as many as are at hand, the first
// line at least): a list file begins with a byte-order mark, or with a header that names
// two or more of its columns; anything else is a DIRINFO file.
ListKind ListKindOf(std::string_view start);

// Fills the grid from a list file read in pieces through file, the rows in the file's order.
// The header decides which field goes into which column, in any order and any letter case;
// a column it does not name stays empty, a column it names that no list has is left out
// with a warning. Throws IoError when the file cannot be read or holds a record longer than
// kListRecordMax (naming the line it begins on); the rows read before stay.
LoadedList LoadListFile(FileGrid& grid, StreamedFile& file);
// Fills the grid from a list file or a DIRINFO file, told apart by content. Throws IoError
// when it cannot be opened (the grid then stays as it was) or read.
LoadedList LoadList(FileGrid& grid, const std::string& path, const Disk& disk);

// Writes the list file (byte-order mark, header, one record per row, CR LF after each)
// through a temporary file; throws IoError. disk: the run's (may be null).
void SaveListFile(const FileGrid& grid, const std::string& path, Disk* disk = nullptr);

}  // namespace zentrova
