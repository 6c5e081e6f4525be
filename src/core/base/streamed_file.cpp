/*
 * Keeps a sliding window over an open file, reading a further piece only when the untaken bytes do
 * not suffice.
 */
#include "base/streamed_file.h"

#include <system_error>

#include "base/errors.h"

namespace zentrova {

StreamedFile::StreamedFile(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  file_ = OpenRegularFile(path_, ec);
  if (!file_.Valid()) throw IoError("Unable to open", path_, ec);
}

bool StreamedFile::EnsureBytes(size_t n) {
  while (window_.size() - pos_ < n) {
    if (!Fill()) return false;
  }
  return true;
}

bool StreamedFile::Fill() {
  if (atEnd_) return false;
  // Moves the untaken bytes to the front, so views got from Rest() before this call no longer
  // hold.
  window_.erase(0, pos_);
  pos_ = 0;
  const size_t used = window_.size();
  window_.resize(used + kPieceSize);
  const size_t n = ReadSome(file_, path_, window_.data() + used, kPieceSize);
  window_.resize(used + n);
  // A short read is not the end; only an empty one is.
  if (n == 0) atEnd_ = true;
  return n != 0;
}

}  // namespace zentrova
