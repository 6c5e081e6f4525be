/*
 * Runs the file functions on real files inside a TempDir and checks both the results and the way
 * failures are reported. Opening reports through an error code, while creating returns false for a
 * name already taken and throws IoError when the directory is missing. Tests that need FIFOs or
 * symbolic links skip themselves where the platform helpers say there are none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/errors.h"
#include "base/folder.h"
#include "base/unique_file.h"
#include "support/file_helpers.h"
#include "support/platform_files.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(OpenRegularFile, ReadsEveryByte) {
  TempDir dir;
  // The length 7 is given because the literal holds a NUL and would otherwise end after "b". The
  // line end and 0x1A are bytes that a text-mode read on Windows would change or take for the end
  // of the file.
  const std::string bytes = std::string("a\r\nb\0\x1A\xFF", 7);
  WriteBytes(dir / "f.txt", bytes);
  std::error_code ec;
  const UniqueFile file = OpenRegularFile(dir / "f.txt", ec);
  ASSERT_TRUE(file.Valid()) << ec.message();
  // The old content must be gone afterwards: ReadAll replaces the string and does not append.
  std::string got = "stale";
  ReadAll(file, dir / "f.txt", got);
  EXPECT_EQ(got, bytes);
}

TEST(OpenRegularFile, OnlyRegularFilesOpenAndNothingBlocks) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no FIFOs";
  TempDir dir;
  WriteBytes(dir / "f", "x");
  // Opening a FIFO for reading normally waits for a writer. Nothing writes to this one, so a
  // blocking open would hang the test rather than fail it.
  ASSERT_TRUE(testing::MakeFifo(dir / "fifo"));
  std::filesystem::create_directory(dir / "d");
  std::filesystem::create_symlink(dir / "f", dir / "link");
  std::filesystem::create_symlink(dir / "fifo", dir / "fifo-link");
  struct Case {
    std::string path;
    bool opens;
    std::error_code code;
  };
  // A link is judged by its target: the one to the file opens, the one to the FIFO is refused. A
  // directory has its own error code, distinct from the one for other special files.
  const Case cases[] = {
      {dir / "f", true, {}},
      {dir / "link", true, {}},
      {dir / "missing", false, std::make_error_code(std::errc::no_such_file_or_directory)},
      {dir / "d", false, std::make_error_code(std::errc::is_a_directory)},
      {dir / "fifo", false, NotRegularFileError()},
      {dir / "fifo-link", false, NotRegularFileError()},
      {"/dev/zero", false, NotRegularFileError()},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    const UniqueFile file = OpenRegularFile(c.path, ec);
    EXPECT_EQ(file.Valid(), c.opens) << c.path;
    // For the paths that open, the expected code is the empty one, so success must leave no error
    // behind.
    EXPECT_EQ(ec, c.code) << c.path << ": " << ec.message();
  }
}

TEST(ReadUpTo, StopsAtTheLimitAndTellsWhetherTheEndWasMet) {
  TempDir dir;
  WriteBytes(dir / "f", std::string(100000, 'a'));
  std::error_code ec;
  UniqueFile file = OpenRegularFile(dir / "f", ec);
  std::string got;
  // The second call goes on where the first stopped. Of 100000 bytes the first takes 70000 and
  // returns false, the second finds the remaining 30000, meets the end and returns true. The size
  // of 30000 also shows that the string is replaced on each call.
  EXPECT_FALSE(ReadUpTo(file, dir / "f", 70000, got));
  EXPECT_EQ(got.size(), 70000u);
  EXPECT_TRUE(ReadUpTo(file, dir / "f", 70000, got));  // the rest
  EXPECT_EQ(got.size(), 30000u);
}

TEST(IoError, CarriesItsCodeAndNamesTheFile) {
  const IoError e("Unable to read", "/x/y.txt", std::make_error_code(std::errc::permission_denied));
  EXPECT_EQ(e.code(), std::errc::permission_denied);
  EXPECT_EQ(
      std::string(e.what()),
      "Unable to read /x/y.txt: " + std::make_error_code(std::errc::permission_denied).message());
  // With an empty error code the message ends after the path, without a colon and reason.
  EXPECT_EQ(std::string(IoError("Unable to open", "/a", {}).what()), "Unable to open /a");
}

TEST(CreateNewFile, CreatesOnlyWhenNothingIsThere) {
  TempDir dir;
  const std::string path = dir / "a.txt";
  EXPECT_TRUE(CreateNewFile(path, "one\r\ntwo\r\n"));
  EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
  EXPECT_FALSE(CreateNewFile(path, "replaced"));
  EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
}

TEST(CreateNewFile, NeverReplacesAnEmptyFileOrFollowsALink) {
  if (!testing::HasPosixFiles())
    GTEST_SKIP() << "on Windows only administrators make symbolic links";
  TempDir dir;
  WriteBytes(dir / "empty.txt", "");
  // An existing file counts as taken even when it holds nothing.
  EXPECT_FALSE(CreateNewFile(dir / "empty.txt", "x"));
  EXPECT_EQ(ReadBytes(dir / "empty.txt"), "");
  // A dangling link would otherwise create the file it points to.
  std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "link.txt");
  EXPECT_FALSE(CreateNewFile(dir / "link.txt", "x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.txt"));
}

TEST(CreateNewFile, MissingDirectoryThrowsWithTheReason) {
  TempDir dir;
  try {
    // False is the answer for a name already taken, so a missing directory has to arrive as an
    // exception with the code and the full path.
    CreateNewFile(dir / "no/a.txt", "x");
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(e.path(), dir / "no/a.txt");
  }
}

TEST(KindOfPath, RegularFilesAndLinksToThem) {
  if (!testing::HasPosixFiles())
    GTEST_SKIP() << "on Windows only administrators make symbolic links";
  TempDir dir;
  WriteBytes(dir / "f", "x");
  std::filesystem::create_directory(dir / "d");
  std::filesystem::create_symlink(dir / "f", dir / "good-link");
  std::filesystem::create_symlink(dir / "gone", dir / "bad-link");
  EXPECT_EQ(KindOfPath(dir / "f"), EntryKind::kRegular);
  EXPECT_EQ(KindOfPath(dir / "good-link"), EntryKind::kRegular);
  EXPECT_EQ(KindOfPath(dir / "d"), EntryKind::kDirectory);
  // KindOfPath follows the link and finds nothing, while PathHasEntry sees the link itself.
  // kMissing therefore does not mean that the name is free.
  EXPECT_EQ(KindOfPath(dir / "bad-link"), EntryKind::kMissing);
  EXPECT_TRUE(PathHasEntry(dir / "bad-link"));
  EXPECT_EQ(KindOfPath(dir / "missing"), EntryKind::kMissing);
  EXPECT_FALSE(PathHasEntry(dir / "missing"));
}

}  // namespace
}  // namespace zentrova
