#include "filelist/scanner.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "base/directory_files.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "base/file_masks.h"
#include "base/folder.h"
#include "base/html_text.h"
#include "base/paths.h"
#include "base/text_lines.h"
#include "filelist/description_import.h"

namespace zentrova {
namespace {

constexpr char kSeparator = PathStyle::Native().separator;
constexpr int kMaxImageExts = 8;
constexpr size_t kMaxImageExtChars = 5;
constexpr int kProgressStep = 1024;
// A tree of this many files has the sizes and dates of its files asked by a second thread.
constexpr size_t kFilesToAskAhead = 4096;
// How many folders that thread may be ahead of the rows (their facts wait in memory).
constexpr size_t kFoldersAhead = 64;

// Length of the character starting at s[i]: a UTF-8 sequence in UTF-8 text, else one byte.
size_t CharLength(std::string_view s, size_t i, bool utf8) {
  char32_t cp = 0;
  const size_t len = utf8 ? DecodeUtf8At(s, i, cp) : 0;
  return len == 0 ? 1 : len;
}

std::string JoinNative(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || out.back() != kSeparator) out += kSeparator;
  out.append(name);
  return out;
}

// One entry of a folder listing; its name lives in the listing's name buffer.
struct Entry {
  uint32_t offset = 0;  // the name, followed by a NUL
  uint32_t size = 0;
  bool directory = false;  // a real directory, not a link to one
  bool listable = false;   // a regular file, or a link to one
};

// Where an entry goes when sorting: name bytes 0-7 and 8-15 as numbers, and the entry.
struct SortKey {
  uint64_t head, next;
  uint32_t index;
};

// The entries of one folder with their names in one buffer, so that a folder of thousands
// of files costs a few allocations rather than one per name.
class Listing {
 public:
  void Add(std::string_view name, bool directory, bool listable) {
    entries_.push_back({static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()),
                        directory, listable});
    names_.append(name);
    names_.push_back('\0');
  }
  std::string_view Name(const Entry& e) const { return {names_.data() + e.offset, e.size}; }
  const char* CName(const Entry& e) const { return names_.data() + e.offset; }
  // The file system gives no useful order; byte order is the same on every run. Names hold
  // no NUL, so the zeros past a short name's end sort it before its longer namesakes. keys
  // is room reused from folder to folder.
  void SortByName(std::vector<SortKey>& keys) {
    keys.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      const std::string_view name = Name(entries_[i]);
      keys.push_back({BytePrefix(name, 0), BytePrefix(name, 8), i});
    }
    std::sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
      if (a.head != b.head) return a.head < b.head;
      if (a.next != b.next) return a.next < b.next;
      const Entry& x = entries_[a.index];
      const Entry& y = entries_[b.index];
      if (x.size <= 16 || y.size <= 16) return x.size < y.size;
      return Name(x).substr(16) < Name(y).substr(16);
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries_.size());
    for (const SortKey& k : keys) sorted.push_back(entries_[k.index]);
    entries_.swap(sorted);
  }
  std::vector<Entry>& Entries() { return entries_; }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::string names_;
  std::vector<Entry> entries_;
};

// Fills a listing from a folder: folders to enter (not hidden, not links) and the regular
// files (links to them included) that may be listed.
class ListingSink final : public FolderSink {
 public:
  explicit ListingSink(Listing& listing) : listing_(listing) {}
  void Add(const FolderEntry& e) override {
    listing_.Add({e.name, e.size}, e.kind == EntryKind::kDirectory && !e.link && !e.hidden,
                 e.kind == EntryKind::kRegular);
  }

 private:
  Listing& listing_;
};

// Lists the folder at path; false when it cannot be opened or listed. The root may be a link
// to a folder (the user named it); folders below it are opened without following links.
bool ListFolder(const std::string& path, bool isRoot, Listing& listing, Folder& folder) {
  std::error_code ec;
  if (!folder.Open(path, isRoot, ec)) return false;
  ListingSink sink(listing);
  try {
    folder.List(sink);
  } catch (const IoError&) {
    // What could be read is listed; the folder then is as a folder that changed meanwhile.
  }
  return true;
}

