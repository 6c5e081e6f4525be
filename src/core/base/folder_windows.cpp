/*
 * Answers questions about folders and files through Win32 calls, and creates new files that
 * replace nothing. Folder::Open has to come first: it stores the path and holds a handle, which
 * serves Stamp, while listing, lookups, opening and creating go by the stored path joined with a
 * name. Questions about kind, size and stamp follow a link to its target; HasEntry and
 * PathHasEntry ask about the entry itself. The last system error is read before any clean-up call
 * that could change it.
 */
#include <windows.h>
// Its CreateFile macro would rename Folder::CreateFile in this file alone.
#undef CreateFile

#include "base/errors.h"
#include "base/file_masks.h"
#include "base/folder.h"
#include "base/wide_text.h"

namespace zentrova {
namespace {

constexpr int64_t kTicksPerSecond = 10000000;
// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 116444736000000000;

// Without FILE_SHARE_DELETE a handle held here would stop others from renaming or deleting the
// file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int64_t Ticks(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}
int64_t Ticks(const LARGE_INTEGER& t) { return t.QuadPart; }

// Seconds and nanoseconds since 1970 of a file time.
template <typename Time>
void SplitTime(const Time& t, int64_t& sec, int64_t& nsec) {
  // Negative for times before 1970.
  const int64_t ticks = Ticks(t) - kUnixEpochTicks;
  sec = ticks / kTicksPerSecond;
  nsec = (ticks % kTicksPerSecond) * 100;
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder. One tick
  // before the epoch gives sec 0 and nsec -100, which becomes sec -1 and nsec 999999900; nsec thus
  // stays within 0 to 999999999.
  if (nsec < 0) {
    --sec;
    nsec += 1000000000;
  }
}

bool IsDotOrDotDot(const wchar_t* n) {
  // Each test runs only when the one before it found a character, so nothing is read past the
  // terminator.
  return n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0));
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// folder + "\" + name, without doubling a separator the folder ends in ("C:\").
std::string Join(const std::string& folder, std::string_view name) {
  std::string out = folder;
  // "C:" gets no separator either: "C:x" is relative to the current folder of that drive, while
  // "C:\x" would lie in its root.
  if (!out.empty() && !IsSeparator(out.back()) && out.back() != ':') out += '\\';
  out.append(name);
  return out;
}

EntryKind KindOfAttributes(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kDirectory : EntryKind::kRegular;
}

// Opens whatever path names (links followed, folders too) only to ask about it.
UniqueFile OpenForQuestions(const std::wstring& path) {
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Asking for the attributes
  // alone also works on a file that another program holds without sharing.
  return UniqueFile(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool FillStamp(HANDLE handle, FileStamp& stamp) {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  // Two queries are needed: the first gives the identity and the size, the second the change time.
  // Both run before stamp is touched, so a failure leaves it as it was.
  if (!GetFileInformationByHandle(handle, &info) ||
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
    return false;
  }
  stamp.dev = info.dwVolumeSerialNumber;
  stamp.ino = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.size =
      static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  SplitTime(basic.LastWriteTime, stamp.mtimeSec, stamp.mtimeNsec);
  // The change time moves with the attributes as well as the data, as a POSIX ctime does.
  SplitTime(basic.ChangeTime, stamp.ctimeSec, stamp.ctimeNsec);
  return true;
}

// What path leads to: a link is followed to its end.
EntryKind KindOfWide(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // Any failure counts as missing, a refused access too; KindOfPath looks at the error first for
  // callers that must know the difference.
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kMissing;
  // Only a reparse point costs an open; the attributes already tell the kind of any other entry.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return KindOfAttributes(attributes);
  const UniqueFile target = OpenForQuestions(path);
  BY_HANDLE_FILE_INFORMATION info;
  // A link whose target is gone or cannot be opened is missing as well.
  if (!target.Valid() || !GetFileInformationByHandle(target.Get(), &info)) {
    return EntryKind::kMissing;
  }
  return KindOfAttributes(info.dwFileAttributes);
}

bool StampOfWide(const std::wstring& path, FileStamp& stamp) {
  const UniqueFile file = OpenForQuestions(path);
  return file.Valid() && FillStamp(file.Get(), stamp);
}

// Creates path with bytes only when nothing of that name exists; what was written goes
// again when the write fails.
// False when the name was taken; throws IoError when the file cannot be made or written.
bool CreateNew(const std::wstring& path, const std::string& shownPath, std::string_view bytes) {
  // CREATE_NEW tests for the name and makes the file in one step, so of two writers only one can
  // succeed.
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    throw IoError("Unable to create", shownPath, LastSystemError());
  }
  try {
    WriteAll(file, shownPath, bytes);
  } catch (const IoError&) {
    // Closed before the delete: the file was opened without FILE_SHARE_DELETE, so it could not be
    // deleted through its name while open.
    file.Reset();
    DeleteFileW(path.c_str());
    throw;
  }
  // Closed by hand because a failing close has to be reported as a failed write.
  if (!CloseHandle(file.Release())) {
    // Saved first, since DeleteFileW may set another last error.
    const std::error_code code = LastSystemError();
    DeleteFileW(path.c_str());
    throw IoError("Unable to write", shownPath, code);
  }
  return true;
}

}  // namespace

// On false, ec holds the reason and fd_ no valid handle, while path_ already names the new folder.
// On success ec is cleared.
bool Folder::Open(const std::string& path, bool followLink, std::error_code& ec) {
  Close();
  path_ = path;
  // The folder is held open, as on POSIX; others may still rename or remove it. A folder
  // met during a walk that is a link (a junction too) is not entered, so no loop can form.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  fd_.Reset(::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                          OPEN_EXISTING, flags, nullptr));
  if (!fd_.Valid()) {
    ec = LastSystemError();
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(fd_.Get(), &info)) {
    ec = LastSystemError();
    fd_.Reset();
    return false;
  }
  // The flags above let CreateFileW open plain files as well as folders, so the handle itself has
  // to be asked what it is.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ec = std::make_error_code(std::errc::not_a_directory);
    fd_.Reset();
    return false;
  }
  // Without followLink the handle is that of the link itself, so its reparse attribute shows here.
  // The error is the one POSIX open gives for a link under O_NOFOLLOW.
  if (!followLink && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    fd_.Reset();
    return false;
  }
  ec.clear();
  return true;
}

