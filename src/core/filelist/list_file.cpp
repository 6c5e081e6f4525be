#include "filelist/list_file.h"

#include <algorithm>
#include <optional>

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/paths.h"
#include "filelist/dirinfo.h"

namespace zentrova {
namespace {

constexpr size_t kFlushSize = 1 << 16;

// The records of a list file one at a time, each field as the file holds it with its
// quotes taken off and doubled quotes made single. Lenient where RFC 4180 is strict, as
// spreadsheet programs are: a quote inside an unquoted field, or text after a closing
// quote, is taken as it stands, and a quote left open runs to the end of the file. A line
// may end at CR LF, LF or CR; a line break inside quotes belongs to the field as it is.
class CsvRecords {
 public:
  explicit CsvRecords(StreamedFile& in) : in_(in) {}

  // The next record that is not a blank line; false at the end of the file. Throws
  // IoError when it is longer than kListRecordMax.
  bool Next() {
    for (;;) {
      if (!in_.Ensure()) return false;
      first_ = line_;
      if (!ReadRecord()) return true;
    }
  }

  size_t Count() const { return count_; }
  std::string& Field(size_t i) { return fields_[i]; }
  // The line of the file the record begins on, from 1.
  size_t FirstLine() const { return first_; }

 private:
  enum class State { kStart, kPlain, kQuoted, kClosed };

  std::string& NewField() {
    if (count_ == fields_.size()) fields_.emplace_back();
    std::string& field = fields_[count_++];
    field.clear();
    return field;
  }

  void Count(size_t bytes) {
    size_ += bytes;
    if (size_ > kListRecordMax) {
      throw IoError("Unable to read " + in_.Path() + ": the record that begins on line " +
                    std::to_string(first_) + " is longer than " +
                    std::to_string(kListRecordMax >> 20) + " MiB");
    }
  }

  // The first quote or line end (or comma, when commas end the field) in text, else its size.
  // Plain comparisons: string_view::find_first_of calls memchr once a byte, and was most of
  // the time of reading a large list.
  static size_t FindStop(std::string_view text, bool commas) {
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '"' || c == '\r' || c == '\n' || (commas && c == ',')) return i;
    }
    return text.size();
  }

  // Takes the line end at hand (CR LF, LF or CR) into field when given.
  void TakeLineEnd(std::string* field) {
    const char c = in_.Peek();
    in_.Skip(1);
    if (field != nullptr) field->push_back(c);
    if (c == '\r' && in_.Ensure() && in_.Peek() == '\n') {
      in_.Skip(1);
      if (field != nullptr) field->push_back('\n');
    }
    ++line_;
  }

  // Reads one record; true when it was a blank line.
  bool ReadRecord() {
    count_ = 0;
    size_ = 0;
    std::string* field = &NewField();
    State state = State::kStart;
    bool quoted = false;
    while (in_.Ensure()) {
      const std::string_view rest = in_.Rest();
      if (state == State::kQuoted) {
        const size_t stop = FindStop(rest, false);
        Count(stop);
        field->append(rest.substr(0, stop));
        in_.Skip(stop);
        if (stop == rest.size()) continue;
        if (rest[stop] != '"') {
          Count(1);
          TakeLineEnd(field);
          continue;
        }
        in_.Skip(1);
        if (in_.Ensure() && in_.Peek() == '"') {
          Count(1);
          field->push_back('"');
          in_.Skip(1);
        } else {
          state = State::kClosed;
        }
        continue;
      }
      const size_t stop = FindStop(rest, true);
      Count(stop);
      field->append(rest.substr(0, stop));
      in_.Skip(stop);
      if (stop > 0 && state == State::kStart) state = State::kPlain;
      if (stop == rest.size()) continue;
      switch (rest[stop]) {
        case '"':
          in_.Skip(1);
          Count(1);
          if (state == State::kStart) {
            state = State::kQuoted;
            quoted = true;
          } else {
            field->push_back('"');
          }
          break;
        case ',':
          in_.Skip(1);
          Count(1);
          field = &NewField();
          state = State::kStart;
          break;
        default:
          TakeLineEnd(nullptr);
          return count_ == 1 && fields_[0].empty() && !quoted;
      }
    }
    return count_ == 1 && fields_[0].empty() && !quoted;
  }

  StreamedFile& in_;
  std::vector<std::string> fields_;  // kept from record to record with their room
  size_t count_ = 0;
  size_t size_ = 0;
  size_t line_ = 1;
  size_t first_ = 1;
};

