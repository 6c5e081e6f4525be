// Paths go to the wide-character calls in the long form once they near the old limit.
#include "base/wide_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace zentrova {
namespace {

TEST(SystemPath, APathNearTheOldLimitGoesInTheLongForm) {
  const std::string folder(120, 'd');
  EXPECT_EQ(SystemPath("C:\\short\\name.txt"), L"C:\\short\\name.txt");
  EXPECT_EQ(SystemPath("C:/short/name.txt"), L"C:/short/name.txt");  // the system reads it so

  const std::string deep = "C:\\top\\" + folder + "\\" + folder + "\\f.zip";
  const std::wstring wideFolder(folder.begin(), folder.end());
  const std::wstring longDeep = L"\\\\?\\C:\\top\\" + wideFolder + L"\\" + wideFolder + L"\\f.zip";
  EXPECT_EQ(SystemPath(deep), longDeep);
  // The long form is taken as it stands: separators, "." and ".." are made plain first.
  EXPECT_EQ(SystemPath("C:/top/./x/../" + folder + "/" + folder + "/f.zip"), longDeep);
  EXPECT_EQ(SystemPath("\\\\server\\share\\" + folder + "\\" + folder),
            L"\\\\?\\UNC\\server\\share\\" + wideFolder + L"\\" + wideFolder);
  // A relative path is made absolute from the current folder when that makes it long.
  EXPECT_EQ(SystemPath("sub\\name.txt"), L"sub\\name.txt");
  wchar_t current[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
  std::wstring expected = L"\\\\?\\" + std::wstring(current);
  if (expected.back() != L'\\') expected += L'\\';
  EXPECT_EQ(SystemPath(folder + "\\" + folder + "\\x"),
            expected + wideFolder + L"\\" + wideFolder + L"\\x");
  // Already long, or a device: as given.
  const std::string given = "\\\\?\\C:\\" + folder + "\\" + folder;
  EXPECT_EQ(SystemPath(given), std::wstring(given.begin(), given.end()));
}

}  // namespace
}  // namespace zentrova
