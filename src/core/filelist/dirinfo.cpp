#include "filelist/dirinfo.h"

#include <string_view>

#include "base/atomic_file.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "base/file_text.h"
#include "filelist/scan_csv.h"

namespace zentrova {
namespace {

constexpr size_t kFlushSize = 1 << 16;

}  // namespace

int LoadDirInfo(FileGrid& grid, const std::string& path) {
  int records = 0;
  WholeFile file;
  try {
    file = ReadWholeFile(path);
  } catch (const IoError&) {
    // Opened but unreadable: no record was read, and the row count says so.
    grid.SetRowCount(1);
    throw;
  }
  // Only a regular file is read: a folder, a FIFO or a device cannot be opened.
  if (!file.Opened()) throw IoError("Unable to open", path, file.notOpened);
  const std::string& data = file.text;

  ScanCSV scan;
  size_t pos = 0;
  try {
    while (!ScanCSV::AtEnd(data, pos)) {
      scan.ReadRecordLine(data, pos);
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
