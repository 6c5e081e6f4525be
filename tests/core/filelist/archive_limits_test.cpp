// Compressed archives that unpack to far more than they store, or whose header asks for a
// huge dictionary, are given up within the reader's limits and count as unreadable.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "filelist/archive_description.h"
#include "filelist/description_import.h"
#include "support/archive_bombs.h"
#include "support/archive_fixtures.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using testing::Bomb;
using testing::kBombDiz;
using testing::Packed;
using testing::SmallTar;
using testing::TempDir;
using testing::WriteBytes;
using testing::XzAskingForHugeDictionary;
using testing::ZstdAskingForHugeWindow;

struct BombCase {
  const char* name;
  int filter;
  const char* extension;
};

class Bombs : public ::testing::TestWithParam<BombCase> {};

TEST_P(Bombs, AFewMebibytesAreReadAGibibyteIsCutAtTheUnpackLimit) {
  TempDir dir;
  const std::string small = Bomb(GetParam().filter, 2);
  const std::string big = Bomb(GetParam().filter, 1024);
  // A bomb, not a big file: it unpacks to hundreds of times its size (gzip the least).
  ASSERT_LT(big.size() * 500, uint64_t{1024} << 20);
  const std::string smallName = std::string("small") + GetParam().extension;
  const std::string bigName = std::string("big") + GetParam().extension;
  WriteBytes(dir / smallName, small);
  WriteBytes(dir / bigName, big);

  std::string text;
  ArchiveReadCost cost;
  ASSERT_EQ(ReadArchiveDescription(dir / smallName, text, {}, &cost), ArchiveLookup::kFound);
  EXPECT_EQ(text, kBombDiz);
  EXPECT_GT(cost.bytesUnpacked, uint64_t{2} << 20);
  EXPECT_FALSE(cost.overBudget);

  const ArchiveReadLimits limits;
  EXPECT_EQ(ReadArchiveDescription(dir / bigName, text, limits, &cost), ArchiveLookup::kUnreadable);
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(cost.overBudget);
  EXPECT_LE(cost.bytesUnpacked, limits.unpackedBytes);
  EXPECT_LE(cost.bytesRead, limits.streamBytes);

  // The scan counts it with the archives it could not read, and goes on.
  DescriptionImporter importer;
  ImportedDescription found;
  EXPECT_FALSE(importer.Find(dir.Str(), bigName, found));
  EXPECT_TRUE(importer.Find(dir.Str(), smallName, found));
  EXPECT_EQ(importer.UnreadableArchives(), 1);
}

