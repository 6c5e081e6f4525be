#include "filelist/scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "base/encoding.h"
#include "base/errors.h"
#include "base/paths.h"
#include "base/textfile.h"

// The POSIX listing works on directory descriptors (openat/fstatat), which spares the
// kernel a path walk per file. ZENTROVA_SCAN_PORTABLE selects the std::filesystem listing
// used on Windows, so that it can be exercised on POSIX too.
#if defined(_WIN32) || defined(ZENTROVA_SCAN_PORTABLE)
#define ZENTROVA_SCAN_STDFS 1
#include <filesystem>
#include <system_error>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace zentrova {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif
constexpr int kMaxImageExts = 8;
constexpr size_t kMaxImageExtChars = 5;
constexpr int kProgressStep = 1024;

char UpperAsciiChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Length of the character starting at s[i]: a UTF-8 sequence in UTF-8 text, else one byte.
size_t CharLength(std::string_view s, size_t i, bool utf8) {
  size_t len = 1;
  if (utf8) {
    while (i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) ++len;
  }
  return len;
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

// Size and last change of a file.
struct FileFacts {
  int64_t size = 0;
  std::time_t mtime = 0;
};

#ifdef ZENTROVA_SCAN_STDFS

namespace fs = std::filesystem;

std::string NameOf(const fs::path& p) {
  const auto u8 = p.filename().u8string();
  return std::string(u8.begin(), u8.end());
}

fs::path PathOf(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

bool IsHiddenEntry(const fs::directory_entry& entry, const std::string& name) {
#ifdef _WIN32
  (void)name;
  const DWORD attrs = GetFileAttributesW(entry.path().c_str());
  return attrs != INVALID_FILE_ATTRIBUTES &&
         (attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
#else
  (void)entry;
  return !name.empty() && name[0] == '.';
#endif
}

// Nothing is kept open in the portable form.
struct Fd {};
int FoldersKeptOpen() { return 0; }

// Lists the folder at `path` into listing; false when it cannot be listed.
bool ListFolder(const std::string& path, bool /*isRoot*/, Listing& listing, Fd* /*kept*/) {
  std::error_code ec;
  fs::directory_iterator it(PathOf(path), ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = NameOf(it->path());
    std::error_code ec2;
    const bool link = it->is_symlink(ec2);
    if (!link && it->is_directory(ec2)) {
      listing.Add(name, !IsHiddenEntry(*it, name), false);
    } else {
      listing.Add(name, false, it->is_regular_file(ec2));
    }
  }
  return true;
}

// A listed folder, opened again to learn the size and change time of its files.
class Folder {
 public:
  bool Open(const std::string& path, bool /*isRoot*/, Fd& /*kept*/) {
    path_ = PathOf(path);
    std::error_code ec;
    return fs::is_directory(path_, ec);
  }
  bool Facts(const Listing& listing, const Entry& e, FileFacts& facts) const {
    std::error_code ec;
    const fs::path p = path_ / PathOf(listing.Name(e));
    const auto size = fs::file_size(p, ec);
    if (ec) return false;
    const auto time = fs::last_write_time(p, ec);
    if (ec) return false;
    facts.size = static_cast<int64_t>(size);
    const auto sys = std::chrono::file_clock::to_sys(time);
    facts.mtime = std::chrono::system_clock::to_time_t(sys);
    return true;
  }

 private:
  fs::path path_;
};

// A directory looked up by name many times. The portable form asks the file system each
// time, which also keeps its own rule on letter case.
class LookupDir {
 public:
  void Open(const std::string& path) {
    path_ = path;
    open_ = !path.empty();
  }
  bool HasFile(std::string_view name) const { return open_ && FileExists(JoinNative(path_, name)); }
  // False when the file cannot be opened; IoError when reading it fails.
  bool Read(std::string_view name, std::string& contents) const {
    return open_ && TryReadFile(JoinNative(path_, name), contents);
  }
  bool Create(std::string_view name, std::string_view contents) {
    return open_ && CreateNewFile(JoinNative(path_, name), contents);
  }
  std::string PathOfName(std::string_view name) const { return JoinNative(path_, name); }

 private:
  std::string path_;
  bool open_ = false;
};

#else  // POSIX

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~Fd() { Reset(); }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int Get() const { return fd_; }

 private:
  int fd_ = -1;
};

bool IsHiddenName(const char* name) { return name[0] == '.'; }

enum class Kind { kOther, kDirectory, kFile };

// What a name in directory fd is, asking the file system when d_type does not say. Links
// are followed for files only, so a link to a directory is neither entered nor listed.
Kind Classify(int fd, const char* name, unsigned char type) {
  if (type == DT_REG) return Kind::kFile;
  if (type == DT_DIR) return Kind::kDirectory;
  if (type != DT_LNK && type != DT_UNKNOWN) return Kind::kOther;
  struct stat st;
  if (type == DT_UNKNOWN) {
    if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::kOther;
    if (S_ISDIR(st.st_mode)) return Kind::kDirectory;
    if (S_ISREG(st.st_mode)) return Kind::kFile;
    if (!S_ISLNK(st.st_mode)) return Kind::kOther;
  }
  return ::fstatat(fd, name, &st, 0) == 0 && S_ISREG(st.st_mode) ? Kind::kFile : Kind::kOther;
}

// The root may itself be a link to a directory (the user named it); folders below it are
// opened without following links.
int OpenFolder(const std::string& path, bool isRoot) {
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isRoot ? 0 : O_NOFOLLOW);
  return ::open(path.c_str(), flags);
}

void AddEntry(Listing& listing, int fd, const char* name, unsigned char type) {
  if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) return;
  const Kind kind = Classify(fd, name, type);
  listing.Add(name, kind == Kind::kDirectory && !IsHiddenName(name), kind == Kind::kFile);
}

