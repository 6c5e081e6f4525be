/*
 * Checks saving a FileGrid as a text list, loading it back and reporting what the round trip will
 * change. A save writes one line for each row below the header, with six quoted fields in CP866;
 * the note and the spare column stay behind. A load replaces the rows, sorts them by title and
 * numbers them from 1, so expected rows are given in sorted order. Several loads go into a grid
 * full of junk texts, where anything left behind shows when ExpectRows compares the cells.
 */
#include "filelist/dirinfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/disk.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using Cells = std::array<std::string, 8>;  // the title to the spare column
using testing::MakeGrid;
using testing::ReadBytes;
using testing::WriteBytes;

class DirInfoTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ / name; }

  testing::TempDir dir_;
};

// The header is not part of `rows`, so the row count is one more. On a wrong count ASSERT_EQ
// leaves this function before the loop can compare rows that are not there, but the calling test
// goes on.
void ExpectRows(const FileGrid& grid, const std::vector<Cells>& rows) {
  ASSERT_EQ(grid.RowCount(), static_cast<int>(rows.size()) + 1);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(grid.Cell(kColNumber, row), std::to_string(row));
    for (int c = kColTitle; c <= kColSpare; ++c) {
      EXPECT_EQ(grid.Cell(c, row), rows[r][c - kColTitle]) << "column " << c;
    }
  }
}

// Junk in every cell of several rows, so a load that leaves anything behind shows.
FileGrid JunkGrid(int rows) {
  FileGrid grid;
  grid.SetRowCount(rows + 1);
  // Each text names its place: "old3.1" is row 3, column 1. The loop starts below row 0, so the
  // headers stay.
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < kColumnCount; ++c) {
      grid.SetCell(c, r, "old" + std::to_string(r) + "." + std::to_string(c));
    }
  }
  return grid;
}

TEST_F(DirInfoTest, WritesTheExactRecordLine) {
  const FileGrid grid = MakeGrid(
      {{"Игра", "games/game.zip", "1024", "01.02.98", "", "game.txt", "заметка", "spare"}});
  const std::string path = Path("dirinfo.txt");
  SaveDirInfo(grid, path);
  // Bytes 88 83 90 80 are "ИГРА" in CP866: the save turns Cyrillic letters into capitals. The note
  // and the spare text get no field, which is why both come back empty below.
  EXPECT_EQ(ReadBytes(path),
            "\"\x88\x83\x90\x80\",\"games/game.zip\",\"1024\",\"01.02.98\",\"\",\"game.txt\"\r\n");

  FileGrid loaded = JunkGrid(4);
  EXPECT_EQ(LoadDirInfo(loaded, path), 1);
  ExpectRows(loaded, {{"ИГРА", "games/game.zip", "1024", "01.02.98", "", "game.txt", "", ""}});
}

TEST_F(DirInfoTest, RoundTripSortsNumbersAndDropsNotes) {
  const FileGrid grid = MakeGrid({
      {"Теремок", "games/tilefall.zip", "2048", "03.04.99", "tilefall.gif", "tilefall.txt",
       "хорошая", "x"},
      {"Арбалет", "games/arbolt.zip", "512", "1.1.2000", "", "arbolt.txt", "note", ""},
      {"Lines 2", "util/lines.zip", "100", "", "lines.jpg", "", "", "y"},
  });
  const std::string path = Path("list.txt");
  SaveDirInfo(grid, path);

  FileGrid loaded = JunkGrid(6);
  EXPECT_EQ(LoadDirInfo(loaded, path), 3);
  // The rows follow their titles, Latin before Cyrillic, and not the order of the save. The Latin
  // title keeps its small letters; the Cyrillic ones come back in capitals.
  ExpectRows(loaded,
             {
                 {"Lines 2", "util/lines.zip", "100", "", "lines.jpg", "", "", ""},
                 {"АРБАЛЕТ", "games/arbolt.zip", "512", "1.1.2000", "", "arbolt.txt", "", ""},
                 {"ТЕРЕМОК", "games/tilefall.zip", "2048", "03.04.99", "tilefall.gif",
                  "tilefall.txt", "", ""},
             });
  EXPECT_EQ(loaded.FixedRows(), 1);
  EXPECT_EQ(loaded.Cell(kColNumber, 0), "№");  // the header row is not the file's
}

