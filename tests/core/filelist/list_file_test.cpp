/*
 * Saves lists as CSV files and loads them back through LoadList, comparing the grid cell by cell
 * with the rows expected, and checks how the kind of a file is told from its first bytes. Rows
 * travel as Cells arrays: GridOf makes a grid of them, SaveListFile or WriteBytes puts a file into
 * a temporary folder, Load reads it, and RowsOf turns the grid back into arrays. Row 0 of a grid
 * is not data, so the helpers count from 1 and a grid of n list rows has a RowCount of n + 1.
 * Several tests load into a grid already full of junk, to catch cells or rows that a load fails to
 * replace.
 */
#include "filelist/list_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/errors.h"
#include "filelist/dirinfo.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/temp_dir.h"
#include "support/test_data.h"

namespace zentrova {
namespace {

using Cells = std::array<std::string, kListColumnCount>;  // title to note
using testing::ReadBytes;
using testing::WriteBytes;

// Gives the list rows in grid order. Only the seven columns of a list file are taken; the number
// and spare columns are left to ExpectNumbered.
std::vector<Cells> RowsOf(const FileGrid& grid) {
  std::vector<Cells> rows;
  for (int r = 1; r < grid.RowCount(); ++r) {
    Cells cells;
    // kListColumns turns a position in Cells, which is the order of the file's header, into the
    // grid's own column number.
    for (int i = 0; i < kListColumnCount; ++i) cells[i] = grid.Cell(kListColumns[i], r);
    rows.push_back(cells);
  }
  return rows;
}

// Counterpart of RowsOf: each array becomes one list row, so RowsOf(GridOf(rows)) should equal
// rows.
FileGrid GridOf(const std::vector<Cells>& rows) {
  std::vector<std::vector<std::string>> texts;
  for (const Cells& cells : rows) texts.emplace_back(cells.begin(), cells.end());
  return testing::MakeGrid(texts);
}

// Junk in every cell, so that a load leaving anything of an earlier list behind shows.
FileGrid JunkGrid(int rows) {
  FileGrid grid;
  // One row more than asked for, since row 0 is not a list row: JunkGrid(2) has a RowCount of 3.
  grid.SetRowCount(rows + 1);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < kColumnCount; ++c) grid.SetCell(c, r, "old" + std::to_string(r));
  }
  return grid;
}

// Each call makes its own Disk, so no load can lean on what an earlier one left in it.
LoadedList Load(FileGrid& grid, const std::string& path) {
  const Disk disk;
  return LoadList(grid, path, disk);
}

// Checks the two columns that RowsOf passes over: the number column must hold the row's own index
// and the spare one must be empty. After JunkGrid both hold "old" texts, so a load has to write
// them and not just skip them.
void ExpectNumbered(const FileGrid& grid) {
  for (int r = 1; r < grid.RowCount(); ++r) {
    EXPECT_EQ(grid.Cell(kColNumber, r), std::to_string(r));
    EXPECT_EQ(grid.Cell(kColSpare, r), "") << "row " << r;
  }
}

// googletest builds a new fixture for each test, so each has a TempDir object of its own and the
// same file name can be used again.
class ListFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ / name; }
  testing::TempDir dir_;
};

// One list to save and load. The name becomes the last part of the test's name, so it has to be
// unique and made of letters and digits.
struct RoundTrip {
  const char* name;
  std::vector<Cells> rows;
};

// Mixes fields that need quoting with plain ones, in step with different divisors so that the
// combinations vary. Row 15, for example, is divisible by 3 and 5 and is odd: its title has a
// comma, its note has quotes and a CR LF, its picture is "кадр15.gif", its folder is "папка 1" and
// its date is "07.02.2003".
std::vector<Cells> ThousandRows() {
  std::vector<Cells> rows;
  for (int i = 0; i < 1000; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({"Запись " + n + (i % 3 == 0 ? ", с запятой" : ""),
                    "папка " + std::to_string(i % 7) + "/файл-" + n + ".zip",
                    std::to_string(i * 1024), "0" + std::to_string(i % 9 + 1) + ".02.2003",
                    i % 2 == 0 ? "" : "кадр" + n + ".gif", "файл-" + n + ".txt",
                    i % 5 == 0 ? "примечание \"" + n + "\"\r\nвторая строка" : ""});
  }
  return rows;
}