#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 30))

// Lists the folder at `path` into listing; false when it cannot be listed. With kept, the
// folder stays open there for the look at its files.
bool ListFolder(const std::string& path, bool isRoot, Listing& listing, Fd* kept) {
  Fd folder(OpenFolder(path, isRoot));
  if (folder.Get() < 0) return false;
  alignas(dirent64) char buf[1 << 15];
  for (;;) {
    const ssize_t n = ::getdents64(folder.Get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end, or a failure that ends the listing as readdir would
    for (ssize_t at = 0; at < n;) {
      const auto* d = reinterpret_cast<const dirent64*>(buf + at);
      at += d->d_reclen;
      AddEntry(listing, folder.Get(), d->d_name, d->d_type);
    }
  }
  if (kept != nullptr) *kept = std::move(folder);
  return true;
}

#else

bool ListFolder(const std::string& path, bool isRoot, Listing& listing, Fd* /*kept*/) {
  const int fd = OpenFolder(path, isRoot);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  while (const dirent* d = ::readdir(dir)) AddEntry(listing, fd, d->d_name, d->d_type);
  ::closedir(dir);
  return true;
}

#endif

// How many listed folders may stay open until their files are looked at: a part of the
// process's limit, so the descriptions and pages still find descriptors.
int FoldersKeptOpen() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return 4096;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur / 4, 4096));
}

// A listed folder, opened (again) to learn the size and change time of its files: one
// fstatat per file relative to the folder, no walk of the whole path.
class Folder {
 public:
  bool Open(const std::string& path, bool isRoot, Fd& kept) {
    if (kept.Get() >= 0) {
      fd_ = std::move(kept);
    } else {
      fd_.Reset(OpenFolder(path, isRoot));
    }
    return fd_.Get() >= 0;
  }
  bool Facts(const Listing& listing, const Entry& e, FileFacts& facts) const {
    struct stat st;
    if (::fstatat(fd_.Get(), listing.CName(e), &st, 0) != 0 || !S_ISREG(st.st_mode)) {
      return false;
    }
    facts.size = static_cast<int64_t>(st.st_size);
    facts.mtime = st.st_mtime;
    return true;
  }

 private:
  Fd fd_;
};