INSTANTIATE_TEST_SUITE_P(Filters, Bombs,
                         ::testing::Values(BombCase{"bzip2", ARCHIVE_FILTER_BZIP2, ".tar.bz2"},
                                           BombCase{"xz", ARCHIVE_FILTER_XZ, ".tar.xz"},
                                           BombCase{"gzip", ARCHIVE_FILTER_GZIP, ".tgz"},
                                           BombCase{"zstd", ARCHIVE_FILTER_ZSTD, ".tar.zst"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveLimits, AStreamAskingForMoreMemoryThanAllowedIsRefused) {
  const struct {
    const char* what;
    std::string plain;
    std::string huge;
  } cases[] = {
      {"xz", Packed(SmallTar(), ARCHIVE_FILTER_XZ), XzAskingForHugeDictionary()},
      {"zstd", Packed(SmallTar(), ARCHIVE_FILTER_ZSTD), ZstdAskingForHugeWindow()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    ArchiveReadCost cost;
    ASSERT_EQ(ReadArchiveDescriptionBytes(c.plain, text, {}, &cost), ArchiveLookup::kFound);
    EXPECT_EQ(text, kBombDiz);
    EXPECT_EQ(ReadArchiveDescriptionBytes(c.huge, text, {}, &cost), ArchiveLookup::kUnreadable);
    EXPECT_TRUE(cost.overBudget);
    EXPECT_TRUE(text.empty());
  }
  // The largest dictionary xz writes by itself (64 MiB, xz -9) is still allowed.
  std::string text;
  EXPECT_EQ(ReadArchiveDescriptionBytes(
                testing::WithXzDictionary(Packed(SmallTar(), ARCHIVE_FILTER_XZ), 28), text),
            ArchiveLookup::kFound);
  EXPECT_EQ(text, kBombDiz);
}

TEST(ArchiveLimits, TheMembersASolidRarDecodesToSkipThemCountAgainstTheUnpackLimit) {
  const std::vector<testing::Member> members = {{"big.bin", std::string(8 << 10, 'x')},
                                                {"FILE_ID.DIZ", kBombDiz}};
  ArchiveReadLimits small;
  small.unpackedBytes = 4 << 10;
  const std::string solid = testing::StoredRar(true, members);
  const std::string plain = testing::StoredRar(false, members);
  std::string text;
  ArchiveReadCost cost;
  ASSERT_EQ(ReadArchiveDescriptionBytes(solid, text, {}, &cost), ArchiveLookup::kFound);
  EXPECT_EQ(text, kBombDiz);
  EXPECT_EQ(ReadArchiveDescriptionBytes(solid, text, small, &cost), ArchiveLookup::kUnreadable);
  EXPECT_TRUE(cost.overBudget);
  EXPECT_TRUE(text.empty());
  // Another RAR's members are skipped by seeking past them: nothing is decoded.
  ASSERT_EQ(ReadArchiveDescriptionBytes(plain, text, small, &cost), ArchiveLookup::kFound);
  EXPECT_EQ(text, kBombDiz);
}

TEST(ArchiveLimits, TheMembersBeforeTheDescriptionInACabinetsFolderCountAgainstTheUnpackLimit) {
  const testing::Member big{"big.bin", std::string(8 << 10, 'x')};
  const testing::Member diz{"FILE_ID.DIZ", kBombDiz};
  ArchiveReadLimits small;
  small.unpackedBytes = 4 << 10;
  const std::string after = testing::Cabinet({big, diz});
  std::string text;
  ArchiveReadCost cost;
  ASSERT_EQ(ReadArchiveDescriptionBytes(after, text, {}, &cost), ArchiveLookup::kFound);
  EXPECT_EQ(text, kBombDiz);
  EXPECT_EQ(ReadArchiveDescriptionBytes(after, text, small, &cost), ArchiveLookup::kUnreadable);
  EXPECT_TRUE(cost.overBudget);
  EXPECT_TRUE(text.empty());
  // The description first, or a stored folder, which is read where the member lies.
  for (const std::string& cabinet :
       {testing::Cabinet({diz, big}), testing::Cabinet({big, diz}, true)}) {
    ASSERT_EQ(ReadArchiveDescriptionBytes(cabinet, text, small, &cost), ArchiveLookup::kFound);
    EXPECT_EQ(text, kBombDiz);
  }
}

TEST(ArchiveLimits, AnArchiveOutOfTimeIsUnreadable) {
  const std::string tarGz = Packed(SmallTar(), ARCHIVE_FILTER_GZIP);
  std::string text;
  ArchiveReadCost cost;
  ASSERT_EQ(ReadArchiveDescriptionBytes(tarGz, text, {}, &cost), ArchiveLookup::kFound);
  ArchiveReadLimits noTime;
  noTime.time = std::chrono::milliseconds(0);
  EXPECT_EQ(ReadArchiveDescriptionBytes(tarGz, text, noTime, &cost), ArchiveLookup::kUnreadable);
  EXPECT_TRUE(cost.overBudget);
  EXPECT_EQ(ReadArchiveDescriptionBytes(SmallTar(), text, noTime, &cost),
            ArchiveLookup::kUnreadable);
}

}  // namespace
}  // namespace zentrova
