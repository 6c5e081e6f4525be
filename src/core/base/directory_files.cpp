#include "base/directory_files.h"

#include "base/errors.h"
#include "base/file_masks.h"
#include "base/name_rules.h"
#include "base/paths.h"
#include "base/unique_file.h"

namespace zentrova {
namespace {

constexpr char kNativeSeparator = PathStyle::Native().separator;

// Collects a listing into a name table with each entry's kind.
class TableSink final : public FolderSink {
 public:
  explicit TableSink(NameTable& names) : names_(names) {}
  void Add(const FolderEntry& e) override {
    const auto kind = static_cast<uint8_t>(e.kind);
    names_.Set({e.name, e.size}, e.link ? kind | FileCache::kLinkFlag : kind);
  }

 private:
  NameTable& names_;
};

// Collects the names of the regular files of a listing.
class FileNameSink final : public FolderSink {
 public:
  explicit FileNameSink(std::vector<std::string>& names) : names_(names) {}
  void Add(const FolderEntry& e) override {
    if (e.kind == EntryKind::kRegular) names_.emplace_back(e.name, e.size);
  }

 private:
  std::vector<std::string>& names_;
};

bool ReadFrom(const UniqueFile& file, const std::string& path, std::string& text, size_t maxBytes,
              bool& whole) {
  if (maxBytes == 0) {
    ReadAll(file, path, text);
    whole = true;
  } else {
    whole = ReadUpTo(file, path, maxBytes, text);
  }
  return true;
}

// A file whose size was taken when it was opened is read to that size (an empty size, as some
// file systems show for generated files, is read to the end): the bytes it had then,
// without the extra read that would only find the end. A file that grew since has other
// stamps, so its kept text is not used later.
bool ReadKnownSize(const UniqueFile& file, const std::string& path, int64_t size, std::string& text,
                   size_t maxBytes, bool& whole) {
  const auto known = static_cast<size_t>(size);
  if (size <= 0 || (maxBytes != 0 && known >= maxBytes)) {
    return ReadFrom(file, path, text, maxBytes, whole);
  }
  text.resize(known);
  size_t got = 0;
  while (got < known) {
    const size_t n = ReadSome(file, path, text.data() + got, known - got);
    if (n == 0) break;
    got += n;
  }
  text.resize(got);
  whole = true;
  return true;
}

// A name of one entry of the folder: not the folder itself or its parent, nothing that
// reaches beyond the folder or is cut short at a NUL.
bool IsOneEntry(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
         name.find(kNativeSeparator) == std::string_view::npos;
}

}  // namespace

DirectoryFiles::DirectoryFiles(std::string dir, char separator, Disk* disk)
    : dir_(std::move(dir)), separator_(separator), disk_(disk) {
  if (disk_ != nullptr) disk_->Enlist(this);
}

DirectoryFiles::~DirectoryFiles() {
  if (disk_ != nullptr) disk_->Dismiss(this);
}

FileCache* DirectoryFiles::Kept() const { return disk_ != nullptr ? &disk_->kept_ : nullptr; }

std::string DirectoryFiles::PathOf(std::string_view name) const {
  PathStyle style;
  style.separator = separator_;
  return JoinPath(dir_, name, style);
}

void DirectoryFiles::List() const {
  mode_ = Mode::kPerName;
  foldedMade_ = false;
  if (dir_.empty()) {
    mode_ = Mode::kNothing;
    return;
  }
  if (separator_ != kNativeSeparator) return;
  std::error_code ec;
  // dir + separator is the folder the joined paths go through.
  if (!folder_.Open(dir_ + separator_, true, ec)) {
    // Nothing below a missing folder can be found either; any other failure leaves the
    // question to each name.
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
      mode_ = Mode::kNothing;
    }
    return;
  }
  if (!folder_.Stamp(stamp_)) return;
  stamped_ = true;
  if (!ListAnew() || FindsNamesInAnyCase()) {
    names_.Clear();
    return;
  }
  mode_ = Mode::kListed;
}

bool DirectoryFiles::ListAnew() const {
  FileCache* const cache = Kept();
  if (const NameTable* kept = cache != nullptr ? cache->FindListing(stamp_) : nullptr) {
    names_ = *kept;
    // What a link leads to may have changed without the folder changing.
    for (int i = 0; i < names_.Size(); ++i) {
      if ((names_.Value(i) & FileCache::kLinkFlag) != 0) {
        names_.SetValue(
            i, static_cast<uint8_t>(folder_.KindOf(names_.CName(i))) | FileCache::kLinkFlag);
      }
    }
    return true;
  }
  names_.Clear();  // a folder listed again (after a removal) starts afresh
  TableSink sink(names_);
  try {
    folder_.List(sink);
  } catch (const IoError&) {
    return false;  // a listing cut short answers nothing: each name is asked for then
  }
  if (cache != nullptr) cache->KeepListing(stamp_, names_);
  return true;
}

