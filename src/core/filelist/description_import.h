#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/name_rules.h"
#include "filelist/archive_description.h"

namespace zentrova {

// Descriptions that an archive collection already carries: the descript.ion file of a
// folder (one line per file) and the FILE_ID.DIZ or DESC.SDI text inside an archive. Both
// come from old DOS and Windows disks, so their texts may be UTF-8, code page 866 or
// Windows-1251.

enum class TextCharset { kUtf8, kCp866, kCp1251 };

// The character set of a text from outside (without a byte-order mark): UTF-8 when it is
// valid UTF-8, otherwise code page 866 or Windows-1251, whichever reads more like letters
// in words (and frames drawn of box characters) than like stray symbols.
TextCharset GuessCharset(std::string_view bytes);
// The same for a text known not to be UTF-8; its first kCharsetSample bytes decide.
inline constexpr size_t kCharsetSample = 64 << 10;
TextCharset GuessForeignCharset(std::string_view bytes);

// The text as UTF-8: a UTF-8 byte-order mark is dropped, the rest decoded by GuessCharset.
std::string DecodeForeignText(std::string_view bytes);

// The lines of a description text (UTF-8) as a description file should hold them: control
// characters (but tab) and terminal colour sequences dropped, frame lines (only box, block
// and punctuation characters) dropped, frame characters at either end of a line and blanks
// at its end stripped, and blank lines before the first and after the last line dropped. A
// line ends at CR LF, CR or LF.
std::vector<std::string> CleanDescriptionLines(std::string_view utf8);

// The file text of a description: each line followed by CR LF. The first line is the title.
std::string DescriptionFileText(const std::vector<std::string>& lines);

// The entries of one descript.ion file: for each file name, its description lines (cleaned).
// A name is written in double quotes when it holds blanks; a description of several lines
// keeps them as "\n" pairs in its one line, which then ends with the bytes 0x04 0xC2.
class DescriptIonTable {
 public:
  DescriptIonTable() = default;
  explicit DescriptIonTable(std::string_view bytes);

  // The lines of the entry for a file name (bytes as the file system gives them; letter
  // case ignored), or null when there is none or it holds no text. The first entry of a
  // name counts. The lines stay valid until the next Find.
  const std::vector<std::string>* Find(std::string_view fileName) const;
  size_t Size() const { return entries_.size(); }

 private:
  // Where an entry's line lies in the file's bytes.
  struct Entry {
    size_t start;
    size_t size;
    bool multiLine;
  };
  std::string bytes_;
  TextCharset charset_ = TextCharset::kUtf8;
  std::unordered_map<std::string, Entry> entries_;  // by folded name
  mutable std::vector<std::string> found_;
};

// A description found for a listed file: the title and the text of the file to create,
// both markup that shows the imported text as it was (& < > " escaped).
struct ImportedDescription {
  std::string title;
  std::string fileText;  // UTF-8, lines ended by CR LF
};

// The descriptions one scan takes from descript.ion files and archives. The scan asks it for
// each listed file whose description file is missing, folder after folder; the folder's
// descript.ion is read once and kept until the scan moves to another folder. Archives that
// could not be read (encrypted, damaged, truncated, not an archive at all, or too long to
// search) are counted and skipped.
class DescriptionImporter {
 public:
  explicit DescriptionImporter(ArchiveReadLimits limits = {}) : limits_(limits) {}

  // The description of the file `name` in the folder `folder` (a path): from the folder's
  // descript.ion, or else from a FILE_ID.DIZ or DESC.SDI at the top level of the file when it
  // is an archive. False when neither has a text.
  bool Find(const std::string& folder, std::string_view name, ImportedDescription& found);

  int UnreadableArchives() const { return unreadableArchives_; }

 private:
  void LoadFolder(const std::string& folder);

  ArchiveReadLimits limits_;
  std::string folder_;
  bool haveFolder_ = false;
  DescriptIonTable table_;
  std::string bytes_;
  std::vector<std::string> escaped_;
  int unreadableArchives_ = 0;
};

}  // namespace zentrova
