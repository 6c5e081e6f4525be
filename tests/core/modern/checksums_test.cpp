#include "modern/checksums.h"

#include <gtest/gtest.h>

#include <filesystem>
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