// Hands each entry but "." and ".." to sink in the order the system lists them. A listing that
// breaks off throws IoError, though sink has by then received the entries before the break.
void Folder::List(FolderSink& sink) const {
  const std::wstring pattern = SystemPath(Join(path_, "*"));
  WIN32_FIND_DATAW found;
  // FindExInfoBasic leaves out the short 8.3 names, which nothing here uses.
  const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    // The root of a drive has no "." and "..", so an empty one matches nothing at all.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return;  // nothing in it
    throw IoError("Unable to list", path_, LastSystemError());
  }
  bool complete = true;
  std::string name;
  // FindFirstFileExW has already delivered one entry, so the loop handles an entry before it asks
  // for the next.
  for (;;) {
    if (!IsDotOrDotDot(found.cFileName)) {
      name = Utf8FromWide(found.cFileName);
      const DWORD attributes = found.dwFileAttributes;
      // The entry points into name, which the next round overwrites: a sink that keeps the text
      // must copy it during Add.
      FolderEntry e{name.c_str(), name.size(), KindOfAttributes(attributes), false,
                    (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0};
      // dwReserved0 holds the reparse tag only when the attribute is set, so the attribute is
      // tested first.
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
          (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
           found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT)) {
        e.link = true;
        // The kind becomes that of the target: kDirectory for a link to a folder, kMissing for a
        // link that leads nowhere.
        e.kind = KindOf(name.c_str());
      }
      sink.Add(e);
    }
    if (!FindNextFileW(find, &found)) {
      // Running out of entries is the normal end; any other error means the list is cut short.
      complete = GetLastError() == ERROR_NO_MORE_FILES;
      break;
    }
  }
  // Read before FindClose, which may change the last error.
  const std::error_code code = complete ? std::error_code() : LastSystemError();
  FindClose(find);
  if (!complete) throw IoError("Unable to list", path_, code);
}

// Asks the held handle, so the stamp is that of the opened folder even if its path has since come
// to name another.
bool Folder::Stamp(FileStamp& stamp) const { return FillStamp(fd_.Get(), stamp); }

