#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/unique_file.h"

namespace zentrova {

// A regular file read from its start one piece at a time: a reader of lines or records
// holds the piece in hand and what it has not yet taken of the one before, so a file of any
// size takes the memory of a piece (and of the longest record the reader keeps).
class StreamedFile {
 public:
  static constexpr size_t kPieceSize = 1 << 20;

  // Opens path when it names a regular file (links followed); a folder, FIFO or device is
  // never opened. Throws IoError("Unable to open", path, code).
  explicit StreamedFile(std::string path);
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;
  StreamedFile(StreamedFile&&) = default;

  // Whether a byte is there to take, reading on when needed. Throws IoError("Unable to
  // read", path, code).
  bool Ensure() { return pos_ < window_.size() || Fill(); }
  // Whether at least n bytes are there (fewer only at the end of the file).
  bool EnsureBytes(size_t n);
  // The bytes read and not yet taken (after Ensure: at least one unless at the end).
  std::string_view Rest() const { return std::string_view(window_).substr(pos_); }
  char Peek() const { return window_[pos_]; }
  void Skip(size_t n) { pos_ += n; }
  const std::string& Path() const { return path_; }

 private:
  // Drops what was taken and appends the next piece; false at the end of the file.
  bool Fill();

  std::string path_;
  UniqueFile file_;
  std::string window_;
  size_t pos_ = 0;
  bool atEnd_ = false;
};

}  // namespace zentrova
