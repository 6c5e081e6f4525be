/*
 * Remembers folder listings, file texts and the run's own writes, so that later steps can skip
 * disk work. Listings and texts are looked up by stamps taken from the disk, and a changed stamp
 * makes the lookup miss. Writers report to FileWritten, which drops the listing of the folder
 * concerned, and to NoteWritten, which NotThereYet consults for folders the run made itself.
 */
#include "base/file_cache.h"

#include <functional>

#include "base/paths.h"

namespace zentrova {
namespace {

bool SameFile(const FileStamp& a, const FileStamp& b) { return a.dev == b.dev && a.ino == b.ino; }

}  // namespace

// The pointer leads into listings_, so it holds only until a listing is next kept or dropped.
const NameTable* FileCache::FindListing(const FileStamp& folder) const {
  for (const Listing& listing : listings_) {
    if (listing.stamp == folder) return &listing.names;
  }
  return nullptr;
}

void FileCache::KeepListing(const FileStamp& folder, const NameTable& names) {
  if (names.Size() > kMaxListedNames) return;
  // Dropping the older listing of the same folder first keeps at most one per folder, which lets
  // ForgetFolder stop at its first match.
  ForgetFolder(folder.dev, folder.ino);
  if (listings_.size() >= kMaxListings) listings_.erase(listings_.begin());
  listings_.push_back({folder, names});
  int total = 0;
  for (const Listing& listing : listings_) total += listing.names.Size();
  // Three listings of 50000 names make 150000, above 131072, so the oldest goes and 100000 stay.
  // The new listing passed the size check above, so it is never the one dropped.
  while (total > kMaxListedNames) {
    total -= listings_.front().names.Size();
    listings_.erase(listings_.begin());
  }
}

void FileCache::KeepText(const FileStamp& folder, std::string_view name, const FileStamp& file,
                         std::string_view text) {
  if (folder.dev != textDev_ || folder.ino != textIno_ || textNames_.Size() == 0) {
    // One folder's texts at a time: the descriptions of one run live in one folder.
    textNames_.Clear();
    textStamps_.clear();
    textSpans_.clear();
    texts_.clear();
    textDev_ = folder.dev;
    textIno_ = folder.ino;
  }
  if (texts_.size() + text.size() > kMaxTextBytes) return;
  const auto i = static_cast<size_t>(textNames_.Set(name, 0));
  if (i == textStamps_.size()) {
    textStamps_.push_back(file);
    // Spans are offsets, not pointers, because appending may move the buffer of texts_.
    textSpans_.emplace_back(texts_.size(), text.size());
  } else {
    textStamps_[i] = file;
    textSpans_[i] = {texts_.size(), text.size()};
  }
  texts_.append(text);
}

bool FileCache::HasTexts(const FileStamp& folder) const {
  return textNames_.Size() > 0 && folder.dev == textDev_ && folder.ino == textIno_;
}

bool FileCache::KeepsText(const FileStamp& folder, std::string_view name) const {
  return HasTexts(folder) && textNames_.Find(name) != NameTable::kNone;
}

bool FileCache::TakeText(const FileStamp& folder, std::string_view name, const FileStamp& file,
                         std::string& text) const {
  if (!HasTexts(folder)) return false;
  const int i = textNames_.Find(name);
  if (i == NameTable::kNone || !(textStamps_[static_cast<size_t>(i)] == file)) return false;
  const auto& span = textSpans_[static_cast<size_t>(i)];
  text.assign(texts_, span.first, span.second);
  return true;
}

void FileCache::ForgetFolder(uint64_t dev, uint64_t ino) {
  // Only dev and ino are filled in, so the match must go through SameFile; comparing whole stamps
  // would also compare size and times.
  const FileStamp key{dev, ino};
  for (size_t i = 0; i < listings_.size(); ++i) {
    if (SameFile(listings_[i].stamp, key)) {
      listings_.erase(listings_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void FileCache::FileWritten(const std::string& path) {
  if (listings_.empty()) return;
  std::string folderPath = FolderOfPath(path);
  if (folderPath != lastFolder_ || lastFolder_.empty()) {
    Folder folder;
    std::error_code ec;
    if (!folder.Open(folderPath, true, ec) || !folder.Stamp(lastFolderStamp_)) {
      lastFolder_.clear();
      listings_.clear();  // cannot tell which folder: none is kept
      return;
    }
    lastFolder_ = std::move(folderPath);
  }
  ForgetFolder(lastFolderStamp_.dev, lastFolderStamp_.ino);
}

bool FileCache::FirstWriteInto(const std::string& path) {
  return writtenFolders_.insert(FolderOfPath(path)).second;
}

// The sets compare plain text, so path must be spelled as FolderOfPath gives it for files inside.
void FileCache::FolderMade(const std::string& path) {
  madeFolders_.insert(path);
  // No dead run left temporaries in it: there is nothing to clear away at the first write.
  writtenFolders_.insert(path);
}

void FileCache::NoteWritten(const std::string& path) {
  if (!madeFolders_.empty() && madeFolders_.count(FolderOfPath(path)) != 0) {
    writtenInMade_.insert(std::hash<std::string>{}(path));
  }
}

bool FileCache::NotThereYet(const std::string& path) const {
  return !madeFolders_.empty() && madeFolders_.count(FolderOfPath(path)) != 0 &&
         writtenInMade_.count(std::hash<std::string>{}(path)) == 0;
}

}  // namespace zentrova
