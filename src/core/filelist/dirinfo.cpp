#include "filelist/dirinfo.h"

#include <algorithm>
#include <string_view>

#include "base/atomic_file.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "base/file_text.h"
#include "filelist/scan_csv.h"

namespace zentrova {
namespace {

constexpr size_t kFlushSize = 1 << 16;
constexpr size_t kWindowSize = 1 << 20;
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = '\x1A';
constexpr char kEnds[] = "\r\x1A";

// The record lines of a DIRINFO file one at a time, through a window of the file: a file of
// any size (one long line too) takes the memory of the window. A record ends at CR (a CR LF
// counts as one end) or at a Ctrl-Z, which also ends the data, as ScanCSV reads them.
class RecordReader {
 public:
  RecordReader(const UniqueFile& file, const std::string& path) : file_(file), path_(path) {}

  // The next record's start (what ScanCSV keeps of a line, and a byte more), false at the
  // end of the data.
  bool Next(std::string& record) {
    if (!Ensure() || window_[pos_] == kCtrlZ) return false;
    record.clear();
    for (;;) {
      size_t end = window_.find_first_of(kEnds, pos_);
      if (end == std::string::npos) end = window_.size();
      const size_t room = kKept > record.size() ? kKept - record.size() : 0;
      record.append(window_, pos_, std::min(room, end - pos_));
      pos_ = end;
      if (end < window_.size() || !Fill()) break;
    }
    if (Ensure() && window_[pos_] == kCR) {
      ++pos_;
      if (Ensure() && window_[pos_] == kLF) ++pos_;
    }
    return true;
  }

 private:
  static constexpr size_t kKept = ScanCSV::kLineMax + 1;

  // Whether a byte is there at pos_, reading on when needed.
  bool Ensure() { return pos_ < window_.size() || Fill(); }

  // Drops what was read and reads the next piece; false at the end of the file.
  bool Fill() {
    if (atEnd_) return false;
    window_.erase(0, pos_);
    pos_ = 0;
    const size_t used = window_.size();
    window_.resize(used + kWindowSize);
    const size_t n = ReadSome(file_, path_, window_.data() + used, kWindowSize);
    window_.resize(used + n);
    if (n == 0) atEnd_ = true;
    return n != 0;
  }

  const UniqueFile& file_;
  const std::string& path_;
  std::string window_;
  size_t pos_ = 0;
  bool atEnd_ = false;
};

}  // namespace

int LoadDirInfo(FileGrid& grid, const std::string& path) {
  int records = 0;
  std::error_code ec;
  // Only a regular file is read: a folder, a FIFO or a device cannot be opened.
  const UniqueFile file = OpenRegularFile(path, ec);
  if (!file.Valid()) throw IoError("Unable to open", path, ec);

  ScanCSV scan;
  RecordReader reader(file, path);
  std::string record;
  try {
    while (reader.Next(record)) {
      size_t pos = 0;
      scan.ReadRecordLine(record, pos);
      ++records;
      scan.StartScan();
      scan.NextToken();
      grid.SetCell(kColNumber, records, std::to_string(records));
      // Fields 1 to 8 fill the title to the spare column.
      for (int c = kColTitle; c <= kColSpare; ++c) {
        grid.SetCell(c, records, Cp1251ToUtf8(scan.Token()));
        scan.NextToken();
      }
    }
  } catch (...) {
    // The rows read so far stay visible, unsorted.
    grid.SetRowCount(records + 1);
    throw;
  }
  grid.SetRowCount(records + 1);
  if (records > 1) grid.SortGrid(kColTitle);
  return records;
}

void SaveDirInfo(const FileGrid& grid, const std::string& path) {
  AtomicFile file(path);
  ScanCSV scan;
  std::string out;
  out.reserve(kFlushSize + 2 * (ScanCSV::kLineMax + 2));
  for (int r = 1; r < grid.RowCount(); ++r) {
    scan.ClearLine();
    // The note and the spare column are never written.
    for (int c = kColTitle; c <= kColDescription; ++c) {
      // Cut after the conversion: the limit counts Windows-1251 characters, not UTF-8 bytes.
      const std::string cell = ToCp1251(grid.Cell(c, r));
      scan.AppendQuotedField(std::string_view(cell).substr(0, ScanCSV::kTokenMax));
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

}  // namespace zentrova
