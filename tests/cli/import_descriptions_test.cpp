// --import-descriptions: missing description files made from descript.ion and FILE_ID.DIZ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"
#include "support/archive_fixtures.h"

namespace zentrova::cli::testing {
namespace {

using zentrova::testing::ArchiveKind;
using zentrova::testing::ToCp866;
using zentrova::testing::WriteArchive;

// Runs the batch program over a small collection and checks which description files it makes from
// FILE_ID.DIZ inside archives and from a descript.ion line. The fixture writes two readable
// archives, two files that are archives by extension only, and a plain document named in
// descript.ion. Run adds a test's own options to one shared command line, and Text reads back a
// description file it should have made. Each test builds a fresh folder, so no result carries over
// to the next.
class ImportDescriptions : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(files_ / "sub");
    fs::create_directories(dir_.Path() / "texts");
    // Stored as CP866 but compared with UTF-8 literals below, so the import must also convert the
    // text.
    WriteArchive(files_ / "game.zip", ArchiveKind::kZip,
                 {{"FILE_ID.DIZ", ToCp866("ИГРА ГОДА\r\nСтратегия для DOS\r\n")}});
    // The lower-case name shows that the search inside an archive does not depend on case.
    WriteArchive(files_ / "sub" / "tool.tar.gz", ArchiveKind::kTarGz,
                 {{"file_id.diz", "Tool\r\n"}});
    // This file and other.zip are the "2 archives" of the warnings; another unreadable one here
    // changes the expected counts.
    WriteBytes(files_ / "sub" / "broken.zip", "not a zip");
    WriteBytes(files_ / "sub" / "other.zip", "neither");
    WriteBytes(files_ / "readme.doc", "doc");
    WriteBytes(files_ / "descript.ion", "readme.doc The manual\r\n");
  }

  RunResult Run(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--source", "files",  "--subdirs", "--texts",
                                     "texts",    "--html", "html",      "--no-frame"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args, dir_.Path());
  }

  std::string Text(const std::string& name) { return ReadBytes(dir_.Path() / "texts" / name); }

  TempDir dir_;
  // Must stay below dir_, since members are initialized in the order they are declared.
  fs::path files_ = dir_.Path() / "files";
};

TEST_F(ImportDescriptions, MakesTheMissingDescriptionsAndCountsTheUnreadArchives) {
  const RunResult r = Run({"--import-descriptions"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Text("game.txt"), "ИГРА ГОДА\r\nСтратегия для DOS\r\n");
  EXPECT_EQ(Text("tool.txt"), "Tool\r\n");
  EXPECT_EQ(Text("readme.txt"), "The manual\r\n");
  EXPECT_FALSE(fs::exists(dir_.Path() / "texts" / "broken.txt"));  // no --create-texts
  // Unreadable archives cost a warning on stderr only; the run still ends with status 0.
  EXPECT_TRUE(Contains(r.err,
                       "zentrova-cli: warning: 2 archives could not be read (damaged, encrypted, "
                       "not an archive or too long to search); no description was taken from "
                       "them\n"))
      << r.err;
  // The titles reach the pages, in Windows-1251.
  const std::string list = ReadBytes(dir_.Path() / "html" / "list.htm");
  EXPECT_TRUE(Contains(list, ToCp1251("ИГРА ГОДА"))) << list;
  EXPECT_TRUE(Contains(list, ToCp1251("Стратегия для DOS")));
}

TEST_F(ImportDescriptions, WorksWhenTheListIsNeededBeforeThePagesAreChecked) {
  const RunResult r = Run({"--import-descriptions", "--create-texts", "--separate"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Text("game.txt"), "ИГРА ГОДА\r\nСтратегия для DOS\r\n");
  // The placeholder goes only where nothing could be imported; game.txt keeps its archive's text.
  EXPECT_EQ(Text("broken.txt"), "broken\r\nНет описания broken\r\n");
  const std::string cat = ReadBytes(dir_.Path() / "html" / "cat.htm");
  EXPECT_TRUE(Contains(cat, ToCp1251("ИГРА ГОДА"))) << cat;
  EXPECT_TRUE(Contains(r.err, "2 archives could not be read")) << r.err;
}

TEST_F(ImportDescriptions, WithoutTheOptionNothingIsImported) {
  const RunResult r = Run({"--create-texts"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Text("game.txt"), "game\r\nНет описания game\r\n");
  EXPECT_EQ(Text("readme.txt"), "readme\r\nНет описания readme\r\n");
  // The unreadable archives draw no warning when no import is asked for.
  EXPECT_EQ(r.err, "");
}

TEST_F(ImportDescriptions, OneUnreadArchiveIsNamedInTheSingular) {
  fs::remove(files_ / "sub" / "other.zip");
  // Only broken.zip is left to count, and --quiet does not silence the warning.
  const RunResult r = Run({"--import-descriptions", "--quiet"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, ": warning: 1 archive could not be read (")) << r.err;
  EXPECT_TRUE(Contains(r.err, "no description was taken from it\n")) << r.err;
}

}  // namespace
}  // namespace zentrova::cli::testing
