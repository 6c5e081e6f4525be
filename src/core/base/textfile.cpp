#include "base/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "base/encoding.h"
#include "base/errors.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zentrova {
namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kFlushSize = 1 << 16;

std::string RandomSuffix() {
  static std::mt19937_64 rng{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string s = ".tmp-";
  for (int i = 0; i < 8; ++i) s += kChars[rng() % 36];
  return s;
}

// A file this program has just made or replaced at path: a kept listing of its folder no
// longer tells the truth (its stamps may look unchanged within one tick of the clock).
void ForgetListingOf(const std::string& path);

#ifndef _WIN32

// Closes a descriptor when it goes out of scope.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads the open file to its end. False when it turns out to be a directory; IoError
// (naming path) when reading fails.
bool ReadOpenFile(int fd, const std::string& path, std::string& contents) {
  char buf[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      contents.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EISDIR) {
      contents.clear();
      return false;
    }
    throw IoError(ErrnoMessage("Unable to read", path));
  }
}

#endif

}  // namespace

#ifdef _WIN32

bool TryReadFile(const std::string& path, std::string& contents) {
  contents.clear();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[1 << 14];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    contents.append(buf, n);
    if (n < sizeof buf) break;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw IoError(ErrnoMessage("Unable to read", path));
  return true;
}

#else

// Opening first and asking the open file whether it is a directory walks the path once;
// a missing file costs one failed open.
bool TryReadFile(const std::string& path, std::string& contents) {
  contents.clear();
  const FdCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return false;
  struct stat st;
  if (::fstat(file.fd, &st) == 0 && S_ISDIR(st.st_mode)) return false;
  return ReadOpenFile(file.fd, path, contents);
}

#endif

LineCursor::LineCursor(std::string_view text) : text_(text) {}

bool LineCursor::AtEnd() const { return pos_ >= text_.size() || text_[pos_] == kCtrlZ; }

std::string_view LineCursor::ReadLine() {
  if (AtEnd()) return {};
  const size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != kCtrlZ) ++pos_;
  const std::string_view line = text_.substr(start, pos_ - start);
  if (pos_ < text_.size() && text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return line;
}

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  for (int attempt = 0; attempt < 16 && file_ == nullptr; ++attempt) {
    temp_ = target_ + RandomSuffix();
    errno = 0;
    file_ = std::fopen(temp_.c_str(), "wbx");
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) throw IoError(ErrnoMessage("Unable to create", target_));
  // The text is gathered here in large pieces; the stream needs no buffer of its own.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  buffer_.reserve(kFlushSize);
}

AtomicFile::~AtomicFile() {
  if (!committed_) Discard();
}

void AtomicFile::Write(std::string_view bytes) {
  // A large piece goes out as it is rather than through the buffer.
  if (buffer_.empty() && bytes.size() >= kFlushSize) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      throw IoError(ErrnoMessage("Unable to write", target_));
    }
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushSize) Flush();
}

void AtomicFile::WriteLine(std::string_view bytes) {
  buffer_.append(bytes);
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushSize) Flush();
}

void AtomicFile::Flush() {
  if (buffer_.empty()) return;
  errno = 0;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    throw IoError(ErrnoMessage("Unable to write", target_));
  }
  buffer_.clear();
}

void AtomicFile::Commit() {
  Flush();
  errno = 0;
  const int rc = std::fclose(file_);
  file_ = nullptr;
  if (rc != 0) throw IoError(ErrnoMessage("Unable to write", target_));
  std::error_code ec;
  std::filesystem::rename(temp_, target_, ec);
  ForgetListingOf(target_);
  if (ec) {
    throw IoError("Unable to write " + target_ + ": " + ec.message());
  }
  committed_ = true;
}

void AtomicFile::Discard() noexcept {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
}

bool CreateNewFile(const std::string& path, std::string_view contents) {
  std::FILE* f = std::fopen(path.c_str(), "wbx");
  if (f == nullptr) return false;
  ForgetListingOf(path);
  const bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
  return std::fclose(f) == 0 && ok;
}