// The state of one ScanDirectory call. The tree is listed first, folder by folder in the
// order their files are listed, so that the number of rows is known and the grid is sized
// once instead of growing (and moving every row) many times on the way; then each folder's
// files are looked at and listed into the grid.
class Scan {
 public:
  Scan(FileGrid& grid, const ScanOptions& options, Disk* disk)
      : grid_(grid),
        options_(options),
        matchAll_(options.fileMask == "*.*" || options.fileMask == "*"),
        exclude_(options.exceptMask ? FileMaskSet(SplitMasks(options.excludeMask)) : FileMaskSet()),
        imageExts_(ParseImageExts(options.imageMask)),
        dates_(options.shortDateFormat),
        // No picture extension: no picture is looked up, so the folder is never listed.
        images_(imageExts_.empty() ? std::string() : options.imagesDir, kSeparator, disk),
        texts_(options.textsDir, kSeparator, disk) {}

  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;
  ~Scan() { StopAsking(); }

  int Rows() const { return rows_; }
  int ArchivesNotRead() const { return importer_.UnreadableArchives(); }
  int Excluded() const { return excluded_; }

  void ScanTree(const std::string& root, bool recurse) {
    ListTree(root, std::string(), recurse);
    size_t files = 0;
    for (const FolderList& folder : folders_) files += folder.files;
    if (files > 0 && static_cast<size_t>(grid_.StoredRows()) < files + 1) {
      grid_.SetRowCount(static_cast<int>(files) + 1);
    }
    // A scan that creates descriptions lists folders anew as it goes, and asks alone.
    if (files >= kFilesToAskAhead && folders_.size() > 1 && !import_ && !options_.createTexts) {
      ahead_.resize(folders_.size());
      asker_ = std::thread([this] { AskAhead(); });
    }
    for (size_t i = 0; i < folders_.size(); ++i) ScanFolder(folders_[i], TakeAhead(i));
    StopAsking();
  }

 private:
  // A folder of the tree and the files of it that are listed, sorted by name.
  struct FolderList {
    std::string path;
    std::string prefix;  // column 2 before the file name: the folder below the root and "/"
    bool root = false;
    Listing listing;  // the entries to list as files are those still marked listable
    size_t files = 0;
    int excluded = 0;  // files the exclusion mask skipped
    Folder open;       // the folder, while still open from its listing
  };

  // What the second thread found of a folder's listed files, in listing order.
  struct Facts {
    bool asked = false;  // false: it could not open the folder, which is asked here again
    std::vector<FileFacts> facts;
    std::vector<uint8_t> found;  // kFound, kNone (gone, or no regular file), kUnknown
  };
  enum : uint8_t { kNone, kFound, kUnknown };

  // kFound, or kNone for a file gone meanwhile (or no regular file), or kUnknown when the
  // system cannot tell.
  static uint8_t AskFacts(const Folder& open, const Listing& listing, const Entry& e,
                          FileFacts& facts) {
    try {
      return open.FactsOf(listing.CName(e), facts) ? kFound : kNone;
    } catch (const IoError&) {
      return kUnknown;
    }
  }

  // The second thread: the facts of each folder's files, in the order the rows want them,
  // kFoldersAhead folders ahead at most. It reads the folders' listings, which stay as they
  // are until their rows are made, and opens each folder for itself.
  void AskAhead() {
    for (size_t i = 0; i < folders_.size(); ++i) {
      {
        std::unique_lock lock(aheadMutex_);
        aheadRoom_.wait(lock, [&] { return stopAsking_ || i < taken_ + kFoldersAhead; });
        if (stopAsking_) return;
      }
      const FolderList& folder = folders_[i];
      Facts facts;
      Folder open;
      std::error_code ec;
      if (folder.files > 0 && open.Open(folder.path, folder.root, ec)) {
        facts.asked = true;
        facts.facts.resize(folder.files);
        facts.found.resize(folder.files, kNone);
        size_t k = 0;
        for (const Entry& e : folder.listing.Entries()) {
          if (!e.listable) continue;
          facts.found[k] = AskFacts(open, folder.listing, e, facts.facts[k]);
          ++k;
        }
      }
      {
        std::lock_guard lock(aheadMutex_);
        ahead_[i] = std::move(facts);
        asked_ = i + 1;
      }
      aheadReady_.notify_one();
    }
  }

