#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

#include "base/unique_file.h"

namespace zentrova {

// What a name in a folder finds, links followed.
enum class EntryKind : uint8_t { kRegular, kDirectory, kOther, kMissing };

// One entry of a folder listing. name is NUL-terminated and lives only during the call.
struct FolderEntry {
  const char* name;
  size_t size;
  EntryKind kind;
  bool link;    // the entry is a symbolic link (kind tells what it leads to)
  bool hidden;  // hidden (or system) as the platform marks it
};

// Receives the entries of a listing, "." and ".." left out.
class FolderSink {
 public:
  virtual void Add(const FolderEntry& entry) = 0;

 protected:
  ~FolderSink() = default;
};

// What a stat tells of a file's identity and last change: equal stamps mean the file was
// not written, truncated, replaced or changed in its attributes in between.
struct FileStamp {
  uint64_t dev = 0, ino = 0;
  int64_t size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
  bool operator==(const FileStamp&) const = default;
};

// Size and last change of a regular file.
struct FileFacts {
  int64_t size = 0;
  std::time_t mtime = 0;
};

// An open folder, asked about its entries by name: on POSIX every question goes relative to
// the open folder, which spares the kernel a walk of the whole path per file.
class Folder {
 public:
  Folder() = default;
  Folder(Folder&&) noexcept = default;
  Folder& operator=(Folder&&) noexcept = default;

  // followLink: path may be a link to a folder (a folder the user named); folders met
  // while walking a tree are opened without following links, so a loop cannot hang a scan.
  bool Open(const std::string& path, bool followLink, std::error_code& ec);
  bool IsOpen() const { return fd_.Valid(); }
  void Close() { fd_.Reset(); }
  const std::string& Path() const { return path_; }

  // Lists every entry. Throws IoError("Unable to list", path, code) when the listing fails
  // part-way; the entries given so far stay given.
  void List(FolderSink& sink) const;
  bool Stamp(FileStamp& stamp) const;

  EntryKind KindOf(const char* name) const;
  // Whether anything at all stands at name: a file, a folder, a link (also a dangling one).
  bool HasEntry(const char* name) const;
  bool StampOf(const char* name, FileStamp& stamp) const;  // regular files only
  // Size and date of a regular file (links followed): false when nothing is there or it is
  // no regular file; throws IoError("Unable to read", path, code) when the system cannot
  // tell (a folder that may be listed but not searched, say).
  bool FactsOf(const char* name, FileFacts& facts) const;
  // Regular files only; stamp, when given, gets the open file's stamps.
  UniqueFile OpenFile(const char* name, std::error_code& ec, FileStamp* stamp = nullptr) const;
  // Creates name with bytes only when nothing of that name exists: false when something
  // does. Throws IoError("Unable to create", path, code) when it cannot be made or written
  // (what was written is then removed).
  bool CreateFile(const char* name, std::string_view bytes) const;
  // Whether names are found regardless of the case of their letters (FAT, Windows, a
  // case-folding ext4 folder), judged by a name known to be listed.
  bool FindsNameInOtherCase(std::string_view listedName) const;

 private:
  std::string path_;
  UniqueFile fd_;
};

// Stamps of an open file, and of whatever path leads to (links followed).
bool StampOfOpenFile(const UniqueFile& file, FileStamp& stamp);
bool StampOfPath(const std::string& path, FileStamp& stamp);

// What path finds, links followed; kMissing when nothing is there (MeansNothingThere).
// Throws IoError("Unable to open", path, code) when the system cannot tell.
EntryKind KindOfPath(const std::string& path);

// How many folders a scan may keep open at once: a part of the process's limit on open
// files, so that descriptions and pages still find descriptors.
int FoldersThatMayStayOpen();

// Creates path with bytes only when nothing of that name exists (exclusive create): false
// when something does. Throws IoError as Folder::CreateFile.
bool CreateNewFile(const std::string& path, std::string_view bytes);

// Whether anything stands at path (a link that leads nowhere included).
bool PathHasEntry(const std::string& path);

}  // namespace zentrova
