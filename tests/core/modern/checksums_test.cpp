#include "modern/checksums.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modern/sha256.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::MakeGrid;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// SHA-256 of "abc" and of nothing, as the standard gives them.
constexpr const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr const char* kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

class ChecksumsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Sha256Available()) GTEST_SKIP() << "this build makes no checksums";
    WriteBytes(dir_.Path() / "abc.txt", "abc");
    WriteBytes(dir_.Path() / "sub" / "empty.bin", "");
    // More than one block of the reader, so that the blocks are joined right.
    WriteBytes(dir_.Path() / "big.bin", std::string((3 << 20) + 17, 'x'));
  }
  FileGrid Grid() const {
    return MakeGrid({{"A", "abc.txt", "3", "01.01.24", "", "a.txt"},
                     {"E", "sub/empty.bin", "0", "01.01.24", "", "e.txt"},
                     {"B", "big.bin", "1", "01.01.24", "", "b.txt"},
                     {"M", "missing.zip", "1", "01.01.24", "", "m.txt"}});
  }
  TempDir dir_;
};

TEST_F(ChecksumsTest, EveryFileIsReadOnceThenTakenFromWhatIsKept) {
  const FileGrid grid = Grid();
  const RowSums first = ComputeChecksums(grid, dir_.Path().string(), PathStyle::Native(), {}, 3);
  ASSERT_EQ(first.hex.size(), 4u);
  EXPECT_EQ(first.hex[0], kAbc);
  EXPECT_EQ(first.hex[1], kEmpty);
  EXPECT_EQ(first.hex[2], "6f82050b9ee115847382cbdec71f9269e2f842af979d1af5de548c572436c5de");
  EXPECT_EQ(first.hex[3], "");
  ASSERT_EQ(first.problems.size(), 1u);
  EXPECT_EQ(first.problems[0].rfind("missing.zip: ", 0), 0u);
  EXPECT_EQ(first.filesRead, 3u);

  // Through the manifest's lines, as the next run finds them.
  std::string manifest = "# header\nindex.html\n";
  AppendKeptSums(manifest, first.kept);
  const KeptSums kept = ParseKeptSums(manifest);
  ASSERT_EQ(kept.size(), 3u);
  const RowSums second = ComputeChecksums(grid, dir_.Path().string(), PathStyle::Native(), kept);
  EXPECT_EQ(second.hex, first.hex);
  EXPECT_EQ(second.filesRead, 0u);

  // A file of another size is read again; the others are not.
  WriteBytes(dir_.Path() / "abc.txt", "abcd");
  const RowSums third = ComputeChecksums(grid, dir_.Path().string(), PathStyle::Native(), kept);
  EXPECT_EQ(third.filesRead, 1u);
  EXPECT_NE(third.hex[0], kAbc);
  EXPECT_EQ(third.hex[1], kEmpty);
}

TEST_F(ChecksumsTest, AKeptSumOfAnotherFileIsNeverTaken) {
  const FileGrid grid = Grid();
  const RowSums first = ComputeChecksums(grid, dir_.Path().string(), PathStyle::Native(), {});
  KeptSums kept = first.kept;
  // Same size, same time, another file number: a file put in its place.
  kept["abc.txt"].ino += 1;
  kept["abc.txt"].hex = std::string(64, '0');
  const RowSums second = ComputeChecksums(grid, dir_.Path().string(), PathStyle::Native(), kept);
  EXPECT_EQ(second.hex[0], kAbc);
  EXPECT_EQ(second.filesRead, 1u);
}

// A file that changes while it is read. The digest handed in stands for a reader caught
// half-way: it takes the first half of the bytes as they were, lets the change happen, and
// sums that half with the rest of the bytes as they are now, the torn state no moment of the
// file ever held. Only when the file has stopped changing does it read it whole.
struct ChangeWhileReadCase {
  const char* name;
  std::string before;  // the file's bytes when the run starts
  // Changes the file during the given read (0 the first); the last change leaves "abc".
  std::function<void(const fs::path&, int read)> change;
  int changingReads;  // the first reads during which it changes
};

void PrintTo(const ChangeWhileReadCase& c, std::ostream* os) { *os << c.name; }

class ChangeWhileRead : public ::testing::TestWithParam<ChangeWhileReadCase> {
 protected:
  void SetUp() override {
    if (!Sha256Available()) GTEST_SKIP() << "this build makes no checksums";
  }
  TempDir dir_, side_;
};

