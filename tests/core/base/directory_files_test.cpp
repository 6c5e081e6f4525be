// DirectoryFiles answers from one listing what a path would answer, the table of names under
// it, and the texts kept between two readers of the same file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/directory_files.h"
#include "base/disk.h"
#include "base/errors.h"
#include "base/file_cache.h"
#include "base/folder.h"
#include "base/paths.h"
#include "base/unique_file.h"
#include "support/file_helpers.h"
#include "support/platform_files.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;

// The system's own separator: listings are kept only for paths spelt with it.
constexpr char kNative = PathStyle::Native().separator;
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
    if (!testing::HasPosixFiles()) return;
    fs::create_symlink("plain.txt", dir / "link.txt");
    fs::create_symlink("folder.txt", dir / "dirlink.txt");
    fs::create_symlink("nowhere.txt", dir / "broken.txt");
    testing::MakeFifo(dir / "pipe.txt");
  }
};

// What reading the path itself gives: false when it does not open as a regular file.
bool ReadPath(const std::string& path, std::string& text) {
  text.clear();
  std::error_code ec;
  const UniqueFile file = OpenRegularFile(path, ec);
  if (!file.Valid()) return false;
  ReadAll(file, path, text);
  return true;
}

// Each name against the answers of its own path.
TEST(DirectoryFiles, AnswersAsThePathWould) {
  Mixed m;
  DirectoryFiles files(m.dir.Path().string(), kNative);
  const std::vector<std::string> names = {
      "plain.txt",  "empty.txt",     "folder.txt", "link.txt",   "dirlink.txt",
      "broken.txt", "missing",       "sub",        ".",          "..",
      "",           "sub/inner.txt", "sub/none",   "../nowhere", "PLAIN.TXT",
      "plain",      "plain.txt/x",   "pipe.txt"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = m.dir / name;
    std::string expected = "stale", got = "stale";
    // A name that leaves the folder names nothing in it, whatever its path finds.
    if (LeavesFolder(name)) {
      EXPECT_FALSE(files.Read(name, got));
      EXPECT_EQ(got, "");
      EXPECT_FALSE(files.IsFile(name));
      EXPECT_FALSE(files.Exists(name));
      continue;
    }
    const bool opens = ReadPath(path, expected);
    EXPECT_EQ(files.Read(name, got), opens);
    EXPECT_EQ(got, expected);
    bool whole = false;
    EXPECT_EQ(files.ReadStart(name, got, whole), opens);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(files.IsFile(name), KindOfPath(path) == EntryKind::kRegular);
    std::error_code ec;
    EXPECT_EQ(files.Exists(name), fs::exists(fs::symlink_status(path, ec)));
  }
  // A pipe is there but no file, and reading it never waits for a writer.
  if (testing::HasPosixFiles()) {
    EXPECT_FALSE(files.IsFile("pipe.txt"));
    EXPECT_TRUE(files.Exists("pipe.txt"));
  }
}

TEST(DirectoryFiles, MissingDirectoryOrAFileInItsPlaceHoldsNothing) {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  for (const std::string& base : {dir / "none", dir / "file"}) {
    SCOPED_TRACE(base);
    DirectoryFiles files(base, kNative);
    std::string got = "stale";
    EXPECT_FALSE(files.Read("a.txt", got));
    EXPECT_EQ(got, "");
    EXPECT_FALSE(files.IsFile("a.txt"));
    EXPECT_FALSE(files.Exists("a.txt"));
  }
}