std::string NewDescriptionText(std::string_view base) {
  static constexpr std::string_view kNoDescription = "Нет описания ";
  const std::string shown = ToDisplayUtf8(base);
  std::string text;
  text.reserve(2 * shown.size() + kNoDescription.size() + 4);
  text.append(shown).append("\r\n").append(kNoDescription).append(shown).append("\r\n");
  return text;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

namespace {

constexpr uint64_t kIndexBits = 0xFFFFFFFFu;

// A quick hash of a short name, eight bytes at a time, well mixed in all its bits.
uint64_t HashName(std::string_view s) {
  uint64_t h = 0x9E3779B97F4A7C15ull * (s.size() + 1);
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  for (size_t k = 0; i + k < s.size(); ++k) {
    tail |= uint64_t{static_cast<unsigned char>(s[i + k])} << (8 * k);
  }
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

}  // namespace

int NameTable::Set(std::string_view name, uint8_t value) {
  if (2 * (entries_.size() + 1) > slots_.size()) Grow();
  const uint64_t hash = HashName(name);
  const size_t slot = SlotOf(name, hash);
  if (slots_[slot] != 0) {
    const auto index = static_cast<int>((slots_[slot] & kIndexBits) - 1);
    entries_[index].value = value;
    return index;
  }
  entries_.push_back(
      {static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()), value});
  names_.append(name);
  names_.push_back('\0');
  slots_[slot] = (hash & ~kIndexBits) | entries_.size();
  Mark(hash);
  return static_cast<int>(entries_.size()) - 1;
}

int NameTable::Find(std::string_view name) const {
  if (entries_.empty()) return kNone;
  const uint64_t hash = HashName(name);
  if (!Marked(hash)) return kNone;
  const uint64_t slot = slots_[SlotOf(name, hash)];
  return slot == 0 ? kNone : static_cast<int>((slot & kIndexBits) - 1);
}

size_t NameTable::SlotOf(std::string_view name, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  const uint64_t high = hash & ~kIndexBits;
  for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return i;
    if ((slot & ~kIndexBits) == high && Name(static_cast<int>((slot & kIndexBits) - 1)) == name) {
      return i;
    }
  }
}

// The bitmap takes bits 20 and up of the hash; the slots take the lowest ones.
void NameTable::Mark(uint64_t hash) {
  const size_t bit = static_cast<size_t>(hash >> 20) & (bits_.size() * 64 - 1);
  bits_[bit / 64] |= uint64_t{1} << (bit % 64);
}

bool NameTable::Marked(uint64_t hash) const {
  const size_t bit = static_cast<size_t>(hash >> 20) & (bits_.size() * 64 - 1);
  return (bits_[bit / 64] >> (bit % 64)) & 1;
}

void NameTable::Grow() {
  std::vector<uint64_t> old(std::max<size_t>(16, 2 * slots_.size()));
  old.swap(slots_);
  bits_.assign(slots_.size() / 8, 0);
  const size_t mask = slots_.size() - 1;
  for (const uint64_t slot : old) {
    if (slot == 0) continue;
    const uint64_t hash = HashName(Name(static_cast<int>((slot & kIndexBits) - 1)));
    size_t i = static_cast<size_t>(hash) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
    Mark(hash);
  }
}

void NameTable::Clear() {
  names_.clear();
  entries_.clear();
  slots_.clear();
  bits_.clear();
}

namespace {

// The kept texts of the one directory they were read from.
struct Kept {
  uint64_t dirDev = 0, dirIno = 0;
  NameTable names;  // name i was read with stamps[i]; its text is texts at spans[i]
  std::vector<FileStamp> stamps;
  std::vector<std::pair<size_t, size_t>> spans;
  std::string texts;
};

Kept& KeptStore() {
  static Kept kept;
  return kept;
}

}  // namespace

void KeptTexts::Clear() {
  Kept& k = KeptStore();
  k.names.Clear();
  k.stamps.clear();
  k.spans.clear();
  std::string().swap(k.texts);
}

void KeptTexts::Keep(uint64_t dirDev, uint64_t dirIno, std::string_view name, const FileStamp& file,
                     std::string_view text) {
  Kept& k = KeptStore();
  if (k.dirDev != dirDev || k.dirIno != dirIno) {
    Clear();
    k.dirDev = dirDev;
    k.dirIno = dirIno;
  }
  if (k.texts.size() + text.size() > kMaxBytes) return;
  const auto i = static_cast<size_t>(k.names.Set(name, 0));
  if (i == k.stamps.size()) {
    k.stamps.push_back(file);
    k.spans.emplace_back(k.texts.size(), text.size());
  } else {
    k.stamps[i] = file;
    k.spans[i] = {k.texts.size(), text.size()};
  }
  k.texts.append(text);
}

int KeptTexts::Find(uint64_t dirDev, uint64_t dirIno, std::string_view name) {
  const Kept& k = KeptStore();
  if (k.dirDev != dirDev || k.dirIno != dirIno) return kNone;
  return k.names.Find(name);
}

bool KeptTexts::Take(int kept, const FileStamp& file, std::string& text) {
  const Kept& k = KeptStore();
  if (!(k.stamps[kept] == file)) return false;
  text.assign(k.texts, k.spans[kept].first, k.spans[kept].second);
  return true;
}

DirectoryFiles::DirectoryFiles(std::string dir, char separator)
    : dir_(std::move(dir)), separator_(separator) {}

DirectoryFiles::~DirectoryFiles() {
#ifndef _WIN32
  if (fd_ >= 0) ::close(fd_);
#endif
}