  // The facts of folder i once the second thread has them; null when none asks.
  const Facts* TakeAhead(size_t i) {
    if (!asker_.joinable()) return nullptr;
    {
      std::unique_lock lock(aheadMutex_);
      aheadReady_.wait(lock, [&] { return asked_ > i; });
      taken_ = i;
    }
    aheadRoom_.notify_one();
    if (i > 0) ahead_[i - 1] = Facts();  // its rows are made
    return &ahead_[i];
  }

  void StopAsking() {
    if (!asker_.joinable()) return;
    {
      std::lock_guard lock(aheadMutex_);
      stopAsking_ = true;
    }
    aheadRoom_.notify_one();
    asker_.join();
  }

  // One folder, then (when asked) each of its subfolders' whole trees in name order.
  // `relative` is the folder's path below the root, parts joined by the native separator.
  void ListTree(const std::string& path, const std::string& relative, bool recurse) {
    std::vector<std::string> subfolders;
    {
      FolderList folder;
      folder.root = relative.empty();
      if (!ListFolder(path, folder.root, folder.listing, folder.open)) {
        // The root that cannot be listed is an empty list; a folder below it is a gap.
        if (!folder.root && options_.folderNotListed) options_.folderNotListed(path);
        return;
      }
      // Past the limit a folder is opened again when its files are looked at.
      if (keepOpen_ > 0) {
        --keepOpen_;
      } else {
        folder.open.Close();
      }
      folder.path = path;
      folder.prefix = relative;
      if (!folder.prefix.empty()) folder.prefix += '/';
      TakeFiles(folder);
      for (const Entry& e : folder.listing.Entries()) {
        if (e.directory && recurse) subfolders.emplace_back(folder.listing.Name(e));
      }
      folders_.push_back(std::move(folder));
    }
    for (const std::string& sub : subfolders) {
      ListTree(JoinNative(path, sub), relative.empty() ? sub : JoinNative(relative, sub), true);
    }
  }

  // Sorts the folder's listing and marks the files that are listed.
  void TakeFiles(FolderList& folder) {
    folder.listing.SortByName(sortKeys_);
    folder.files = 0;
    folder.excluded = 0;
    for (Entry& e : folder.listing.Entries()) {
      if (!e.listable) continue;
      const std::string_view name = folder.listing.Name(e);
      e.listable = matchAll_ || MatchFileMask(name, options_.fileMask);
      if (e.listable && exclude_.Matches(name)) {
        e.listable = false;
        ++folder.excluded;
      }
      if (e.listable && !options_.skipPaths.empty()) {
        skipKey_.assign(folder.prefix).append(name);
        e.listable = options_.skipPaths.count(skipKey_) == 0;
      }
      if (e.listable) ++folder.files;
    }
  }

