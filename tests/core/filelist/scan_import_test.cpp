// The scan making missing description files from descript.ion and FILE_ID.DIZ.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "support/archive_fixtures.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::ArchiveKind;
using testing::ReadBytes;
using testing::TempDir;
using testing::ToCp866;
using testing::WriteArchive;
using testing::WriteBytes;

class ScanImport : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Root() / "Sub");
    fs::create_directories(Texts());
    // The root's descript.ion, from a DOS file manager.
    WriteBytes(Root() / "descript.ion",
               ToCp866("\"My Game.zip\" Лучшая игра\\nДля двоих игроков") + "\x04\xC2\r\n" +
                   ToCp866("tool.zip Описание из списка\r\nreadme.doc Документация\r\n"));
    // Both archives hold a FILE_ID.DIZ that descript.ion contradicts, so their titles show that
    // the list wins over the archive.
    WriteArchive(Root() / "My Game.zip", ArchiveKind::kZip, {{"FILE_ID.DIZ", "not this\r\n"}});
    WriteArchive(Root() / "tool.zip", ArchiveKind::kZip, {{"FILE_ID.DIZ", "nor this\r\n"}});
    WriteBytes(Root() / "readme.doc", "doc");
    WriteArchive(Root() / "dos.zip", ArchiveKind::kZip,
                 {{"FILE_ID.DIZ", ToCp866("╔═════════════╗\r\n║ АРХИВАТОР   ║\r\n"
                                          "║ для DOS     ║\r\n╚═════════════╝\r\n")}});
    WriteArchive(Root() / "Sub" / "pack.7z", ArchiveKind::kSevenZip,
                 {{"file_id.diz", "Seven pack\r\nSecond line\r\n"}});
    // Here FILE_ID.DIZ lies in a folder of the archive and is not taken: the title stays "src",
    // and the archive is not counted as unread either.
    WriteArchive(Root() / "Sub" / "src.tar.gz", ArchiveKind::kTarGz,
                 {{"src/", "", true}, {"src/FILE_ID.DIZ", "inner\r\n"}});
    WriteArchive(Root() / "Sub" / "secret.zip", ArchiveKind::kZip, {{"FILE_ID.DIZ", "x\r\n"}},
                 "pw");
    WriteBytes(Root() / "Sub" / "fake.zip", "just text");
    WriteArchive(Root() / "kept.zip", ArchiveKind::kZip, {{"FILE_ID.DIZ", "Archive title\r\n"}});
    WriteBytes(Texts() / "kept.txt", "Own title\r\n");
  }

  fs::path Root() const { return dir_.Path() / "root"; }
  fs::path Texts() const { return dir_.Path() / "texts"; }

  ScanOptions Options(bool import, bool create) const {
    ScanOptions o;
    o.root = Root().string();
    o.subDirectories = true;
    o.textsDir = Texts().string();
    o.shortDateFormat = "%d.%m.%y";
    o.createTexts = create;
    o.importDescriptions = import;
    // The callback captures the fixture, so the options must not outlive the test. As Options is
    // const, the counters it changes have to be mutable.
    o.archivesNotRead = [this](int n) {
      ++reports_;
      notRead_ = n;
    };
    return o;
  }

  // Title by listed path.
  static std::map<std::string, std::string> Titles(const FileGrid& grid) {
    std::map<std::string, std::string> titles;
    for (int r = 1; r < grid.RowCount(); ++r)
      titles[std::string(grid.Cell(2, r))] = grid.Cell(1, r);
    return titles;
  }

  std::map<std::string, std::string> TextFiles() const {
    std::map<std::string, std::string> files;
    // The order of directory_iterator is unspecified; the map sorts by name, so two snapshots can
    // be compared as a whole.
    for (const auto& e : fs::directory_iterator(Texts())) {
      files[e.path().filename().string()] = ReadBytes(e.path().string());
    }
    return files;
  }

  TempDir dir_;
  mutable int reports_ = 0;
  mutable int notRead_ = 0;
};

