// DirectoryFiles answers from one listing what a path would answer, the table of names under
// it, and the texts kept between two readers of the same file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/textfile.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Everything a descriptions or pictures directory may hold.
struct Mixed {
  TempDir dir;
  Mixed() {
    WriteBytes(dir / "plain.txt", "Title\r\nline\r\n");
    WriteBytes(dir / "empty.txt", "");
    fs::create_directory(dir / "folder.txt");
    fs::create_directory(dir / "sub");
    WriteBytes(dir / "sub/inner.txt", "inner");
    fs::create_symlink("plain.txt", dir / "link.txt");
    fs::create_symlink("folder.txt", dir / "dirlink.txt");
    fs::create_symlink("nowhere.txt", dir / "broken.txt");
    mkfifo((dir / "pipe.txt").c_str(), 0600);
  }
};

// Each name against the answers of its own path.
TEST(DirectoryFiles, AnswersAsThePathWould) {
  Mixed m;
  DirectoryFiles files(m.dir.Path().string(), '/');
  const std::vector<std::string> names = {
      "plain.txt",  "empty.txt",     "folder.txt", "link.txt",   "dirlink.txt",
      "broken.txt", "missing",       "sub",        ".",          "..",
      "",           "sub/inner.txt", "sub/none",   "../nowhere", "PLAIN.TXT",
      "plain",      "plain.txt/x"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = m.dir / name;
    std::string expected = "stale", got = "stale";
    const bool opens = TryReadFile(path, expected);
    EXPECT_EQ(files.Read(name, got), opens);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(files.IsFile(name), FileExists(path));
    std::error_code ec;
    EXPECT_EQ(files.Exists(name), fs::exists(fs::symlink_status(path, ec)));
  }
  // A pipe is there but no file; reading it is left alone here, as it would wait.
  EXPECT_FALSE(files.IsFile("pipe.txt"));
  EXPECT_TRUE(files.Exists("pipe.txt"));
}

TEST(DirectoryFiles, MissingDirectoryOrAFileInItsPlaceHoldsNothing) {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  for (const std::string& base : {dir / "none", dir / "file"}) {
    SCOPED_TRACE(base);
    DirectoryFiles files(base, '/');
    std::string got = "stale";
    EXPECT_FALSE(files.Read("a.txt", got));
    EXPECT_EQ(got, "");
    EXPECT_FALSE(files.IsFile("a.txt"));
    EXPECT_FALSE(files.Exists("a.txt"));
  }
}

// The Windows style's separator cannot be looked up in a listing: each name is asked for.
TEST(DirectoryFiles, OtherSeparatorJoinsAsTyped) {
  TempDir dir;
  WriteBytes(dir / "d\\a.txt", "joined");
  DirectoryFiles files(dir / "d", '\\');
  std::string got;
  ASSERT_TRUE(files.Read("a.txt", got));
  EXPECT_EQ(got, "joined");
  EXPECT_TRUE(files.IsFile("a.txt"));
}

TEST(DirectoryFiles, PagesWrittenIntoTheDirectoryAreFoundAfterwards) {
  TempDir dir;
  WriteBytes(dir / "first.txt", "1");
  DirectoryFiles files(dir.Path().string(), '/');
  EXPECT_TRUE(files.Exists("first.txt"));  // listed now
  WriteBytes(dir / "page.htm", "<HTML>\r\nbody\r\n");
  files.Written(dir / "page.htm");
  std::string got;
  ASSERT_TRUE(files.Read("page.htm", got));
  EXPECT_EQ(got, "<HTML>\r\nbody\r\n");
  EXPECT_TRUE(files.IsFile("page.htm"));
  // A file written somewhere else leaves this directory's names as they were.
  TempDir other;
  WriteBytes(other / "else.htm", "x");
  files.Written(other / "else.htm");
  EXPECT_FALSE(files.Exists("else.htm"));
}

TEST(NameTable, FindsWhatWasSetAmongThousands) {
  NameTable table;
  for (int i = 0; i < 5000; ++i) {
    EXPECT_EQ(table.Set("name" + std::to_string(i), static_cast<uint8_t>(i % 7)), i);
  }
  table.Set(std::string("nul\0byte", 8), 9);
  table.Set("", 8);
  EXPECT_EQ(table.Set("name42", 5), 42);  // a new value, the same entry
  EXPECT_EQ(table.Size(), 5002);
  for (int i = 0; i < 5000; ++i) {
    const int found = table.Find("name" + std::to_string(i));
    ASSERT_EQ(found, i);
    EXPECT_EQ(table.Name(found), "name" + std::to_string(i));
    EXPECT_EQ(table.Value(found), i == 42 ? 5 : i % 7);
  }
  EXPECT_EQ(table.Value(table.Find(std::string("nul\0byte", 8))), 9);
  EXPECT_EQ(table.Value(table.Find("")), 8);
  for (const char* absent : {"name5000", "nul", "Name1", "name-1", "name10 "}) {
    EXPECT_EQ(table.Find(absent), NameTable::kNone) << absent;
  }
  table.Clear();
  EXPECT_EQ(table.Find("name1"), NameTable::kNone);
  EXPECT_EQ(table.Size(), 0);
}

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  const int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_TRUE(StampOfOpenFile(fd, stamp));
  ::close(fd);
  return stamp;
}

