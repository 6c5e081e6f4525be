#include "filelist/dirinfo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "base/atomic_file.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "base/streamed_file.h"
#include "filelist/scan_csv.h"

namespace zentrova {
namespace {

constexpr size_t kFlushSize = 1 << 16;
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = '\x1A';
constexpr char kEnds[] = "\r\x1A";

// The record lines of a DIRINFO file one at a time, through the file's pieces: a file of
// any size (one long line too) takes the memory of a piece. A record ends at CR (a CR LF
// counts as one end) or at a Ctrl-Z, which also ends the data, as ScanCSV reads them.
class RecordReader {
 public:
  explicit RecordReader(StreamedFile& in) : in_(in) {}

  // The next record's start (what ScanCSV keeps of a line, and a byte more), false at the
  // end of the data.
  bool Next(std::string& record) {
    if (!in_.Ensure() || in_.Peek() == kCtrlZ) return false;
    record.clear();
    for (;;) {
      const std::string_view rest = in_.Rest();
      size_t end = rest.find_first_of(kEnds);
      if (end == std::string_view::npos) end = rest.size();
      const size_t room = kKept > record.size() ? kKept - record.size() : 0;
      record.append(rest.substr(0, std::min(room, end)));
      in_.Skip(end);
      if (end < rest.size() || !in_.Ensure()) break;
    }
    if (in_.Ensure() && in_.Peek() == kCR) {
      in_.Skip(1);
      if (in_.Ensure() && in_.Peek() == kLF) in_.Skip(1);
    }
    return true;
  }

 private:
  static constexpr size_t kKept = ScanCSV::kLineMax + 1;