// The Windows style's separator cannot be looked up in a listing: each name is asked for.
TEST(DirectoryFiles, OtherSeparatorJoinsAsTyped) {
  if (PathStyle::Native().separator == '\\')
    GTEST_SKIP() << "on Windows \"\\\" is the separator itself";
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
  Disk disk;
  DirectoryFiles files(dir.Path().string(), kNative, &disk);
  EXPECT_TRUE(files.Exists("first.txt"));  // listed now
  // Written through the run's disk: the lookup hears of it, nobody tells it.
  const auto write = [&disk](const std::string& path, std::string_view bytes) {
    AtomicFile file(path, &disk);
    file.Write(bytes);
    file.Commit();
  };
  write(dir / "page.htm", "<HTML>\r\nbody\r\n");
  std::string got;
  ASSERT_TRUE(files.Read("page.htm", got));
  EXPECT_EQ(got, "<HTML>\r\nbody\r\n");
  EXPECT_TRUE(files.IsFile("page.htm"));
  // A file written somewhere else leaves this directory's names as they were.
  TempDir other;
  write(other / "else.htm", "x");
  EXPECT_FALSE(files.Exists("else.htm"));
}

// A file the run removes is gone for every lookup at once; what stands elsewhere or is no
// file at all stays.
TEST(DirectoryFiles, FilesRemovedThroughTheDiskAreGoneAfterwards) {
  TempDir dir;
  WriteBytes(dir / "old.htm", "1");
  WriteBytes(dir / "kept.htm", "2");
  fs::create_directory(dir.Path() / "folder");
  Disk disk;
  DirectoryFiles files(dir.Path().string(), kNative, &disk);
  EXPECT_TRUE(files.Exists("old.htm"));  // listed now
  EXPECT_TRUE(disk.RemoveFile(dir / "old.htm"));
  EXPECT_FALSE(files.Exists("old.htm"));
  EXPECT_TRUE(files.IsFile("kept.htm"));
  EXPECT_FALSE(fs::exists(dir.Path() / "old.htm"));
  // Nothing there, or a folder: told as a value, and the folder stays.
  EXPECT_FALSE(disk.RemoveFile(dir / "old.htm"));
  EXPECT_FALSE(disk.RemoveFile(dir / "folder"));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "folder"));
  // A folder goes only when empty.
  WriteBytes(dir.Path() / "folder" / "x", "");
  EXPECT_FALSE(disk.RemoveEmptyFolder(dir / "folder"));
  fs::remove(dir.Path() / "folder" / "x");
  EXPECT_TRUE(disk.RemoveEmptyFolder(dir / "folder"));
  EXPECT_FALSE(files.Exists("folder"));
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

TEST(DirectoryFiles, EmptyDirectoryNamesNoDirectoryAtAll) {
  DirectoryFiles files("", kNative);
  std::string got = "stale";
  bool whole = false;
  // Not the root folder: "" + "/" + "tmp" would name /tmp.
  EXPECT_FALSE(files.Exists("tmp"));
  EXPECT_FALSE(files.IsFile("etc/hostname"));
  EXPECT_FALSE(files.Read("etc/hostname", got));
  EXPECT_FALSE(files.ReadStart("etc/hostname", got, whole));
  EXPECT_EQ(got, "");
  EXPECT_THROW(files.Create("zentrova-should-not-exist.txt", "x"), IoError);
  EXPECT_FALSE(fs::exists("/zentrova-should-not-exist.txt"));
}

TEST(DirectoryFiles, ReadStartReadsLittleOfALargeFile) {
  TempDir dir;
  const std::string big = "Title\r\n" + std::string(DirectoryFiles::kStartBytes * 3, 'x');
  WriteBytes(dir / "big.txt", big);
  WriteBytes(dir / "small.txt", "Small\r\nline\r\n");
  DirectoryFiles files(dir.Path().string(), kNative);
  std::string got;
  bool whole = true;
  ASSERT_TRUE(files.ReadStart("big.txt", got, whole));
  EXPECT_FALSE(whole);
  EXPECT_LE(got.size(), DirectoryFiles::kStartBytes);
  EXPECT_TRUE(got.starts_with("Title\r\n"));
  ASSERT_TRUE(files.ReadStart("small.txt", got, whole));
  EXPECT_TRUE(whole);
  EXPECT_EQ(got, "Small\r\nline\r\n");
  ASSERT_TRUE(files.Read("big.txt", got));  // the writers still read all of it
  EXPECT_EQ(got, big);
}