TEST_F(DirInfoTest, BlankRecordsAreNoRowsButAreCounted) {
  const std::string path = Path("blank.dir");
  // Four lines hold nothing or just blanks: the first, the two after the record of A, and the
  // last. The record of six empty fields is a row, and its empty title sorts first.
  WriteBytes(path,
             "\r\n\"A\",\"a.zip\",\"1\",\"\",\"\",\"a.txt\"\r\n  \t\r\n\r\n"
             "\"\",\"\",\"\",\"\",\"\",\"\"\r\n\"B\",\"b.zip\",\"2\",\"\",\"\",\"b.txt\"\r\n\r\n");
  FileGrid loaded = JunkGrid(6);
  // No count can be -1, so a load that fails to set it shows.
  int blank = -1;
  // A record of empty fields has fields: it stays a row, as before.
  const Disk disk;
  EXPECT_EQ(LoadDirInfo(loaded, path, disk, &blank), 3);
  EXPECT_EQ(blank, 4);
  ExpectRows(loaded, {
                         {"", "", "", "", "", "", "", ""},
                         {"A", "a.zip", "1", "", "", "a.txt", "", ""},
                         {"B", "b.zip", "2", "", "", "b.txt", "", ""},
                     });
}

TEST_F(DirInfoTest, CellsAreWrittenInCodePage866) {
  struct Case {
    const char* name;
    std::string cell;
    std::string field;  // bytes between the quotes
  };
  // Bytes that are not UTF-8 are taken as Windows-1251, so E8 E3 F0 E0 is "игра" and ends up like
  // the UTF-8 cell. A character outside that page becomes one question mark, however many bytes it
  // has. "€" is 88 in Windows-1251 and goes out as C8, whereas 88 in CP866 is "И". The control
  // case states its length, 7, because a plain literal would end at the zero byte; its CR, Ctrl-Z
  // and zero byte turn into blanks, and the LF stays.
  const std::vector<Case> cases = {
      {"UTF-8 Cyrillic folds to capitals", "Игра", "\x88\x83\x90\x80"},
      {"raw Windows-1251 bytes", "\xE8\xE3\xF0\xE0", "\x88\x83\x90\x80"},
      {"character outside Windows-1251", "a日b", "a?b"},
      {"Windows-1251 symbol moves by row", "€", "\xC8"},
      // A quote as it stands would end the field early.
      {"quote as two apostrophes", "a\"b", "a''b"},
      {"line ends and Ctrl-Z as blanks", std::string("a\r\nb\x1A\0c", 7), "a \nb  c"},
      {"long ASCII cell", std::string(300, 'a'), std::string(253, 'a')},
      // 300 letters are 600 bytes of UTF-8; the cut counts letters.
      {"long Cyrillic cell",
       [] {
         std::string s;
         for (int i = 0; i < 300; ++i) s += "я";
         return s;
       }(),
       std::string(253, '\x9F')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("out.txt");
    SaveDirInfo(MakeGrid({{c.cell, "", "", "", "", "", "", ""}}), path);
    EXPECT_EQ(ReadBytes(path), "\"" + c.field + "\",\"\",\"\",\"\",\"\",\"\"\r\n");
  }
}

TEST_F(DirInfoTest, LoadsWhateverTheLinesHold) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<Cells> rows;  // after sorting by title
  };
  const std::string longTitle(3000, 'a');
  // A quoted field ends at the next quote. What follows, up to the comma and without its leading
  // blank, is a field of its own: "a" x ,"b" gives a, then "x " and b. A lone LF does not end a
  // record, while a lone CR does, and fields past the eighth are dropped. A line that is too long
  // loses its tail, here the "x" field, but the next line is read from its start.
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"unquoted fields from elsewhere",
       "Game,games/x.zip,1024,01.02.98,,x.txt\r\n",
       {{"Game", "games/x.zip", "1024", "01.02.98", "", "x.txt", "", ""}}},
      {"ten fields",
       "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\"\r\n",
       {{"1", "2", "3", "4", "5", "6", "7", "8"}}},
      {"two fields", "\"t\",\"p\"\r\n", {{"t", "p", "", "", "", "", "", ""}}},
      {"missing quote merges fields",
       "\"abc,\"def\",\"g\"\r\n",
       {{"abc,", "def\"", "g", "", "", "", "", ""}}},
      {"stray characters shift fields",
       "\"a\" x ,\"b\"\r\n",
       {{"a", "x ", "b", "", "", "", "", ""}}},
      {"quote inside a title shifts fields",
       "\"a\"b\",\"f\",\"1\"\r\n",
       {{"a", "b\"", "f", "1", "", "", "", ""}}},
      // A line without a field names no file.
      {"empty lines are no rows",
       "\"b\"\r\n\r\n\"a\"\r\n",
       {{"a", "", "", "", "", "", "", ""}, {"b", "", "", "", "", "", "", ""}}},
      {"only line ends", "\r\n\r\n", {}},
      {"over-long line is cut, next line read",
       "\"" + longTitle + "\",\"x\"\r\n\"second\"\r\n",
       {{std::string(255, 'a'), "", "", "", "", "", "", ""},
        {"second", "", "", "", "", "", "", ""}}},
      {"LF-only file is one record", "\"b\"\n\"a\"\n", {{"b", "a", "", "", "", "", "", ""}}},
      {"CR alone ends lines",
       "\"b\"\r\"a\"",
       {{"a", "", "", "", "", "", "", ""}, {"b", "", "", "", "", "", "", ""}}},
      {"Ctrl-Z ends the file",
       "\"a\"\r\n\"b\"\x1A\"c\"\r\n",
       {{"a", "", "", "", "", "", "", ""}, {"b", "", "", "", "", "", "", ""}}},
      {"small 866 letters fold",
       "\"\xA8\xA3\xE0\xA0\",\"\xC4\xCD\"\r\n",
       {{"ИГРА", "-=", "", "", "", "", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("in.txt");
    WriteBytes(path, c.file);
    // Five junk rows are more than any case stores, so leftovers in the cells or the row count
    // show.
    FileGrid grid = JunkGrid(5);
    EXPECT_EQ(LoadDirInfo(grid, path), static_cast<int>(c.rows.size()));
    ExpectRows(grid, c.rows);
  }
}

TEST_F(DirInfoTest, SortsByTitleKeepingNumbersInPlace) {
  const std::string path = Path("in.txt");
  WriteBytes(path, "\"c\",\"pc\"\r\n\"a\",\"pa\"\r\n\"b\",\"pb\"\r\n");
  FileGrid grid;
  ASSERT_EQ(LoadDirInfo(grid, path), 3);
  // Each path matches its title, so a row pulled apart by the sort would show.
  ExpectRows(grid, {{"a", "pa", "", "", "", "", "", ""},
                    {"b", "pb", "", "", "", "", "", ""},
                    {"c", "pc", "", "", "", "", "", ""}});
}

TEST_F(DirInfoTest, EmptyFileDropsTheFixedRowForGood) {
  const std::string empty = Path("empty.txt");
  WriteBytes(empty, "");
  FileGrid grid = JunkGrid(3);
  ASSERT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(LoadDirInfo(grid, empty), 0);
  EXPECT_EQ(grid.RowCount(), 1);
  // With one row left none can be fixed, so row 0 loses its fixed state. The next load raises the
  // row count to 3 but does not restore it; a caller that wants the header fixed has to set it
  // again.
  EXPECT_EQ(grid.FixedRows(), 0);

  const std::string two = Path("two.txt");
  WriteBytes(two, "\"x\"\r\n\"y\"\r\n");
  EXPECT_EQ(LoadDirInfo(grid, two), 2);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.FixedRows(), 0);
}

