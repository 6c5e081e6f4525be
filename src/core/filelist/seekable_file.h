#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/unique_file.h"

namespace zentrova {

// A regular file opened for reading at any position (archives are read by their directory,
// which may lie at their end). Reads name their position, so moving costs no system call.
class SeekableFile {
 public:
  SeekableFile() = default;
  SeekableFile(const SeekableFile&) = delete;
  SeekableFile& operator=(const SeekableFile&) = delete;

  // False when the file is missing, cannot be opened or is not a regular file (a FIFO or a
  // device is never waited for).
  bool Open(const std::string& path);
  // Up to n bytes at offset: the number read, 0 at the end. Throws IoError("Unable to read",
  // path, code).
  size_t ReadAt(int64_t offset, void* buffer, size_t n);
  int64_t Size() const { return size_; }

 private:
  UniqueFile file_;
  std::string path_;
  int64_t size_ = 0;
};

}  // namespace zentrova
