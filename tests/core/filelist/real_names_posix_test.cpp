// Real names of a loaded list on a file system that tells letter case apart.
#include "filelist/real_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/dirinfo.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using testing::ColumnTexts;
using testing::MakeGrid;
using testing::WriteBytes;

struct Tree {
  testing::TempDir dir;
  std::string files = dir / "files";
  std::string images = dir / "images";
  std::string texts = dir / "texts";
  Tree() {
    WriteBytes(files + "/Утилиты/Архиватор.rar", "a");
    WriteBytes(files + "/Игры/игра.zip", "b");
    WriteBytes(files + "/Игры/ИГРА.zip", "c");  // the same name but for case: two matches
    WriteBytes(files + "/exact.ZIP", "d");
    WriteBytes(files + "/Exact.zip", "e");
    WriteBytes(files + "/Ёлка.txt", "f");
    WriteBytes(images + "/Архиватор.gif", "g");
    WriteBytes(texts + "/Архиватор.txt", "h");
    // A folder of names in small letters only.
    WriteBytes(files + "/lower/readme.txt", "i");
    WriteBytes(files + "/lower/пример.txt", "j");
  }
};

TEST(RealNames, ANameNotThereAsWrittenTakesTheOneEntryThatMatchesButForCase) {
  Tree t;
  struct Case {
    std::string file, picture, description;
    std::string realFile, realPicture, realDescription;
  };
  const std::vector<Case> cases = {
      // As an old DIRINFO file holds them: Cyrillic in capitals, Latin as it was.
      {"УТИЛИТЫ/АРХИВАТОР.rar", "АРХИВАТОР.gif", "АРХИВАТОР.txt", "Утилиты/Архиватор.rar",
       "Архиватор.gif", "Архиватор.txt"},
      {"утилиты/АРХИВАТОР.RAR", "архиватор.GIF", "", "Утилиты/Архиватор.rar", "Архиватор.gif", ""},
      {"ЁЛКА.TXT", "", "", "Ёлка.txt", "", ""},
      {"lower/README.TXT", "", "", "lower/readme.txt", "", ""},
      // Two entries match: the name stays as written.
      {"ИГРЫ/Игра.ZIP", "", "", "ИГРЫ/Игра.ZIP", "", ""},
      // There as written: it stays, though another entry matches but for case.
      {"exact.ZIP", "", "", "exact.ZIP", "", ""},
      // Rows of one folder apart in the list; a name in small letters that is not there.
      {"lower/missing.txt", "", "", "lower/missing.txt", "", ""},
      {"LOWER/ПРИМЕР.TXT", "", "", "lower/пример.txt", "", ""},
      // Nothing matches, or the folder is not there in any case.
      {"НЕТ.zip", "НЕТ.gif", "НЕТ.txt", "НЕТ.zip", "НЕТ.gif", "НЕТ.txt"},
      {"НЕТ/АРХИВАТОР.rar", "", "", "НЕТ/АРХИВАТОР.rar", "", ""},
      // A name that leaves its folder is never looked for.
      {"../files/EXACT.zip", "", "../texts/АРХИВАТОР.txt", "../files/EXACT.zip", "",
       "../texts/АРХИВАТОР.txt"},
  };
  std::vector<std::vector<std::string>> rows;
  for (const Case& c : cases) rows.push_back({"t", c.file, "1", "", c.picture, c.description});
  FileGrid grid = MakeGrid(rows);
  Disk disk;
  const int changed = TakeRealNames(grid, {t.files, t.images, t.texts}, disk);
  for (size_t i = 0; i < cases.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(grid.Cell(kColPath, r), cases[i].realFile);
    EXPECT_EQ(grid.Cell(kColPicture, r), cases[i].realPicture);
    EXPECT_EQ(grid.Cell(kColDescription, r), cases[i].realDescription);
  }
  EXPECT_EQ(changed, 8);
}

TEST(RealNames, AnOldDirInfoListGivesNamesThatExist) {
  Tree t;
  const FileGrid saved =
      MakeGrid({{"Архиватор", "Утилиты/Архиватор.rar", "1", "", "Архиватор.gif", "Архиватор.txt"},
                {"Ёлка", "Ёлка.txt", "1", "", "", ""}});
  const std::string path = t.dir / "dirinfo.txt";
  SaveDirInfo(saved, path);
  FileGrid grid;
  LoadDirInfo(grid, path);
  // Sorted by title as DIRINFO loads are; Ё comes back from code page 866 as ё.
  ASSERT_EQ(ColumnTexts(grid, kColPath),
            (std::vector<std::string>{"ёЛКА.txt", "УТИЛИТЫ/АРХИВАТОР.rar"}));
  Disk disk;
  EXPECT_EQ(TakeRealNames(grid, {t.files, t.images, t.texts}, disk), 4);
  EXPECT_EQ(ColumnTexts(grid, kColPath),
            (std::vector<std::string>{"Ёлка.txt", "Утилиты/Архиватор.rar"}));
  EXPECT_EQ(ColumnTexts(grid, kColPicture), (std::vector<std::string>{"", "Архиватор.gif"}));
  EXPECT_EQ(ColumnTexts(grid, kColDescription), (std::vector<std::string>{"", "Архиватор.txt"}));
}

}  // namespace
}  // namespace zentrova