class ListFileRoundTrip : public ::testing::TestWithParam<RoundTrip> {
 protected:
  testing::TempDir dir_;
};

TEST_P(ListFileRoundTrip, EveryCellComesBackAsSaved) {
  const std::vector<Cells>& rows = GetParam().rows;
  const std::string path = dir_ / "list.csv";
  SaveListFile(GridOf(rows), path);

  // Three rows more than were saved, so the load has to shrink the grid; with NoRows it must go
  // from three junk rows to none.
  FileGrid loaded = JunkGrid(static_cast<int>(rows.size()) + 3);
  const LoadedList result = Load(loaded, path);
  EXPECT_EQ(result.kind, ListKind::kListFile);
  EXPECT_EQ(result.rows, static_cast<int>(rows.size()));
  EXPECT_TRUE(result.warnings.empty());
  // In the order saved: a list file is not sorted when it is read.
  EXPECT_EQ(RowsOf(loaded), rows);
  ExpectNumbered(loaded);
}

// The text with a zero byte is built with its length, 10, because a plain literal would end at the
// zero. The lambda takes the test names from the cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileRoundTrip,
    ::testing::Values(
        RoundTrip{"CyrillicLowerCase",
                  {{"архиватор", "утилиты/архиватор.rar", "1024", "01.02.03", "архиватор.gif",
                    "архиватор.txt", "заметка"}}},
        RoundTrip{"YoAndDash", {{"ёлка — Ёж", "ёж.zip", "1", "", "", "", "— ё Ё —"}}},
        RoundTrip{"QuotesAndCommas",
                  {{"Игра \"Теремок\", версия 2", "a,b.zip", "\"", "\"\"", ",", ",\"", "\"x\""}}},
        RoundTrip{"LineBreaksInAField",
                  {{"первая\nвторая", "a\r\nb", "c\rd", "\r\n", "\n", "\r", "x\n\ny"}}},
        RoundTrip{"EmptyCells",
                  {{"", "", "", "", "", "", ""},
                   {"", "only.file", "", "", "", "", ""},
                   {"", "", "", "", "", "", "только примечание"}}},
        RoundTrip{
            "BlanksAndControlsAsTheyStand",
            {{" ведущий", "хвост ", "\t", " , ", std::string("nul\0inside", 10), "\x1A", "  "}}},
        RoundTrip{"NamesThatAreNotUtf8",
                  {{"\xC0\xF0\xF5\xE8\xE2", "\xE0\xF0\xF5.rar", "", "", "", "", ""}}},
        RoundTrip{"OtherScripts", {{"日本語 😀", "ΑΒΓ/αβγ.txt", "", "", "", "", "€ ‰ №"}}},
        RoundTrip{"NoRows", {}}, RoundTrip{"ThousandRows", ThousandRows()}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// Quotes go only round fields that hold a comma, a quote or a line break, and a quote inside is
// doubled. The LF within the note is written as it stands, while records end in CR LF. A row with
// nothing but a title still gets its six commas.
TEST_F(ListFileTest, WritesBomHeaderAndQuotedFieldsWithCrLf) {
  const std::string path = Path("list.csv");
  SaveListFile(GridOf({{"Игра, \"2\"", "g.zip", "10", "", "", "g.txt", "a\nb"},
                       {"x", "", "", "", "", "", ""}}),
               path);
  EXPECT_EQ(ReadBytes(path),
            "\xEF\xBB\xBFtitle,file,size,date,picture,description,note\r\n"
            "\"Игра, \"\"2\"\"\",g.zip,10,,,g.txt,\"a\nb\"\r\n"
            "x,,,,,,\r\n");
}

// Made by Python's csv module (DictWriter): with a byte-order mark ("utf-8-sig") and its
// default CR LF ends; without one, with LF ends, the columns in another order, a column no
// list has and the picture column missing; every field quoted.
TEST_F(ListFileTest, ReadsWhatPythonsCsvModuleWrites) {
  const std::vector<Cells> all = {{"Архиватор", "утилиты/Архиватор.rar", "1048576", "01.02.2003",
                                   "Архиватор.gif", "Архиватор.txt", "ёлка — «ель», \"дерево\""},
                                  {"Tilefall, the game", "games/tilefall.zip", "2048", "", "",
                                   "tilefall.txt", "line one\nline two"},
                                  {"", "пусто.bin", "0", "31.12.1999", "", "", ""}};
  // The reordered file has no picture column, so the cell at index 4 has to come back empty, not
  // as the junk put there before.
  std::vector<Cells> noPicture = all;
  for (Cells& cells : noPicture) cells[4] = "";

  struct Case {
    const char* file;
    std::vector<Cells> rows;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"python_bom_crlf.csv", all, {}},
      {"python_lf_reordered.csv",
       noPicture,
       {"column \"rating\" is not a column of a list; it was left out"}},
      {"python_quote_all_bom_lf.csv", all, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FileGrid grid = JunkGrid(5);
    const LoadedList result = Load(grid, (testing::kTestData / "lists" / c.file).string());
    EXPECT_EQ(result.kind, ListKind::kListFile);
    EXPECT_EQ(RowsOf(grid), c.rows);
    EXPECT_EQ(result.warnings, c.warnings);
    ExpectNumbered(grid);
  }
}

// The header names six columns. Blanks round a name and its letter case do not matter, and of two
// title columns the first wins, so "второй заголовок" is dropped. The first record has a seventh
// field, "лишнее", which no name covers; the second has one field, and its other cells stay empty.
TEST_F(ListFileTest, HeaderNamesInAnyCaseAndUnknownOrTwiceNamedColumnsAreLeftOut) {
  const std::string path = Path("list.csv");
  WriteBytes(path,
             " File ,TITLE,Rating,,title,Note\n"
             "a.zip,Первый,5,x,второй заголовок,заметка,лишнее\n"
             "b.zip\n");
  FileGrid grid;
  const LoadedList result = Load(grid, path);
  EXPECT_EQ(RowsOf(grid), (std::vector<Cells>{{"Первый", "a.zip", "", "", "", "", "заметка"},
                                              {"", "b.zip", "", "", "", "", ""}}));
  // Warnings about the header come first, from left to right and with names spelled as in the
  // file; the one about records follows.
  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{
                "column \"Rating\" is not a column of a list; it was left out",
                "column 4 of the header (no name) is not a column of a list; it was left out",
                "column \"title\" comes twice; the second was left out",
                "the record on line 2 (and maybe others) has more fields than the header names; "
                "they were left out"}));
}

