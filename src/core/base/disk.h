#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "base/file_cache.h"
#include "base/file_text.h"
#include "base/folder.h"
#include "base/streamed_file.h"

namespace zentrova {

class DirectoryFiles;

// The program's way to the disk for one run (one wizard operation, one batch run). The
// caller makes one and hands it down to the scan, the writers and the check. It keeps what
// the run has learnt (folder listings, the texts of descriptions) and hears by itself of
// every file the run writes or creates: the folder lookups it hands out (DirectoryFiles)
// and the atomic writes (AtomicFile, AtomicBatch) are bound to it, so no writer has to tell
// anyone that a file appeared, and every later lookup answers as the disk now stands.
//
// One rule for errors: a failure throws IoError (what was done, the path, the system's
// code); a thing that is not there is an answer (EntryKind::kMissing, a WholeFile that did
// not open), never an error in disguise.
class Disk {
 public:
  Disk() = default;
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;
  ~Disk() = default;

  // What path finds, links followed: kMissing when nothing is there (or a part of the path
  // is no folder). Throws IoError("Unable to open", path, code) when the system cannot tell.
  EntryKind KindOf(const std::string& path) const;
  // Two folder texts name one folder (false when either is empty or missing).
  bool SameFolder(const std::string& a, const std::string& b) const;
  // The regular file at path read whole (at most maxBytes), or why it did not open.
  WholeFile Read(const std::string& path,
                 size_t maxBytes = std::numeric_limits<size_t>::max()) const;
  // The regular file at path, to be read from its start in pieces (a list of any length).
  // Throws IoError("Unable to open", path, code) when it does not open.
  StreamedFile Stream(const std::string& path) const;
  // Throws IoError("Unable to list", path, code) unless path is a folder that can be
  // listed (a listing that fails part-way shows only then).
  void CheckListable(const std::string& path) const;
  // Who may enter the folders MakeFolders makes.
  enum class NewFolders { kAsUsual, kOwnerOnly };
  // Makes the folder path and the missing folders above it, the outermost first. Throws
  // IoError("Unable to create", path, code); a file standing where a folder should be gives
  // not_a_directory.
  void MakeFolders(const std::string& path, NewFolders access = NewFolders::kAsUsual);

  // Whether a symbolic link stands at path (whatever it leads to, also nowhere).
  bool IsLink(const std::string& path) const;
  // The names of the symbolic links a folder holds; none when it cannot be listed.
  std::vector<std::string> LinksIn(const std::string& folder) const;

  // Removes the file or link at path, never a folder: true when one went, false when nothing
  // or something else stands there. Throws IoError("Unable to remove", path, code).
  bool RemoveFile(const std::string& path);
  // Removes the folder path when it is empty: false when it is not, or is not there. Throws
  // IoError("Unable to remove", path, code) on any other failure.
  bool RemoveEmptyFolder(const std::string& path);

  // What the run keeps, to be looked at (tests); only the disk's own lookups change it.
  const FileCache& Kept() const { return kept_; }

 private:
  friend class DirectoryFiles;
  friend class AtomicFile;
  friend class AtomicBatch;

  // A file was made or replaced at path (its folder's kept listing is dropped) ...
  void Replaced(const std::string& path);
  // ... and every folder lookup of the run learns of it at once, the batch still holding it.
  void Written(const std::string& path, const DirectoryFiles* by = nullptr);
  // True the first time the run writes into the folder of path: the moment to clear away
  // what dead runs left there.
  bool FirstWriteInto(const std::string& path) { return kept_.FirstWriteInto(path); }
  // Nothing stands at path: it lies in a folder the run made, and the run has not written it.
  bool NotThereYet(const std::string& path) const { return kept_.NotThereYet(path); }
  // ... or removed.
  void Removed(const std::string& path);
  void Enlist(DirectoryFiles* folder) { folders_.push_back(folder); }
  void Dismiss(DirectoryFiles* folder);

  FileCache kept_;
  std::vector<DirectoryFiles*> folders_;  // the lookups alive now
};

}  // namespace zentrova