// One lookup of a listed name with the case of its letters swapped tells whether the
// folder finds names in any case. A folder whose names have no letter a to z cannot be
// probed, and then the listing is not trusted.
bool DirectoryFiles::FindsNamesInAnyCase() const {
  bool anyLetters = false;
  for (int i = 0; i < names_.Size(); ++i) {
    std::string swapped(names_.Name(i));
    if (!SwapLetterCase(swapped)) continue;
    anyLetters = true;
    if (names_.Find(swapped) != NameTable::kNone) continue;  // both spellings listed
    return folder_.FindsNameInOtherCase(names_.Name(i));
  }
  return !anyLetters && names_.Size() > 0;
}

bool DirectoryFiles::InListing(std::string_view name) const {
  if (mode_ == Mode::kUnlisted) List();
  return mode_ == Mode::kListed && IsOneEntry(name);
}

bool DirectoryFiles::KeepsTextsByName(std::string_view name) const {
  return mode_ == Mode::kPerName && disk_ != nullptr && stamped_ && IsOneEntry(name);
}

EntryKind DirectoryFiles::ListedKind(std::string_view name) const {
  const int i = names_.Find(name);
  if (i == NameTable::kNone) return EntryKind::kMissing;
  return static_cast<EntryKind>(names_.Value(i) & ~FileCache::kLinkFlag);
}

bool DirectoryFiles::ReadListed(std::string_view name, std::string& text, size_t maxBytes,
                                bool& whole) const {
  text.clear();
  if (mode_ == Mode::kListed && ListedKind(name) != EntryKind::kRegular) return false;
  scratch_.assign(name);
  FileStamp stamp;
  FileCache* const cache = Kept();
  // Only a name with a kept text costs a look at its stamps.
  if (cache != nullptr && cache->KeepsText(stamp_, scratch_) &&
      folder_.StampOf(scratch_.c_str(), stamp) && cache->TakeText(stamp_, scratch_, stamp, text)) {
    whole = true;
    return true;
  }
  std::error_code ec;
  // Stamped before reading, so that a change while reading shows as a change later.
  const UniqueFile file = folder_.OpenFile(scratch_.c_str(), ec, &stamp);
  if (!file.Valid()) return false;
  ReadKnownSize(file, PathOf(name), stamp.size, text, maxBytes, whole);
  if (cache != nullptr && whole && keepTexts_) cache->KeepText(stamp_, scratch_, stamp, text);
  return true;
}

bool DirectoryFiles::Read(std::string_view name, std::string& text) const {
  bool whole = true;
  return ReadPart(name, text, 0, whole);
}

bool DirectoryFiles::ReadDescription(std::string_view name, std::string& text, bool& cut) const {
  bool whole = true;
  cut = false;
  if (!ReadPart(name, text, kDescriptionBytes, whole)) return false;
  if (whole) return true;
  cut = true;
  const size_t end = text.find_last_of("\r\n");
  if (end != std::string::npos) {
    // A CR LF split by the limit leaves its LF out: the line ended at the CR.
    text.resize(end + 1);
  } else {
    // One line longer than the limit: cut before a character that is not whole.
    size_t keep = text.size();
    while (keep > 0 && (static_cast<unsigned char>(text[keep - 1]) & 0xC0) == 0x80) --keep;
    if (keep > 0 && static_cast<unsigned char>(text[keep - 1]) >= 0xC0) --keep;
    text.resize(keep);
  }
  return true;
}

bool DirectoryFiles::ReadStart(std::string_view name, std::string& text, bool& whole) const {
  return ReadPart(name, text, kStartBytes, whole);
}

bool DirectoryFiles::ReadPart(std::string_view name, std::string& text, size_t maxBytes,
                              bool& whole) const {
  if (Outside(name)) {
    text.clear();
    return false;
  }
  if (InListing(name) || KeepsTextsByName(name)) return ReadListed(name, text, maxBytes, whole);
  text.clear();
  if (mode_ == Mode::kNothing) return false;
  std::error_code ec;
  const std::string path = PathOf(name);
  const UniqueFile file = OpenRegularFile(path, ec);
  if (!file.Valid()) return false;
  return ReadFrom(file, path, text, maxBytes, whole);
}

