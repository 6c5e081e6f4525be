#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace zentrova {

// The system's handle of an open file: a descriptor on POSIX, a HANDLE on Windows.
#ifdef _WIN32
using NativeHandle = void*;
#else
using NativeHandle = int;
#endif

// Owns one open file (or folder) and closes it when it goes out of scope.
class UniqueFile {
 public:
  UniqueFile() = default;
  explicit UniqueFile(NativeHandle handle) : handle_(handle) {}
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;
  UniqueFile(UniqueFile&& other) noexcept : handle_(other.Release()) {}
  UniqueFile& operator=(UniqueFile&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~UniqueFile() { Reset(); }

  static NativeHandle Invalid();
  bool Valid() const { return handle_ != Invalid(); }
  NativeHandle Get() const { return handle_; }
  NativeHandle Release() {
    const NativeHandle handle = handle_;
    handle_ = Invalid();
    return handle;
  }
  // Closes the file held (a failure to close a file only read is of no interest).
  void Reset(NativeHandle handle = Invalid());

 private:
  NativeHandle handle_ = Invalid();
};

// Opens path for reading when it names a regular file (a link to one included). Anything
// else (missing, a folder, a FIFO, a device) leaves the result invalid with ec set, and
// nothing ever waits for a writer at the other end of a pipe.
UniqueFile OpenRegularFile(const std::string& path, std::error_code& ec);

// One read of at most size bytes into buf, retried when interrupted; 0 at the end. Throws
// IoError("Unable to read", path, code).
size_t ReadSome(const UniqueFile& file, const std::string& path, char* buf, size_t size);

// One read of at most size bytes at offset, the file's position left alone; 0 at the end.
// Throws IoError("Unable to read", path, code).
size_t ReadSomeAt(const UniqueFile& file, const std::string& path, int64_t offset, char* buf,
                  size_t size);

// Replaces text with everything from the file's position to its end.
void ReadAll(const UniqueFile& file, const std::string& path, std::string& text);

// Replaces text with at most maxBytes from the file's position; true when the end was met.
bool ReadUpTo(const UniqueFile& file, const std::string& path, size_t maxBytes, std::string& text);

// Writes all bytes, retrying short and interrupted writes. Throws IoError("Unable to write",
// path, code).
void WriteAll(const UniqueFile& file, const std::string& path, std::string_view bytes);

// The size of the open file; 0 for one that is no regular file (a size it does not have).
// Throws IoError("Unable to read", path, code) when the system does not tell.
int64_t SizeOfOpenFile(const UniqueFile& file, const std::string& path);

}  // namespace zentrova