std::string DirectoryFiles::PathOf(std::string_view name) const {
  std::string path = dir_;
  path += separator_;
  path.append(name);
  return path;
}

bool DirectoryFiles::InListing(std::string_view name) {
  if (mode_ == Mode::kUnlisted) List();
  if (mode_ == Mode::kPerName) return false;
  // These name the directory itself or its parent, which no listing holds; the others
  // reach beyond one entry of this directory (or are cut short at the NUL).
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool DirectoryFiles::Read(std::string_view name, std::string& contents) {
  if (!InListing(name)) return TryReadFile(PathOf(name), contents);
#ifdef _WIN32
  return false;  // never listed there
#else
  contents.clear();
  const int i = names_.Find(name);
  if (i == NameTable::kNone) return false;
  const uint8_t kind = names_.Value(i) & ~kEntryLink;
  if (kind == kEntryDirectory || kind == kEntryMissing) return false;
  const int kept = KeptTexts::Find(dev_, ino_, name);
  FileStamp stamp;
  if (kept != KeptTexts::kNone && StampOfName(fd_, names_.CName(i), stamp) &&
      KeptTexts::Take(kept, stamp, contents)) {
    return true;
  }
  const FdCloser file{::openat(fd_, names_.CName(i), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return false;
  return ReadOpenFile(file.fd, PathOf(name), contents);
#endif
}

bool DirectoryFiles::IsFile(std::string_view name) {
  if (!InListing(name)) return FileExists(PathOf(name));
  const int i = names_.Find(name);
  return i != NameTable::kNone && (names_.Value(i) & ~kEntryLink) == kEntryRegular;
}

bool DirectoryFiles::Exists(std::string_view name) {
  if (!InListing(name)) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(PathOf(name), ec));
  }
  return names_.Find(name) != NameTable::kNone;
}

#ifdef _WIN32

bool StampOfOpenFile(int, FileStamp&) { return false; }
bool StampOfName(int, const char*, FileStamp&) { return false; }

#else

namespace {

void FillStamp(const struct stat& st, FileStamp& stamp) {
  stamp.dev = static_cast<uint64_t>(st.st_dev);
  stamp.ino = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
  stamp.ctimeSec = static_cast<int64_t>(st.st_ctim.tv_sec);
  stamp.ctimeNsec = static_cast<int64_t>(st.st_ctim.tv_nsec);
}

}  // namespace

bool StampOfOpenFile(int fd, FileStamp& stamp) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  FillStamp(st, stamp);
  return true;
}

bool StampOfName(int dirFd, const char* name, FileStamp& stamp) {
  struct stat st;
  if (::fstatat(dirFd, name, &st, 0) != 0 || S_ISDIR(st.st_mode)) return false;
  FillStamp(st, stamp);
  return true;
}

#endif

#ifdef _WIN32

bool ListDirectory(int, NameTable&) { return false; }
namespace {
void ForgetListingOf(const std::string&) {}
}  // namespace

// Names there compare without regard to case, which a listing of exact names cannot answer.
void DirectoryFiles::List() { mode_ = Mode::kPerName; }
void DirectoryFiles::Written(const std::string&) {}

#else

namespace {

// What a path to name in directory fd finds, links followed.
uint8_t KindFollowing(int fd, const char* name) {
  struct stat st;
  if (::fstatat(fd, name, &st, 0) != 0) return kEntryMissing;
  if (S_ISDIR(st.st_mode)) return kEntryDirectory;
  return S_ISREG(st.st_mode) ? kEntryRegular : kEntryOther;
}

struct KeptListing {
  FileStamp stamp;
  NameTable names;
};

// The last few directories listed (a scan lists the pictures and the descriptions, the
// check of the pages the HTML directory), the latest last.
std::vector<KeptListing>& KeptListings() {
  static std::vector<KeptListing> kept;
  return kept;
}

constexpr size_t kMaxKeptListings = 4;
// Names kept in all; larger directories are listed each time.
constexpr int kMaxKeptNames = 1 << 17;

}  // namespace