void DirectoryFiles::FileNames(std::vector<std::string>& names) const {
  if (mode_ == Mode::kUnlisted) List();
  if (mode_ == Mode::kNothing) return;
  if (mode_ == Mode::kListed) {
    for (int i = 0; i < names_.Size(); ++i) {
      const auto kind = static_cast<EntryKind>(names_.Value(i) & ~FileCache::kLinkFlag);
      if (kind == EntryKind::kRegular) names.emplace_back(names_.Name(i));
    }
    return;
  }
  // Lookups go name by name here (a folder that ignores letter case, say); the names it
  // holds are still listed once.
  Folder folder;
  std::error_code ec;
  if (!folder.Open(dir_ + separator_, true, ec)) {
    if (MeansNothingThere(ec)) return;
    throw IoError("Unable to list", dir_, ec);
  }
  FileNameSink sink(names);
  folder.List(sink);
}

std::string DirectoryFiles::OnlyEntryInOtherCase(std::string_view name) const {
  if (Outside(name) || !InListing(name) || names_.Find(name) != NameTable::kNone) return {};
  if (!foldedMade_) {
    foldedMade_ = true;
    folded_.clear();
    namesAreKeys_ = true;
    for (int i = 0; i < names_.Size(); ++i) {
      std::string key = NameCaseKey(names_.Name(i));
      if (key != names_.Name(i)) namesAreKeys_ = false;
      const auto [it, added] = folded_.try_emplace(std::move(key), i);
      if (!added) it->second = kSeveral;
    }
  }
  const std::string key = NameCaseKey(name);
  // Every listed name its own key: a name that is its own key too would have been found as
  // written, and asking the table (a miss in a large folder) is what a long list of missing
  // descriptions spends its time on.
  if (namesAreKeys_ && key == name) return {};
  const auto it = folded_.find(key);
  if (it == folded_.end() || it->second == kSeveral) return {};
  return std::string(names_.Name(it->second));
}

bool DirectoryFiles::Outside(std::string_view name) const {
  PathStyle style = PathStyle::Native();
  style.separator = separator_;
  return LeavesFolder(name, style);
}

bool DirectoryFiles::IsFile(std::string_view name) const {
  if (Outside(name)) return false;
  if (InListing(name)) return ListedKind(name) == EntryKind::kRegular;
  return mode_ != Mode::kNothing && KindOfPath(PathOf(name)) == EntryKind::kRegular;
}

bool DirectoryFiles::Exists(std::string_view name) const {
  if (Outside(name)) return false;
  if (InListing(name)) return names_.Find(name) != NameTable::kNone;
  return mode_ != Mode::kNothing && PathHasEntry(PathOf(name));
}

bool DirectoryFiles::Create(std::string_view name, std::string_view bytes) {
  if (Outside(name)) {
    throw IoError("Unable to create", PathOf(name),
                  std::make_error_code(std::errc::invalid_argument));
  }
  if (InListing(name)) {
    scratch_.assign(name);
    if (!folder_.CreateFile(scratch_.c_str(), bytes)) return false;
    names_.Set(name, static_cast<uint8_t>(EntryKind::kRegular));
    foldedMade_ = false;
    if (disk_ != nullptr) {
      disk_->kept_.ForgetFolder(stamp_.dev, stamp_.ino);
      disk_->Written(PathOf(name), this);
    }
    return true;
  }
  const std::string path = PathOf(name);
  if (mode_ == Mode::kNothing) {
    throw IoError("Unable to create", path,
                  std::make_error_code(std::errc::no_such_file_or_directory));
  }
  if (!CreateNewFile(path, bytes)) return false;
  if (disk_ != nullptr) {
    disk_->Replaced(path);
    disk_->Written(path);
  }
  return true;
}

bool DirectoryFiles::Holds(const std::string& path) const {
  std::string parent = FolderOfPath(path);
  if (parent != lastParent_ || lastParent_.empty()) {
    lastParent_ = std::move(parent);
    FileStamp stamp;
    lastParentIsThis_ =
        StampOfPath(lastParent_, stamp) && stamp.dev == stamp_.dev && stamp.ino == stamp_.ino;
  }
  return lastParentIsThis_;
}

void DirectoryFiles::Learn(const std::string& path) {
  if (mode_ != Mode::kListed) return;
  if (Holds(path)) {
    names_.Set(ExtractFileName(path), static_cast<uint8_t>(EntryKind::kRegular));
    foldedMade_ = false;
  }
}

void DirectoryFiles::Forget(const std::string& path) {
  // Rare (a file of an earlier run removed): the next lookup lists the folder again.
  if (mode_ == Mode::kListed && Holds(path)) mode_ = Mode::kUnlisted;
}

}  // namespace zentrova
