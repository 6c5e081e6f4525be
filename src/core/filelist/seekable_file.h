#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zentrova {

// A regular file opened for reading at any position (archives are read by their directory,
// which may lie at their end). Reads name their position, so moving costs no system call.
class SeekableFile {
 public:
  SeekableFile() = default;
  SeekableFile(const SeekableFile&) = delete;
  SeekableFile& operator=(const SeekableFile&) = delete;
  ~SeekableFile();

  // False when the file is missing, cannot be opened or is not a regular file (a FIFO or a
  // device is never waited for).
  bool Open(const std::string& path);
  // Up to n bytes at offset: the number read, 0 at the end, -1 on failure.
  int64_t ReadAt(int64_t offset, void* buffer, size_t n);
  int64_t Size() const { return size_; }

 private:
  void Close();

#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  int64_t size_ = 0;
};

}  // namespace zentrova
