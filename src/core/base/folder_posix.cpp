/*
 * Answers questions about folders and files through POSIX calls, mostly relative to the descriptor
 * that Folder::Open obtains, so Open must succeed before the other Folder methods are used.
 * Listing reads raw directory records and asks for a stat only where a record does not settle the
 * kind. Stat results become kinds and stamps through two shared helpers, and both exclusive-create
 * functions end in FillNewFile. Some lookups turn a failure into false or kMissing, while others
 * throw IoError when the system cannot tell.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/errors.h"
#include "base/file_masks.h"
#include "base/folder.h"

namespace zentrova {
namespace {

bool IsDotOrDotDot(const char* n) {
  return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

EntryKind KindOfStat(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
  return S_ISREG(st.st_mode) ? EntryKind::kRegular : EntryKind::kOther;
}

// Stamps are compared field by field, so each one must be filled here. The ctime catches changes
// that mtime can hide: a program may set mtime back, but ctime still moves.
void FillStamp(const struct stat& st, FileStamp& stamp) {
  stamp.dev = static_cast<uint64_t>(st.st_dev);
  stamp.ino = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
  stamp.ctimeSec = static_cast<int64_t>(st.st_ctim.tv_sec);
  stamp.ctimeNsec = static_cast<int64_t>(st.st_ctim.tv_nsec);
}

// Writes bytes to a file just made exclusively (file invalid: why it could not be made);
// false when the name was taken. On failure the file goes again.
bool FillNewFile(int dirFd, const char* name, const std::string& shownPath, UniqueFile file,
                 std::string_view bytes) {
  if (!file.Valid()) {
    if (errno == EEXIST) return false;
    throw IoError("Unable to create", shownPath, LastSystemError());
  }
  try {
    WriteAll(file, shownPath, bytes);
  } catch (const IoError&) {
    file.Reset();
    ::unlinkat(dirFd, name, 0);
    throw;
  }
  // Closed by hand because some file systems report a failed write only at close. Release gives up
  // ownership first, so the descriptor is not closed twice.
  if (::close(file.Release()) != 0) {
    // Taken before unlinkat, which could overwrite errno.
    const std::error_code code = LastSystemError();
    ::unlinkat(dirFd, name, 0);
    throw IoError("Unable to write", shownPath, code);
  }
  return true;
}

// A path longer than the system takes in one call (a deep tree): opened a piece at a time,
// each piece relative to the folder before it, so that every folder of the tree can be
// listed. flags apply to the last piece; the folders on the way are followed as open() would.
UniqueFile OpenLongPath(const std::string& path, int flags) {
  constexpr size_t kPiece = 2048;  // well below PATH_MAX
  UniqueFile dir;
  int at = AT_FDCWD;
  size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    dir.Reset(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) return dir;
    at = dir.Get();
    start = 1;
  }
  while (start < path.size()) {
    size_t end = path.size();
    // Cuts at the last slash within reach. With start 1 and a 3000-byte path, rfind searches back
    // from 2049; a slash at 2040 makes bytes 1 to 2039 this piece, and the next begins at 2041.
    if (end - start > kPiece) {
      end = path.rfind('/', start + kPiece);
      if (end == std::string::npos || end <= start) {
        errno = ENAMETOOLONG;  // one name beyond any limit
        return UniqueFile();
      }
    }
    // Trailing slashes do not count as another piece, so flags such as O_NOFOLLOW still reach the
    // final folder.
    const bool last = path.find_first_not_of('/', end) == std::string::npos;
    const std::string piece = path.substr(start, end - start);
    UniqueFile next(::openat(at, piece.c_str(), last ? flags : O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!next.Valid()) return next;
    dir = std::move(next);
    at = dir.Get();
    start = end + 1;
  }
  return dir;
}

}  // namespace

bool Folder::Open(const std::string& path, bool followLink, std::error_code& ec) {
  Close();
  path_ = path;
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
  fd_.Reset(::open(path.c_str(), flags));
  if (!fd_.Valid() && errno == ENAMETOOLONG) fd_ = OpenLongPath(path, flags);
  if (!fd_.Valid()) {
    ec = LastSystemError();
    return false;
  }
  ec.clear();
  return true;
}

// Moves the descriptor's read position although it is const, so a sink must not list the same
// Folder again from Add.
void Folder::List(FolderSink& sink) const {
  // Read from the folder's own descriptor, rewound: it stays open for the lookups to come,
  // and a folder read once needs no second descriptor and no stream around it.
  if (::lseek(fd_.Get(), 0, SEEK_SET) != 0)
    throw IoError("Unable to list", path_, LastSystemError());
  alignas(alignof(struct dirent64)) char buf[32768];
  for (;;) {
    const ssize_t got = ::getdents64(fd_.Get(), buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw IoError("Unable to list", path_, LastSystemError());
    if (got == 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* d = reinterpret_cast<const struct dirent64*>(buf + at);
      // Records vary in length; stepping on before the continue below keeps the loop from standing
      // still on a dot entry.
      at += d->d_reclen;
      const char* n = d->d_name;
      if (IsDotOrDotDot(n)) continue;
      FolderEntry e{n, std::char_traits<char>::length(n), EntryKind::kOther, false, n[0] == '.'};
      if (d->d_type == DT_REG) {
        e.kind = EntryKind::kRegular;
      } else if (d->d_type == DT_DIR) {
        e.kind = EntryKind::kDirectory;
      } else if (d->d_type == DT_LNK) {
        e.link = true;
        // KindOf follows the link, so one that leads nowhere becomes kMissing with link still
        // true.
        e.kind = KindOf(n);
      } else if (d->d_type == DT_UNKNOWN) {
        struct stat st;
        if (::fstatat(fd_.Get(), n, &st, AT_SYMLINK_NOFOLLOW) != 0) {
          e.kind = EntryKind::kMissing;
        } else if (S_ISLNK(st.st_mode)) {
          e.link = true;
          e.kind = KindOf(n);
        } else {
          e.kind = KindOfStat(st);
        }
      }
      sink.Add(e);
    }
  }
}

bool Folder::Stamp(FileStamp& stamp) const {
  struct stat st;
  if (::fstat(fd_.Get(), &st) != 0) return false;
  FillStamp(st, stamp);
  return true;
}

// Any failure reads as kMissing here, even one of permission, whereas KindOfPath throws when the
// system cannot tell.
EntryKind Folder::KindOf(const char* name) const {
  struct stat st;
  if (::fstatat(fd_.Get(), name, &st, 0) != 0) return EntryKind::kMissing;
  return KindOfStat(st);
}

bool Folder::HasEntry(const char* name) const {
  struct stat st;
  return ::fstatat(fd_.Get(), name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Folder::StampOf(const char* name, FileStamp& stamp) const {
  struct stat st;
  if (::fstatat(fd_.Get(), name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return false;
  FillStamp(st, stamp);
  return true;
}

bool Folder::FactsOf(const char* name, FileFacts& facts) const {
  struct stat st;
  if (::fstatat(fd_.Get(), name, &st, 0) != 0) {
    const std::error_code code = LastSystemError();
    // ENOENT gives false while EACCES throws, so a folder that may not be searched is not mistaken
    // for a missing file.
    if (MeansNothingThere(code)) return false;
    throw IoError("Unable to read", path_ + '/' + name, code);
  }
  if (!S_ISREG(st.st_mode)) return false;
  facts.size = static_cast<int64_t>(st.st_size);
  facts.mtime = st.st_mtime;
  return true;
}

UniqueFile Folder::OpenFile(const char* name, std::error_code& ec, FileStamp* stamp) const {
  // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer; the check
  // below then turns it away. Asking the open descriptor, not the name, judges the very file that
  // will be read.
  UniqueFile file(::openat(fd_.Get(), name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.Valid()) {
    ec = LastSystemError();
    return file;
  }
  struct stat st;
  if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    ec = NotRegularFileError();
    return UniqueFile();
  }
  if (stamp != nullptr) FillStamp(st, *stamp);
  ec.clear();
  return file;
}

bool Folder::CreateFile(const char* name, std::string_view bytes) const {
  // O_EXCL makes the check for an existing name and the creation one step, and a dangling link
  // counts as taken.
  UniqueFile file(
      ::openat(fd_.Get(), name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  return FillNewFile(fd_.Get(), name, path_ + '/' + name, std::move(file), bytes);
}

bool Folder::FindsNameInOtherCase(std::string_view listedName) const {
  std::string swapped(listedName);
  if (!SwapLetterCase(swapped)) return false;
  struct stat st;
  // Any failure other than ENOENT also counts as found.
  return ::fstatat(fd_.Get(), swapped.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

bool CreateNewFile(const std::string& path, std::string_view bytes) {
  UniqueFile file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  return FillNewFile(AT_FDCWD, path.c_str(), path, std::move(file), bytes);
}

bool StampOfOpenFile(const UniqueFile& file, FileStamp& stamp) {
  struct stat st;
  if (::fstat(file.Get(), &st) != 0) return false;
  FillStamp(st, stamp);
  return true;
}

bool StampOfPath(const std::string& path, FileStamp& stamp) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  FillStamp(st, stamp);
  return true;
}

EntryKind KindOfPath(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    const std::error_code code = LastSystemError();
    if (MeansNothingThere(code)) return EntryKind::kMissing;
    throw IoError("Unable to open", path, code);
  }
  return KindOfStat(st);
}

int FoldersThatMayStayOpen() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return 4096;
  // A limit of 1024 gives 256, and from 16384 on the cap of 4096 holds. Taking the minimum before
  // the cast keeps a huge limit from overflowing int.
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur / 4, 4096));
}

bool PathHasEntry(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace zentrova