// The empty lines, one ended by CR LF and one by LF, give no row, while the line holding just a
// pair of quotes gives a row of empty cells. The last record has no line end and is still read.
TEST_F(ListFileTest, BlankLinesAreNoRowsButAQuotedEmptyFieldIsOne) {
  const std::string path = Path("list.csv");
  WriteBytes(path, "title,file\r\n\r\na,1\n\n\"\"\r\nb,2");
  FileGrid grid;
  Load(grid, path);
  EXPECT_EQ(RowsOf(grid), (std::vector<Cells>{{"a", "1", "", "", "", "", ""},
                                              {"", "", "", "", "", "", ""},
                                              {"b", "2", "", "", "", "", ""}}));
}

// The quote left open takes in the comma and the CR LF up to the end of the file, so the last
// record has one field and an empty file cell.
TEST_F(ListFileTest, LenientWhereSpreadsheetsAre) {
  const std::string path = Path("list.csv");
  // A quote inside an unquoted field, text after a closing quote, a quote left open.
  WriteBytes(path, "title,file\r\nab\"c,\"x\"y\r\n\"open,to\r\nthe end");
  FileGrid grid;
  Load(grid, path);
  EXPECT_EQ(RowsOf(grid), (std::vector<Cells>{{"ab\"c", "xy", "", "", "", "", ""},
                                              {"open,to\r\nthe end", "", "", "", "", "", ""}}));
}

