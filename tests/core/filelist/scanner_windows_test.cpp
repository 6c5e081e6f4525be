#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/folder.h"
#include "base/wide_text.h"
#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::ColumnTexts;
using testing::WriteBytes;

void SetAttributes(const fs::path& path, DWORD attributes) {
  ASSERT_TRUE(SetFileAttributesW(path.wstring().c_str(), attributes)) << path;
}

// On Windows the hidden and system attributes mark what the scan leaves out: folders with
// either are not entered. The list names a file below the root with "/", as everywhere.
TEST(ScanWindows, FoldersWithTheHiddenOrSystemAttributeAreNotEntered) {
  testing::TempDir dir;
  const fs::path root = dir.Path() / "root";
  WriteBytes(root / "Hidden" / "a.zip");
  WriteBytes(root / "System" / "b.zip");
  WriteBytes(root / "Open" / "c.zip");
  WriteBytes(root / "d.zip");
  SetAttributes(root / "Hidden", FILE_ATTRIBUTE_HIDDEN);
  SetAttributes(root / "System", FILE_ATTRIBUTE_SYSTEM);
  ScanOptions o;
  o.root = root.string();
  o.subDirectories = true;
  o.shortDateFormat = "%d.%m.%y";
  FileGrid grid;
  ScanDirectory(grid, o);
  EXPECT_EQ(ColumnTexts(grid, kColPath), (std::vector<std::string>{"Open/c.zip", "d.zip"}));
}

class Collect final : public FolderSink {
 public:
  void Add(const FolderEntry& e) override {
    names.emplace_back(e.name, e.size);
    hidden.push_back(e.hidden);
  }
  std::vector<std::string> names;
  std::vector<bool> hidden;
};

// Names reach the program as UTF-8 and go back to the system as wide characters, whatever
// the ANSI code page is: a Cyrillic name is listed, opened and found again.
TEST(FolderWindows, CyrillicNamesRoundTrip) {
  testing::TempDir dir;
  const std::string name = "Отчёт №1.txt";
  const std::wstring wide = WideFromUtf8(name);
  EXPECT_EQ(wide, L"Отчёт №1.txt");
  EXPECT_EQ(Utf8FromWide(wide), name);
  ASSERT_TRUE(CreateNewFile(dir.Str() + "\\" + name, "текст"));
  EXPECT_TRUE(fs::exists(dir.Path() / wide));

  Folder folder;
  std::error_code ec;
  ASSERT_TRUE(folder.Open(dir.Str(), true, ec)) << ec.message();
  Collect listed;
  folder.List(listed);
  EXPECT_EQ(listed.names, std::vector<std::string>{name});
  EXPECT_EQ(folder.KindOf(name.c_str()), EntryKind::kRegular);
  UniqueFile file = folder.OpenFile(name.c_str(), ec);
  ASSERT_TRUE(file.Valid()) << ec.message();
  std::string text;
  ReadAll(file, name, text);
  EXPECT_EQ(text, "текст");
}

TEST(FolderWindows, ListingMarksHiddenAndSystemEntries) {
  testing::TempDir dir;
  for (const char* n : {"plain.txt", "hidden.txt", "system.txt"}) WriteBytes(dir / n, "x");
  SetAttributes(dir.Path() / "hidden.txt", FILE_ATTRIBUTE_HIDDEN);
  SetAttributes(dir.Path() / "system.txt", FILE_ATTRIBUTE_SYSTEM);
  Folder folder;
  std::error_code ec;
  ASSERT_TRUE(folder.Open(dir.Str(), true, ec));
  Collect listed;
  folder.List(listed);
  for (size_t i = 0; i < listed.names.size(); ++i) {
    EXPECT_EQ(listed.hidden[i], listed.names[i] != "plain.txt") << listed.names[i];
  }
  EXPECT_EQ(listed.names.size(), 3u);
}

// A device name is no regular file and is never read.
TEST(OpenRegularFileWindows, DevicesAndFoldersAreNoFiles) {
  testing::TempDir dir;
  std::error_code ec;
  EXPECT_FALSE(OpenRegularFile("NUL", ec).Valid());
  EXPECT_EQ(ec, NotRegularFileError());
  EXPECT_FALSE(OpenRegularFile(dir.Str(), ec).Valid());
  EXPECT_EQ(ec, std::make_error_code(std::errc::is_a_directory));
  EXPECT_FALSE(OpenRegularFile(dir.Str() + "\\missing.txt", ec).Valid());
  EXPECT_EQ(ec, std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace
}  // namespace zentrova
