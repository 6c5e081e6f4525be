#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/paths.h"

namespace zentrova::atomic_os {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links

void SyncFolder(const std::string& folder, const std::string& shownTarget) {
  const UniqueFile dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) throw IoError("Unable to write", shownTarget, LastSystemError());
  // Some file systems cannot sync a folder; the rename is then as durable as they make it.
  if (::fsync(dir.Get()) != 0 && errno != EINVAL && errno != EROFS) {
    throw IoError("Unable to write", shownTarget, LastSystemError());
  }
}

}  // namespace

std::string ResolveLinks(const std::string& path) {
  std::string real = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st;
    if (::lstat(real.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return real;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(real.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<size_t>(n) >= link.size()) return real;
    link.resize(static_cast<size_t>(n));
    if (link.empty()) return real;
    real = link[0] == '/' ? link : FolderOfPath(real) + '/' + link;
  }
  return real;
}

UniqueFile CreateExclusive(const std::string& path, const std::string& real, std::error_code& ec) {
  struct stat st;
  const bool exists = !real.empty() && ::stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  UniqueFile file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!file.Valid()) {
    ec = LastSystemError();
    return file;
  }
  if (exists && ::fchmod(file.Get(), st.st_mode & 07777) != 0) {
    ec = LastSystemError();
    file.Reset();
    ::unlink(path.c_str());
    return file;
  }
  ec.clear();
  return file;
}

void SyncFile(const UniqueFile& file, const std::string& shownTarget) {
  while (::fdatasync(file.Get()) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == EROFS) return;  // a file system that cannot sync
    throw IoError("Unable to write", shownTarget, LastSystemError());
  }
}

void CloseWritten(UniqueFile file, const std::string& shownTarget) {
  if (::close(file.Release()) != 0) {
    throw IoError("Unable to write", shownTarget, LastSystemError());
  }
}

void MoveOver(const std::string& temp, const std::string& real, const std::string& shownTarget) {
  if (::rename(temp.c_str(), real.c_str()) != 0) {
    throw IoError("Unable to write", shownTarget, LastSystemError());
  }
}

void Replace(UniqueFile file, const std::string& temp, const std::string& real,
             const std::string& shownTarget) {
  CloseWritten(std::move(file), shownTarget);
  MoveOver(temp, real, shownTarget);
  SyncFolder(FolderOfPath(real), shownTarget);
}

void SyncClosedFiles(const std::vector<std::string>& paths,
                     const std::vector<std::string>& shownTargets) {
  if (paths.size() == 1) {
    const UniqueFile file(::open(paths[0].c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid()) throw IoError("Unable to write", shownTargets[0], LastSystemError());
    SyncFile(file, shownTargets[0]);
    return;
  }
  // One syncfs per file system writes back every file of the batch with one journal
  // commit, where a sync per file costs one commit each. The temporaries lie in the
  // folders of their targets, so a folder stands for its file system.
  std::vector<std::string> done;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string folder = FolderOfPath(paths[i]);
    if (std::find(done.begin(), done.end(), folder) != done.end()) continue;
    const UniqueFile dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid() || ::syncfs(dir.Get()) != 0) {
      throw IoError("Unable to write", shownTargets[i], LastSystemError());
    }
    done.push_back(std::move(folder));
  }
}

void SyncFoldersOf(const std::vector<std::string>& paths,
                   const std::vector<std::string>& shownTargets) {
  std::vector<std::string> done;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string folder = FolderOfPath(paths[i]);
    if (std::find(done.begin(), done.end(), folder) != done.end()) continue;
    SyncFolder(folder, shownTargets[i]);
    done.push_back(std::move(folder));
  }
}

void RemoveQuietly(const std::string& path) noexcept { ::unlink(path.c_str()); }

uint64_t ProcessId() { return static_cast<uint64_t>(::getpid()); }

void RemoveDeadTemporaries(const std::string& path) noexcept {
  const std::string folder = FolderOfPath(path);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  const uint64_t self = ProcessId();
  std::vector<std::string> dead;
  while (const dirent* e = ::readdir(dir)) {
    uint64_t pid = 0;
    if (!ParseTemporaryName(e->d_name, pid) || pid == self) continue;
    // More than the name: a file this user's run made, a regular file with no other name
    // (not a link, not a folder); a file of someone else's that looks like one stays.
    struct stat st;
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || st.st_nlink != 1) {
      continue;
    }
    // Only a process that is gone for certain: one that lives, or that this user may not
    // signal, may still be writing.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) dead.emplace_back(e->d_name);
  }
  for (const std::string& name : dead) ::unlinkat(::dirfd(dir), name.c_str(), 0);
  ::closedir(dir);
}

}  // namespace zentrova::atomic_os
