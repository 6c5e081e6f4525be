#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/disk.h"
#include "base/said.h"
#include "base/streamed_file.h"
#include "filelist/file_grid.h"

namespace zentrova {

// Fills the grid from a DIRINFO file (code page 866), read through disk in pieces; throws
// IoError when it cannot be read, leaving the grid as it was. Returns the number of records.
// A record line without any field names no file and gives no row; blankRecords (when
// given) receives their number.
int LoadDirInfo(FileGrid& grid, const std::string& path, const Disk& disk,
                int* blankRecords = nullptr);
int LoadDirInfo(FileGrid& grid, const std::string& path);
// The same from a file opened already (the start not yet taken).
int LoadDirInfo(FileGrid& grid, StreamedFile& file, int* blankRecords = nullptr);

// Writes the title to the description column of every entry to `path` (through a temporary
// file); throws IoError. A double quote inside a cell is written as two apostrophes, and a
// CR, Ctrl-Z or NUL as a blank, so that every record reads back as one record with its six
// fields in place. disk: the run's, which hears of the file (may be null).
void SaveDirInfo(const FileGrid& grid, const std::string& path, Disk* disk = nullptr);

// What a row loses in a DIRINFO file: the ways in which it would not read back equal.
enum DirInfoLossKind : uint32_t {
  kLossCapitals = 1 << 0,    // Cyrillic letters come back in capitals
  kLossCharacters = 1 << 1,  // characters code page 866 (as the file is read) does not keep
  kLossQuote = 1 << 2,       // a double quote comes back as two apostrophes
  kLossControl = 1 << 3,     // a line break, Ctrl-Z or NUL comes back as a blank
  kLossCut = 1 << 4,         // a cell longer than the 253 characters a field holds
  kLossNotUtf8 = 1 << 5,     // bytes that are not UTF-8 come back read as Windows-1251
  kLossNote = 1 << 6,        // the note is not written
};

struct DirInfoLoss {
  int row = 0;
  uint32_t kinds = 0;         // DirInfoLossKind bits
  std::u32string characters;  // for kLossCharacters: each such character once, in order
};

// Works out, row by row, which rows of the grid would not read back equal from the DIRINFO
// file SaveDirInfo writes (the title to the description column, and the note), and hands
// each such row to lost in grid order. Returns the number of such rows.
int FindDirInfoLosses(const FileGrid& grid, const std::function<void(const DirInfoLoss&)>& lost);
std::vector<DirInfoLoss> FindDirInfoLosses(const FileGrid& grid);

// "capitals, characters not in code page 866 (—, ё), the note" for a person.
std::string DirInfoLossText(const DirInfoLoss& loss, Language language = Language::kEnglish);

}  // namespace zentrova
