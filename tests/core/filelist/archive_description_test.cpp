// Reading FILE_ID.DIZ and DESC.SDI from the top level of archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "filelist/archive_description.h"
#include "support/archive_fixtures.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::ArchiveKind;
using testing::Member;
using testing::TempDir;
using testing::WriteArchive;

// The checksum test searches the raw archive for the first words of this text, so change both
// together.
const std::string kDiz = "SUPER TOOL v1.0\r\nCopies files fast.\r\n";

// The fixed seed gives the same bytes on every run. Random bytes hardly compress, so an archive
// stays about as large as its data, which the tests on truncation and read limits depend on.
std::string Incompressible(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The what field also becomes the test's name suffix, so it has to be unique and hold only
// letters, digits and underscores.
struct FoundCase {
  const char* what;
  const char* file;
  ArchiveKind kind;
  std::vector<Member> members;
  std::string expected;
};

void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.what; }

class ArchiveFound : public ::testing::TestWithParam<FoundCase> {};

TEST_P(ArchiveFound, GivesTheTopLevelMember) {
  const FoundCase& c = GetParam();
  TempDir dir;
  WriteArchive(dir.Path() / c.file, c.kind, c.members);
  std::string text;
  EXPECT_EQ(ReadArchiveDescription(dir / c.file, text), ArchiveLookup::kFound);
  EXPECT_EQ(text, c.expected);
}

// Member names match in any letter case, and a leading "./" still counts as the top level. Between
// the two accepted names the order in the archive decides: DESC.SDI stored first wins over
// FILE_ID.DIZ. An empty member is found with empty text, which is a different result from absent.
INSTANTIATE_TEST_SUITE_P(
    Formats, ArchiveFound,
    ::testing::Values(
        FoundCase{"zip",
                  "a.zip",
                  ArchiveKind::kZip,
                  {{"README.TXT", "read me"}, {"FILE_ID.DIZ", kDiz}, {"TOOL.EXE", "MZ"}},
                  kDiz},
        FoundCase{"sevenzip",
                  "a.7z",
                  ArchiveKind::kSevenZip,
                  {{"tool.exe", std::string(5000, 'x')}, {"file_id.diz", kDiz}},
                  kDiz},
        FoundCase{"targz_dot_slash",
                  "a.tar.gz",
                  ArchiveKind::kTarGz,
                  {{"./", "", true}, {"./File_Id.Diz", kDiz}, {"./tool", "bin"}},
                  kDiz},
        FoundCase{"tar", "a.tar", ArchiveKind::kTar, {{"FILE_ID.DIZ", kDiz}}, kDiz},
        FoundCase{"desc_sdi", "a.zip", ArchiveKind::kZip, {{"desc.sdi", "Game\r\n"}}, "Game\r\n"},
        // The one in a folder comes first in the archive and is passed over.
        FoundCase{"subfolder_first",
                  "a.zip",
                  ArchiveKind::kZip,
                  {{"docs/", "", true}, {"docs/FILE_ID.DIZ", "inner\r\n"}, {"FILE_ID.DIZ", kDiz}},
                  kDiz},
        FoundCase{"first_of_the_two",
                  "a.zip",
                  ArchiveKind::kZip,
                  {{"DESC.SDI", "desc\r\n"}, {"FILE_ID.DIZ", kDiz}},
                  "desc\r\n"},
        FoundCase{"empty_member", "a.zip", ArchiveKind::kZip, {{"FILE_ID.DIZ", ""}}, ""}),
    [](const ::testing::TestParamInfo<FoundCase>& info) { return info.param.what; });

