#include <windows.h>

#include <algorithm>

#include "base/errors.h"
#include "base/unique_file.h"
#include "base/wide_text.h"

namespace zentrova {
namespace {

// One ReadFile or WriteFile moves at most a DWORD's worth; a gigabyte keeps clear of it.
constexpr size_t kMaxTransfer = size_t{1} << 30;

}  // namespace

NativeHandle UniqueFile::Invalid() { return INVALID_HANDLE_VALUE; }

void UniqueFile::Reset(NativeHandle handle) {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  handle_ = handle;
}

UniqueFile OpenRegularFile(const std::string& path, std::error_code& ec) {
  const std::wstring wide = SystemPath(path);
  // Others may go on reading, writing, renaming or deleting the file while it is read.
  UniqueFile file(CreateFileW(wide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    ec = LastSystemError();
    // A folder cannot be opened as a file at all: say so, as on every other system.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      ec = std::make_error_code(std::errc::is_a_directory);
    }
    return file;
  }
  // A device name (CON, NUL, COM1) or a pipe is no file to read.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
    ec = NotRegularFileError();
    return UniqueFile();
  }
  ec.clear();
  return file;
}

size_t ReadSome(const UniqueFile& file, const std::string& path, char* buf, size_t size) {
  DWORD got = 0;
  if (!ReadFile(file.Get(), buf, static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, nullptr)) {
    if (GetLastError() == ERROR_HANDLE_EOF || GetLastError() == ERROR_BROKEN_PIPE) return 0;
    throw IoError("Unable to read", path, LastSystemError());
  }
  return got;
}

size_t ReadSomeAt(const UniqueFile& file, const std::string& path, int64_t offset, char* buf,
                  size_t size) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  if (!ReadFile(file.Get(), buf, static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    throw IoError("Unable to read", path, LastSystemError());
  }
  return got;
}

void WriteAll(const UniqueFile& file, const std::string& path, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!WriteFile(file.Get(), bytes.data(),
                   static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer)), &put, nullptr)) {
      throw IoError("Unable to write", path, LastSystemError());
    }
    bytes.remove_prefix(put);
  }
}

int64_t SizeOfOpenFile(const UniqueFile& file, const std::string& path) {
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) return 0;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) throw IoError("Unable to read", path, LastSystemError());
  return size.QuadPart;
}

}  // namespace zentrova