  StreamedFile& in_;
};

// Bytes a field cannot hold as they stand: a double quote ends the field, a CR or Ctrl-Z
// ends the record, a NUL ends the line buffer.
constexpr std::string_view kBreaking("\"\r\x1A\0", 4);
// At most this many characters are named in a loss.
constexpr size_t kCharsShown = 8;

// The Windows-1251 text of a cell as its DIRINFO field holds it.
std::string FieldText(std::string_view cell) {
  std::string text = ToCp1251(cell);
  if (text.find_first_of(kBreaking) != std::string::npos) {
    std::string mended;
    mended.reserve(text.size() + 8);
    for (const char c : text) {
      if (c == '"') {
        mended += "''";
      } else if (kBreaking.find(c) != std::string_view::npos) {
        mended += ' ';
      } else {
        mended += c;
      }
    }
    text = std::move(mended);
  }
  // Cut after the conversion: the limit counts Windows-1251 characters, not UTF-8 bytes.
  if (text.size() > static_cast<size_t>(ScanCSV::kQuotedTextMax)) {
    text.resize(ScanCSV::kQuotedTextMax);
  }
  return text;
}

// A Windows-1251 byte after the trip to code page 866 and back.
unsigned char BackFrom866(unsigned char b) {
  if (b < 0x80) return b;
  return ScanCSV::OemToAnsiTable[ScanCSV::AnsiToOemTable[b - 0x80] - 0x80];
}

// The cell as a field written and read again gives it.
std::string ReadBack(std::string_view field) {
  std::string back(field);
  for (char& c : back) c = static_cast<char>(BackFrom866(static_cast<unsigned char>(c)));
  return Cp1251ToUtf8(back);
}

// Why a cell that does not read back equal changes.
void AddCellLoss(std::string_view cell, DirInfoLoss& loss) {
  if (ToCp1251(cell).size() > static_cast<size_t>(ScanCSV::kQuotedTextMax)) {
    loss.kinds |= kLossCut;
  }
  if (!IsValidUtf8(cell)) {
    loss.kinds |= kLossNotUtf8;
    return;
  }
  for (size_t i = 0; i < cell.size();) {
    char32_t cp = 0;
    i += DecodeUtf8At(cell, i, cp);
    if (cp == U'"') {
      loss.kinds |= kLossQuote;
      continue;
    }
    if (cp == U'\r' || cp == 0x1A || cp == 0) {
      loss.kinds |= kLossControl;
      continue;
    }
    const int code = UnicodeToCp1251(cp);
    if (code >= 0 && code < 0x80) continue;
    const unsigned char back = code < 0 ? 0 : BackFrom866(static_cast<unsigned char>(code));
    if (back == code) continue;
    // а to я come back as А to Я; every other change is a character the file does not keep.
    if (code >= 0 && cp >= 0x0430 && cp <= 0x044F && Cp1251ToUnicode(back) == cp - 0x20) {
      loss.kinds |= kLossCapitals;
      continue;
    }
    loss.kinds |= kLossCharacters;
    if (loss.characters.find(cp) == std::u32string::npos) loss.characters += cp;
  }
}

}  // namespace

namespace {

// A record line with no field at all (nothing, or only blanks) names no file.
bool IsBlankRecord(std::string_view record) {
  return record.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

int LoadDirInfo(FileGrid& grid, const std::string& path, const Disk& disk, int* blankRecords) {
  // Only a regular file is read: a folder, a FIFO or a device cannot be opened.
  StreamedFile file = disk.Stream(path);
  return LoadDirInfo(grid, file, blankRecords);
}

int LoadDirInfo(FileGrid& grid, StreamedFile& file, int* blankRecords) {
  int records = 0;
  int blank = 0;
  ScanCSV scan;
  RecordReader reader(file);
  std::string record;
  std::array<std::string, kColumnCount - 1> fields;
  FileGrid::RowTexts texts;
  try {
    while (reader.Next(record)) {
      if (IsBlankRecord(record)) {
        ++blank;
        continue;
      }
      size_t pos = 0;
      scan.ReadRecordLine(record, pos);
      ++records;
      scan.StartScan();
      scan.NextToken();
      // Fields 1 to 8 fill the title to the spare column.
      for (int c = kColTitle; c <= kColSpare; ++c) {
        fields[c - kColTitle].clear();
        AppendCp1251AsUtf8(fields[c - kColTitle], scan.Token());
        texts[c - kColTitle] = fields[c - kColTitle];
        scan.NextToken();
      }
      grid.SetRow(records, std::to_string(records), texts);
    }
  } catch (...) {
    // The rows read so far stay visible, unsorted.
    grid.SetRowCount(records + 1);
    throw;
  }
  grid.SetRowCount(records + 1);
  if (blankRecords != nullptr) *blankRecords = blank;
  if (records > 1) grid.SortGrid(kColTitle);
  return records;
}

int LoadDirInfo(FileGrid& grid, const std::string& path) {
  const Disk disk;
  return LoadDirInfo(grid, path, disk);
}

void SaveDirInfo(const FileGrid& grid, const std::string& path, Disk* disk) {
  AtomicFile file(path, disk);
  ScanCSV scan;
  std::string out;
  out.reserve(kFlushSize + 2 * (ScanCSV::kLineMax + 2));
  for (int r = 1; r < grid.RowCount(); ++r) {
    scan.ClearLine();
    // The note and the spare column are never written.
    for (int c = kColTitle; c <= kColDescription; ++c) {
      scan.AppendQuotedField(FieldText(grid.Cell(c, r)));
    }
    scan.WriteRecordLine(out);
    if (out.size() >= kFlushSize) {
      file.Write(out);
      out.clear();
    }
  }
  file.Write(out);
  file.Commit();
}

int FindDirInfoLosses(const FileGrid& grid, const std::function<void(const DirInfoLoss&)>& lost) {
  int rows = 0;
  DirInfoLoss loss;
  for (int r = 1; r < grid.RowCount(); ++r) {
    loss.row = r;
    loss.kinds = 0;
    loss.characters.clear();
    for (int c = kColTitle; c <= kColDescription; ++c) {
      const std::string_view cell = grid.Cell(c, r);
      // Most cells are plain ASCII text, which every step keeps.
      if (IsAscii(cell) && cell.find_first_of(kBreaking) == std::string::npos &&
          cell.size() <= static_cast<size_t>(ScanCSV::kQuotedTextMax)) {
        continue;
      }
      if (ReadBack(FieldText(cell)) != cell) AddCellLoss(cell, loss);
    }
    if (!grid.Cell(kColNote, r).empty()) loss.kinds |= kLossNote;
    if (loss.kinds == 0) continue;
    ++rows;
    lost(loss);
  }
  return rows;
}

std::vector<DirInfoLoss> FindDirInfoLosses(const FileGrid& grid) {
  std::vector<DirInfoLoss> all;
  FindDirInfoLosses(grid, [&all](const DirInfoLoss& loss) { all.push_back(loss); });
  return all;
}

std::string DirInfoLossText(const DirInfoLoss& loss, Language language) {
  std::string text;
  const auto add = [&text, language](const Said& part) {
    if (!text.empty()) text += ", ";
    text += part.In(language);
  };
  if (loss.kinds & kLossCapitals) add({"letters in capitals", "буквы заглавными"});
  if (loss.kinds & kLossCharacters) {
    add({"characters not in code page 866 (", "символы вне кодовой страницы 866 ("});
    for (size_t i = 0; i < loss.characters.size() && i < kCharsShown; ++i) {
      if (i > 0) text += ", ";
      const char32_t c = loss.characters[i];
      if (c >= 0xA0) {
        AppendUtf8Char(text, c);
      } else {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        text += code;
      }
    }
    if (loss.characters.size() > kCharsShown) text += ", ...";
    text += ')';
  }
  if (loss.kinds & kLossQuote) {
    add({"double quotes as two apostrophes", "двойные кавычки как два апострофа"});
  }
  if (loss.kinds & kLossControl) add({"line breaks as blanks", "переводы строк как пробелы"});
  if (loss.kinds & kLossCut)
    add({"cells cut to 253 characters", "ячейки, обрезанные до 253 символов"});
  if (loss.kinds & kLossNotUtf8) add({"names that are not UTF-8", "имена не в UTF-8"});
  if (loss.kinds & kLossNote) add({"the note", "примечание"});
  return text;
}

}  // namespace zentrova
