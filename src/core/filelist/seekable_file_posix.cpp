/*
 * Opens a regular file and reads it with pread at the offset each call names, so reads don't
 * depend on a file position; ReadAt needs an Open that succeeded.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "filelist/seekable_file.h"

namespace zentrova {

SeekableFile::~SeekableFile() { Close(); }

void SeekableFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SeekableFile::Open(const std::string& path) {
  Close();
  // O_NONBLOCK: a FIFO put where a file was listed must not hold the scan.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<int64_t>(st.st_size);
  return true;
}

int64_t SeekableFile::ReadAt(int64_t offset, void* buffer, size_t n) {
  for (;;) {
    const ssize_t got = ::pread(fd_, buffer, n, static_cast<off_t>(offset));
    if (got >= 0) return got;
    // A read interrupted by a signal is tried again; other errors give -1, and 0 means end of
    // file.
    if (errno != EINTR) return -1;
  }
}

}  // namespace zentrova
