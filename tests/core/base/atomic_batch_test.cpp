#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "base/atomic_file.h"
#include "base/disk.h"
#include "base/errors.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

bool CommitInto(AtomicBatch& batch, const std::string& target, const std::string& bytes,
                Disk* disk = nullptr) {
  AtomicFile file(target, disk, &batch);
  file.Write(bytes);
  file.Commit();
  return file.Replaced();
}

TEST(AtomicBatch, FilesAppearTogetherWhenTheBatchIsFinished) {
  TempDir dir;
  WriteBytes(dir / "b.htm", "old b");
  AtomicBatch batch;
  CommitInto(batch, dir / "a.htm", "new a");
  CommitInto(batch, dir / "b.htm", "new b");
  EXPECT_TRUE(batch.Holds(dir / "a.htm"));
  // Until the end nothing is replaced: a new page is not there, an old one unchanged.
  EXPECT_FALSE(fs::exists(dir / "a.htm"));
  EXPECT_EQ(ReadBytes(dir / "b.htm"), "old b");
  batch.Finish();
  EXPECT_FALSE(batch.Holds(dir / "a.htm"));
  EXPECT_EQ(ReadBytes(dir / "a.htm"), "new a");
  EXPECT_EQ(ReadBytes(dir / "b.htm"), "new b");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"a.htm", "b.htm"}));
}

TEST(AtomicBatch, DroppedUnfinishedItLeavesTheTargetsAndNoTemporary) {
  TempDir dir;
  WriteBytes(dir / "b.htm", "old b");
  {
    AtomicBatch batch;
    CommitInto(batch, dir / "a.htm", "new a");
    CommitInto(batch, dir / "b.htm", "new b");
  }
  EXPECT_EQ(ReadBytes(dir / "b.htm"), "old b");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"b.htm"});
}

TEST(AtomicBatch, AFullBatchFinishesByItself) {
  TempDir dir;
  AtomicBatch batch(2);
  CommitInto(batch, dir / "a.htm", "a");
  CommitInto(batch, dir / "b.htm", "b");
  CommitInto(batch, dir / "c.htm", "c");
  EXPECT_EQ(ReadBytes(dir / "a.htm"), "a");
  EXPECT_EQ(ReadBytes(dir / "b.htm"), "b");
  EXPECT_FALSE(fs::exists(dir / "c.htm"));
  batch.Finish();
  EXPECT_EQ(ReadBytes(dir / "c.htm"), "c");
}

TEST(AtomicBatch, UnchangedBytesAreNotHeldAndTheFileStays) {
  TempDir dir;
  const std::string target = dir / "same.htm";
  WriteBytes(target, "same");
  const auto stamp = fs::last_write_time(target) - std::chrono::hours(1);
  fs::last_write_time(target, stamp);
  AtomicBatch batch;
  AtomicFile file(target, nullptr, &batch);
  file.Write("same");
  // No temporary is made while the bytes still match: a run over an unchanged site
  // creates and removes nothing.
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"same.htm"});
  file.Commit();
  EXPECT_FALSE(file.Replaced());
  EXPECT_FALSE(batch.Holds(target));
  batch.Finish();
  EXPECT_EQ(fs::last_write_time(target), stamp);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"same.htm"});
}

TEST(AtomicBatch, AFileThatDiffersLateIsWrittenWhole) {
  TempDir dir;
  const std::string target = dir / "page.htm";
  const std::string head(100000, 'h');  // more than fits the buffer, still matching
  WriteBytes(target, head + "old tail");
  AtomicBatch batch;
  {
    AtomicFile file(target, nullptr, &batch);
    file.Write(head);
    file.Write("new tail");
    file.Commit();
    EXPECT_TRUE(file.Replaced());
  }
  batch.Finish();
  EXPECT_EQ(ReadBytes(target), head + "new tail");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"page.htm"});
}

// In a folder the run made, a file is made without asking what stands at its name; the run
// still knows the files it wrote there, so writing one again is a write over it.
TEST(AtomicBatch, InAFolderTheRunMadeItsOwnFilesAreStillFound) {
  TempDir dir;
  Disk disk;
  const std::string made = dir / "made";
  disk.MakeFolders(made);
  AtomicBatch batch;
  EXPECT_TRUE(CommitInto(batch, made + "/a.js", "first", &disk));
  // Twice in one batch, the first still waiting: the later bytes win.
  EXPECT_TRUE(CommitInto(batch, made + "/a.js", "second", &disk));
  batch.Finish();
  EXPECT_EQ(ReadBytes(made + "/a.js"), "second");
  EXPECT_FALSE(CommitInto(batch, made + "/a.js", "second", &disk));
  EXPECT_TRUE(CommitInto(batch, made + "/a.js", "third", &disk));
  batch.Finish();
  EXPECT_EQ(ReadBytes(made + "/a.js"), "third");
  EXPECT_EQ(fs::directory_iterator(made)->path().filename(), "a.js");
  EXPECT_EQ(std::distance(fs::directory_iterator(made), fs::directory_iterator()), 1);
  // A name no file system takes is refused there too, naming the file.
  const std::string tooLong = made + "/" + std::string(300, 'n') + ".js";
  try {
    CommitInto(batch, tooLong, "x", &disk);
    ADD_FAILURE() << "a name of 303 bytes was taken";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), std::errc::filename_too_long);
    EXPECT_EQ(e.path(), tooLong);
  }
}