TEST_F(DirInfoTest, MissingOrUnopenableFileLeavesTheGridAsItWas) {
  // The folder itself serves as a path that exists but cannot be loaded as a file.
  for (const std::string& path : {Path("missing.txt"), dir_.Str()}) {
    SCOPED_TRACE(path);
    FileGrid grid = JunkGrid(3);
    // The loop at the end reads row 3 as well, so the failed load must leave hidden rows alone
    // too.
    grid.SetRowCount(3);  // one stored row hidden
    try {
      LoadDirInfo(grid, path);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find(": "), std::string::npos) << message;  // a reason follows
    }
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 1);
    for (int r = 1; r <= 3; ++r) {
      for (int c = 0; c < kColumnCount; ++c) {
        EXPECT_EQ(grid.Cell(c, r), "old" + std::to_string(r) + "." + std::to_string(c));
      }
    }
  }
}

#ifdef __linux__
TEST_F(DirInfoTest, ReadFailureAfterOpeningStillSetsTheRowCount) {
  // The process's own memory file opens, but reading at offset 0 fails.
  std::FILE* probe = std::fopen("/proc/self/mem", "rb");
  if (probe == nullptr) GTEST_SKIP() << "/proc/self/mem cannot be opened";
  std::fclose(probe);
  FileGrid grid = JunkGrid(3);
  // Unlike a failed open, a failed read comes after the load has begun: the row count becomes the
  // header plus the records read, here 1. Row 1 is hidden by that, but its old text is still
  // stored.
  EXPECT_THROW(LoadDirInfo(grid, "/proc/self/mem"), IoError);
  EXPECT_EQ(grid.RowCount(), 1);  // no record was read
  EXPECT_EQ(grid.Cell(kColTitle, 1), "old1.1");
}
#endif