  // ahead: what the second thread found of the folder's files, or null when none asks.
  void ScanFolder(FolderList& folder, const Facts* ahead) {
    const bool given = ahead != nullptr && ahead->asked;
    std::error_code ec;
    // Descriptions created so far may lie in this folder: it is listed anew, as it would
    // have been listed only now.
    if (created_) {
      folder.listing = Listing();
      if (!ListFolder(folder.path, folder.root, folder.listing, folder.open)) {
        folder.listing = Listing();  // gone: nothing of it is listed
      }
      TakeFiles(folder);
    }
    if (folder.files > 0 &&
        (given || folder.open.IsOpen() || folder.open.Open(folder.path, folder.root, ec))) {
      bool missing = false;
      size_t k = 0;
      for (const Entry& e : folder.listing.Entries()) {
        if (!e.listable) continue;
        const size_t at = k++;
        FileFacts asked;
        const uint8_t found =
            given ? ahead->found[at] : AskFacts(folder.open, folder.listing, e, asked);
        // Not all its files are listed: said once for the folder.
        if (found == kUnknown) missing = true;
        if (found != kFound) continue;  // gone meanwhile
        AddRow(folder, folder.listing.Name(e), given ? ahead->facts[at] : asked);
      }
      if (missing && options_.folderNotListed) options_.folderNotListed(folder.path);
    } else if (folder.files > 0 && !MeansNothingThere(ec) && options_.folderNotListed) {
      options_.folderNotListed(folder.path);  // listed once, but not to be opened again
    }
    excluded_ += folder.excluded;
    // Its memory serves the rows of the next folders.
    folder.listing = Listing();
    folder.open.Close();
  }

  void AddRow(const FolderList& folder, std::string_view name, const FileFacts& facts) {
    const std::string& prefix = folder.prefix;
    const int r = ++rows_;
    const std::string_view base = BaseNameView(name);
    // A title is markup; the name is text.
    title_ = HtmlEscape(base);
    path_.assign(prefix).append(name);
    picture_ = FindImage(base);
    description_.assign(base).append(".txt");
    // What the grid holds for the row from before stays where the scan puts nothing: its
    // note, and its size and date when its description cannot be read.
    FileGrid::RowTexts texts;
    for (int c = kColTitle; c < kColumnCount; ++c) texts[c - kColTitle] = grid_.Cell(c, r);
    texts[kColTitle - kColTitle] = title_;
    texts[kColPath - kColTitle] = path_;
    texts[kColPicture - kColTitle] = picture_;
    texts[kColDescription - kColTitle] = description_;
    bool whole = false;
    try {
      if (texts_.ReadStart(description_, contents_, whole)) {
        title_ = TitleOf(contents_, whole);
      } else if (import_ && importer_.Find(folder.path, name, imported_)) {
        // Made from the archive's own description; a failure leaves the base name as the
        // title.
        if (Create(imported_.fileText)) title_ = imported_.title;
      } else if (options_.createTexts) {
        // A failure leaves the base name as the title.
        Create(NewDescriptionText(base));
      }
    } catch (...) {
      // The row as far as it was made, with its name as the title.
      grid_.SetRow(r, std::to_string(r), texts);
      throw;
    }
    texts[kColTitle - kColTitle] = title_;
    const std::string size = std::to_string(facts.size);
    const std::string date = dates_.Of(facts.mtime);
    texts[kColSize - kColTitle] = size;
    texts[kColDate - kColTitle] = date;
    grid_.SetRow(r, std::to_string(r), texts);
    if (options_.progress && r % kProgressStep == 0) options_.progress(r);
  }

  // Makes the row's description file; one that cannot be made is reported, and the row
  // keeps its base name as the title. A file of the name that exists (unreadable, say) is
  // left alone, as it should be.
  bool Create(std::string_view text) {
    try {
      if (!texts_.Create(description_, text)) return false;
    } catch (const IoError&) {
      if (options_.notCreated) options_.notCreated(texts_.PathOf(description_));
      return false;
    }
    created_ = true;
    return true;
  }

  // The first line of a description. A text that is not UTF-8 as a whole is an old
  // Windows-1251 one; of a large file only its first line was read, and that decides.
  static std::string TitleOf(std::string_view text, bool whole) {
    const std::string_view body = SkipUtf8Bom(text);
    LineCursor lines(body);
    const std::string_view title = lines.ReadLine();
    return IsValidUtf8(whole ? body : title) ? std::string(title) : Cp1251ToUtf8(title);
  }

  // The picture of a base name: the first extension with a file in the pictures directory.
  std::string FindImage(std::string_view base) {
    for (const std::string& ext : imageExts_) {
      probe_.assign(base).append(ext);
      if (images_.IsFile(probe_)) return probe_;
    }
    return {};
  }

