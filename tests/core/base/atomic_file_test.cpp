/*
 * Takes AtomicFile through construction, writing, Commit and destruction in a temporary folder,
 * then checks the target's bytes and often the folder's listing, so that a leftover temporary
 * fails a test just as wrong contents do. Where the destructor has to clean up, the object sits in
 * an inner scope or an optional, so it is gone before the folder is listed. Errors are expected as
 * IoError, from the constructor when the target cannot be used at all and from Commit when trouble
 * comes later. Tests that need POSIX files or a file size limit skip themselves elsewhere.
 */
#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/folder.h"
#include "support/file_helpers.h"
#include "support/platform_files.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(AtomicFile, CommitReplacesTheTarget) {
  TempDir dir;
  const std::string target = dir / "out.htm";
  // These 46 bytes give way to 15, so writing over them in place without cutting the file would
  // leave an old tail.
  WriteBytes(target, "old contents that are longer than the new ones");
  {
    AtomicFile f(target);
    EXPECT_EQ(f.Target(), target);
    f.WriteLine("first");
    // Write adds no line end and WriteLine adds CR LF, so "sec" and "ond" join into one line.
    f.Write("sec");
    f.WriteLine("ond");
    f.Commit();
  }
  EXPECT_EQ(ReadBytes(target), "first\r\nsecond\r\n");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"out.htm"});
}

TEST(AtomicFile, LargeTextArrivesWhole) {
  TempDir dir;
  const std::string target = dir / "big.txt";
  std::string expected;
  {
    AtomicFile f(target);
    // The lines add up to 228890 bytes, more than one buffer holds, so a piece lost or doubled
    // between two flushes shows in the comparison.
    for (int i = 0; i < 20000; ++i) {
      const std::string line = "line " + std::to_string(i);
      f.WriteLine(line);
      expected += line + "\r\n";
    }
    f.Commit();
  }
  EXPECT_EQ(ReadBytes(target), expected);
}

TEST(AtomicFile, WithoutCommitTheOldFileStaysAndNoTemporaryIsLeft) {
  TempDir dir;
  const std::string target = dir / "list.htm";
  WriteBytes(target, "old");
  {
    AtomicFile f(target);
    f.WriteLine(std::string(100000, 'x'));  // large enough to reach the disk before the end
  }
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"list.htm"});
}

TEST(AtomicFile, WithoutCommitNoNewFileAppears) {
  TempDir dir;
  { AtomicFile f(dir / "new.htm"); }
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(AtomicFile, MissingDirectoryThrowsNamingTheFile) {
  TempDir dir;
  const std::string target = dir / "no-such-dir/out.htm";
  try {
    AtomicFile f(target);
    // Getting here means the constructor took the path; a missing folder has to be reported before
    // any text is written.
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
  }
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  if (!testing::FileSizeLimit::Available())
    GTEST_SKIP() << "Windows puts no cap on the size of a file";
  TempDir dir;
  const std::string target = dir / "cat.htm";
  WriteBytes(target, "old");
  // An optional lets the test destroy the file by hand, after the size limit's block has ended and
  // before the folder is listed.
  std::optional<AtomicFile> f(std::in_place, target);
  f->WriteLine(std::string(1000, 'x'));
  {
    // The 1002 bytes must still be in the buffer when the limit of 100 starts, so that the write
    // fails inside Commit and not in WriteLine.
    FileSizeLimit limit(100);
    try {
      f->Commit();
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
    }
  }
  f.reset();
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"cat.htm"});
}

// A folder at the target is refused before a byte is written; one that turns up while the
// file is written makes the commit fail. Either way it stays as it was.
TEST(AtomicFile, TargetThatIsADirectoryIsNeverReplaced) {
  TempDir dir;
  const std::string target = dir / "taken";
  std::filesystem::create_directory(target);
  WriteBytes(dir / "taken/inside", "x");
  try {
    AtomicFile f(target);
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to create " + target + ": Is a directory");
  }
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"taken"});
  // Frees the name, so the second half can start with a constructor that succeeds.
  std::filesystem::remove_all(target);
  {
    AtomicFile f(target);
    // The folder has to appear between the constructor and Commit; any earlier and the constructor
    // would refuse it, as above.
    std::filesystem::create_directory(target);
    WriteBytes(dir / "taken/inside", "x");
    f.WriteLine("text");
    try {
      f.Commit();
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"taken"});
  EXPECT_EQ(ReadBytes(dir / "taken/inside"), "x");
}