TEST(DirectoryFiles, CreateMakesOnlyNewFilesAndFindsThemAfterwards) {
  TempDir dir;
  WriteBytes(dir / "old.txt", "kept");
  DirectoryFiles files(dir.Path().string(), kNative);
  EXPECT_FALSE(files.Exists("new.txt"));  // listed now, before the file is made
  EXPECT_TRUE(files.Create("new.txt", "made\r\n"));
  EXPECT_TRUE(files.IsFile("new.txt"));
  EXPECT_EQ(ReadBytes(dir / "new.txt"), "made\r\n");
  EXPECT_FALSE(files.Create("old.txt", "replaced"));
  EXPECT_EQ(ReadBytes(dir / "old.txt"), "kept");
}

// A folder that may be entered but not listed (mode 711) still answers for each name.
TEST(DirectoryFiles, FolderThatCannotBeListedIsAskedPerName) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no permission bits";
  if (testing::RunningAsRoot()) GTEST_SKIP() << "root lists every folder";
  TempDir dir;
  fs::create_directory(dir / "texts");
  WriteBytes(dir / "texts/a.txt", "Title A\r\n");
  fs::permissions(dir / "texts", fs::perms::owner_write | fs::perms::owner_exec |
                                     fs::perms::group_exec | fs::perms::others_exec);
  DirectoryFiles files(dir / "texts", kNative);
  std::string got;
  bool whole = false;
  EXPECT_TRUE(files.IsFile("a.txt"));
  EXPECT_TRUE(files.ReadStart("a.txt", got, whole));
  EXPECT_EQ(got, "Title A\r\n");
  EXPECT_FALSE(files.IsFile("b.txt"));
  fs::permissions(dir / "texts", fs::perms::owner_all);
}

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  EXPECT_TRUE(StampOfPath(path, stamp)) << path;
  return stamp;
}

// Reads the starts of names in dir as a scan reads them for their titles, which keeps them.
void ReadAsTheScanDoes(const TempDir& dir, Disk& disk, std::initializer_list<const char*> names) {
  DirectoryFiles scan(dir.Path().string(), kNative, &disk);
  std::string text;
  bool whole = false;
  for (const char* name : names) ASSERT_TRUE(scan.ReadStart(name, text, whole)) << name;
}

TEST(FileCache, AKeptTextIsGivenOnlyWhileTheFileIsUnchanged) {
  TempDir dir;
  WriteBytes(dir / "a.txt", "Title\r\nold\r\n");
  WriteBytes(dir / "b.txt", "Bee\r\n");
  Disk disk;
  const FileCache& cache = disk.Kept();
  ReadAsTheScanDoes(dir, disk, {"a.txt", "b.txt"});
  const FileStamp d = StampOf(dir.Path().string());
  std::string kept;
  EXPECT_TRUE(cache.TakeText(d, "b.txt", StampOf(dir / "b.txt"), kept));
  EXPECT_EQ(kept, "Bee\r\n");
  EXPECT_FALSE(cache.TakeText(d, "c.txt", StampOf(dir / "b.txt"), kept));
  FileStamp otherFolder = d;
  ++otherFolder.ino;
  EXPECT_FALSE(cache.TakeText(otherFolder, "b.txt", StampOf(dir / "b.txt"), kept));

  // Changed in place, same size, its time set apart: read again, never the kept text.
  WriteBytes(dir / "a.txt", "Title\r\nnew\r\n");
  fs::last_write_time(dir / "a.txt", fs::last_write_time(dir / "b.txt") - std::chrono::hours(1));
  EXPECT_FALSE(cache.TakeText(d, "a.txt", StampOf(dir / "a.txt"), kept));
  DirectoryFiles pages(dir.Path().string(), kNative, &disk);
  std::string got;
  ASSERT_TRUE(pages.Read("a.txt", got));
  EXPECT_EQ(got, "Title\r\nnew\r\n");
  ASSERT_TRUE(pages.Read("b.txt", got));
  EXPECT_EQ(got, "Bee\r\n");

  // Removed: no text at all, although one was kept.
  fs::remove(dir / "b.txt");
  DirectoryFiles again(dir.Path().string(), kNative, &disk);
  got = "stale";
  EXPECT_FALSE(again.Read("b.txt", got));
  EXPECT_EQ(got, "");
}

