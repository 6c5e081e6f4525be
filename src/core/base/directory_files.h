#pragma once

#include <string>
#include <string_view>
#include <vector>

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

  DirectoryFiles(std::string dir, char separator, FileCache* cache = nullptr);
  DirectoryFiles(const DirectoryFiles&) = delete;
  DirectoryFiles& operator=(const DirectoryFiles&) = delete;

  // The whole text of a regular file; false when it cannot be opened (missing, a folder,
  // a FIFO ...). Throws IoError when a file that opened cannot be read.
  bool Read(std::string_view name, std::string& text);
  // At most kStartBytes of the file's start: enough for the title line of any description,
  // and the whole text of nearly all of them (whole tells), without reading a huge file.
  bool ReadStart(std::string_view name, std::string& text, bool& whole);
  // The part of a description a page shows: the whole text, or of a file larger than
  // kDescriptionBytes its start up to the last line end within them (cut tells), so that
  // no file, however large, takes more memory or page than that. False as Read.
  static constexpr size_t kDescriptionBytes = 1 << 20;
  bool ReadDescription(std::string_view name, std::string& text, bool& cut);
  // A regular file (or a link to one) stands at name.
  bool IsFile(std::string_view name);
  // Anything stands at name: a file, a folder, a link (also one that leads nowhere).
  bool Exists(std::string_view name);
  // Creates name with bytes only when nothing of that name exists (exclusive create).
  bool Create(std::string_view name, std::string_view bytes);
  // The caller has just written a regular file at path; when it lies in this directory, a
  // later lookup of its name finds it.
  void Written(const std::string& path);

  // Appends the names of the regular files (or links to them) the directory holds; false when
  // it cannot be listed. The listing made for lookups serves when there is one.
  bool FileNames(std::vector<std::string>& names);

  const std::string& Dir() const { return dir_; }
  std::string PathOf(std::string_view name) const;

 private:
  enum class Mode { kUnlisted, kListed, kNothing, kPerName };

  // The name leaves the directory (LeavesFolder).
  bool Outside(std::string_view name) const;
  void List();
  bool ListAnew();
  bool FindsNamesInAnyCase() const;
  // False: the listing cannot answer for this name; ask the system.
  bool InListing(std::string_view name);
  // The listed kind of name (kMissing when not listed).
  EntryKind ListedKind(std::string_view name) const;
  // A folder whose listing is not trusted (one that finds names in any case, as every
  // Windows folder does) still has its texts kept, under the name asked for: the file's
  // stamp tells whether a kept text is still the file's.
  bool KeepsTextsByName(std::string_view name) const;
  // Read (maxBytes 0) and ReadStart: through the listing and the kept texts where they
  // answer, else by the path.
  bool ReadPart(std::string_view name, std::string& text, size_t maxBytes, bool& whole);
  // Reads through the cache; in a listed folder only a listed regular file.
  bool ReadListed(std::string_view name, std::string& text, size_t maxBytes, bool& whole);

  std::string dir_;
  char separator_;
  FileCache* cache_;
  Mode mode_ = Mode::kUnlisted;
  Folder folder_;
  FileStamp stamp_;
  bool stamped_ = false;
  NameTable names_;
  std::string scratch_;
  // The folder part of the last path given to Written, and whether it is this directory.
  std::string lastParent_;
  bool lastParentIsThis_ = false;
};

}  // namespace zentrova