// A folder that was there already is not the run's: what stands in it is looked at.
TEST(AtomicBatch, InAFolderThatWasThereTheFilesThereAreCompared) {
  TempDir dir;
  const std::string there = dir / "there";
  fs::create_directory(there);
  WriteBytes(there + "/a.js", "same");
  Disk disk;
  disk.MakeFolders(there);
  AtomicBatch batch;
  EXPECT_FALSE(CommitInto(batch, there + "/a.js", "same", &disk));
  batch.Finish();
  EXPECT_EQ(ReadBytes(there + "/a.js"), "same");
}

TEST(AtomicBatch, InTheBackgroundEveryFileIsInPlaceAfterFinish) {
  TempDir dir;
  Disk disk;
  const std::string made = dir / "made";
  disk.MakeFolders(made);
  WriteBytes(dir / "old.htm", "old");
  std::set<std::string> names;
  {
    AtomicBatch batch(4, AtomicBatch::Writing::kInBackground);
    for (int i = 0; i < 10; ++i) {
      const std::string name = "p" + std::to_string(i) + ".js";
      CommitInto(batch, made + "/" + name, std::string(static_cast<size_t>(i) * 1000, 'a' + i),
                 &disk);
      names.insert(name);
    }
    // One larger than the thread takes whole, and one over a file that was there.
    CommitInto(batch, made + "/large.js", std::string(3 << 20, 'L'), &disk);
    names.insert("large.js");
    EXPECT_TRUE(CommitInto(batch, dir / "old.htm", "new", &disk));
    batch.Finish();
    EXPECT_EQ(ReadBytes(dir / "old.htm"), "new");
    EXPECT_EQ(ReadBytes(made + "/p7.js"), std::string(7000, 'h'));
    EXPECT_EQ(ReadBytes(made + "/large.js"), std::string(3 << 20, 'L'));
    EXPECT_EQ(ReadBytes(made + "/p0.js"), "");
  }
  EXPECT_EQ(testing::Entries(made), names);
}

TEST(AtomicBatch, InTheBackgroundAFailureNamesItsFileAndKeepsTheFilesBeforeIt) {
  TempDir dir;
  Disk disk;
  const std::string kept = dir / "kept";
  const std::string gone = dir / "gone";
  disk.MakeFolders(kept);
  disk.MakeFolders(gone);
  fs::remove(gone);  // the thread cannot make its file there
  AtomicBatch batch(1024, AtomicBatch::Writing::kInBackground);
  std::string failed;
  try {
    CommitInto(batch, kept + "/before.js", "before", &disk);
    CommitInto(batch, gone + "/lost.js", "lost", &disk);
    // Committed after the failure (whether the caller has heard of it yet or not).
    CommitInto(batch, kept + "/after.js", "after", &disk);
    batch.Finish();
  } catch (const IoError& e) {
    failed = e.path();
  }
  EXPECT_EQ(failed, gone + "/lost.js");
  EXPECT_EQ(ReadBytes(kept + "/before.js"), "before");
  EXPECT_EQ(testing::Entries(kept), std::set<std::string>{"before.js"});
  // Heard once, the batch goes on.
  CommitInto(batch, kept + "/next.js", "next", &disk);
  batch.Finish();
  EXPECT_EQ(testing::Entries(kept), (std::set<std::string>{"before.js", "next.js"}));
}

TEST(AtomicBatch, InTheBackgroundDroppedUnfinishedItLeavesNothing) {
  TempDir dir;
  Disk disk;
  const std::string made = dir / "made";
  disk.MakeFolders(made);
  {
    AtomicBatch batch(1024, AtomicBatch::Writing::kInBackground);
    for (int i = 0; i < 50; ++i) {
      CommitInto(batch, made + "/p" + std::to_string(i) + ".js", std::string(5000, 'x'), &disk);
    }
  }
  EXPECT_EQ(testing::Entries(made), std::set<std::string>{});
}

TEST(AtomicBatch, AFailedRenameNamesItsTargetAndLeavesTheRestAsTheyWere) {
  TempDir dir;
  WriteBytes(dir / "c.htm", "old c");
  AtomicBatch batch;
  CommitInto(batch, dir / "a.htm", "new a");
  CommitInto(batch, dir / "b.htm", "new b");
  CommitInto(batch, dir / "c.htm", "new c");
  // A folder that turns up in the place of a page while it waits cannot be replaced.
  fs::create_directory(dir / "b.htm");
  fs::create_directory(dir / "b.htm/inside");
  try {
    batch.Finish();
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("Unable to write " + std::string(dir / "b.htm")),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(ReadBytes(dir / "a.htm"), "new a");
  EXPECT_EQ(ReadBytes(dir / "c.htm"), "old c");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"a.htm", "b.htm", "c.htm"}));
}

}  // namespace
}  // namespace zentrova