// As a scan leaves them: the text read with the stamps taken before reading.
void KeepAsTheScanDoes(const std::string& dir, const std::string& name) {
  FileStamp dirStamp = StampOf(dir);
  const std::string path = dir + "/" + name;
  KeptTexts::Keep(dirStamp.dev, dirStamp.ino, name, StampOf(path), ReadBytes(path));
}

TEST(KeptTexts, AKeptTextIsGivenOnlyWhileTheFileIsUnchanged) {
  TempDir dir;
  WriteBytes(dir / "a.txt", "Title\r\nold\r\n");
  WriteBytes(dir / "b.txt", "Bee\r\n");
  KeptTexts::Clear();
  KeepAsTheScanDoes(dir.Path().string(), "a.txt");
  KeepAsTheScanDoes(dir.Path().string(), "b.txt");
  const FileStamp d = StampOf(dir.Path().string());
  ASSERT_NE(KeptTexts::Find(d.dev, d.ino, "a.txt"), KeptTexts::kNone);
  EXPECT_EQ(KeptTexts::Find(d.dev, d.ino + 1, "a.txt"), KeptTexts::kNone);  // another folder
  EXPECT_EQ(KeptTexts::Find(d.dev, d.ino, "c.txt"), KeptTexts::kNone);

  // Changed in place, same size, its time set apart: read again, never the kept text.
  WriteBytes(dir / "a.txt", "Title\r\nnew\r\n");
  fs::last_write_time(dir / "a.txt", fs::last_write_time(dir / "b.txt") - std::chrono::hours(1));
  DirectoryFiles files(dir.Path().string(), '/');
  std::string got;
  ASSERT_TRUE(files.Read("a.txt", got));
  EXPECT_EQ(got, "Title\r\nnew\r\n");
  // Unchanged: the same text either way.
  ASSERT_TRUE(files.Read("b.txt", got));
  EXPECT_EQ(got, "Bee\r\n");
  std::string kept;
  EXPECT_TRUE(
      KeptTexts::Take(KeptTexts::Find(d.dev, d.ino, "b.txt"), StampOf(dir / "b.txt"), kept));
  EXPECT_EQ(kept, "Bee\r\n");
  EXPECT_FALSE(
      KeptTexts::Take(KeptTexts::Find(d.dev, d.ino, "a.txt"), StampOf(dir / "a.txt"), kept));

  // Removed: no text at all, although one was kept.
  fs::remove(dir / "b.txt");
  DirectoryFiles again(dir.Path().string(), '/');
  got = "stale";
  EXPECT_FALSE(again.Read("b.txt", got));
  EXPECT_EQ(got, "");
  KeptTexts::Clear();
  EXPECT_EQ(KeptTexts::Find(d.dev, d.ino, "b.txt"), KeptTexts::kNone);
}

uint8_t KindOf(const NameTable& names, const std::string& name) {
  const int i = names.Find(name);
  EXPECT_NE(i, NameTable::kNone) << name;
  return i == NameTable::kNone ? 0xFF : names.Value(i);
}

// The second listing of an unchanged directory comes from the first; its links are looked
// at anew, a new entry shows at once.
TEST(ListDirectory, AListingKeptIsTheListingStill) {
  Mixed m;
  TempDir elsewhere;
  WriteBytes(elsewhere / "t", "");
  fs::create_symlink(elsewhere / "t", m.dir.Path() / "moving.txt");
  const int fd = ::open(m.dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  NameTable first, second;
  ASSERT_TRUE(ListDirectory(fd, first));
  EXPECT_EQ(KindOf(first, "plain.txt"), kEntryRegular);
  EXPECT_EQ(KindOf(first, "folder.txt"), kEntryDirectory);
  EXPECT_EQ(KindOf(first, "link.txt"), kEntryRegular | kEntryLink);
  EXPECT_EQ(KindOf(first, "dirlink.txt"), kEntryDirectory | kEntryLink);
  EXPECT_EQ(KindOf(first, "broken.txt"), kEntryMissing | kEntryLink);
  EXPECT_EQ(KindOf(first, "pipe.txt"), kEntryOther);
  EXPECT_EQ(KindOf(first, "moving.txt"), kEntryRegular | kEntryLink);
  EXPECT_EQ(first.Find("."), NameTable::kNone);
  EXPECT_EQ(first.Find(".."), NameTable::kNone);

  // What a link leads to can change while its directory stays as it was.
  fs::remove(elsewhere / "t");
  fs::create_directory(elsewhere / "t");
  ASSERT_TRUE(ListDirectory(fd, second));
  EXPECT_EQ(KindOf(second, "moving.txt"), kEntryDirectory | kEntryLink);
  EXPECT_EQ(KindOf(second, "plain.txt"), kEntryRegular);
  EXPECT_EQ(second.Size(), first.Size());

  WriteBytes(m.dir / "new.txt", "n");
  ASSERT_TRUE(ListDirectory(fd, second));
  EXPECT_EQ(KindOf(second, "new.txt"), kEntryRegular);
  EXPECT_EQ(second.Size(), first.Size() + 1);
  ::close(fd);
}

}  // namespace
}  // namespace zentrova