// A directory looked up by name many times: listed once, its regular files (links to them
// included) are found by name. Names are compared as the file system does on POSIX, with
// letter case.
class LookupDir {
 public:
  void Open(const std::string& path) {
    path_ = path;
    if (path.empty()) return;
    fd_.Reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd_.Get() < 0) return;
    FileStamp stamp;
    if (StampOfOpenFile(fd_.Get(), stamp)) {
      dev_ = stamp.dev;
      ino_ = stamp.ino;
    }
    ListDirectory(fd_.Get(), names_);  // what could be read, also when reading fails
  }
  bool HasFile(std::string_view name) const {
    const int i = names_.Find(name);
    return i != NameTable::kNone && (names_.Value(i) & ~kEntryLink) == kEntryRegular;
  }
  // False when the file cannot be opened; IoError when reading it fails.
  bool Read(const std::string& name, std::string& contents) const {
    contents.clear();
    if (!HasFile(name)) return false;
    const Fd file(::openat(fd_.Get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) return false;
    // Stamped before reading, so a change while reading shows as a change later.
    FileStamp stamp;
    const bool stamped = StampOfOpenFile(file.Get(), stamp);
    char buf[1 << 14];
    for (;;) {
      const ssize_t n = ::read(file.Get(), buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int code = errno;
        const std::string path = PathOfName(name);
        errno = code;
        throw IoError(ErrnoMessage("Unable to read", path));
      }
      if (n == 0) break;
      contents.append(buf, static_cast<size_t>(n));
      // A regular file read short at the size it had when stamped is read to its end; that
      // spares the read that would only find the end.
      if (stamped && static_cast<size_t>(n) < sizeof buf &&
          static_cast<int64_t>(contents.size()) == stamp.size) {
        break;
      }
    }
    // The page writer reads most of these again moments later.
    if (stamped) KeptTexts::Keep(dev_, ino_, name, stamp, contents);
    return true;
  }
  // Exclusive create: an existing file of that name is never touched.
  bool Create(const std::string& name, std::string_view contents) {
    if (path_.empty() || !CreateNewFile(PathOfName(name), contents)) return false;
    names_.Set(name, kEntryRegular);
    return true;
  }
  std::string PathOfName(std::string_view name) const { return JoinNative(path_, name); }

 private:
  std::string path_;
  Fd fd_;
  uint64_t dev_ = 0, ino_ = 0;
  NameTable names_;
};

#endif

// Column 4 texts, formatted once per local day: a day seen once is kept as the 86,400
// seconds it covers, found again through the UTC days it overlaps (a flat table, one probe
// for most files). A day is kept only when its first and last second read 00:00:00 and
// 23:59:59 of that date, i.e. no clock change falls inside it; on the few days with one,
// every time is formatted on its own.
class DateTexts {
 public:
  explicit DateTexts(const std::string& pattern) : pattern_(pattern), table_(kInitialSlots) {}

  const std::string& Of(std::time_t t) {
    if (last_ >= 0 && Covers(firsts_[last_], t)) return texts_[last_];
    const Slot& slot = table_[Find(UtcDay(t))];
    for (const int i : slot.days) {
      if (i >= 0 && Covers(firsts_[i], t)) {
        last_ = i;
        return texts_[i];
      }
    }
    const std::tm tm = LocalTm(t);
    std::string text = Format(tm);
    const std::time_t first = t - (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
    const std::tm a = LocalTm(first);
    const std::tm b = LocalTm(first + kDay - 1);
    if (!(SameDate(a, tm) && SameDate(b, tm) && a.tm_hour == 0 && a.tm_min == 0 && a.tm_sec == 0 &&
          b.tm_hour == 23 && b.tm_min == 59 && b.tm_sec == 59)) {
      uncached_ = std::move(text);
      return uncached_;
    }
    last_ = static_cast<int>(texts_.size());
    texts_.push_back(std::move(text));
    firsts_.push_back(first);
    // Days kept never overlap, so a UTC day meets at most two of them.
    for (int64_t d = UtcDay(first); d <= UtcDay(first + kDay - 1); ++d) {
      if (2 * (used_ + 1) > table_.size()) Grow();
      Slot& s = table_[Find(d)];
      if (s.day != d) {
        s.day = d;
        ++used_;
      }
      s.days[s.days[0] < 0 ? 0 : 1] = last_;
    }
    return texts_[last_];
  }

 private:
  static constexpr int64_t kDay = 86400;
  static constexpr int64_t kNoDay = INT64_MIN;
  static constexpr size_t kInitialSlots = 256;
  struct Slot {
    int64_t day = kNoDay;
    std::array<int, 2> days = {-1, -1};
  };

  static bool Covers(std::time_t first, std::time_t t) { return t >= first && t < first + kDay; }
  static int64_t UtcDay(std::time_t t) {
    const auto v = static_cast<int64_t>(t);
    return v / kDay - (v % kDay < 0 ? 1 : 0);
  }
  static bool SameDate(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
  }
  // The slot of `day`, or the empty slot where it belongs (linear probing).
  size_t Find(int64_t day) const {
    const size_t mask = table_.size() - 1;
    size_t i = static_cast<size_t>(static_cast<uint64_t>(day) * 0x9E3779B97F4A7C15ull >> 40) & mask;
    while (table_[i].day != day && table_[i].day != kNoDay) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<Slot> old(table_.size() * 2);
    old.swap(table_);
    for (const Slot& s : old) {
      if (s.day != kNoDay) table_[Find(s.day)] = s;
    }
  }
  std::string Format(const std::tm& tm) const {
    char buf[128];
    const size_t n = std::strftime(buf, sizeof buf, pattern_.c_str(), &tm);
    return std::string(buf, n);
  }

  std::string pattern_;
  std::vector<Slot> table_;  // a power of two in size, at most half used
  size_t used_ = 0;
  std::vector<std::string> texts_;   // per day kept
  std::vector<std::time_t> firsts_;  // its first second
  int last_ = -1;
  std::string uncached_;
};

// The state of one ScanDirectory call. The tree is listed first, folder by folder in the
// order their files are listed, so that the number of rows is known and the grid is sized
// once instead of growing (and moving every row) many times on the way; then each folder's
// files are looked at and listed into the grid.
class Scan {
 public:
  Scan(FileGrid& grid, const ScanOptions& options)
      : grid_(grid),
        options_(options),
        matchAll_(options.fileMask == "*.*" || options.fileMask == "*"),
        imageExts_(ParseImageExts(options.imageMask)),
        dates_(options.shortDateFormat) {
    KeptTexts::Clear();  // what an earlier scan kept is of no more use
    if (!imageExts_.empty()) images_.Open(options.imagesDir);
    texts_.Open(options.textsDir);
  }

