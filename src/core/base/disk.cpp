/*
 * Answers questions about paths straight from the system and makes folder and file changes,
 * keeping what the run remembers in step with them. The queries change nothing in kept_. A removal
 * goes to the system first, and only once it has succeeded are the kept listing and the lookups in
 * folders_ told, so a failed call leaves the run's memory as it was. Written and Removed pass the
 * news to the lookups enlisted at that moment.
 */
#include "base/disk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/directory_files.h"
#include "base/errors.h"
#include "base/fs_path.h"
#include "base/paths.h"

namespace zentrova {

EntryKind Disk::KindOf(const std::string& path) const { return KindOfPath(path); }

// Equal spellings are settled without the disk. Different ones count as one folder only when both
// stamps can be had and device and inode agree, so a link and its target match.
bool Disk::SameFolder(const std::string& a, const std::string& b) const {
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  FileStamp x, y;
  return StampOfPath(a, x) && StampOfPath(b, y) && x.dev == y.dev && x.ino == y.ino;
}

WholeFile Disk::Read(const std::string& path, size_t maxBytes) const {
  return ReadWholeFile(path, maxBytes);
}

StreamedFile Disk::Stream(const std::string& path) const { return StreamedFile(path); }

void Disk::CheckListable(const std::string& path) const {
  Folder folder;
  std::error_code ec;
  if (!folder.Open(path, true, ec)) throw IoError("Unable to list", path, ec);
}

void Disk::MakeFolders(const std::string& path, NewFolders access) {
  namespace fs = std::filesystem;
  const fs::path folder = FsPath(path);
  std::error_code ec;
  std::vector<fs::path> missing;
  fs::path p = folder;
  // Climbs until something exists: with only a present, a/b/c collects a/b/c and then a/b, and the
  // reverse loop below makes a/b first.
  for (; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    // A root is its own parent, so without this a missing drive would keep the loop going for
    // ever.
    if (p == p.parent_path()) break;
  }
  // A file where a folder on the way should be: told alike on every system (Windows would
  // say only that the path is not found).
  if (!missing.empty() && !p.empty() && fs::exists(p, ec) && !fs::is_directory(p, ec)) {
    throw IoError("Unable to create", path, std::make_error_code(std::errc::not_a_directory));
  }
  bool madeLast = false;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    madeLast = fs::create_directory(*it, ec);
    // A false result without an error means the folder is already there, perhaps made by another
    // process since the walk, and is no failure.
    if (!madeLast && ec) throw IoError("Unable to create", path, ec);
    if (access == NewFolders::kOwnerOnly) {
      fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
  }
  // A file in the way of the last folder is no error to the loop above.
  if (KindOf(path) != EntryKind::kDirectory) {
    throw IoError("Unable to create", path, std::make_error_code(std::errc::not_a_directory));
  }
  // Only a last folder this call itself made is reported: one that was there before may hold files
  // that NotThereYet must not deny.
  if (madeLast) {
    // Named as the folder of the files written into it will be.
    std::string folder = path;
    // So "out/" is noted as "out", while a lone "/" keeps its only character.
    while (folder.size() > 1 &&
           (folder.back() == '/' || folder.back() == PathStyle::Native().separator)) {
      folder.pop_back();
    }
    kept_.FolderMade(folder);
  }
}

bool Disk::IsLink(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(FsPath(path), ec));
}

std::vector<std::string> Disk::LinksIn(const std::string& folder) const {
  namespace fs = std::filesystem;
  std::vector<std::string> links;
  std::error_code ec;
  // A failure part-way ends the loop, and the links found so far are returned.
  for (fs::directory_iterator it(FsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindError;
    if (it->is_symlink(kindError)) links.push_back(Utf8Path(it->path().filename()));
  }
  return links;
}

bool Disk::RemoveFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The link itself is examined, so one that leads nowhere can still be removed.
  const fs::file_status status = fs::symlink_status(FsPath(path), ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
      return false;
    }
    throw IoError("Unable to remove", path, ec);
  }
  // A link goes alone, whatever it leads to.
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) return false;
  if (!fs::remove(FsPath(path), ec)) {
    if (ec) throw IoError("Unable to remove", path, ec);
    // The file vanished between the look and the removal; another's removal is not claimed as
    // ours.
    return false;
  }
  Replaced(path);
  Removed(path);
  return true;
}

bool Disk::RemoveEmptyFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (KindOf(path) != EntryKind::kDirectory) return false;
  // Asked first: some systems refuse a folder that is not empty as "access denied".
  if (!fs::is_empty(FsPath(path), ec)) {
    if (ec) throw IoError("Unable to remove", path, ec);
    return false;
  }
  if (fs::remove(FsPath(path), ec)) {
    Replaced(path);
    Removed(path);
    return true;
  }
  // The folder may have vanished or been filled since the check above; some systems report a
  // filled one as file_exists.
  if (!ec || ec == std::errc::directory_not_empty || ec == std::errc::file_exists) return false;
  throw IoError("Unable to remove", path, ec);
}

void Disk::Replaced(const std::string& path) { kept_.FileWritten(path); }

void Disk::Written(const std::string& path, const DirectoryFiles* by) {
  kept_.NoteWritten(path);
  for (DirectoryFiles* folder : folders_) {
    if (folder != by) folder->Learn(path);
  }
}

void Disk::Removed(const std::string& path) {
  for (DirectoryFiles* folder : folders_) folder->Forget(path);
}

// The list holds bare pointers, so a lookup must be taken out before it dies, or the next Written
// or Removed would call into freed memory.
void Disk::Dismiss(DirectoryFiles* folder) {
  folders_.erase(std::remove(folders_.begin(), folders_.end(), folder), folders_.end());
}

}  // namespace zentrova
