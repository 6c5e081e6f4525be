#include <windows.h>

#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/paths.h"
#include "base/wide_text.h"

namespace zentrova::atomic_os {
namespace {

// A final path from the system comes as "\\?\C:\..." or "\\?\UNC\server\...".
std::string WithoutLongPrefix(std::string path) {
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\" + path.substr(7);
  if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace

std::string ResolveLinks(const std::string& path) {
  const std::wstring wide = SystemPath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  // A link: the file at its end is the one replaced, the link stays.
  const UniqueFile target(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.Valid()) return path;
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(
        target.Get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return path;
    if (n < final.size()) {
      final.resize(n);
      return WithoutLongPrefix(Utf8FromWide(final));
    }
    final.resize(n);
  }
}

UniqueFile CreateExclusive(const std::string& path, const std::string& /*real*/,
                           std::error_code& ec) {
  UniqueFile file(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Valid()) {
    ec.clear();
  } else if (const DWORD error = GetLastError();
             error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
    // Told apart portably: the caller tries another name then.
    ec = std::make_error_code(std::errc::file_exists);
  } else {
    ec = LastSystemError();
  }
  return file;
}

void SyncFile(const UniqueFile& file, const std::string& shownTarget) {
  if (!FlushFileBuffers(file.Get())) {
    throw IoError("Unable to write", shownTarget, LastSystemError());
  }
}

void CloseWritten(UniqueFile file, const std::string& shownTarget) {
  if (!CloseHandle(file.Release())) {
    throw IoError("Unable to write", shownTarget, LastSystemError());
  }
}

void MoveOver(const std::string& temp, const std::string& real, const std::string& shownTarget) {
  const std::wstring to = SystemPath(real);
  // A folder of the target's name is never replaced, as rename() refuses it on POSIX.
  const DWORD attributes = GetFileAttributesW(to.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw IoError("Unable to write", shownTarget, std::make_error_code(std::errc::is_a_directory));
  }
  // The data was flushed before; the move itself is written through before it returns.
  if (!MoveFileExW(SystemPath(temp).c_str(), to.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    throw IoError("Unable to write", shownTarget, LastSystemError());
  }
}

void Replace(UniqueFile file, const std::string& temp, const std::string& real,
             const std::string& shownTarget) {
  CloseWritten(std::move(file), shownTarget);
  MoveOver(temp, real, shownTarget);
}

void SyncClosedFiles(const std::vector<std::string>& paths,
                     const std::vector<std::string>& shownTargets) {
  // Windows has no sync of a whole volume short of administrator rights: each file is
  // opened again and flushed on its own.
  for (size_t i = 0; i < paths.size(); ++i) {
    const UniqueFile file(CreateFileW(SystemPath(paths[i]).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw IoError("Unable to write", shownTargets[i], LastSystemError());
    SyncFile(file, shownTargets[i]);
  }
}

void SyncFoldersOf(const std::vector<std::string>& /*paths*/,
                   const std::vector<std::string>& /*shownTargets*/) {
  // Nothing to do: a folder cannot be flushed on Windows, and MoveOver's
  // MOVEFILE_WRITE_THROUGH has made each rename durable before it returned.
}

void RemoveQuietly(const std::string& path) noexcept { DeleteFileW(SystemPath(path).c_str()); }

namespace {

// Only a process that is gone for certain: one that runs, or that cannot be asked, may still
// be writing.
bool ProcessIsGone(uint64_t pid) {
  if (pid > 0xFFFFFFFFu) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

}  // namespace

uint64_t ProcessId() { return GetCurrentProcessId(); }

void RemoveDeadTemporaries(const std::string& path) noexcept {
  try {
    std::string folder = FolderOfPath(path);
    if (folder.back() != '\\' && folder.back() != '/' && folder.back() != ':') folder += '\\';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(SystemPath(folder + ".zt-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    const uint64_t self = ProcessId();
    std::vector<std::string> dead;
    do {
      const std::string name = Utf8FromWide(found.cFileName);
      uint64_t pid = 0;
      // More than the name: a plain file, not a folder or a link (a reparse point).
      const bool plain =
          (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
      if (plain && ParseTemporaryName(name, pid) && pid != self && ProcessIsGone(pid)) {
        dead.push_back(name);
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::string& name : dead) DeleteFileW(SystemPath(folder + name).c_str());
  } catch (...) {
    // Clearing away is a courtesy; a failure to list leaves things as they are.
  }
}

}  // namespace zentrova::atomic_os
