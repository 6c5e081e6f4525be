#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/folder.h"
#include "base/name_table.h"

namespace zentrova {

// What one run (one wizard operation, one batch run) has learnt of the disk and may use
// again: the listings of a few folders and the texts of the description files read. The
// scan lists the descriptions and reads each one for its title, and the page writers look
// up and read the same files moments later; with this they ask one stat instead. The owner
// creates one per run and hands it down; whoever gets none works without reuse.
// Everything kept is given out only while the stamps it was taken with still hold.
class FileCache {
 public:
  static constexpr size_t kMaxTextBytes = 16 << 20;
  static constexpr size_t kMaxListings = 4;
  static constexpr int kMaxListedNames = 1 << 17;

  // Listings: names of a folder with their kinds (EntryKind, kLinkFlag added for links).
  static constexpr uint8_t kLinkFlag = 0x80;
  const NameTable* FindListing(const FileStamp& folder) const;
  void KeepListing(const FileStamp& folder, const NameTable& names);

  // Texts of the files of one folder (dev, ino), kept while their stamps hold.
  void KeepText(const FileStamp& folder, std::string_view name, const FileStamp& file,
                std::string_view text);
  // The text kept for name when file still has the stamps it was read with.
  bool TakeText(const FileStamp& folder, std::string_view name, const FileStamp& file,
                std::string& text) const;
  bool HasTexts(const FileStamp& folder) const;
  // Whether a text is kept for name at all, whatever its stamps (no file is asked).
  bool KeepsText(const FileStamp& folder, std::string_view name) const;

  // A file was made or replaced in the folder with these stamps: its kept listing may look
  // unchanged within one tick of the clock, so it is dropped.
  void ForgetFolder(uint64_t dev, uint64_t ino);
  // The same, naming the file made or replaced.
  void FileWritten(const std::string& path);

  // True the first time the run writes into the folder of path: the moment to clear away
  // what dead runs left there.
  bool FirstWriteInto(const std::string& path);

  // Folders the run made itself: a name in one stands there only once the run has written
  // it, so a writer need not ask the system what stands there first.
  void FolderMade(const std::string& path);
  void NoteWritten(const std::string& path);
  bool NotThereYet(const std::string& path) const;

 private:
  struct Listing {
    FileStamp stamp;
    NameTable names;
  };
  std::vector<Listing> listings_;  // the latest last

  uint64_t textDev_ = 0, textIno_ = 0;
  NameTable textNames_;  // name i was read with textStamps_[i]; its text is at textSpans_[i]
  std::vector<FileStamp> textStamps_;
  std::vector<std::pair<size_t, size_t>> textSpans_;
  std::string texts_;

  std::unordered_set<std::string> writtenFolders_;
  std::unordered_set<std::string> madeFolders_;
  // Hashes of the files written into madeFolders_: a name that collides with one is only
  // looked at as any file outside them is.
  std::unordered_set<size_t> writtenInMade_;

  // The folder of the last path given to FileWritten (pages go one folder at a time).
  std::string lastFolder_;
  FileStamp lastFolderStamp_;
};

}  // namespace zentrova