TEST(FileCache, AReaderThatKeepsNoTextsStillTakesTheKeptOnes) {
  TempDir dir;
  WriteBytes(dir / "a.txt", "Aye\r\n");
  WriteBytes(dir / "b.txt", "Bee\r\n");
  Disk disk;
  const FileCache& cache = disk.Kept();
  ReadAsTheScanDoes(dir, disk, {"a.txt"});
  const FileStamp d = StampOf(dir.Path().string());
  DirectoryFiles pages(dir.Path().string(), kNative, &disk);
  pages.KeepNoTexts();
  std::string got;
  ASSERT_TRUE(pages.Read("b.txt", got));
  EXPECT_EQ(got, "Bee\r\n");
  EXPECT_FALSE(cache.KeepsText(d, "b.txt"));
  // The kept one is taken as before, and stays kept.
  ASSERT_TRUE(pages.Read("a.txt", got));
  EXPECT_EQ(got, "Aye\r\n");
  EXPECT_TRUE(cache.KeepsText(d, "a.txt"));
}

uint8_t KindOf(const NameTable& names, const std::string& name) {
  const int i = names.Find(name);
  EXPECT_NE(i, NameTable::kNone) << name;
  return i == NameTable::kNone ? 0xFF : names.Value(i);
}

constexpr uint8_t Kind(EntryKind kind, bool link = false) {
  return static_cast<uint8_t>(kind) | (link ? FileCache::kLinkFlag : 0);
}

// The second lookup of an unchanged folder comes from the kept listing; its links are
// looked at anew, and a file this run writes there drops the listing.
TEST(FileCache, AListingKeptServesTheNextLookups) {
  if (!testing::HasPosixFiles())
    GTEST_SKIP() << "on Windows only administrators make symbolic links";
  Mixed m;
  TempDir elsewhere;
  WriteBytes(elsewhere / "t", "");
  fs::create_symlink(elsewhere / "t", m.dir.Path() / "moving.txt");
  Disk disk;
  const FileCache& cache = disk.Kept();
  {
    DirectoryFiles first(m.dir.Path().string(), kNative, &disk);
    EXPECT_TRUE(first.IsFile("moving.txt"));
  }
  const FileStamp d = StampOf(m.dir.Path().string());
  const NameTable* kept = cache.FindListing(d);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(KindOf(*kept, "plain.txt"), Kind(EntryKind::kRegular));
  EXPECT_EQ(KindOf(*kept, "folder.txt"), Kind(EntryKind::kDirectory));
  EXPECT_EQ(KindOf(*kept, "link.txt"), Kind(EntryKind::kRegular, true));
  EXPECT_EQ(KindOf(*kept, "dirlink.txt"), Kind(EntryKind::kDirectory, true));
  EXPECT_EQ(KindOf(*kept, "broken.txt"), Kind(EntryKind::kMissing, true));
  EXPECT_EQ(KindOf(*kept, "pipe.txt"), Kind(EntryKind::kOther));
  EXPECT_EQ(kept->Find("."), NameTable::kNone);
  EXPECT_EQ(kept->Find(".."), NameTable::kNone);

  // What a link leads to can change while its folder stays as it was.
  fs::remove(elsewhere / "t");
  fs::create_directory(elsewhere / "t");
  {
    DirectoryFiles second(m.dir.Path().string(), kNative, &disk);
    EXPECT_FALSE(second.IsFile("moving.txt"));
    EXPECT_TRUE(second.Exists("moving.txt"));
  }

  {
    AtomicFile file(m.dir / "new.txt", &disk);
    file.Write("n");
    file.Commit();
  }
  EXPECT_EQ(cache.FindListing(d), nullptr);
  DirectoryFiles third(m.dir.Path().string(), kNative, &disk);
  EXPECT_TRUE(third.IsFile("new.txt"));
}

}  // namespace
}  // namespace zentrova