// All three formats are written under the same name, a.arc, so the format has to be recognised
// from the contents. The .bak member shows that the whole name must match, not just its beginning.
// The text is cleared even when nothing is found.
TEST(ArchiveDescription, OnlyInASubfolderOrNotAtAllIsAbsent) {
  TempDir dir;
  for (const ArchiveKind kind : {ArchiveKind::kZip, ArchiveKind::kSevenZip, ArchiveKind::kTarGz}) {
    WriteArchive(dir.Path() / "a.arc", kind,
                 {{"sub/", "", true}, {"sub/FILE_ID.DIZ", kDiz}, {"FILE_ID.DIZ.bak", "x"}});
    std::string text = "left over";
    EXPECT_EQ(ReadArchiveDescription(dir / "a.arc", text), ArchiveLookup::kAbsent);
    EXPECT_EQ(text, "");
  }
}

TEST(ArchiveDescription, EncryptedDamagedAndFalseArchivesAreUnreadable) {
  TempDir dir;
  WriteArchive(dir.Path() / "secret.zip", ArchiveKind::kZip, {{"FILE_ID.DIZ", kDiz}}, "pass");
  const std::string big = Incompressible(200000);
  for (const auto& [name, kind] :
       {std::pair{"cut.zip", ArchiveKind::kZip}, std::pair{"cut.7z", ArchiveKind::kSevenZip},
        std::pair{"cut.tar.gz", ArchiveKind::kTarGz}}) {
    WriteArchive(dir.Path() / name, kind, {{"data.bin", big}, {"FILE_ID.DIZ", kDiz}});
    // Half the file ends inside the 200000 random bytes, so the description after them is lost.
    // Zip and 7z also lose the directory that they keep at the end.
    fs::resize_file(dir.Path() / name, fs::file_size(dir.Path() / name) / 2);
  }
  testing::WriteBytes(dir / "text.zip", "This is not an archive at all.\r\n");
  testing::WriteBytes(dir / "empty.zip", "");
  fs::create_directory(dir.Path() / "folder.zip");
  for (const char* name : {"secret.zip", "cut.zip", "cut.7z", "cut.tar.gz", "text.zip", "empty.zip",
                           "folder.zip", "missing.zip"}) {
    std::string text;
    EXPECT_EQ(ReadArchiveDescription(dir / name, text), ArchiveLookup::kUnreadable) << name;
    EXPECT_EQ(text, "") << name;
  }
}

TEST(ArchiveDescription, ABadChecksumInTheMemberMakesItUnreadable) {
  TempDir dir;
  WriteArchive(dir.Path() / "a.zip", ArchiveKind::kZip, {{"FILE_ID.DIZ", kDiz}}, nullptr, true);
  std::string bytes = testing::ReadBytes(dir / "a.zip");
  const size_t at = bytes.find("SUPER TOOL");
  ASSERT_NE(at, std::string::npos);  // stored, the text is there as it is
  // Swapping one letter for another keeps every size and offset valid, so only the stored checksum
  // disagrees with the data.
  bytes[at] = 'X';
  testing::WriteBytes(dir / "a.zip", bytes);
  std::string text;
  EXPECT_EQ(ReadArchiveDescription(dir / "a.zip", text), ArchiveLookup::kUnreadable);
}

