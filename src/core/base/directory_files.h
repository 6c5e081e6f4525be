#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/disk.h"
#include "base/file_cache.h"
#include "base/folder.h"
#include "base/name_table.h"

namespace zentrova {

// The files of one directory, looked up by name many times (a page of 100,000 rows reads a
// description per row): the scan and the page writers all go through this, so they always
// agree on what a folder holds. The directory is listed once, at the first lookup, so a name
// it does not hold costs no call to the system. Every answer is the one the path
// dir + separator + name would give: where a listing cannot tell that (another separator
// than the native one, a name reaching beyond one entry, a folder that can be entered but
// not listed, a listing that failed part-way, a folder that finds names in any letter case)
// each lookup asks the system for that name. An empty dir names no directory at all. A name
// that leaves the directory (absolute, or climbing out by "..") names nothing in it: a
// description name from a DIRINFO file cannot pull in a file from elsewhere.
class DirectoryFiles {
 public:
  // The start of a file that ReadStart gives at most: its title line must lie within.
  static constexpr size_t kStartBytes = 64 << 10;

  // disk: the run's, which keeps listings and texts for reuse and tells this lookup of every
  // file the run writes; without one, nothing is reused.
  DirectoryFiles(std::string dir, char separator, Disk* disk = nullptr);
  DirectoryFiles(const DirectoryFiles&) = delete;
  DirectoryFiles& operator=(const DirectoryFiles&) = delete;
  ~DirectoryFiles();

  // The whole text of a regular file; false when it cannot be opened (missing, a folder,
  // a FIFO ...). Throws IoError when a file that opened cannot be read.
  bool Read(std::string_view name, std::string& text) const;
  // At most kStartBytes of the file's start: enough for the title line of any description,
  // and the whole text of nearly all of them (whole tells), without reading a huge file.
  bool ReadStart(std::string_view name, std::string& text, bool& whole) const;
  // The part of a description a page shows: the whole text, or of a file larger than
  // kDescriptionBytes its start up to the last line end within them (cut tells), so that
  // no file, however large, takes more memory or page than that. False as Read.
  static constexpr size_t kDescriptionBytes = 1 << 20;
  bool ReadDescription(std::string_view name, std::string& text, bool& cut) const;
  // Texts read from now on are not kept for the run: for a reader that reads each file once,
  // so that the run does not hold every text of a large list for nothing. Texts kept
  // earlier are still taken.
  void KeepNoTexts() { keepTexts_ = false; }
  // A regular file (or a link to one) stands at name.
  bool IsFile(std::string_view name) const;
  // Anything stands at name: a file, a folder, a link (also one that leads nowhere).
  bool Exists(std::string_view name) const;
  // Creates name with bytes only when nothing of that name exists (exclusive create): false
  // when something does. Throws IoError("Unable to create", path, code) when it cannot be
  // made (a missing folder, a name that leaves it, a full disk ...).
  bool Create(std::string_view name, std::string_view bytes);

  // Appends the names of the regular files (or links to them) the directory holds (none of a
  // missing one). The listing made for lookups serves when there is one. Throws
  // IoError("Unable to list", dir, code) when it cannot be listed.
  void FileNames(std::vector<std::string>& names) const;

  // The one entry of the directory whose name equals name once the case of Latin and
  // Cyrillic letters is set aside, when nothing is there under name itself: empty when
  // there is none or several, or when the directory is not listed (a folder that finds
  // names in any case has found name already). The folded names are worked out once.
  std::string OnlyEntryInOtherCase(std::string_view name) const;

  const std::string& Dir() const { return dir_; }
  std::string PathOf(std::string_view name) const;

 private:
  friend class Disk;
  enum class Mode { kUnlisted, kListed, kNothing, kPerName };

  // The run has just written a regular file at path; when it lies in this directory, a later
  // lookup of its name finds it.
  void Learn(const std::string& path);
  // The run has just removed the file at path.
  void Forget(const std::string& path);
  // path lies in this directory.
  bool Holds(const std::string& path) const;

  // The name leaves the directory (LeavesFolder).
  bool Outside(std::string_view name) const;
  FileCache* Kept() const;
  void List() const;
  bool ListAnew() const;
  bool FindsNamesInAnyCase() const;
  // False: the listing cannot answer for this name; ask the system.
  bool InListing(std::string_view name) const;
  // The listed kind of name (kMissing when not listed).
  EntryKind ListedKind(std::string_view name) const;
  // A folder whose listing is not trusted (one that finds names in any case, as every
  // Windows folder does) still has its texts kept, under the name asked for: the file's
  // stamp tells whether a kept text is still the file's.
  bool KeepsTextsByName(std::string_view name) const;
  // Read (maxBytes 0) and ReadStart: through the listing and the kept texts where they
  // answer, else by the path.
  bool ReadPart(std::string_view name, std::string& text, size_t maxBytes, bool& whole) const;
  // Reads through the cache; in a listed folder only a listed regular file.
  bool ReadListed(std::string_view name, std::string& text, size_t maxBytes, bool& whole) const;

  std::string dir_;
  char separator_;
  Disk* disk_;
  // The listing, made at the first lookup: lookups only read the disk, whenever they list.
  mutable Mode mode_ = Mode::kUnlisted;
  bool keepTexts_ = true;
  mutable Folder folder_;
  mutable FileStamp stamp_;
  mutable bool stamped_ = false;
  mutable NameTable names_;
  // Folded name to the index of the one listed name it folds from, or kSeveral.
  static constexpr int kSeveral = -2;
  mutable std::unordered_map<std::string, int> folded_;
  mutable bool foldedMade_ = false;
  mutable bool namesAreKeys_ = false;  // every listed name is its own folded key
  mutable std::string scratch_;
  // The folder part of the last path learnt of, and whether it is this directory.
  mutable std::string lastParent_;
  mutable bool lastParentIsThis_ = false;
};

}  // namespace zentrova
