#include "filelist/seekable_file.h"

#include <system_error>

namespace zentrova {

bool SeekableFile::Open(const std::string& path) {
  std::error_code ec;
  file_ = OpenRegularFile(path, ec);  // a FIFO or a device is never waited for
  size_ = file_.Valid() ? SizeOfOpenFile(file_, path) : 0;
  path_ = path;
  return file_.Valid();
}

size_t SeekableFile::ReadAt(int64_t offset, void* buffer, size_t n) {
  return ReadSomeAt(file_, path_, offset, static_cast<char*>(buffer), n);
}

}  // namespace zentrova
