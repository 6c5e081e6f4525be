/*
 * Carries out the file handle's work with POSIX calls. OpenRegularFile hands out a descriptor only
 * after fstat has shown a regular file. Reads and writes then go by that descriptor, and the path
 * they are given serves just for the IoError they throw. UniqueFile closes what it holds through
 * Reset.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/errors.h"
#include "base/unique_file.h"

namespace zentrova {

NativeHandle UniqueFile::Invalid() { return -1; }

void UniqueFile::Reset(NativeHandle handle) {
  // A file moved onto itself stays open: Release has already left -1 here, so nothing is closed
  // and the descriptor is put back.
  if (handle_ >= 0) ::close(handle_);
  handle_ = handle;
}

UniqueFile OpenRegularFile(const std::string& path, std::error_code& ec) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; for a regular file it changes
  // nothing.
  UniqueFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.Valid()) {
    ec = LastSystemError();
    return file;
  }
  struct stat st;
  if (::fstat(file.Get(), &st) != 0) {
    // The error is taken before file goes out of scope, as closing the descriptor could change
    // errno.
    ec = LastSystemError();
    return UniqueFile();
  }
  if (!S_ISREG(st.st_mode)) {
    ec = S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                             : NotRegularFileError();
    return UniqueFile();
  }
  ec.clear();
  return file;
}

size_t ReadSome(const UniqueFile& file, const std::string& path, char* buf, size_t size) {
  for (;;) {
    const ssize_t n = ::read(file.Get(), buf, size);
    if (n >= 0) return static_cast<size_t>(n);
    // The signal came before any byte was moved, so the same read can be repeated.
    if (errno == EINTR) continue;
    throw IoError("Unable to read", path, LastSystemError());
  }
}

size_t ReadSomeAt(const UniqueFile& file, const std::string& path, int64_t offset, char* buf,
                  size_t size) {
  for (;;) {
    const ssize_t n = ::pread(file.Get(), buf, size, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<size_t>(n);
    if (errno == EINTR) continue;
    throw IoError("Unable to read", path, LastSystemError());
  }
}

void WriteAll(const UniqueFile& file, const std::string& path, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(file.Get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError("Unable to write", path, LastSystemError());
    }
    // A short write of 4 out of 10 bytes leaves 6 for the next round.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

int64_t SizeOfOpenFile(const UniqueFile& file, const std::string& path) {
  struct stat st;
  if (::fstat(file.Get(), &st) != 0) throw IoError("Unable to read", path, LastSystemError());
  return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

}  // namespace zentrova