namespace {

// The folder part of the last path given to ForgetListingOf, and its device and inode.
struct LastFolder {
  std::string path;
  bool known = false;
  uint64_t dev = 0, ino = 0;
};

void ForgetListingOf(const std::string& path) {
  std::vector<KeptListing>& kept = KeptListings();
  if (kept.empty()) return;
  static LastFolder last;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  if (folder != last.path || !last.known) {
    struct stat st;
    last.path = folder;
    last.known = ::stat(folder.c_str(), &st) == 0;
    if (!last.known) {
      kept.clear();  // cannot tell which folder: none is kept
      return;
    }
    last.dev = static_cast<uint64_t>(st.st_dev);
    last.ino = static_cast<uint64_t>(st.st_ino);
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].stamp.dev == last.dev && kept[i].stamp.ino == last.ino) {
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

}  // namespace

bool ListDirectory(int fd, NameTable& names) {
  names.Clear();
  // Stamped before reading: a change while reading shows as a change later.
  FileStamp stamp;
  const bool stamped = StampOfOpenFile(fd, stamp);
  std::vector<KeptListing>& kept = KeptListings();
  for (const KeptListing& listing : kept) {
    if (!stamped || !(listing.stamp == stamp)) continue;
    names = listing.names;
    for (int i = 0; i < names.Size(); ++i) {
      if ((names.Value(i) & kEntryLink) != 0) {
        names.SetValue(i, KindFollowing(fd, names.CName(i)) | kEntryLink);
      }
    }
    return true;
  }
  // Read through a duplicate, so that fd stays open for the lookups to come. The duplicate
  // shares fd's position, which an earlier listing may have left at the end.
  const int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = dup < 0 ? nullptr : ::fdopendir(dup);
  if (dir == nullptr) {
    if (dup >= 0) ::close(dup);
    return false;
  }
  ::rewinddir(dir);
  errno = 0;
  while (const dirent* d = ::readdir(dir)) {
    const char* n = d->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    uint8_t kind = kEntryOther;
    if (d->d_type == DT_REG) {
      kind = kEntryRegular;
    } else if (d->d_type == DT_DIR) {
      kind = kEntryDirectory;
    } else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
      kind = KindFollowing(fd, n) | kEntryLink;
    }
    names.Set(n, kind);
    errno = 0;
  }
  const bool complete = errno == 0;
  ::closedir(dir);
  if (complete && stamped && names.Size() <= kMaxKeptNames) {
    // The same directory changed, or the oldest one, makes room.
    for (size_t i = 0; i < kept.size(); ++i) {
      if (kept[i].stamp.dev == stamp.dev && kept[i].stamp.ino == stamp.ino) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    if (kept.size() >= kMaxKeptListings) kept.erase(kept.begin());
    kept.push_back({stamp, names});
    int total = 0;
    for (const KeptListing& listing : kept) total += listing.names.Size();
    while (total > kMaxKeptNames) {
      total -= kept.front().names.Size();
      kept.erase(kept.begin());
    }
  }
  return complete;
}

void DirectoryFiles::List() {
  mode_ = Mode::kPerName;
  if (separator_ != '/') return;
  // dir + "/" is the directory the joined paths go through (an empty dir names the root).
  const std::string path = dir_ + '/';
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // Nothing below a missing directory can be opened either; any other failure (such as
    // a directory that may be searched but not read) leaves the question to each name.
    if (errno == ENOENT || errno == ENOTDIR) mode_ = Mode::kNothing;
    return;
  }
  fd_ = fd;
  struct stat st;
  if (::fstat(fd_, &st) != 0) return;
  dev_ = static_cast<uint64_t>(st.st_dev);
  ino_ = static_cast<uint64_t>(st.st_ino);
  if (!ListDirectory(fd_, names_) || FindsNamesInAnyCase()) {
    names_.Clear();
    return;
  }
  mode_ = Mode::kListed;
}

// Some file systems (FAT, or a case-folding ext4 directory) find "README.TXT" under the
// name "readme.txt"; a listing cannot answer for them. One lookup of a listed name with the
// case of its letters swapped tells.
bool DirectoryFiles::FindsNamesInAnyCase() {
  bool anyLetters = false;
  for (int i = 0; i < names_.Size(); ++i) {
    std::string swapped(names_.Name(i));
    bool letters = false;
    for (char& c : swapped) {
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
        letters = true;
      } else if (c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
        letters = true;
      }
    }
    if (!letters) continue;
    anyLetters = true;
    if (names_.Find(swapped) != NameTable::kNone) continue;  // both spellings listed: no help
    struct stat st;
    return ::fstatat(fd_, swapped.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
  }
  // A directory without entries finds nothing in any case; one whose names have no letter
  // a to z cannot be probed.
  return !anyLetters && names_.Size() > 0;
}

void DirectoryFiles::Written(const std::string& path) {
  if (mode_ != Mode::kListed) return;
  const size_t slash = path.rfind('/');
  const std::string_view parent = slash == std::string::npos ? std::string_view(".")
                                  : slash == 0               ? std::string_view("/")
                                               : std::string_view(path).substr(0, slash);
  if (parent != lastParent_ || lastParent_.empty()) {
    lastParent_ = parent;
    struct stat st;
    lastParentIsThis_ = ::stat(lastParent_.c_str(), &st) == 0 &&
                        static_cast<uint64_t>(st.st_dev) == dev_ &&
                        static_cast<uint64_t>(st.st_ino) == ino_;
  }
  if (lastParentIsThis_) {
    names_.Set(std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1),
               kEntryRegular);
  }
}

#endif

}  // namespace zentrova
