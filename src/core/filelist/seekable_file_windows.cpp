/*
 * Keeps a disk file open through a Win32 handle, null while closed, and reads it at the offset
 * each call names, after a successful Open.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "base/wide_text.h"
#include "filelist/seekable_file.h"

namespace zentrova {

SeekableFile::~SeekableFile() { Close(); }

void SeekableFile::Close() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

bool SeekableFile::Open(const std::string& path) {
  Close();
  const HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // A device name (CON, NUL) or a pipe is no file to read.
  LARGE_INTEGER size;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
    CloseHandle(h);
    return false;
  }
  handle_ = h;
  size_ = size.QuadPart;
  return true;
}

int64_t SeekableFile::ReadAt(int64_t offset, void* buffer, size_t n) {
  OVERLAPPED at{};
  // The 64-bit offset goes in as two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  // ReadFile counts in 32 bits, so one call asks for at most 1 GiB and a larger n comes back
  // short.
  const DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
  if (!ReadFile(static_cast<HANDLE>(handle_), buffer, want, &got, &at)) {
    // With an offset given, a read starting at the end fails with ERROR_HANDLE_EOF; that becomes
    // 0, other failures -1.
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return got;
}

}  // namespace zentrova