TEST_F(ScanImport, MakesMissingDescriptionsFromTheListsAndArchives) {
  FileGrid grid;
  ScanDirectory(grid, Options(true, true));
  const std::map<std::string, std::string> titles = Titles(grid);
  EXPECT_EQ(titles.at("My Game.zip"), "Лучшая игра");
  EXPECT_EQ(titles.at("tool.zip"), "Описание из списка");
  EXPECT_EQ(titles.at("readme.doc"), "Документация");
  EXPECT_EQ(titles.at("dos.zip"), "АРХИВАТОР");
  EXPECT_EQ(titles.at("Sub/pack.7z"), "Seven pack");
  EXPECT_EQ(titles.at("kept.zip"), "Own title");
  // No text: the stub as before.
  EXPECT_EQ(titles.at("Sub/src.tar.gz"), "src");
  EXPECT_EQ(titles.at("Sub/secret.zip"), "secret");
  EXPECT_EQ(titles.at("Sub/fake.zip"), "fake");

  const std::map<std::string, std::string> files = TextFiles();
  EXPECT_EQ(files.at("My Game.txt"), "Лучшая игра\r\nДля двоих игроков\r\n");
  EXPECT_EQ(files.at("tool.txt"), "Описание из списка\r\n");
  EXPECT_EQ(files.at("dos.txt"), "АРХИВАТОР\r\nдля DOS\r\n");
  EXPECT_EQ(files.at("pack.txt"), "Seven pack\r\nSecond line\r\n");
  EXPECT_EQ(files.at("kept.txt"), "Own title\r\n");
  EXPECT_EQ(files.at("src.txt"), "src\r\nНет описания src\r\n");
  EXPECT_EQ(files.at("fake.txt"), "fake\r\nНет описания fake\r\n");
  EXPECT_EQ(reports_, 1);
  EXPECT_EQ(notRead_, 2);  // secret.zip and fake.zip

  // The next scan reads what the first one made, and reads no archive.
  reports_ = 0;
  FileGrid again;
  ScanDirectory(again, Options(true, true));
  EXPECT_EQ(Titles(again), titles);
  EXPECT_EQ(TextFiles(), files);
  EXPECT_EQ(reports_, 0);
}

TEST_F(ScanImport, WithoutCreatingStubsOnlyTheFoundTextsAreWritten) {
  FileGrid grid;
  ScanDirectory(grid, Options(true, false));
  EXPECT_EQ(Titles(grid).at("dos.zip"), "АРХИВАТОР");
  EXPECT_EQ(Titles(grid).at("Sub/fake.zip"), "fake");
  const std::map<std::string, std::string> files = TextFiles();
  EXPECT_EQ(files.count("dos.txt"), 1u);
  EXPECT_EQ(files.count("fake.txt"), 0u);
  EXPECT_EQ(files.count("src.txt"), 0u);
  EXPECT_EQ(files.size(), 6u);  // five imported and the one there before
}

TEST_F(ScanImport, TheOptionOffChangesNothing) {
  // The order matters: with create off only kept.txt may be there, while the second pass leaves
  // stubs behind that would spoil that count.
  for (const bool create : {false, true}) {
    SCOPED_TRACE(create);
    FileGrid off;
    ScanDirectory(off, Options(false, create));
    const auto filesOff = TextFiles();
    for (const auto& [name, text] : filesOff) {
      if (name != "kept.txt") {
        EXPECT_NE(text.find("Нет описания"), std::string::npos) << name;
      }
    }
    // Ten files are listed, because descript.ion itself is a row and gets a stub. With kept.txt
    // already there, nine stubs are added.
    EXPECT_EQ(filesOff.size(), create ? 10u : 1u);
    EXPECT_EQ(Titles(off).at("dos.zip"), "dos");
    EXPECT_EQ(reports_, 0);
  }
}

TEST_F(ScanImport, NoDescriptionsDirectoryMeansNothingIsImported) {
  ScanOptions o = Options(true, true);
  // Only the option is emptied. The folder still exists with kept.txt in it, hence the one file at
  // the end.
  o.textsDir.clear();
  FileGrid grid;
  ScanDirectory(grid, o);
  EXPECT_EQ(Titles(grid).at("dos.zip"), "dos");
  EXPECT_EQ(reports_, 0);
  EXPECT_EQ(TextFiles().size(), 1u);
}

}  // namespace
}  // namespace zentrova