TEST(ArchiveDescription, AMemberBeyondTheLimitIsCutAfterItsLastWholeLine) {
  TempDir dir;
  std::string longText;
  // The text grows to just over 200000 bytes, about three times the 64 KiB limit. Its lines are 30
  // to 33 bytes long, so dropping a partial last line costs far less than the 4 KiB that the lower
  // bound of 60 KiB leaves.
  for (int i = 0; longText.size() < 200000; ++i) {
    longText += "line " + std::to_string(i) + " of a long description\r\n";
  }
  WriteArchive(dir.Path() / "a.zip", ArchiveKind::kZip, {{"FILE_ID.DIZ", longText}});
  std::string text;
  ASSERT_EQ(ReadArchiveDescription(dir / "a.zip", text), ArchiveLookup::kFound);
  EXPECT_LE(text.size(), size_t{64} << 10);
  EXPECT_GT(text.size(), size_t{60} << 10);
  EXPECT_EQ(text, longText.substr(0, text.size()));
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(ArchiveDescription, AStreamReadFromItsStartIsGivenUpAfterItsLimit) {
  TempDir dir;
  // A gzip stream can only be unpacked from its start, and 3 MiB of random bytes stay about 3 MiB
  // when packed. The description therefore lies well past the 1 MiB that the default limits allow,
  // yet within the 8 MiB set further down.
  const std::string big = Incompressible(3 << 20);
  WriteArchive(dir.Path() / "a.tar.gz", ArchiveKind::kTarGz,
               {{"data.bin", big}, {"FILE_ID.DIZ", kDiz}});
  std::string text;
  ArchiveReadCost cost;
  EXPECT_EQ(ReadArchiveDescription(dir / "a.tar.gz", text, {}, &cost), ArchiveLookup::kUnreadable);
  EXPECT_LE(cost.bytesRead, uint64_t{1} << 20);

  // With a higher limit the same archive is read to its description.
  ArchiveReadLimits generous;
  generous.streamBytes = 8 << 20;
  EXPECT_EQ(ReadArchiveDescription(dir / "a.tar.gz", text, generous), ArchiveLookup::kFound);
  EXPECT_EQ(text, kDiz);
}

// Each tar header gives its member's size, so the reader can seek past the 3 MiB. The bound of 512
// KiB is a sixth of that and fails if the data is read through.
TEST(ArchiveDescription, AnUncompressedTarSkipsItsMembersWithoutReadingThem) {
  TempDir dir;
  WriteArchive(dir.Path() / "a.tar", ArchiveKind::kTar,
               {{"data.bin", Incompressible(3 << 20)}, {"FILE_ID.DIZ", kDiz}});
  std::string text;
  ArchiveReadCost cost;
  EXPECT_EQ(ReadArchiveDescription(dir / "a.tar", text, {}, &cost), ArchiveLookup::kFound);
  EXPECT_EQ(text, kDiz);
  EXPECT_LT(cost.bytesRead, uint64_t{512} << 10);
}

TEST(ArchiveDescription, AGigabyteZipCostsAFewReads) {
  TempDir dir;
  // The zip directory at the end of the file says where each member lies, so the cost should not
  // grow with the archive. The bound of 256 KiB is 1/4096 of a gigabyte.
  testing::WriteSparseZip(dir.Path() / "big.zip", 1u << 30, kDiz);
  ASSERT_GT(fs::file_size(dir.Path() / "big.zip"), uint64_t{1} << 30);
  std::string text;
  ArchiveReadCost cost;
  ASSERT_EQ(ReadArchiveDescription(dir / "big.zip", text, {}, &cost), ArchiveLookup::kFound);
  EXPECT_EQ(text, kDiz);
  EXPECT_LE(cost.reads, 8);
  EXPECT_LE(cost.bytesRead, uint64_t{256} << 10);
}

// Only the name is examined; no file is created here. Letter case is ignored, something must stand
// before the extension, and the last extension decides, so a.zip.txt is refused. A compression
// suffix alone is not enough: a.gz is refused while e.tar.gz is accepted.
TEST(ArchiveDescription, ArchiveNamesByTheirExtension) {
  for (const char* name : {"a.zip", "A.ZIP", "b.7z", "c.rar", "d.tar", "e.tar.gz", "f.TGZ",
                           "g.tar.bz2", "h.tar.xz", "i.cab", "j.lzh", "k.lha", "l.tar.zst"}) {
    EXPECT_TRUE(IsArchiveName(name)) << name;
  }
  for (const char* name : {"a.txt", "zip", ".zip", "a.gz", "a.exe", "a.zipx", "descript.ion",
                           "FILE_ID.DIZ", "a.zip.txt"}) {
    EXPECT_FALSE(IsArchiveName(name)) << name;
  }
}

}  // namespace
}  // namespace zentrova
