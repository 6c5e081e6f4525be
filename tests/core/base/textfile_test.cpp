/*
 * Exercises line splitting, whole-file reading, replacement of a file through a temporary one,
 * creation that refuses to overwrite, and the existence check. Splitting works on strings in
 * memory; the other tests use real files, each in its own TempDir. Where the effect of an
 * AtomicFile on disk is checked, an inner scope or a reset ends the object before the directory is
 * read, because its destructor does the cleanup. Comparing the full set of entries then shows a
 * forgotten temporary file as an extra name.
 */
#include "base/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "support/file_helpers.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct Lines {
  std::string text;
  std::vector<std::string> lines;
};
void PrintTo(const Lines& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class LineCursorCases : public ::testing::TestWithParam<Lines> {};

TEST_P(LineCursorCases, SplitsByTheLineRules) {
  LineCursor cursor(GetParam().text);
  std::vector<std::string> got;
  while (!cursor.AtEnd()) {
    got.emplace_back(cursor.ReadLine());
    // No case has more than three lines, so only a cursor that stays in place gets to 100; the
    // assertion then leaves the test instead of looping forever.
    ASSERT_LT(got.size(), 100u) << "cursor does not advance";
  }
  EXPECT_EQ(got, GetParam().lines);
  EXPECT_EQ(cursor.ReadLine(), "");  // reading past the end gives an empty line
  EXPECT_TRUE(cursor.AtEnd());
}

// A line end closes a line without opening another: two CRs after "a" give "a" and one empty line,
// not two. The Ctrl-Z literals are split because a hex escape would also swallow a following hex
// digit such as b. The text with a NUL passes its length, since a plain C string would end there.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineCursorCases,
    ::testing::Values(
        Lines{"", {}}, Lines{"a", {"a"}}, Lines{"a\r\nb\r\n", {"a", "b"}},
        Lines{"a\r\nb", {"a", "b"}}, Lines{"a\rb", {"a", "b"}},  // CR alone ends a line
        Lines{"a\r", {"a"}}, Lines{"a\r\r", {"a", ""}}, Lines{"\r\n", {""}},
        Lines{"a\r\n\r\nb", {"a", "", "b"}},                             // empty line kept
        Lines{"a\nb", {"a\nb"}}, Lines{"\n", {"\n"}},                    // lone LF is ordinary
        Lines{"a\n\rb", {"a\n", "b"}}, Lines{"a\r\n\nb", {"a", "\nb"}},  // one LF per line end
        Lines{"a\x1A"
              "b",
              {"a"}},  // Ctrl-Z ends the text
        Lines{"\x1A"
              "abc",
              {}},
        Lines{"a\r\n\x1A\r\nb", {"a"}}, Lines{"\xD0\x96\r\n\xCF", {"\xD0\x96", "\xCF"}},
        Lines{std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}}));

TEST(TryReadFile, ReadsEveryByte) {
  TempDir dir;
  const std::string bytes = std::string("a\r\nb\0\x1A\xFF", 7);
  WriteBytes(dir / "f.txt", bytes);
  std::string got = "stale";
  ASSERT_TRUE(TryReadFile(dir / "f.txt", got));
  EXPECT_EQ(got, bytes);
}

// The output is emptied on failure, so stale text cannot pass for contents. On POSIX a directory
// can be opened for reading and fails only when read, so a successful open proves nothing.
TEST(TryReadFile, MissingFileOrDirectoryGivesFalse) {
  TempDir dir;
  std::string got = "stale";
  EXPECT_FALSE(TryReadFile(dir / "missing.txt", got));
  EXPECT_EQ(got, "");
  EXPECT_FALSE(TryReadFile(dir.Path().string(), got));
}

TEST(AtomicFile, CommitReplacesTheTarget) {
  TempDir dir;
  const std::string target = dir / "out.htm";
  // The new text is 15 bytes, 7 for the first line and 8 for the second, so overwriting in place
  // without truncation would leave a tail of the old text.
  WriteBytes(target, "old contents that are longer than the new ones");
  {
    AtomicFile f(target);
    EXPECT_EQ(f.Target(), target);
    f.WriteLine("first");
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
    // The constructor itself has to throw, before anything is written. If it does not, FAIL
    // records the error and returns from the test.
    AtomicFile f(target);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
  }
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string target = dir / "cat.htm";
  WriteBytes(target, "old");
  std::optional<AtomicFile> f(std::in_place, target);
  // With its line end this is 1002 bytes, about ten times the limit set below. It is written
  // before the limit applies and has to be still unflushed, at least in part, for Commit to be the
  // call that fails.
  f->WriteLine(std::string(1000, 'x'));
  {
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

TEST(AtomicFile, TargetThatIsADirectoryFailsOnCommit) {
  TempDir dir;
  const std::string target = dir / "taken";
  std::filesystem::create_directory(target);
  WriteBytes(dir / "taken/inside", "x");
  {
    // Only Commit may fail here: the constructor and WriteLine stand outside the try block, so an
    // exception from them would escape the test. A file cannot be renamed over a directory.
    AtomicFile f(target);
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

TEST(CreateNewFile, CreatesOnlyWhenNothingIsThere) {
  TempDir dir;
  const std::string path = dir / "a.txt";
  EXPECT_TRUE(CreateNewFile(path, "one\r\ntwo\r\n"));
  EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
  EXPECT_FALSE(CreateNewFile(path, "replaced"));
  EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
}

TEST(CreateNewFile, NeverReplacesAnEmptyFileOrFollowsALink) {
  TempDir dir;
  WriteBytes(dir / "empty.txt", "");
  EXPECT_FALSE(CreateNewFile(dir / "empty.txt", "x"));
  EXPECT_EQ(ReadBytes(dir / "empty.txt"), "");
  // A dangling link would otherwise create the file it points to.
  std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "link.txt");
  EXPECT_FALSE(CreateNewFile(dir / "link.txt", "x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.txt"));
}

TEST(CreateNewFile, MissingDirectoryGivesFalse) {
  TempDir dir;
  // Unlike AtomicFile, this reports a missing directory by the same false as an existing file, so
  // callers cannot tell the two apart.
  EXPECT_FALSE(CreateNewFile(dir / "no/a.txt", "x"));
}

// Links are judged by their target, so one that leads nowhere counts as missing, and a directory
// does not count as a file.
TEST(FileExists, RegularFilesAndLinksToThem) {
  TempDir dir;
  WriteBytes(dir / "f", "x");
  std::filesystem::create_directory(dir / "d");
  std::filesystem::create_symlink(dir / "f", dir / "good-link");
  std::filesystem::create_symlink(dir / "gone", dir / "bad-link");
  EXPECT_TRUE(FileExists(dir / "f"));
  EXPECT_TRUE(FileExists(dir / "good-link"));
  EXPECT_FALSE(FileExists(dir / "d"));
  EXPECT_FALSE(FileExists(dir / "bad-link"));
  EXPECT_FALSE(FileExists(dir / "missing"));
}

}  // namespace
}  // namespace zentrova