TEST_F(ListFileTest, RecordsCrossThePiecesTheFileIsReadIn) {
  // Long cells with quotes and line breaks, so that fields, doubled quotes and CR LF pairs
  // fall across the borders of the pieces.
  std::vector<Cells> rows;
  // The length changes with i % 13, so the borders fall at different places within the records,
  // and i % 5 gives fields of zero to four quotes, each doubled in the file.
  for (int i = 0; i < 700; ++i) {
    const std::string long_(2000 + i % 13, static_cast<char>('a' + i % 26));
    rows.push_back({long_ + "\"" + std::to_string(i), "f" + std::to_string(i),
                    std::string(i % 5, '"'), "\r\n" + long_, "", "", long_ + ",\r\n"});
  }
  const std::string path = Path("long.csv");
  SaveListFile(GridOf(rows), path);
  // Guards the test itself: a file that fits into one or two pieces would not exercise enough
  // borders.
  ASSERT_GT(ReadBytes(path).size(), 2 * StreamedFile::kPieceSize);
  FileGrid grid;
  Load(grid, path);
  EXPECT_EQ(RowsOf(grid), rows);
}

TEST_F(ListFileTest, ARecordOverOneMebibyteIsAnErrorNamingItsLine) {
  const std::string path = Path("big.csv");
  // Line 4 begins the third record: the second spans lines 2 and 3.
  WriteBytes(path, "title,file\r\n\"a\nb\",1\r\nc,\"" + std::string(kListRecordMax, 'x') +
                       "\"\r\nd,4\r\n");
  // Six junk rows, so that the count of 2 below also shows the old list is gone although the load
  // failed.
  FileGrid grid = JunkGrid(6);
  try {
    Load(grid, path);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to read " + path +
                                         ": the record that begins on line 4 is longer than 1 "
                                         "MiB");
  }
  // The rows read before stay.
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(kColTitle, 1), "a\nb");
}

// These fields hold no text at all, so a bound that counted only the characters of fields would
// never be reached.
TEST_F(ListFileTest, ManyEmptyFieldsCountTowardsTheBound) {
  const std::string path = Path("commas.csv");
  WriteBytes(path, "title,file\n" + std::string(kListRecordMax + 10, ',') + "\n");
  FileGrid grid;
  EXPECT_THROW(Load(grid, path), IoError);
}

// Unlike an error halfway through, one at opening comes before the grid is touched. The second
// path is a folder, which must fail the same way.
TEST_F(ListFileTest, AFileThatDoesNotOpenLeavesTheGridAsItWas) {
  FileGrid grid = JunkGrid(2);
  EXPECT_THROW(Load(grid, Path("missing.csv")), IoError);
  EXPECT_THROW(Load(grid, dir_.Str()), IoError);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(kColTitle, 1), "old1");
}

// A byte-order mark settles it alone, whatever follows. Without one, the first line has to name at
// least two known columns, with case, blanks and quotes set aside: " File , rating ,TITLE" has
// two, while "title" alone has one and counts as DIRINFO.
TEST(ListKindOf, ToldByContentNotName) {
  struct Case {
    std::string start;
    ListKind kind;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFtitle,file\r\n", ListKind::kListFile},
      {"\xEF\xBB\xBF\"anything\"", ListKind::kListFile},
      {"title,file,size\n", ListKind::kListFile},
      {"note,\"Description\"\r\n", ListKind::kListFile},
      {" File , rating ,TITLE\n", ListKind::kListFile},
      {"\"title\",\"x\"\r\n\"file\"", ListKind::kDirInfo},  // one name in the first line
      {"\"Игра\",\"games/game.zip\",\"1024\",\"01.02.98\",\"\",\"game.txt\"\r\n",
       ListKind::kDirInfo},
      {"title\r\n", ListKind::kDirInfo},
      {"", ListKind::kDirInfo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListKindOf(c.start), c.kind) << c.start;
  }
}

TEST_F(ListFileTest, ADirInfoFileLoadsAsADirInfoFile) {
  const std::string path = Path("list.csv");  // the name tells nothing
  // Code page 866 bytes for ТЕРЕМОК and АРК, in that order, so the sorted result differs from the
  // order in the file.
  WriteBytes(path, "\"\x92\x85\x90\x85\x8C\x8E\x8A\",\"t.zip\"\r\n\"\x80\x90\x8A\",\"a.zip\"\r\n");
  FileGrid grid;
  const LoadedList result = Load(grid, path);
  EXPECT_EQ(result.kind, ListKind::kDirInfo);
  EXPECT_EQ(result.rows, 2);
  // Sorted by title, as DIRINFO files are.
  EXPECT_EQ(testing::ColumnTexts(grid, kColTitle), (std::vector<std::string>{"АРК", "ТЕРЕМОК"}));
}

}  // namespace
}  // namespace zentrova
