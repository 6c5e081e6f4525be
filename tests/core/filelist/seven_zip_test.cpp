// A 7z archive's header is read before libarchive is let at it: a folder whose dictionary or
// model is larger than allowed, or a solid folder holding more than allowed before the
// description, is given up without decoding anything; archives as an archiver makes them
// are read as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "filelist/archive_demand.h"
#include "filelist/archive_description.h"
#include "filelist/little_endian.h"
#include "support/archive_bombs.h"
#include "support/file_helpers.h"
#include "support/test_data.h"

namespace zentrova {
namespace {

using testing::kBombDiz;
using testing::PatchSevenZipHeader;
using testing::SevenZipBomb;
using testing::SevenZipLzmaCoder;
using testing::WithPlainSevenZipHeader;
using Verdict = ArchiveDemand::Verdict;

ArchiveDemand DemandOf(const std::string& archive, const ArchiveReadLimits& limits = {}) {
  return SevenZipDemandOf(
      [&archive](uint64_t at, char* out, size_t n) {
        if (at >= archive.size()) return size_t{0};
        return archive.copy(out, n, static_cast<size_t>(at));
      },
      archive.size(), limits);
}

std::string Fixture(const char* name) {
  return testing::ReadBytes(testing::kTestData / "archives" / name);
}

constexpr char kRealDiz[] = "REAL TOOL v2\r\nMade by the archiver itself.\r\n";

TEST(SevenZip, ArchivesAsAnArchiverMakesThemAreRead) {
  // Solid and not, a packed header and a plain one, each method libarchive decodes, a
  // folder, an empty file and a symbolic link beside the description; and a member ending on
  // a 64 KiB boundary before it, which libarchive loses its place after when skipping.
  for (const char* name : {"solid.7z", "plain_header.7z", "nonsolid.7z", "lzma.7z", "ppmd.7z",
                           "bzip2.7z", "deflate.7z", "bcj2.7z", "links.7z", "block_boundary.7z"}) {
    SCOPED_TRACE(name);
    const std::string archive = Fixture(name);
    const ArchiveDemand demand = DemandOf(archive);
    EXPECT_EQ(demand.verdict, Verdict::kFits);
    EXPECT_GT(demand.memory, 0u);
    std::string text;
    ArchiveReadCost cost;
    EXPECT_EQ(ReadArchiveDescriptionBytes(archive, text, {}, &cost), ArchiveLookup::kFound);
    EXPECT_EQ(text, kRealDiz);
    EXPECT_FALSE(cost.overBudget);
  }
}

TEST(SevenZip, TheBytesBeforeTheDescriptionInItsSolidFolderAreCounted) {
  const std::string after = SevenZipBomb(4);
  const std::string before = SevenZipBomb(4, true);
  EXPECT_EQ(DemandOf(after).unpacked, uint64_t{4} << 20);
  EXPECT_EQ(DemandOf(before).unpacked, 0u);

  ArchiveReadLimits small;
  small.unpackedBytes = 1 << 20;
  std::string text;
  ArchiveReadCost cost;
  ASSERT_EQ(ReadArchiveDescriptionBytes(after, text, {}, &cost), ArchiveLookup::kFound);
  EXPECT_EQ(text, kBombDiz);
  EXPECT_EQ(ReadArchiveDescriptionBytes(after, text, small, &cost), ArchiveLookup::kUnreadable);
  EXPECT_TRUE(cost.overBudget);
  EXPECT_TRUE(text.empty());
  // Nothing of the folder was decoded: the header was all that was looked at.
  EXPECT_EQ(cost.bytesUnpacked, 0u);
  ASSERT_EQ(ReadArchiveDescriptionBytes(before, text, small, &cost), ArchiveLookup::kFound);
  EXPECT_EQ(text, kBombDiz);
}

TEST(SevenZip, AFolderAskingForMoreMemoryThanAllowedIsRefused) {
  const std::string plain = WithPlainSevenZipHeader(SevenZipBomb(1));
  const std::string ppmd = Fixture("ppmd.7z");
  const std::string ppmdCoder("\x23\x03\x04\x01\x05\x06\x00\x00\x04\x00", 10);  // 256 KiB
  const std::string lzma2 = Fixture("plain_header.7z");
  const std::string lzma2Coder("\x21\x21\x01\x04", 4);  // the smallest size it writes
  const struct {
    const char* what;
    std::string fits;
    std::string huge;
  } cases[] = {
      {"LZMA", PatchSevenZipHeader(plain, SevenZipLzmaCoder(8 << 20), SevenZipLzmaCoder(64 << 20)),
       PatchSevenZipHeader(plain, SevenZipLzmaCoder(8 << 20), SevenZipLzmaCoder(768u << 20))},
      {"LZMA2", PatchSevenZipHeader(lzma2, lzma2Coder, std::string("\x21\x21\x01\x1C", 4)),
       PatchSevenZipHeader(lzma2, lzma2Coder, std::string("\x21\x21\x01\x24", 4))},
      {"PPMd", ppmd,
       PatchSevenZipHeader(ppmd, ppmdCoder,
                           std::string("\x23\x03\x04\x01\x05\x06\x00\x00\x00\x40", 10))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    ArchiveReadCost cost;
    EXPECT_EQ(DemandOf(c.fits).verdict, Verdict::kFits);
    ASSERT_EQ(ReadArchiveDescriptionBytes(c.fits, text, {}, &cost), ArchiveLookup::kFound);
    EXPECT_FALSE(cost.overBudget);
    const ArchiveDemand demand = DemandOf(c.huge);
    EXPECT_EQ(demand.verdict, Verdict::kTooMuch);
    EXPECT_GE(demand.memory, uint64_t{768} << 20);
    EXPECT_EQ(ReadArchiveDescriptionBytes(c.huge, text, {}, &cost), ArchiveLookup::kUnreadable);
    EXPECT_TRUE(cost.overBudget);
    EXPECT_TRUE(text.empty());
  }
}

TEST(SevenZip, APackedHeaderAskingForAHugeDictionaryIsNotDecoded) {
  const std::string archive = Fixture("solid.7z");
  const std::string coder = SevenZipLzmaCoder(1 << 12);
  ASSERT_NE(archive.find(coder), std::string::npos) << "the header's coder changed";
  const std::string huge = PatchSevenZipHeader(archive, coder, SevenZipLzmaCoder(1u << 30));
  EXPECT_EQ(DemandOf(huge).verdict, Verdict::kTooMuch);
  std::string text;
  ArchiveReadCost cost;
  EXPECT_EQ(ReadArchiveDescriptionBytes(huge, text, {}, &cost), ArchiveLookup::kUnreadable);
  EXPECT_TRUE(cost.overBudget);
}

TEST(SevenZip, AHeaderCountingMoreThanMemoryAllowsIsWeighedBeforeItIsRead) {
  // A megabyte of header that says it lists a million files: libarchive would make a table
  // entry for each before finding out that the names are not there.
  const std::string plain = Fixture("plain_header.7z");
  const size_t headerAt = 32 + static_cast<size_t>(Le64(plain, 12));
  std::string header("\x01\x05\xE0\x40\x42\x0F", 6);  // files info, 1,000,000 files
  header.resize(header.size() + 1'000'000, '\0');
  const std::string archive = testing::WithSevenZipHeader(plain, headerAt, header);
  EXPECT_EQ(DemandOf(archive).verdict, Verdict::kTooMuch);
  std::string text;
  ArchiveReadCost cost;
  EXPECT_EQ(ReadArchiveDescriptionBytes(archive, text, {}, &cost), ArchiveLookup::kUnreadable);
  EXPECT_TRUE(cost.overBudget);
}

TEST(SevenZip, ACutOrDamagedHeaderIsUnreadable) {
  const std::string archive = Fixture("solid.7z");
  for (size_t size = 0; size < archive.size(); ++size) {
    SCOPED_TRACE(size);
    const std::string cut = archive.substr(0, size);
    EXPECT_NE(DemandOf(cut).verdict, Verdict::kFits);
    std::string text;
    EXPECT_EQ(ReadArchiveDescriptionBytes(cut, text), ArchiveLookup::kUnreadable);
  }
}

}  // namespace
}  // namespace zentrova
