#include "filelist/scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_set>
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
constexpr const char* kNoDescription = "Нет описания ";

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

// Heterogeneous lookup, so probing a name built in a reused buffer allocates nothing.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// One entry of a folder listing; its name lives in the listing's name buffer.
struct Entry {
  uint32_t offset = 0;  // the name, followed by a NUL
  uint32_t size = 0;
  bool directory = false;  // a real directory, not a link to one
  bool listable = false;   // a regular file, or a link to one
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
  // The file system gives no useful order; byte order is the same on every run.
  void SortByName() {
    std::sort(entries_.begin(), entries_.end(),
              [this](const Entry& a, const Entry& b) { return Name(a) < Name(b); });
  }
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

// Lists the folder at `path`; false when it cannot be listed.
class Folder {
 public:
  bool Open(const std::string& path, bool /*isRoot*/) {
    path_ = PathOf(path);
    std::error_code ec;
    fs::directory_iterator it(path_, ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const std::string name = NameOf(it->path());
      std::error_code ec2;
      const bool link = it->is_symlink(ec2);
      if (!link && it->is_directory(ec2)) {
        listing_.Add(name, !IsHiddenEntry(*it, name), false);
      } else {
        listing_.Add(name, false, it->is_regular_file(ec2));
      }
    }
    return true;
  }
  Listing& List() { return listing_; }
  bool Facts(const Entry& e, FileFacts& facts) const {
    std::error_code ec;
    const fs::path p = path_ / PathOf(listing_.Name(e));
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
  Listing listing_;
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
  ~Fd() { Reset(); }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int Get() const { return fd_; }

 private:
  int fd_ = -1;
};

bool IsHiddenName(const char* name) { return name[0] == '.'; }

// Reads the entries of the open directory `fd` through a duplicate, so that `fd` itself
// stays open for fstatat. `onEntry(name, type)` gets d_type as the file system reports it.
template <typename OnEntry>
bool ReadEntries(int fd, OnEntry onEntry) {
  const int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (dup < 0) return false;
  DIR* dir = ::fdopendir(dup);
  if (dir == nullptr) {
    ::close(dup);
    return false;
  }
  while (const dirent* d = ::readdir(dir)) onEntry(d->d_name, d->d_type);
  ::closedir(dir);
  return true;
}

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

class Folder {
 public:
  // The root may itself be a link to a directory (the user named it); folders below it
  // are opened without following links.
  bool Open(const std::string& path, bool isRoot) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isRoot ? 0 : O_NOFOLLOW);
    fd_.Reset(::open(path.c_str(), flags));
    if (fd_.Get() < 0) return false;
    return ReadEntries(fd_.Get(), [this](const char* name, unsigned char type) {
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) return;
      const Kind kind = Classify(fd_.Get(), name, type);
      listing_.Add(name, kind == Kind::kDirectory && !IsHiddenName(name), kind == Kind::kFile);
    });
  }
  Listing& List() { return listing_; }
  bool Facts(const Entry& e, FileFacts& facts) const {
    struct stat st;
    if (::fstatat(fd_.Get(), listing_.CName(e), &st, 0) != 0 || !S_ISREG(st.st_mode)) {
      return false;
    }
    facts.size = static_cast<int64_t>(st.st_size);
    facts.mtime = st.st_mtime;
    return true;
  }

 private:
  Fd fd_;
  Listing listing_;
};

// A directory looked up by name many times: listed once into a set of the names of its
// regular files (links to them included). Names are compared as the file system does on
// POSIX, with letter case.
class LookupDir {
 public:
  void Open(const std::string& path) {
    path_ = path;
    if (path.empty()) return;
    fd_.Reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd_.Get() < 0) return;
    ReadEntries(fd_.Get(), [this](const char* name, unsigned char type) {
      if (Classify(fd_.Get(), name, type) == Kind::kFile) names_.emplace(name);
    });
  }
  bool HasFile(std::string_view name) const {
    return !names_.empty() && names_.find(name) != names_.end();
  }
  // False when the file cannot be opened; IoError when reading it fails.
  bool Read(const std::string& name, std::string& contents) const {
    contents.clear();
    if (!HasFile(name)) return false;
    const Fd file(::openat(fd_.Get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) return false;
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
    }
    return true;
  }
  // Exclusive create: an existing file of that name is never touched.
  bool Create(const std::string& name, std::string_view contents) {
    if (path_.empty() || !CreateNewFile(PathOfName(name), contents)) return false;
    names_.emplace(name);
    return true;
  }
  std::string PathOfName(std::string_view name) const { return JoinNative(path_, name); }

 private:
  std::string path_;
  Fd fd_;
  NameSet names_;
};

#endif

std::tm LocalTm(std::time_t t) {
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return tm;
}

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

// The state of one ScanDirectory call, shared by the folders it visits.
class Scan {
 public:
  Scan(FileGrid& grid, const ScanOptions& options)
      : grid_(grid),
        options_(options),
        matchAll_(options.fileMask == "*.*" || options.fileMask == "*"),
        imageExts_(ParseImageExts(options.imageMask)),
        dates_(options.shortDateFormat) {
    if (!imageExts_.empty()) images_.Open(options.imagesDir);
    texts_.Open(options.textsDir);
  }

  int Rows() const { return rows_; }

  // One folder, then (when asked) each of its subfolders' whole trees in name order.
  // `relative` is the folder's path below the root, parts joined by the native separator.
  void ScanFolder(const std::string& path, const std::string& relative, bool recurse) {
    std::vector<std::string> subfolders;
    {
      Folder folder;
      if (!folder.Open(path, relative.empty())) return;
      Listing& listing = folder.List();
      listing.SortByName();
      std::string prefix = relative;
      if (!prefix.empty()) prefix += '/';
      for (const Entry& e : listing.Entries()) {
        const std::string_view name = listing.Name(e);
        if (e.listable) {
          if (!matchAll_ && !MatchFileMask(name, options_.fileMask)) continue;
          if (IsExcluded(name, options_.exceptMask, options_.exceptExts)) continue;
          FileFacts facts;
          if (!folder.Facts(e, facts)) continue;  // gone since the listing
          AddRow(prefix, name, facts);
        } else if (e.directory && recurse) {
          subfolders.emplace_back(name);
        }
      }
    }  // the folder is closed before its subfolders are opened
    for (const std::string& sub : subfolders) {
      ScanFolder(JoinNative(path, sub), relative.empty() ? sub : JoinNative(relative, sub), true);
    }
  }

 private:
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
    std::string description(base);
    description += ".txt";
    grid_.SetCell(6, r, description);
    if (texts_.Read(description, contents_)) {
      // A description that is not UTF-8 as a whole is an old Windows-1251 text.
      LineCursor lines(contents_);
      const std::string_view title = lines.ReadLine();
      grid_.SetCell(1, r, IsValidUtf8(contents_) ? std::string(title) : Cp1251ToUtf8(title));
    } else if (options_.createTexts) {
      const std::string shown = ToDisplayUtf8(base);
      std::string text;
      text.reserve(2 * shown.size() + 32);
      text.append(shown).append("\r\n").append(kNoDescription).append(shown).append("\r\n");
      texts_.Create(description, text);  // a failure leaves the base name as the title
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
  int rows_ = 0;
  std::string probe_;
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
    if (!options.root.empty()) scan.ScanFolder(options.root, std::string(), options.subDirectories);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (scan.Rows() > 1) grid.SortGrid(1);
  return scan.Rows();
}

}  // namespace zentrova