  int Rows() const { return rows_; }

  void ScanTree(const std::string& root, bool recurse) {
    ListTree(root, std::string(), recurse);
    size_t files = 0;
    for (const FolderList& folder : folders_) files += folder.files;
    if (files > 0 && static_cast<size_t>(grid_.StoredRows()) < files + 1) {
      grid_.SetRowCount(static_cast<int>(files) + 1);
    }
    for (FolderList& folder : folders_) ScanFolder(folder);
  }

 private:
  // A folder of the tree and the files of it that are listed, sorted by name.
  struct FolderList {
    std::string path;
    std::string prefix;  // column 2 before the file name: the folder below the root and "/"
    bool root = false;
    Listing listing;  // the entries to list as files are those still marked listable
    size_t files = 0;
    Fd open;  // the folder, when still open from its listing
  };

  // One folder, then (when asked) each of its subfolders' whole trees in name order.
  // `relative` is the folder's path below the root, parts joined by the native separator.
  void ListTree(const std::string& path, const std::string& relative, bool recurse) {
    std::vector<std::string> subfolders;
    {
      FolderList folder;
      folder.root = relative.empty();
      Fd* keep = keepOpen_ > 0 ? &folder.open : nullptr;
      if (!ListFolder(path, folder.root, folder.listing, keep)) return;
      if (keep != nullptr) --keepOpen_;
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
    for (Entry& e : folder.listing.Entries()) {
      if (!e.listable) continue;
      const std::string_view name = folder.listing.Name(e);
      e.listable = (matchAll_ || MatchFileMask(name, options_.fileMask)) &&
                   !IsExcluded(name, options_.exceptMask, options_.exceptExts);
      if (e.listable) ++folder.files;
    }
  }

  void ScanFolder(FolderList& folder) {
    // Descriptions created so far may lie in this folder: it is listed anew, as it would
    // have been listed only now.
    if (created_) {
      folder.listing = Listing();
      if (!ListFolder(folder.path, folder.root, folder.listing, nullptr)) {
        folder.listing = Listing();  // gone: nothing of it is listed
      }
      TakeFiles(folder);
    }
    Folder opened;
    if (folder.files > 0 && opened.Open(folder.path, folder.root, folder.open)) {
      for (const Entry& e : folder.listing.Entries()) {
        if (!e.listable) continue;
        FileFacts facts;
        if (!opened.Facts(folder.listing, e, facts)) continue;  // gone since the listing
        AddRow(folder.prefix, folder.listing.Name(e), facts);
      }
    }
    // Its memory serves the rows of the next folders.
    folder.listing = Listing();
    folder.open = Fd();
  }

  void AddRow(const std::string& prefix, std::string_view name, const FileFacts& facts) {
    const int r = ++rows_;
    const std::string_view base = BaseNameView(name);
    grid_.SetCell(0, r, std::to_string(r));
    grid_.SetCell(1, r, std::string(base));
    std::string path;
    path.reserve(prefix.size() + name.size());
    path.append(prefix).append(name);
    grid_.SetCell(2, r, std::move(path));
    grid_.SetCell(5, r, FindImage(base));
    description_.assign(base).append(".txt");
    grid_.SetCell(6, r, description_);
    if (texts_.Read(description_, contents_)) {
      // A description that is not UTF-8 as a whole is an old Windows-1251 text.
      LineCursor lines(contents_);
      const std::string_view title = lines.ReadLine();
      grid_.SetCell(1, r, IsValidUtf8(contents_) ? std::string(title) : Cp1251ToUtf8(title));
    } else if (options_.createTexts) {
      // A failure leaves the base name as the title.
      if (texts_.Create(description_, NewDescriptionText(base))) created_ = true;
    }
    grid_.SetCell(3, r, std::to_string(facts.size));
    grid_.SetCell(4, r, dates_.Of(facts.mtime));
    if (options_.progress && r % kProgressStep == 0) options_.progress(r);
  }

  // The picture of a base name: the first extension with a file in the pictures directory.
  std::string FindImage(std::string_view base) {
    for (const std::string& ext : imageExts_) {
      probe_.assign(base).append(ext);
      if (images_.HasFile(probe_)) return probe_;
    }
    return {};
  }

  static std::string_view BaseNameView(std::string_view name) {
    return name.substr(0, std::min(name.find('.'), name.size()));
  }

  FileGrid& grid_;
  const ScanOptions& options_;
  bool matchAll_;
  std::vector<std::string> imageExts_;
  DateTexts dates_;
  LookupDir images_;
  LookupDir texts_;
  std::vector<FolderList> folders_;
  std::vector<SortKey> sortKeys_;
  int keepOpen_ = FoldersKeptOpen();
  int rows_ = 0;
  bool created_ = false;  // a description file was created
  std::string probe_;
  std::string description_;
  std::string contents_;
};

// Wildcard match: '*' any run of characters, '?' one character, a to z without case.
bool WildcardMatch(std::string_view name, std::string_view mask, bool utf8) {
  size_t n = 0, m = 0;
  size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() &&
               (mask[m] == '?' || UpperAsciiChar(mask[m]) == UpperAsciiChar(name[n]))) {
      n += mask[m] == '?' ? CharLength(name, n, utf8) : 1;
      ++m;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      starName += CharLength(name, starName, utf8);
      n = starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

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

bool MatchMask(std::string_view name, std::string_view mask) {
  if (mask.size() > name.size()) return false;
  const std::string_view tail = name.substr(name.size() - mask.size());
  for (size_t i = 0; i < mask.size(); ++i) {
    if (UpperAsciiChar(tail[i]) != UpperAsciiChar(mask[i])) return false;
  }
  return true;
}

bool IsExcluded(std::string_view name, bool exceptMask, const std::vector<std::string>& exts) {
  if (!exceptMask) return false;
  for (const std::string& ext : exts) {
    if (MatchMask(name, ext)) return true;
  }
  return false;
}

bool MatchFileMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*" || mask == "*") return true;
  const bool utf8 = mask.find('?') != std::string_view::npos && IsValidUtf8(name);
  // "name.*" also names "name" without an extension, and a mask ending in "." names
  // only names without one, as the Windows listing does.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
      WildcardMatch(name, mask.substr(0, mask.size() - 2), utf8)) {
    return true;
  }
  if (!mask.empty() && mask.back() == '.' && mask != "." && mask != "..") {
    return name.find('.') == std::string_view::npos &&
           WildcardMatch(name, mask.substr(0, mask.size() - 1), utf8);
  }
  return WildcardMatch(name, mask, utf8);
}

int ScanDirectory(FileGrid& grid, const ScanOptions& options) {
  Scan scan(grid, options);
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
  if (scan.Rows() > 1) grid.SortGrid(1);
  return scan.Rows();
}

}  // namespace zentrova