EntryKind Folder::KindOf(const char* name) const {
  return KindOfWide(SystemPath(Join(path_, name)));
}

bool Folder::HasEntry(const char* name) const {
  // A link counts even when its target is gone, because these are the attributes of the link.
  return GetFileAttributesW(SystemPath(Join(path_, name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Folder::StampOf(const char* name, FileStamp& stamp) const {
  const std::wstring path = SystemPath(Join(path_, name));
  // The kind is checked first because StampOfWide would stamp a folder too. A link to a file gives
  // the stamp of the file.
  return KindOfWide(path) == EntryKind::kRegular && StampOfWide(path, stamp);
}

// False when nothing is there or the name leads to a folder; any other failure throws. facts is
// written only on success.
bool Folder::FactsOf(const char* name, FileFacts& facts) const {
  WIN32_FILE_ATTRIBUTE_DATA data;
  const std::string shown = Join(path_, name);
  const std::wstring path = SystemPath(shown);
  // Reads the last error, so it must be called straight after the call that failed.
  const auto failed = [&shown] {
    const std::error_code code = LastSystemError();
    if (MeansNothingThere(code)) return false;
    throw IoError("Unable to read", shown, code);
  };
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return failed();
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A link tells nothing of its target's size: ask the target.
    const UniqueFile target = OpenForQuestions(path);
    BY_HANDLE_FILE_INFORMATION info;
    if (!target.Valid() || !GetFileInformationByHandle(target.Get(), &info)) return failed();
    data.dwFileAttributes = info.dwFileAttributes;
    data.nFileSizeHigh = info.nFileSizeHigh;
    data.nFileSizeLow = info.nFileSizeLow;
    data.ftLastWriteTime = info.ftLastWriteTime;
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  facts.size =
      static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  int64_t sec = 0, nsec = 0;
  SplitTime(data.ftLastWriteTime, sec, nsec);
  // Whole seconds only, rounded down; the nanoseconds are dropped.
  facts.mtime = static_cast<std::time_t>(sec);
  return true;
}

UniqueFile Folder::OpenFile(const char* name, std::error_code& ec, FileStamp* stamp) const {
  UniqueFile file = OpenRegularFile(Join(path_, name), ec);
  if (!file.Valid() && ec == std::errc::is_a_directory) ec = NotRegularFileError();
  // A stamp that cannot be taken stays empty, which no later stamp equals.
  if (file.Valid() && stamp != nullptr && !FillStamp(file.Get(), *stamp)) *stamp = FileStamp{};
  return file;
}

bool Folder::CreateFile(const char* name, std::string_view bytes) const {
  const std::string path = Join(path_, name);
  return CreateNew(SystemPath(path), path, bytes);
}

// Tests whether the folder ignores letter case, by asking for a listed name with its case swapped.
// When SwapLetterCase returns false, the answer is false without asking.
bool Folder::FindsNameInOtherCase(std::string_view listedName) const {
  std::string swapped(listedName);
  if (!SwapLetterCase(swapped)) return false;
  if (GetFileAttributesW(SystemPath(Join(path_, swapped)).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  // Only these two errors show that the name is absent. Any other, such as a refused access,
  // counts as found.
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool StampOfOpenFile(const UniqueFile& file, FileStamp& stamp) {
  return FillStamp(file.Get(), stamp);
}

// Follows links, and takes folders as well as files.
bool StampOfPath(const std::string& path, FileStamp& stamp) {
  return StampOfWide(SystemPath(path), stamp);
}

EntryKind KindOfPath(const std::string& path) {
  const std::wstring wide = SystemPath(path);
  // Asked here first because KindOfWide would turn every error into kMissing. A link without a
  // target passes this test and still ends as kMissing.
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const std::error_code code = LastSystemError();
    if (MeansNothingThere(code)) return EntryKind::kMissing;
    throw IoError("Unable to open", path, code);
  }
  return KindOfWide(wide);
}

// Handles are not counted against a small per-process limit as descriptors are.
int FoldersThatMayStayOpen() { return 4096; }

bool CreateNewFile(const std::string& path, std::string_view bytes) {
  return CreateNew(SystemPath(path), path, bytes);
}

// Looks at the entry itself, so a link without a target counts; any error gives false.
bool PathHasEntry(const std::string& path) {
  return GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace zentrova
