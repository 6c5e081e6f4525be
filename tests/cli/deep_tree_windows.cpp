/*
 * Builds and removes the chain of nested folders for the deep-tree test, whose paths outgrow the
 * usual Windows limit of 260 characters. Both entry points convert the root once through Long and
 * then only append a backslash and a name. Building goes down one folder per level and throws at
 * the first failure; removal works from the bottom up and ignores failures, so it also copes with
 * a half-built or absent tree.
 */
#include <windows.h>

#include <stdexcept>

#include "deep_tree.h"

namespace zentrova::cli::testing {
namespace {

// The long form of an absolute path, which the W calls take up to 32,767 characters.
std::wstring Long(const std::filesystem::path& path) {
  // The prefix switches off path normalising, so the path must already be absolute and use
  // backslashes.
  return LR"(\\?\)" + std::filesystem::absolute(path).make_preferred().wstring();
}

void RemoveLong(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveLong(folder + L"\\" + name);
      } else {
        DeleteFileW((folder + L"\\" + name).c_str());
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  // Windows deletes only empty folders, so this comes after the loop and after FindClose, whose
  // open handle would hold the folder.
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

int DeepTreeLevels() { return 12; }  // some 2,400 characters of path

void MakeDeepTree(const std::filesystem::path& root, int levels, const std::string& name) {
  std::filesystem::create_directories(root / "files");
  std::wstring dir = Long(root / "files");
  const std::wstring wideName(name.begin(), name.end());
  for (int level = 0; level < levels; ++level) {
    const std::wstring file = dir + L"\\f" + std::to_wstring(level) + L".zip";
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = h != INVALID_HANDLE_VALUE && WriteFile(h, "z", 1, &written, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    // The handle is closed before the throw; left open without sharing, it would keep the clean-up
    // from deleting the file.
    if (!ok || written != 1) throw std::runtime_error("cannot write a file of the deep tree");
    dir += L"\\" + wideName;
    if (!CreateDirectoryW(dir.c_str(), nullptr)) {
      throw std::runtime_error("cannot make a folder of the deep tree");
    }
  }
}

void RemoveDeepTree(const std::filesystem::path& root) { RemoveLong(Long(root / "files")); }

}  // namespace zentrova::cli::testing