  static std::string_view BaseNameView(std::string_view name) {
    return name.substr(0, std::min(name.find('.'), name.size()));
  }

  FileGrid& grid_;
  const ScanOptions& options_;
  bool matchAll_;
  FileMaskSet exclude_;  // empty when nothing is excluded
  std::vector<std::string> imageExts_;
  DateTexts dates_;
  DirectoryFiles images_;
  DirectoryFiles texts_;
  std::vector<FolderList> folders_;
  std::vector<SortKey> sortKeys_;
  int keepOpen_ = FoldersThatMayStayOpen();
  // The second thread and what it hands over.
  std::thread asker_;
  std::mutex aheadMutex_;
  std::condition_variable aheadReady_;  // for the rows: a folder's facts are there
  std::condition_variable aheadRoom_;   // for the thread: the rows took a folder, or stop
  std::vector<Facts> ahead_;
  size_t asked_ = 0;  // folders whose facts are there
  size_t taken_ = 0;  // the folder whose rows are being made
  bool stopAsking_ = false;
  int rows_ = 0;
  int excluded_ = 0;
  bool created_ = false;  // a description file was created
  // Nothing is imported where no description could be created.
  bool import_ = options_.importDescriptions && !options_.textsDir.empty();
  DescriptionImporter importer_;
  ImportedDescription imported_;
  std::string probe_;
  std::string description_;
  std::string title_;  // of the row in hand, and its path and picture
  std::string path_;
  std::string picture_;
  std::string skipKey_;  // a path looked up in skipPaths
  std::string contents_;
};

}  // namespace

std::vector<std::string> ParseImageExts(std::string_view mask) {
  std::vector<std::string> exts;
  size_t i = 0;
  while (static_cast<int>(exts.size()) < kMaxImageExts) {
    while (i < mask.size() && mask[i] == ' ') ++i;
    if (i >= mask.size()) break;
    size_t end = i;
    while (end < mask.size() && mask[end] != ' ') ++end;
    std::string ext(mask.substr(i, end - i));
    if (ext[0] != '.') ext.insert(ext.begin(), '.');
    // Cut to five characters, not bytes, so a UTF-8 letter is never split.
    const bool utf8 = IsValidUtf8(ext);
    size_t len = 0;
    for (size_t chars = 0; len < ext.size() && chars < kMaxImageExtChars; ++chars) {
      len += CharLength(ext, len, utf8);
    }
    ext.resize(len);
    exts.push_back(std::move(ext));
    i = end;
  }
  return exts;
}

std::string BaseName(std::string_view name) {
  return std::string(name.substr(0, std::min(name.find('.'), name.size())));
}

std::string NewDescriptionText(std::string_view base) {
  static constexpr std::string_view kNoDescription = "Нет описания ";
  // The file holds markup, so the name goes into it as text.
  const std::string shown = HtmlEscape(ToDisplayUtf8(base));
  std::string text;
  text.reserve(2 * shown.size() + kNoDescription.size() + 4);
  text.append(shown).append("\r\n").append(kNoDescription).append(shown).append("\r\n");
  return text;
}

int ScanDirectory(FileGrid& grid, const ScanOptions& options, Disk* disk) {
  Scan scan(grid, options, disk);
  const auto finish = [&] {
    grid.SetRowCount(scan.Rows() + 1);
    if (scan.Rows() > 0) grid.SetFixedRows(1);
  };
  try {
    // An empty root would name the top folder of the whole file system here, never a
    // sensible list; it lists nothing.
    if (!options.root.empty()) scan.ScanTree(options.root, options.subDirectories);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (scan.Rows() > 1) grid.SortGrid(kColTitle);
  if (scan.ArchivesNotRead() > 0 && options.archivesNotRead) {
    options.archivesNotRead(scan.ArchivesNotRead());
  }
  if (scan.Excluded() > 0 && options.excludedFiles) options.excludedFiles(scan.Excluded());
  return scan.Rows();
}

}  // namespace zentrova