TEST_P(ChangeWhileRead, IsReadAgainOrReportedNeverGivenATornSum) {
  const ChangeWhileReadCase& c = GetParam();
  const fs::path file = dir_.Path() / "f.bin";
  WriteBytes(file, c.before);
  int reads = 0;
  std::vector<std::string> tornSums;
  const FileDigest tearing = [&](const std::string& path, std::string& hex, std::string& why) {
    if (reads++ >= c.changingReads) return Sha256OfFile(path, hex, why);
    const std::string was = ReadBytes(path);
    c.change(path, reads - 1);
    const std::string now = ReadBytes(path);
    const size_t half = was.size() / 2;
    const fs::path torn = side_.Path() / "torn.bin";
    WriteBytes(torn, was.substr(0, half) + (half < now.size() ? now.substr(half) : ""));
    if (!Sha256OfFile(torn.string(), hex, why)) return false;
    tornSums.push_back(hex);
    return true;
  };
  const FileGrid grid = MakeGrid({{"F", "f.bin", "3", "01.01.24", "", "f.txt"}});
  const RowSums sums =
      ComputeChecksums(grid, dir_.Path().string(), PathStyle::Native(), {}, 1, {}, tearing);

  ASSERT_EQ(sums.hex.size(), 1u);
  EXPECT_EQ(sums.filesRead, 1u);
  for (const std::string& torn : tornSums) EXPECT_NE(sums.hex[0], torn);
  if (c.changingReads < 3) {
    // Read once more after it stopped changing: the sum of what the file holds now.
    EXPECT_EQ(reads, c.changingReads + 1);
    EXPECT_EQ(sums.hex[0], kAbc);
    EXPECT_TRUE(sums.problems.empty());
    ASSERT_EQ(sums.kept.count("f.bin"), 1u);
    EXPECT_EQ(sums.kept.at("f.bin").size, 3);
    EXPECT_EQ(sums.kept.at("f.bin").hex, kAbc);
  } else {
    // Never still: reported, with no sum on its row, in SHA256SUMS or kept for the next run.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(sums.hex[0], "");
    EXPECT_EQ(sums.problems, std::vector<std::string>{"f.bin: it changed while it was read"});
    EXPECT_TRUE(sums.kept.empty());
    EXPECT_EQ(ChecksumsText(grid, sums.hex, '/'), "");
  }
}

// Writes text over the file; its time is then set apart from the one it had, so that the
// change shows however coarse the file system's clock is.
void RewriteSameSize(const fs::path& path, const std::string& text) {
  const fs::file_time_type was = fs::last_write_time(path);
  WriteBytes(path, text);
  fs::last_write_time(path, was - std::chrono::seconds(10));
}
void Rewrite(const fs::path& path, int) { RewriteSameSize(path, "abc"); }
void RewriteLonger(const fs::path& path, int) { WriteBytes(path, "abc"); }
void Truncate(const fs::path& path, int) { fs::resize_file(path, 3); }
void ReplaceByRename(const fs::path& path, int) {
  const fs::path other = path.parent_path() / "other.bin";
  WriteBytes(other, "abc");
  fs::rename(other, path);
}
// Other bytes at each read, "abc" after the second.
void RewriteTwice(const fs::path& path, int read) {
  RewriteSameSize(path, read == 0 ? "qrs" : "abc");
}
void Flip(const fs::path& path, int read) { RewriteSameSize(path, read % 2 == 0 ? "abc" : "xyz"); }

INSTANTIATE_TEST_SUITE_P(
    Checksums, ChangeWhileRead,
    ::testing::Values(ChangeWhileReadCase{"RewrittenWithTheSameSize", "xyz", Rewrite, 1},
                      ChangeWhileReadCase{"IsRewrittenLonger", "xy", RewriteLonger, 1},
                      ChangeWhileReadCase{"IsCutShort", "abcdefgh", Truncate, 1},
                      ChangeWhileReadCase{"IsReplacedByAnother", "xyz", ReplaceByRename, 1},
                      ChangeWhileReadCase{"ChangesTwice", "xyz", RewriteTwice, 2},
                      ChangeWhileReadCase{"NeverStopsChanging", "xyz", Flip, 3}),
    [](const ::testing::TestParamInfo<ChangeWhileReadCase>& info) { return info.param.name; });

TEST(KeptSums, DamagedLinesAreIgnoredAndNamesKeepTheirTabs) {
  KeptSums sums;
  sums["a\tb.zip"] = {5, 1700000000, 123, 42, std::string(64, 'a')};
  std::string manifest;
  AppendKeptSums(manifest, sums);
  manifest += "#sha256\tnothex\t1\t2\t3\t4\tx.zip\n";
  manifest += "#sha256\t" + std::string(64, 'b') + "\t1\t2\t3\tx.zip\n";  // a field short
  manifest += "#sha256\t" + std::string(64, 'c') + "\t-\t2\t3\t4\ty.zip\n";
  const KeptSums read = ParseKeptSums(manifest);
  ASSERT_EQ(read.size(), 1u);
  const KeptSum& k = read.at("a\tb.zip");
  EXPECT_EQ(k.size, 5);
  EXPECT_EQ(k.mtimeSec, 1700000000);
  EXPECT_EQ(k.mtimeNsec, 123);
  EXPECT_EQ(k.ino, 42u);
}

TEST(ChecksumsText, LinesAsSha256sumReadsThem) {
  const FileGrid grid = MakeGrid({{"A", "sub/a b.zip", "1", "", "", ""},
                                  {"B", "no sum.zip", "1", "", "", ""},
                                  {"C", "back\\slash.zip", "1", "", "", ""}});
  const std::vector<std::string> hex = {std::string(64, 'a'), "", std::string(64, 'c')};
  EXPECT_EQ(ChecksumsText(grid, hex, '/'), std::string(64, 'a') + "  sub/a b.zip\n\\" +
                                               std::string(64, 'c') + "  back\\\\slash.zip\n");
  // Windows lists write their own separator between folders; the file has "/".
  const FileGrid windows = MakeGrid({{"A", "sub\\deep/a.zip", "1", "", "", ""}});
  EXPECT_EQ(ChecksumsText(windows, {std::string(64, 'a')}, '\\'),
            std::string(64, 'a') + "  sub/deep/a.zip\n");
}

}  // namespace
}  // namespace zentrova