TEST_F(DirInfoTest, HeaderOnlyGridGivesAnEmptyFileReplacingTheOldOne) {
  const std::string path = Path("dirinfo.txt");
  WriteBytes(path, "\"old\"\r\n");
  FileGrid grid;
  // A new grid starts with four empty rows, so the count is lowered until the header stands alone.
  grid.SetRowCount(1);
  SaveDirInfo(grid, path);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{"dirinfo.txt"});  // no temporary left
}

TEST_F(DirInfoTest, SavingOverTheFileJustLoaded) {
  const std::string path = Path("dirinfo.txt");
  // The first record has three bare fields, the second a seventh one for the note. The save brings
  // both to six quoted fields in title order, and the note is lost.
  WriteBytes(path, "b,b.zip,2\r\n\"a\",\"a.zip\",\"1\",\"\",\"\",\"a.txt\",\"note\"\r\n");
  FileGrid grid;
  ASSERT_EQ(LoadDirInfo(grid, path), 2);
  SaveDirInfo(grid, path);
  const std::string expected =
      "\"a\",\"a.zip\",\"1\",\"\",\"\",\"a.txt\"\r\n"
      "\"b\",\"b.zip\",\"2\",\"\",\"\",\"\"\r\n";
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{"dirinfo.txt"});

  // Loading and saving again changes nothing.
  FileGrid again;
  ASSERT_EQ(LoadDirInfo(again, path), 2);
  SaveDirInfo(again, path);
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(DirInfoTest, SaveFailureLeavesNoFile) {
  const std::string path = Path("no-such-dir/dirinfo.txt");
  // A missing parent folder is reported and not created.
  EXPECT_THROW(SaveDirInfo(MakeGrid({{"a", "", "", "", "", "", "", ""}}), path), IoError);
  EXPECT_FALSE(fs::exists(path));

  // A directory in the way: the earlier entry stays and no temporary is left.
  const std::string blocked = Path("blocked");
  fs::create_directory(blocked);
  EXPECT_THROW(SaveDirInfo(MakeGrid({{"a", "", "", "", "", "", "", ""}}), blocked), IoError);
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{"blocked"});
}

TEST_F(DirInfoTest, QuotesAndLineEndsInCellsKeepEveryRecordWhole) {
  // Written as they stand, these texts would break a record: a quote ends the field early, a CR
  // ends the line and 1A ends the file. They come back as two apostrophes and as blanks, while the
  // LF survives inside its field.
  const FileGrid grid = MakeGrid({
      {"Игра \"Теремок\"", "t.zip", "1", "01.02.98", "t.gif", "t.txt", "", ""},
      {"a\r\nb", "x\"", "\"", "\x1A", "\"\"", "b.txt", "", ""},
  });
  const std::string path = Path("dirinfo.txt");
  SaveDirInfo(grid, path);
  FileGrid loaded;
  ASSERT_EQ(LoadDirInfo(loaded, path), 2);
  ExpectRows(loaded, {
                         {"a \nb", "x''", "''", " ", "''''", "b.txt", "", ""},
                         {"ИГРА ''ТЕРЕМОК''", "t.zip", "1", "01.02.98", "t.gif", "t.txt", "", ""},
                     });
}