TEST(AtomicFile, NameOfTheLongestLegalLengthCanBeWritten) {
  TempDir dir;
  const std::string name = std::string(251, 'n') + ".htm";  // 255 bytes, the most a name holds
  // A temporary named after the target with a suffix added would pass 255 bytes and could not be
  // created.
  AtomicFile f(dir / name);
  f.WriteLine("text");
  f.Commit();
  EXPECT_EQ(ReadBytes(dir / name), "text\r\n");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{name});
}

TEST(AtomicFile, ReplacedFileKeepsItsPermissionBits) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no permission bits";
  TempDir dir;
  const std::string target = dir / "page.htm";
  WriteBytes(target, "old");
  // Mode 0640 differs from the 0644 a new file gets under the common umask of 022, so default bits
  // cannot pass for kept ones.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  AtomicFile f(target);
  f.Write("new");
  f.Commit();
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicFile, LinkStaysAndTheFileItLeadsToIsReplaced) {
  if (!testing::HasPosixFiles())
    GTEST_SKIP() << "on Windows only administrators make symbolic links";
  TempDir dir;
  fs::create_directory(dir / "real");
  WriteBytes(dir / "real/page.htm", "old");
  // The system resolves this text against the link's own folder, so it leads to real/page.htm
  // whatever the working directory is.
  fs::create_symlink("real/page.htm", dir / "link.htm");  // relative, as people make them
  AtomicFile f(dir / "link.htm");
  f.Write("new");
  f.Commit();
  // symlink_status looks at the link itself; status would follow it and report the regular file
  // behind it.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.htm")));
  EXPECT_EQ(ReadBytes(dir / "real/page.htm"), "new");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"link.htm", "real"}));
}

TEST(AtomicFile, UnchangedBytesLeaveTheFileAndItsTimeAlone) {
  TempDir dir;
  const std::string target = dir / "list.htm";
  const std::string text(200000, 'x');  // past one buffer, so the comparison runs in pieces
  WriteBytes(target, text);
  // An hour back, so that a rewrite cannot land on the same time by chance, however coarse the
  // file clock is.
  const auto stamp = fs::last_write_time(target) - std::chrono::hours(1);
  fs::last_write_time(target, stamp);
  // A file renamed into place brings its own inode, which gives away a replacement even if the
  // time were carried over.
  const auto inode = [&] {
    FileStamp st;
    StampOfPath(target, st);
    return st.ino;
  };
  const auto before = inode();
  {
    AtomicFile f(target);
    f.Write(text);
    f.Commit();
    EXPECT_FALSE(f.Replaced());
  }
  EXPECT_EQ(fs::last_write_time(target), stamp);
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"list.htm"});

  // One byte more, one byte less or one byte other: replaced.
  for (const std::string& next : {text + "y", text.substr(1), "y" + text.substr(1)}) {
    // The target is not reset between passes, so each text meets what the pass before left: the
    // length goes from 200000 to 200001, 199999 and 200000.
    AtomicFile f(target);
    f.Write(next);
    f.Commit();
    EXPECT_TRUE(f.Replaced());
    EXPECT_EQ(ReadBytes(target), next);
  }
  EXPECT_NE(fs::last_write_time(target), stamp);
}

// A FIFO in the place of the page is refused at once (never opened, so nothing waits for a
// writer at its other end), and so is one behind a link; both stay as they are.
TEST(AtomicFile, AFifoInThePlaceOfThePageIsRefusedWithoutBlocking) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no FIFOs";
  TempDir dir;
  // Without the pipe the constructor would find a free name and succeed, so the test stops here if
  // none can be made.
  ASSERT_TRUE(testing::MakeFifo(dir / "pipe"));
  std::filesystem::create_symlink(dir / "pipe", dir / "link.htm");
  for (const std::string& target : {dir / "pipe", dir / "link.htm"}) {
    SCOPED_TRACE(target);
    try {
      AtomicFile f(target);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      // For the link, the message names the path the caller gave, not the pipe it leads to.
      EXPECT_EQ(std::string(e.what()), "Unable to create " + target + ": Not a regular file");
    }
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.htm"));
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"link.htm", "pipe"}));
}

}  // namespace
}  // namespace zentrova
