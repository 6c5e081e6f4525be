#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zentrova {

// Reads the whole file into `contents`. Returns false when the file cannot be opened
// (missing, a directory, no permission); throws IoError when reading an opened file fails.
bool TryReadFile(const std::string& path, std::string& contents);

// Splits text into lines by the house rules: a line ends at CR, an LF right after the CR
// belongs to the line end, a lone LF is an ordinary character, and Ctrl-Z ends the text.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text);
  // No line left: the text is used up or the next character is Ctrl-Z.
  bool AtEnd() const;
  // The next line without its end; an empty view at the end.
  std::string_view ReadLine();

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Writes a file through a temporary file beside it, renamed over the target by Commit();
// if Commit() is never reached the temporary is removed and the target stays as it was.
class AtomicFile {
 public:
  explicit AtomicFile(std::string target);  // throws IoError when the temporary cannot be made
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  void Write(std::string_view bytes);
  void WriteLine(std::string_view bytes);  // bytes + CR LF
  void Commit();                           // throws IoError; the target then holds the text
  const std::string& Target() const { return target_; }

 private:
  void Flush();
  void Discard() noexcept;

  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool committed_ = false;
};

// Creates `path` with `contents` only when no file of that name exists (exclusive create).
// Returns false when it exists or cannot be created.
bool CreateNewFile(const std::string& path, std::string_view contents);

bool FileExists(const std::string& path);  // a regular file (or a link to one)

// The text of a description file made for a file that has none: its base name, then
// "Нет описания " and the base name, each line ended by CR LF, in UTF-8.
std::string NewDescriptionText(std::string_view base);

// Names with a small value each (the entries of a directory), found again fast: one buffer
// holds the names and an open-addressing table their places, so 100,000 names cost a few
// allocations. A bitmap of the names' hashes, small enough to stay in the cache, answers
// most lookups of absent names without touching the table.
class NameTable {
 public:
  static constexpr int kNone = -1;

  // Adds name with value, or gives a name already there the new value; returns its index.
  int Set(std::string_view name, uint8_t value);
  int Find(std::string_view name) const;  // the index of name, or kNone
  std::string_view Name(int index) const { return {CName(index), entries_[index].size}; }
  const char* CName(int index) const { return names_.data() + entries_[index].offset; }
  uint8_t Value(int index) const { return entries_[index].value; }
  void SetValue(int index, uint8_t value) { entries_[index].value = value; }
  int Size() const { return static_cast<int>(entries_.size()); }
  void Clear();

 private:
  struct Entry {
    uint32_t offset;  // in names_, where the name is followed by a NUL
    uint32_t size;
    uint8_t value;
  };
  void Grow();
  size_t SlotOf(std::string_view name, uint64_t hash) const;  // its slot or the empty one
  void Mark(uint64_t hash);
  bool Marked(uint64_t hash) const;

  std::string names_;
  std::vector<Entry> entries_;
  // Each slot: the upper half of the name's hash above the entry index + 1 (0 when empty).
  // A power of two, at most half full.
  std::vector<uint64_t> slots_;
  std::vector<uint64_t> bits_;  // eight bits per slot, one set for each name's hash
};

// What a path to a directory entry finds (links followed), as ListDirectory tells it, with
// kEntryLink added for an entry that is a link (or may be one).
enum EntryKind : uint8_t { kEntryRegular, kEntryOther, kEntryDirectory, kEntryMissing };
inline constexpr uint8_t kEntryLink = 0x80;

// Lists the directory open at fd (POSIX) into names, each name with its kind. The last
// directory listed is kept with its stamps: listed again unchanged (the scan lists the
// descriptions, the page writer moments later), it is not read again, only its links are
// looked at anew. False when it cannot be read to its end.
bool ListDirectory(int fd, NameTable& names);

// What a stat tells of a file's identity and last change: equal stamps mean the file was
// not written, truncated, replaced or changed in its attributes in between (a change after
// a stat gets a new change time).
struct FileStamp {
  uint64_t dev = 0, ino = 0;
  int64_t size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
  bool operator==(const FileStamp&) const = default;
};

// Stamps of an open file, and of a name in an open directory (links followed). POSIX only.
bool StampOfOpenFile(int fd, FileStamp& stamp);
bool StampOfName(int dirFd, const char* name, FileStamp& stamp);

// Texts read from the files of one directory, kept for the next reader of the same file: the
// scan reads each description for its title and the page writer reads it again moments
// later for its lines. A kept text is given out only while the file's stamps are the ones
// it was read with, which one stat tells, instead of opening and reading the file again.
// At most kMaxBytes are kept; a new scan starts afresh.
class KeptTexts {
 public:
  static constexpr size_t kMaxBytes = 16 << 20;
  static constexpr int kNone = -1;

  static void Clear();
  // dir: the directory's device and inode; file: the stamps taken before reading text.
  static void Keep(uint64_t dirDev, uint64_t dirIno, std::string_view name, const FileStamp& file,
                   std::string_view text);
  // The text of name kept for that directory, or kNone; Take then gives it when the file's
  // stamps are still those it was read with.
  static int Find(uint64_t dirDev, uint64_t dirIno, std::string_view name);
  static bool Take(int kept, const FileStamp& file, std::string& text);
};

// The files of one directory, looked up by name many times (a page of 100,000 rows reads a
// description per row). The directory is listed once, at the first lookup, so a name it
// does not hold costs no file-system call. Every answer is the one the path
// dir + separator + name would give. Where a listing cannot tell that (another separator
// than "/", a name holding "/" or NUL, a directory that cannot be listed or that finds
// names regardless of letter case, and on Windows) each lookup asks the file system.
class DirectoryFiles {
 public:
  DirectoryFiles(std::string dir, char separator);
  DirectoryFiles(const DirectoryFiles&) = delete;
  DirectoryFiles& operator=(const DirectoryFiles&) = delete;
  ~DirectoryFiles();

  // As TryReadFile(dir + separator + name, contents).
  bool Read(std::string_view name, std::string& contents);
  // As FileExists(dir + separator + name).
  bool IsFile(std::string_view name);
  // Whether anything stands at dir + separator + name: a file, a folder, a link (also one
  // that leads nowhere).
  bool Exists(std::string_view name);
  // The caller has just written a regular file at path; when it lies in this directory, a
  // later lookup of its name finds it.
  void Written(const std::string& path);

  std::string PathOf(std::string_view name) const;

 private:
  enum class Mode { kUnlisted, kListed, kNothing, kPerName };

  void List();
  bool InListing(std::string_view name);  // false: ask the file system for this name
  bool FindsNamesInAnyCase();

  std::string dir_;
  char separator_;
  Mode mode_ = Mode::kUnlisted;
  int fd_ = -1;
  uint64_t dev_ = 0, ino_ = 0;
  NameTable names_;
  // The directory part of the last path given to Written, and whether it is this one.
  std::string lastParent_;
  bool lastParentIsThis_ = false;
};

}  // namespace zentrova