TEST(DirInfoLosses, ReportedExactlyRowByRow) {
  // `kinds` is a set of kLoss bits, and `characters` lists the lost characters in the order of the
  // cells. A row that loses nothing has 0 and two empty texts, and no report is expected for it.
  struct Case {
    const char* name;
    std::vector<std::string> cells;  // title to note
    uint32_t kinds;
    std::u32string characters;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"ASCII", {"Lines 2", "util/lines.zip", "100", "1.1.2000", "l.gif", "l.txt", ""}, 0, U"", ""},
      {"capital Cyrillic", {"ТЕРЕМОК", "ИГРЫ/ТЕРЕМОК.ZIP", "", "", "", "", ""}, 0, U"", ""},
      {"253 characters fit", {std::string(253, 'a'), "", "", "", "", "", ""}, 0, U"", ""},
      {"lower-case Cyrillic",
       {"Теремок", "", "", "", "", "", ""},
       kLossCapitals,
       U"",
       "letters in capitals"},
      // ё comes back as it was; Ё comes back as ё, and "—" as a letter of 866.
      {"capital yo, dash and a character outside Windows-1251",
       {"ёж — 日", "Ё.zip", "", "", "", "", ""},
       kLossCapitals | kLossCharacters,
       U"—日Ё",
       "letters in capitals, characters not in code page 866 (—, 日, Ё)"},
      {"quote",
       {"", "", "", "", "", "a\"b.txt", ""},
       kLossQuote,
       U"",
       "double quotes as two apostrophes"},
      {"line break",
       {"a\r\nb", "", "", "", "", "", ""},
       kLossControl,
       U"",
       "line breaks as blanks"},
      {"lone LF reads back", {"a\nb", "", "", "", "", "", ""}, 0, U"", ""},
      {"cut",
       {std::string(254, 'a'), "", "", "", "", "", ""},
       kLossCut,
       U"",
       "cells cut to 253 characters"},
      {"name not UTF-8",
       {"", "\xE0.zip", "", "", "", "", ""},
       kLossNotUtf8,
       U"",
       "names that are not UTF-8"},
      {"note", {"a", "", "", "", "", "", "заметка"}, kLossNote, U"", "the note"},
      {"everything but the cut",
       {"ж\"\r", "\xE0", "«", "", "", "", "n"},
       kLossCapitals | kLossCharacters | kLossQuote | kLossControl | kLossNotUtf8 | kLossNote,
       U"«",
       "letters in capitals, characters not in code page 866 («), double quotes as two "
       "apostrophes, line breaks as blanks, names that are not UTF-8, the note"},
  };
  // All cases share one grid, so the row number in each report is tested as well: case 0 is row 1.
  std::vector<std::vector<std::string>> rows;
  for (const Case& c : cases) {
    rows.push_back(c.cells);
    rows.back().push_back("the spare column is no loss");
  }
  const FileGrid grid = MakeGrid(rows);
  const std::vector<DirInfoLoss> losses = FindDirInfoLosses(grid);
  // `next` walks the reports while `i` walks the cases. The first three cases lose nothing, so
  // losses[0] belongs to case 3 and must name row 4.
  size_t next = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    if (c.kinds == 0) continue;
    ASSERT_LT(next, losses.size());
    const DirInfoLoss& loss = losses[next++];
    EXPECT_EQ(loss.row, static_cast<int>(i) + 1);
    EXPECT_EQ(loss.kinds, c.kinds);
    EXPECT_EQ(loss.characters, c.characters);
    EXPECT_EQ(DirInfoLossText(loss), c.text);
  }
  EXPECT_EQ(next, losses.size()) << "rows that lose nothing are not reported";
}

TEST_F(DirInfoTest, ReportedRowsAreExactlyTheRowsThatComeBackChanged) {
  // Every character of Windows-1251 in a title of its own.
  std::vector<std::vector<std::string>> rows;
  // The loop starts at the blank to leave control characters out, which makes 224 rows. The path
  // holds the byte as a decimal number: digits survive the round trip and still identify the row
  // after the sort has moved it.
  for (int b = 0x20; b < 0x100; ++b) {
    rows.push_back({"t" + Cp1251ToUtf8(std::string(1, static_cast<char>(b))), std::to_string(b), "",
                    "", "", ""});
  }
  const FileGrid grid = MakeGrid(rows);
  std::set<std::string> reported;
  for (const DirInfoLoss& loss : FindDirInfoLosses(grid)) {
    reported.emplace(grid.Cell(kColPath, loss.row));
  }
  const std::string path = Path("all.txt");
  SaveDirInfo(grid, path);
  FileGrid loaded;
  ASSERT_EQ(LoadDirInfo(loaded, path), static_cast<int>(rows.size()));
  std::set<std::string> changed;
  for (int r = 1; r < loaded.RowCount(); ++r) {
    const std::string key(loaded.Cell(kColPath, r));
    const int b = std::stoi(key);
    if (loaded.Cell(kColTitle, r) != "t" + Cp1251ToUtf8(std::string(1, static_cast<char>(b)))) {
      changed.insert(key);
    }
  }
  // Equality works in both directions: an unreported change fails, and so does a report for a row
  // that came back the same.
  EXPECT_EQ(reported, changed);
  EXPECT_GT(changed.size(), 64u);  // the lower-case letters at least
}

}  // namespace
}  // namespace zentrova
