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

// A solid RAR decodes its members to skip them, and a cabinet decodes its folder from the
// start: what comes before the description counts against the unpack limit. Where nothing
// before it is decoded, nothing counts.
TEST(ArchiveLimits, WhatIsDecodedBeforeTheDescriptionCountsAgainstTheUnpackLimit) {
  const testing::Member big{"big.bin", std::string(8 << 10, 'x')};
  const testing::Member diz{"FILE_ID.DIZ", kBombDiz};
  ArchiveReadLimits small;
  small.unpackedBytes = 4 << 10;
  const struct {
    const char* what;
    std::string archive;
    bool decodedBefore;
  } cases[] = {
      {"solid RAR", testing::StoredRar(true, {big, diz}), true},
      {"other RAR, skipped by seeking", testing::StoredRar(false, {big, diz}), false},
      {"cabinet", testing::Cabinet({big, diz}), true},
      {"cabinet, the description first", testing::Cabinet({diz, big}), false},
      {"stored cabinet, read where the member lies", testing::Cabinet({big, diz}, true), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    ArchiveReadCost cost;
    ASSERT_EQ(ReadArchiveDescriptionBytes(c.archive, text, {}, &cost), ArchiveLookup::kFound);
    EXPECT_EQ(text, kBombDiz);
    EXPECT_EQ(ReadArchiveDescriptionBytes(c.archive, text, small, &cost),
              c.decodedBefore ? ArchiveLookup::kUnreadable : ArchiveLookup::kFound);
    EXPECT_EQ(cost.overBudget, c.decodedBefore);
    EXPECT_EQ(text, c.decodedBefore ? "" : kBombDiz);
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