// The list column a header field names (blanks around it and letter case set aside).
std::optional<int> ColumnNamed(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  for (int i = 0; i < kListColumnCount; ++i) {
    if (SameTextAscii(name, kListColumnNames[i])) return i;
  }
  return std::nullopt;
}

// The fields of the first record of text (up to its first line end outside quotes, or the
// end of text).
std::vector<std::string> FirstRecord(std::string_view text) {
  std::vector<std::string> fields(1);
  bool inQuotes = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inQuotes) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (c == '"' && fields.back().empty()) {
      inQuotes = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\r' || c == '\n') {
      break;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string HeaderName(std::string_view name, size_t index) {
  return name.empty() ? "column " + std::to_string(index + 1) + " of the header (no name)"
                      : "column \"" + std::string(name) + "\"";
}

}  // namespace

ListKind ListKindOf(std::string_view start) {
  if (start.substr(0, kUtf8Bom.size()) == kUtf8Bom) return ListKind::kListFile;
  int named = 0;
  for (const std::string& field : FirstRecord(start)) {
    if (ColumnNamed(field)) ++named;
  }
  return named >= 2 ? ListKind::kListFile : ListKind::kDirInfo;
}

LoadedList LoadListFile(FileGrid& grid, StreamedFile& file) {
  LoadedList loaded;
  if (file.EnsureBytes(kUtf8Bom.size()) && file.Rest().substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    file.Skip(kUtf8Bom.size());
  }
  CsvRecords records(file);
  // The field of each list column, or none.
  std::array<std::optional<size_t>, kListColumnCount> fieldOf;
  size_t named = 0;
  if (records.Next()) {
    named = records.Count();
    for (size_t i = 0; i < records.Count(); ++i) {
      const std::string& name = records.Field(i);
      const std::optional<int> column = ColumnNamed(name);
      if (!column) {
        loaded.warnings.push_back(HeaderName(name, i) +
                                  " is not a column of a list; it was left out");
      } else if (fieldOf[*column]) {
        loaded.warnings.push_back(HeaderName(name, i) + " comes twice; the second was left out");
      } else {
        fieldOf[*column] = i;
      }
    }
  }
  int rows = 0;
  bool longer = false;
  try {
    while (records.Next()) {
      ++rows;
      FileGrid::RowTexts texts;  // the spare column stays empty
      for (int i = 0; i < kListColumnCount; ++i) {
        const std::optional<size_t> field = fieldOf[i];
        if (field && *field < records.Count()) {
          texts[kListColumns[i] - kColTitle] = records.Field(*field);
        }
      }
      grid.SetRow(rows, std::to_string(rows), texts);
      if (!longer && records.Count() > named) {
        longer = true;
        loaded.warnings.push_back("the record on line " + std::to_string(records.FirstLine()) +
                                  " (and maybe others) has more fields than the header names; "
                                  "they were left out");
      }
    }
  } catch (...) {
    grid.SetRowCount(rows + 1);
    throw;
  }
  grid.SetRowCount(rows + 1);
  loaded.rows = rows;
  return loaded;
}

LoadedList LoadList(FileGrid& grid, const std::string& path, const Disk& disk) {
  StreamedFile file = disk.Stream(path);
  // The first piece holds the first line of any list worth the name.
  file.Ensure();
  if (ListKindOf(file.Rest()) == ListKind::kListFile) return LoadListFile(grid, file);
  LoadedList loaded;
  loaded.kind = ListKind::kDirInfo;
  loaded.rows = LoadDirInfo(grid, file);
  return loaded;
}

void SaveListFile(const FileGrid& grid, const std::string& path, Disk* disk) {
  AtomicFile file(path, disk);
  std::string out(kUtf8Bom);
  for (int i = 0; i < kListColumnCount; ++i) {
    if (i > 0) out += ',';
    out += kListColumnNames[i];
  }
  out += "\r\n";
  for (int r = 1; r < grid.RowCount(); ++r) {
    for (int i = 0; i < kListColumnCount; ++i) {
      if (i > 0) out += ',';
      AppendCsvField(out, grid.Cell(kListColumns[i], r));
    }
    out += "\r\n";
    if (out.size() >= kFlushSize) {
      file.Write(out);
      out.clear();
    }
  }
  file.Write(out);
  file.Commit();
}

}  // namespace zentrova
