/*
 * Runs ScanDirectory on trees built in a temporary folder and compares the grid's rows, the files
 * written and the callbacks' values with what is expected. ScanTest supplies the paths and a set
 * of options; a test writes its files, adjusts the options, scans, and reads columns back. A
 * finished scan leaves the rows sorted by title, so tests that look at row order choose names or
 * titles that make it predictable. The ScannerRoutinesTest cases call the name and mask helpers
 * directly. Tests needing fork, time zones, FIFOs or permission bits are compiled out or skipped
 * where the platform lacks them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/fs_path.h"
#include "base/text_lines.h"
#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/local_time.h"
#include "support/platform_files.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include "support/scoped_env.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::ColumnTexts;
using testing::LocalTime;
using testing::ReadBytes;
using testing::WriteBytes;

// Listed paths join folders with the native separator but put "/" before the file name, so an
// expected path with two folders needs this between them.
const std::string kSep(1, static_cast<char>(fs::path::preferred_separator));

// The file clock may count from another epoch than the system clock, so the time is converted with
// from_sys rather than passed as a number.
void SetMtime(const fs::path& p, std::time_t t) {
  fs::last_write_time(p,
                      std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)));
}

// A set hides both row order and duplicates. Where a file listed twice would matter, the test must
// check the row count as well.
std::set<std::string> ColumnSet(const FileGrid& grid, int col) {
  const auto v = ColumnTexts(grid, col);
  return {v.begin(), v.end()};
}

// A folder that may be listed but whose files cannot be looked at, searchable again at the
// end so that the temporary folder can be removed.
struct ReadOnlyFolder {
  // The given mode replaces the old one and leaves no execute right, so files must be written into
  // the folder before this object is made.
  explicit ReadOnlyFolder(fs::path path) : folder(std::move(path)) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  // A local object of the test body is destroyed before the fixture, so the rights are back by the
  // time temp_ goes away.
  ~ReadOnlyFolder() { fs::permissions(folder, fs::perms::owner_all); }
  // A copy would restore the rights when it was destroyed, while the original still counts on them
  // being gone.
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  fs::path folder;
};

class ScanTest : public ::testing::Test {
 protected:
  // Only the root is made here. The texts and pictures folders appear when a test writes into
  // them; a test that wants stubs created in an empty texts folder has to make it first, since the
  // scan does not.
  void SetUp() override { fs::create_directories(Root()); }

  fs::path Root() const { return dir_ / "root"; }
  fs::path Texts() const { return dir_ / "texts"; }
  fs::path Pics() const { return dir_ / "pics"; }

  ScanOptions Options() const {
    ScanOptions o;
    o.root = Root().string();
    o.subDirectories = true;
    o.textsDir = Texts().string();
    o.imagesDir = Pics().string();
    o.shortDateFormat = "%d.%m.%y";
    return o;
  }

  testing::TempDir temp_;
  // Members are initialised in the order they are declared, so this must stay below temp_, whose
  // path it reads.
  const fs::path dir_ = temp_.Path();
};

// The base name ends at the first dot: "Report.final.pdf" gives "Report", and from it the title,
// Report.jpg and Report.txt. The description column names Report.txt although no such file exists,
// and naming it does not create it.
TEST_F(ScanTest, FillsEveryColumnOfARow) {
  WriteBytes(Root() / "Report.final.pdf", std::string(1234, 'x'));
  SetMtime(Root() / "Report.final.pdf", LocalTime(2021, 3, 4, 12, 0, 0));
  WriteBytes(Pics() / "Report.jpg");
  FileGrid grid;
  EXPECT_EQ(ScanDirectory(grid, Options()), 1);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  const std::vector<std::string> expected = {"1",        "Report",     "Report.final.pdf", "1234",
                                             "04.03.21", "Report.jpg", "Report.txt"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(grid.Cell(c, 1), expected[c]) << "column " << c;
  EXPECT_FALSE(fs::exists(Texts() / "Report.txt"));
}

TEST_F(ScanTest, PrefixesAndDepthFirstOrder) {
  const std::vector<std::string> files = {"a.zip",     "z.zip",          "Sub/b.zip",
                                          "Sub/x.zip", "Sub/Deep/c.zip", "Sub2/d.zip"};
  for (const std::string& f : files) {
    WriteBytes(Root() / f);
    // One title for all: equal keys are never exchanged, so the listing order shows.
    WriteBytes(Texts() / fs::path(f).filename().replace_extension(".txt"), "Same\r\n");
  }
  struct Case {
    bool subDirectories;
    std::vector<std::string> paths;
  };
  // A folder's own files come before its subfolders, so z.zip stands ahead of Sub/b.zip, and
  // Sub/x.zip ahead of everything in Sub/Deep.
  const std::vector<Case> cases = {
      {true,
       {"a.zip", "z.zip", "Sub/b.zip", "Sub/x.zip", "Sub" + kSep + "Deep/c.zip", "Sub2/d.zip"}},
      {false, {"a.zip", "z.zip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subDirectories);
    ScanOptions o = Options();
    o.subDirectories = c.subDirectories;
    FileGrid grid;
    EXPECT_EQ(ScanDirectory(grid, o), static_cast<int>(c.paths.size()));
    EXPECT_EQ(ColumnTexts(grid, kColPath), c.paths);
    for (int r = 1; r < grid.RowCount(); ++r)
      EXPECT_EQ(grid.Cell(kColNumber, r), std::to_string(r));
  }
}

// Folders with a leading dot are skipped at any depth, here at the top and inside vis. The file
// .secret.zip is listed with an empty title, as its base name ends at the leading dot, and the
// empty title sorts first.
TEST_F(ScanTest, HiddenFolderIsNotEnteredHiddenFileIsListed) {
  WriteBytes(Root() / ".hidden" / "x.zip");
  WriteBytes(Root() / ".secret.zip");
  WriteBytes(Root() / "vis" / "y.zip");
  WriteBytes(Root() / "vis" / ".inner" / "deep.zip");
  FileGrid grid;
  ScanDirectory(grid, Options());
  EXPECT_EQ(ColumnTexts(grid, kColPath), (std::vector<std::string>{".secret.zip", "vis/y.zip"}));
  EXPECT_EQ(ColumnTexts(grid, kColTitle), (std::vector<std::string>{"", "y"}));
}

TEST_F(ScanTest, ExclusionMaskSkipsWhatAnyOfItsMasksMatchesAndCountsIt) {
  const std::vector<std::string> names = {"Readme.TXT", "index.htm",     "Logo.Gif",  "page.html",
                                          "photo.jpg",  "notes.txt.bak", "ОТЧЁТ.doc", "Sub/a.gif"};
  // UTF-8 names: a plain string would be read in the ANSI code page on Windows.
  for (const std::string& n : names) WriteBytes(Root() / FsPath(n));
  struct Case {
    bool exceptMask;
    std::string mask;
    std::set<std::string> listed;
  };
  const std::vector<Case> cases = {
      // The default skips .html too ("*.htm*").
      {true, kDefaultExcludeMask, {"photo.jpg", "notes.txt.bak", "ОТЧЁТ.doc"}},
      {false, kDefaultExcludeMask, {names.begin(), names.end()}},
      // Masks match as the file mask does: case folded for Cyrillic too, blanks around a
      // part and empty parts ignored.
      {true,
       " отчёт.* ;;*.JPG",
       {"Readme.TXT", "index.htm", "Logo.Gif", "page.html", "notes.txt.bak", "Sub/a.gif"}},
      {true,
       "*.htm",
       {"Readme.TXT", "Logo.Gif", "page.html", "photo.jpg", "notes.txt.bak", "ОТЧЁТ.doc",
        "Sub/a.gif"}},
      {true, "", {names.begin(), names.end()}},
      {true, "*.*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask + (c.exceptMask ? " ticked" : " not ticked"));
    ScanOptions o = Options();
    o.subDirectories = true;
    o.exceptMask = c.exceptMask;
    o.excludeMask = c.mask;
    int excluded = 0;
    // Adds up, so the total holds however many calls the scan makes. For the default mask five of
    // the eight names are excluded and three listed.
    o.excludedFiles = [&excluded](int n) { excluded += n; };
    FileGrid grid;
    EXPECT_EQ(ScanDirectory(grid, o), static_cast<int>(c.listed.size()));
    EXPECT_EQ(ColumnSet(grid, kColPath), c.listed);
    EXPECT_EQ(excluded, static_cast<int>(names.size() - c.listed.size()));
  }
}

TEST_F(ScanTest, ExcludedFilesAreCountedOnceWhenCreatedDescriptionsListAFolderAgain) {
  for (const char* n : {"a.zip", "x.gif", "Sub/b.zip", "Sub/c.gif"}) WriteBytes(Root() / n);
  ScanOptions o = Options();
  o.subDirectories = true;
  // The description of a.zip is made in Sub before Sub's files are looked at, so Sub is
  // listed a second time.
  o.textsDir = (Root() / "Sub").string();
  o.createTexts = true;
  // The callback assigns instead of adding, so this ends as the value of the last call, and -1
  // would mean that no call came. Sub/b.txt is created by this scan as well but is not part of the
  // expected count.
  int excluded = -1;
  o.excludedFiles = [&excluded](int n) { excluded = n; };
  FileGrid grid;
  EXPECT_EQ(ScanDirectory(grid, o), 2);
  EXPECT_EQ(ColumnSet(grid, kColPath), (std::set<std::string>{"a.zip", "Sub/b.zip"}));
  // x.gif, Sub/c.gif and Sub/a.txt, each once.
  EXPECT_EQ(excluded, 3);
}

TEST_F(ScanTest, FileMaskSelectsFilesButNotFolders) {
  for (const char* n : {"a.zip", "b.ZIP", "c.rar", "README", "Sub/d.zip", "Sub/e.rar"}) {
    WriteBytes(Root() / n);
  }
  struct Case {
    std::string mask;
    std::set<std::string> listed;
  };
  // The mask is tried on file names only: Sub is entered although "Sub" does not match "*.zip".
  // "*.*" takes README too, which has no dot, while "*." takes nothing but names without one.
  const std::vector<Case> cases = {
      {"*.*", {"a.zip", "b.ZIP", "c.rar", "README", "Sub/d.zip", "Sub/e.rar"}},
      {"*.zip", {"a.zip", "b.ZIP", "Sub/d.zip"}},
      {"?.RAR", {"c.rar", "Sub/e.rar"}},
      {"*.", {"README"}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    ScanOptions o = Options();
    o.fileMask = c.mask;
    FileGrid grid;
    ScanDirectory(grid, o);
    EXPECT_EQ(ColumnSet(grid, kColPath), c.listed);
  }
}

TEST_F(ScanTest, RowCountFixedRowAndSortByNumberOfFiles) {
  struct Case {
    std::vector<std::string> titles;  // one file per title, named f0, f1, ...
    std::vector<std::string> sorted;
    int fixedRows;
  };
  // With no files the grid keeps row 0 but it is not fixed; one file is enough to make it the
  // fixed heading row.
  const std::vector<Case> cases = {
      {{}, {}, 0},
      {{"only"}, {"only"}, 1},
      {{"c", "a", "b"}, {"a", "b", "c"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titles.size());
    // Files of the case before would add rows. The root is made again by hand because the case
    // without titles writes nothing that would create it.
    fs::remove_all(Root());
    fs::remove_all(Texts());
    fs::create_directories(Root());
    for (size_t i = 0; i < c.titles.size(); ++i) {
      WriteBytes(Root() / ("f" + std::to_string(i) + ".zip"));
      WriteBytes(Texts() / ("f" + std::to_string(i) + ".txt"), c.titles[i] + "\r\n");
    }
    FileGrid grid;
    grid.SetRowCount(1);  // row 0 ordinary until a scan finds a file
    EXPECT_EQ(ScanDirectory(grid, Options()), static_cast<int>(c.titles.size()));
    EXPECT_EQ(grid.RowCount(), static_cast<int>(c.titles.size()) + 1);
    EXPECT_EQ(grid.FixedRows(), c.fixedRows);
    EXPECT_EQ(ColumnTexts(grid, kColTitle), c.sorted);
    // Numbers follow the sorted rows, not the files: f1.zip with title "a" becomes number 1,
    // although f0.zip was written first.
    for (int r = 1; r < grid.RowCount(); ++r)
      EXPECT_EQ(grid.Cell(kColNumber, r), std::to_string(r));
  }
}

TEST_F(ScanTest, BaseNamesGiveTitleDescriptionAndPicture) {
  struct Case {
    std::string file;
    std::string description;  // written to texts/<file base>.txt when not empty
    std::string title, descriptionName, picture;
  };
  // For ".profile" the base name is empty, so its description is ".txt", which is still found and
  // read, and no picture is looked up under a real name. The same file with and without a
  // description shows the title changing while the other columns stay.
  const std::vector<Case> cases = {
      {"archive.tar.gz", "", "archive", "archive.txt", "archive.gif"},
      {"archive.tar.gz", "Backup\r\n", "Backup", "archive.txt", "archive.gif"},
      {".profile", "", "", ".txt", ""},
      {".profile", "Profile\r\n", "Profile", ".txt", ""},
      {"README", "", "README", "README.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " / " + c.description);
    fs::remove_all(dir_);
    WriteBytes(Root() / c.file);
    WriteBytes(Pics() / "archive.gif");
    // A decoy: it would be chosen if only the last extension were cut off, giving "archive.tar"
    // instead of "archive".
    WriteBytes(Pics() / "archive.tar.gif");
    fs::create_directories(Texts());
    if (!c.description.empty()) WriteBytes(Texts() / c.descriptionName, c.description);
    FileGrid grid;
    ASSERT_EQ(ScanDirectory(grid, Options()), 1);
    EXPECT_EQ(grid.Cell(kColTitle, 1), c.title);
    EXPECT_EQ(grid.Cell(kColDescription, 1), c.descriptionName);
    EXPECT_EQ(grid.Cell(kColPicture, 1), c.picture);
  }
}

TEST_F(ScanTest, PictureLookup) {
  struct Case {
    std::string mask;
    std::vector<std::string> pictures;  // a trailing "/" makes a folder
    std::string expected;
  };
#ifdef _WIN32
  const std::string upperCase = "a.gif";  // the file system ignores letter case
#else
  // Where letter case counts, A.GIF is another name than a.gif, and no picture is found.
  const std::string upperCase = "";
#endif
  // The order in the mask decides, not the order on disk: "jpg gif" picks a.jpg although a.gif
  // exists too. The leading dot may be left out, "jpeg2" is cut to ".jpeg", and a folder named
  // a.gif is passed over in favour of the next extension.
  const std::vector<Case> cases = {
      {".gif .jpg .jpeg", {"a.gif", "a.jpg"}, "a.gif"},
      {".gif .jpg .jpeg", {"a.jpeg"}, "a.jpeg"},
      {"jpg gif", {"a.gif", "a.jpg"}, "a.jpg"},
      {"", {"a.gif"}, ""},
      {"   ", {"a.gif"}, ""},
      {".gif .jpg", {"a.gif/", "a.jpg"}, "a.jpg"},
      {".gif", {"A.GIF"}, upperCase},
      {"jpeg2", {"a.jpeg"}, "a.jpeg"},
      {".gif", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask + " " + ::testing::PrintToString(c.pictures));
    fs::remove_all(dir_);
    WriteBytes(Root() / "a.zip");
    for (const std::string& p : c.pictures) {
      if (p.back() == '/') {
        fs::create_directories(Pics() / p.substr(0, p.size() - 1));
      } else {
        WriteBytes(Pics() / p);
      }
    }
    ScanOptions o = Options();
    o.imageMask = c.mask;
    FileGrid grid;
    ASSERT_EQ(ScanDirectory(grid, o), 1);
    EXPECT_EQ(grid.Cell(kColPicture, 1), c.expected);
  }
}

TEST_F(ScanTest, TitleIsTheFirstLineOfTheDescription) {
  struct Case {
    std::string contents, title;
  };
  // An empty first line gives an empty title; the base name steps in only when there is no
  // readable description. A lone CR ends the line and 0x1A ends the text. Literals around \x1A are
  // split because a hex escape swallows all hex digits after it, such as "def". In the last case
  // D0 B8 alone would be the UTF-8 letter "и", but FF never occurs in UTF-8, so both bytes are
  // read as the two letters "Рё".
  const std::vector<Case> cases = {
      {"My title\r\nMore text\r\n", "My title"},
      {"Line one\nsecond", "Line one"},      // a lone LF ends a line too (Linux editors)
      {"\xEF\xBB\xBFMarked\r\n", "Marked"},  // a byte-order mark is no part of the title
      {"", ""},
      {"\r\nsecond", ""},
      {"x\ry", "x"},
      {"abc\x1A"
       "def",
       "abc"},
      {"\x1A"
       "abc",
       ""},
      {"Привет\r\n", "Привет"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2\r\n", "Привет"},  // Windows-1251
      // Valid UTF-8 on the first line, but not as a whole: the file is Windows-1251.
      {"\xD0\xB8\r\n\xFF", "Рё"},
  };
  WriteBytes(Root() / "f.zip");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.contents));
    WriteBytes(Texts() / "f.txt", c.contents);
    FileGrid grid;
    ASSERT_EQ(ScanDirectory(grid, Options()), 1);
    EXPECT_EQ(grid.Cell(kColTitle, 1), c.title);
  }
}

TEST_F(ScanTest, CreatesAMissingDescriptionOnlyWhenAsked) {
  WriteBytes(Root() / "game.zip");
  fs::create_directories(Texts());
  ScanOptions o = Options();
  o.createTexts = false;
  FileGrid grid;
  ScanDirectory(grid, o);
  EXPECT_FALSE(fs::exists(Texts() / "game.txt"));

  o.createTexts = true;
  ScanDirectory(grid, o);
  EXPECT_EQ(grid.Cell(kColTitle, 1), "game");
  // The stub's first line is the base name, so the title is the same whether it comes from the
  // file name or, in a later scan, from the stub.
  const std::string created = "game\r\nНет описания game\r\n";
  EXPECT_EQ(ReadBytes(Texts() / "game.txt"), created);

  // A later scan finds it, takes the same title and leaves it as it is.
  ScanDirectory(grid, o);
  EXPECT_EQ(grid.Cell(kColTitle, 1), "game");
  EXPECT_EQ(ReadBytes(Texts() / "game.txt"), created);

  // A description changed by hand wins over the base name, even with createTexts still on.
  WriteBytes(Texts() / "game.txt", "Changed\r\n");
  ScanDirectory(grid, o);
  EXPECT_EQ(grid.Cell(kColTitle, 1), "Changed");
}

TEST_F(ScanTest, FailureToCreateADescriptionIsIgnored) {
  WriteBytes(Root() / "game.zip");
  WriteBytes(Root() / "tool.zip");
  ScanOptions o = Options();
  o.createTexts = true;
  // The texts folder is neither there nor created. Both rows must still come, titled by their base
  // names, since a failed stub costs only the stub.
  o.textsDir = (dir_ / "missing").string();
  FileGrid grid;
  EXPECT_EQ(ScanDirectory(grid, o), 2);
  EXPECT_EQ(ColumnTexts(grid, kColTitle), (std::vector<std::string>{"game", "tool"}));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(ScanTest, DescriptionNameTakenByAFolderStaysAFolder) {
  WriteBytes(Root() / "a.zip");
  // The name exists but is no file to read, so the title falls back to the base name, and with
  // createTexts on the folder must not be replaced by a stub.
  fs::create_directories(Texts() / "a.txt");
  ScanOptions o = Options();
  o.createTexts = true;
  FileGrid grid;
  EXPECT_EQ(ScanDirectory(grid, o), 1);
  EXPECT_EQ(grid.Cell(kColTitle, 1), "a");
  EXPECT_TRUE(fs::is_directory(Texts() / "a.txt"));
}

TEST_F(ScanTest, MissingOrEmptyRootListsNothing) {
  WriteBytes(dir_ / "plain.zip");
  // An empty path, a path that does not exist and a path to a file all give zero rows without an
  // exception. Row 0 remains and is not fixed.
  for (const std::string& root :
       {std::string(), (dir_ / "nope").string(), (dir_ / "plain.zip").string()}) {
    SCOPED_TRACE(root);
    ScanOptions o = Options();
    o.root = root;
    FileGrid grid;
    EXPECT_EQ(ScanDirectory(grid, o), 0);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);
  }
}

TEST_F(ScanTest, EmptyDescriptionsDirectoryCreatesNothing) {
  // The random part keeps the name from meeting a file that is already in the two places searched
  // below, neither of which belongs to the test.
  const std::string base = "zentrova-probe-" + std::to_string(std::random_device{}());
  WriteBytes(Root() / (base + ".zip"));
  ScanOptions o = Options();
  o.textsDir.clear();
  o.createTexts = true;
  FileGrid grid;
  EXPECT_EQ(ScanDirectory(grid, o), 1);
  EXPECT_EQ(grid.Cell(kColTitle, 1), base);
  std::error_code ec;
  // With an empty folder, joining by "/" would give a file at the top of the file system, and
  // joining by path a file in the current folder. Both are looked at.
  const fs::path top = fs::path("/") / (base + ".txt");
  const fs::path here = fs::current_path() / (base + ".txt");
  EXPECT_FALSE(fs::exists(top, ec));
  EXPECT_FALSE(fs::exists(here, ec));
  // Takes away a file that a failing run made outside the temporary folder. With the error code
  // nothing is thrown when there is none.
  fs::remove(top, ec);
  fs::remove(here, ec);
}

TEST_F(ScanTest, ColumnsSevenAndEightKeepTheirTexts) {
  WriteBytes(Root() / "a.zip");
  WriteBytes(Root() / "b.zip");
  FileGrid grid;
  for (int r = 1; r <= 3; ++r) {
    // The scan does not write to these two columns. Their texts belong to the row number, not to a
    // file: after the scan row 1 has "note1" whichever file ends up there.
    grid.SetCell(kColNote, r, "note" + std::to_string(r));
    grid.SetCell(kColSpare, r, "spare" + std::to_string(r));
  }
  ScanDirectory(grid, Options());
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(ColumnTexts(grid, kColNote), (std::vector<std::string>{"note1", "note2"}));
  EXPECT_EQ(ColumnTexts(grid, kColSpare), (std::vector<std::string>{"spare1", "spare2"}));
  EXPECT_EQ(grid.Cell(kColNote, 3), "note3");  // hidden, still stored
}

TEST_F(ScanTest, SizeAboveFourGibibytes) {
  WriteBytes(Root() / "big.iso");
  // Five GiB and one byte. A size cut to 32 bits would show as 1073741825, so the full number
  // proves that nothing on the way to the cell is narrower.
  fs::resize_file(Root() / "big.iso", 5368709121ull);  // sparse: no disk space used
  FileGrid grid;
  ScanDirectory(grid, Options());
  EXPECT_EQ(grid.Cell(kColSize, 1), "5368709121");
}

TEST_F(ScanTest, ProgressReportsNowAndThen) {
  fs::create_directories(Root());
  for (int i = 0; i < 1030; ++i) WriteBytes(Root() / ("f" + std::to_string(i) + ".zip"));
  std::vector<int> reports;
  ScanOptions o = Options();
  o.progress = [&reports](int n) { reports.push_back(n); };
  FileGrid grid;
  EXPECT_EQ(ScanDirectory(grid, o), 1030);
  // One report comes at 1024 files. The last six bring no closing report, so the callback cannot
  // be used to learn the final count.
  EXPECT_EQ(reports, (std::vector<int>{1024}));
}

#ifndef _WIN32

TEST_F(ScanTest, DatesAroundMidnightInSeveralTimeZones) {
  struct Stamp {
    const char* file;
    int y, mo, d, h, mi, s;
    const char* text;
  };
  // The names sort as the stamps stand, so row i + 1 belongs to stamp i. In UTC h.zip has the time
  // -1: a day worked out by rounding towards zero would put it on 1 January 1970. On 28 March 2021
  // the CET zone skips from 2:00 to 3:00, so g.zip lies just past the gap.
  const std::vector<Stamp> stamps = {
      {"a.zip", 2021, 3, 4, 0, 0, 0, "04.03.21"},
      {"b.zip", 2021, 3, 4, 23, 59, 59, "04.03.21"},
      {"c.zip", 2021, 3, 5, 0, 0, 0, "05.03.21"},
      {"d.zip", 2021, 3, 5, 12, 0, 0, "05.03.21"},
      {"e.zip", 2021, 3, 27, 23, 59, 59, "27.03.21"},
      {"f.zip", 2021, 3, 28, 0, 0, 0, "28.03.21"},
      {"g.zip", 2021, 3, 28, 3, 30, 0, "28.03.21"},
      {"h.zip", 1969, 12, 31, 23, 59, 59, "31.12.69"},
      // After a 23-hour day: a day cached as 24 hours would still say 28.03.21.
      {"i.zip", 2021, 3, 29, 0, 30, 0, "29.03.21"},
  };
  // Plain, quarter-hour and half-hour offsets, and a zone with daylight-saving time.
  for (const char* tz : {"UTC0", "NPT-5:45", "NST+3:30", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    SCOPED_TRACE(tz);
    // Must be set before LocalTime is called, which turns the stamps into times of this zone; the
    // files are therefore made anew in each pass.
    testing::ScopedEnv zone("TZ", tz);
    fs::remove_all(Root());
    for (const Stamp& s : stamps) {
      WriteBytes(Root() / s.file);
      SetMtime(Root() / s.file, LocalTime(s.y, s.mo, s.d, s.h, s.mi, s.s));
    }
    FileGrid grid;
    ASSERT_EQ(ScanDirectory(grid, Options()), static_cast<int>(stamps.size()));
    for (size_t i = 0; i < stamps.size(); ++i) {
      EXPECT_EQ(grid.Cell(kColPath, static_cast<int>(i) + 1), stamps[i].file);
      EXPECT_EQ(grid.Cell(kColDate, static_cast<int>(i) + 1), stamps[i].text) << stamps[i].file;
    }
  }
}

TEST_F(ScanTest, DatesOverManyDays) {
  // Hundreds of distinct days, several files a day, at every hour of the day.
  constexpr int kFiles = 600;
  // The fixed seed gives the same times in every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::vector<std::time_t> times;
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    // Zero-padded numbers make the sort by title agree with the order of writing: f002 comes
    // before f010.
    std::snprintf(name, sizeof name, "f%03d.zip", i);
    // 34560000 seconds are 400 days, so the times run from the start of 2015 into 2016.
    times.push_back(LocalTime(2015, 1, 1, 0, 0, 0) + static_cast<std::time_t>(rng() % 34560000));
    WriteBytes(Root() / name);
    SetMtime(Root() / name, times.back());
  }
  for (const char* tz : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "NPT-5:45"}) {
    SCOPED_TRACE(tz);
    testing::ScopedEnv zone("TZ", tz);
    std::vector<std::string> expected;
    // The files keep their times, but the day they fall on depends on the zone, so the expected
    // texts are worked out again with each zone in force.
    for (const std::time_t t : times) {
      std::tm tm{};
      localtime_r(&t, &tm);
      char text[32];
      expected.emplace_back(text, std::strftime(text, sizeof text, "%d.%m.%y", &tm));
    }
    FileGrid grid;
    ASSERT_EQ(ScanDirectory(grid, Options()), kFiles);
    EXPECT_EQ(ColumnTexts(grid, kColDate), expected);
  }
}

TEST_F(ScanTest, ExistingUnreadableDescriptionIsNeverEmptied) {
  WriteBytes(Root() / "a.zip");
  const std::string contents = "Secret\r\nKeep me\r\n";
  const fs::path description = Texts() / "a.txt";
  WriteBytes(description, contents);
  // Write-only: whoever cannot read it could still empty it by creating it anew.
  fs::permissions(description, fs::perms::owner_write);
  ScanOptions o = Options();
  o.createTexts = true;
  if (geteuid() != 0) {
    FileGrid grid;
    EXPECT_EQ(ScanDirectory(grid, o), 1);
    EXPECT_EQ(grid.Cell(kColTitle, 1), "a");
  } else {
    // Root reads every file, so the scan runs as an ordinary user that owns the file.
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chown(description.c_str(), kNobody, kNobody), 0);
    // The rights are dropped in a child process, because after setuid the test itself could not
    // become root again. The child ends by _exit on every path, so it runs no destructors and does
    // not remove the temporary folder under the parent. Its codes are 0 for the right title, 1 for
    // a wrong one, 2 for rights not dropped and 3 for an exception.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The group has to go first: once the user is no longer root, setgid to another group is
      // refused.
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
      try {
        FileGrid grid;
        ScanDirectory(grid, o);
        _exit(grid.Cell(kColTitle, 1) == "a" ? 0 : 1);
      } catch (...) {
        _exit(3);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
  // The test needs the read right back to compare the contents.
  fs::permissions(description, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadBytes(description), contents);
}

// The bytes of the name appear unchanged in all the name columns. They are not turned into UTF-8,
// although the text of a description in the same code page would be.
TEST_F(ScanTest, NameThatIsNotUtf8IsKeptAsBytes) {
  const std::string name = "\xCF\xF0\xE8";  // Windows-1251
  WriteBytes(Root() / "Sub" / (name + ".zip"), "12345");
  WriteBytes(Pics() / (name + ".gif"));
  FileGrid grid;
  ASSERT_EQ(ScanDirectory(grid, Options()), 1);
  EXPECT_EQ(grid.Cell(kColTitle, 1), name);
  EXPECT_EQ(grid.Cell(kColPath, 1), "Sub/" + name + ".zip");
  EXPECT_EQ(grid.Cell(kColSize, 1), "5");
  EXPECT_EQ(grid.Cell(kColPicture, 1), name + ".gif");
  EXPECT_EQ(grid.Cell(kColDescription, 1), name + ".txt");
}

TEST_F(ScanTest, CreatedDescriptionIsSeenByTheRestOfTheScan) {
  const std::string base = "\xC0";  // Windows-1251 "А"
  WriteBytes(Root() / (base + ".rar"));
  WriteBytes(Root() / (base + ".zip"));
  // Both files have the same base name and so share one description. The folder has to exist for
  // the first to create it.
  fs::create_directories(Texts());
  ScanOptions o = Options();
  o.createTexts = true;
  FileGrid grid;
  ASSERT_EQ(ScanDirectory(grid, o), 2);
  // The description is written in UTF-8; the first file keeps its own name as title, the
  // second reads the file the first one created.
  EXPECT_EQ(ReadBytes(Texts() / (base + ".txt")), "А\r\nНет описания А\r\n");
  EXPECT_EQ(ColumnTexts(grid, kColPath), (std::vector<std::string>{base + ".rar", base + ".zip"}));
  EXPECT_EQ(ColumnTexts(grid, kColTitle), (std::vector<std::string>{base, "А"}));
}

TEST_F(ScanTest, LinksToFilesCountLinksToFoldersAreNotFollowed) {
  WriteBytes(Root() / "real.zip", "1234567890");
  WriteBytes(dir_ / "outside" / "big.zip", std::string(2000, 'b'));
  WriteBytes(dir_ / "outside" / "far.zip");
  WriteBytes(Root() / "Sub" / "s.zip", "s");
  fs::create_symlink(dir_ / "outside" / "big.zip", Root() / "link.zip");
  fs::create_symlink(dir_ / "nowhere.zip", Root() / "broken.zip");
  // These three links lead to folders, two of them back into the tree. Following loop or up would
  // never come to an end, and following out would list far.zip.
  fs::create_directory_symlink(Root(), Root() / "loop");
  fs::create_directory_symlink("..", Root() / "Sub" / "up");
  fs::create_directory_symlink(dir_ / "outside", Root() / "out");
  // A FIFO is not a regular file and gives no row, like the broken link. The working link counts
  // as a file with the size of its target, 2000 bytes.
  ASSERT_EQ(mkfifo((Root() / "pipe.zip").c_str(), 0600), 0);
  FileGrid grid;
  ScanDirectory(grid, Options());
  EXPECT_EQ(ColumnTexts(grid, kColPath),
            (std::vector<std::string>{"link.zip", "real.zip", "Sub/s.zip"}));
  EXPECT_EQ(ColumnTexts(grid, kColSize), (std::vector<std::string>{"2000", "10", "1"}));
}

TEST_F(ScanTest, ReadErrorInADescriptionEndsTheScanUnsorted) {
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "needs /proc/self/mem";
  WriteBytes(Root() / "a.zip");
  WriteBytes(Root() / "b.zip");
  WriteBytes(Root() / "c.zip");
  WriteBytes(Texts() / "a.txt", "Zzz\r\n");
  // An opened file whose reading fails: the process's own memory at address 0.
  fs::create_symlink("/proc/self/mem", Texts() / "b.txt");
  FileGrid grid;
  // More rows than the scan needs, with old texts in row 2, so it shows which cells were reached
  // before the error. The grid ends with three rows: the heading, a.zip and b.zip.
  grid.SetRowCount(10);
  grid.SetCell(kColSize, 2, "old size");
  grid.SetCell(kColDate, 2, "old date");
  try {
    ScanDirectory(grid, Options());
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("b.txt"), std::string::npos) << e.what();
  }
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(ColumnTexts(grid, kColTitle), (std::vector<std::string>{"Zzz", "b"}));  // not sorted
  EXPECT_EQ(ColumnTexts(grid, kColPath), (std::vector<std::string>{"a.zip", "b.zip"}));
  // Row 2 already has its title, path and description name when reading b.txt fails. Size and date
  // are filled in later, so the old texts are still there, and c.zip gets no row.
  EXPECT_EQ(grid.Cell(kColDescription, 2), "b.txt");
  EXPECT_EQ(grid.Cell(kColSize, 2), "old size");
  EXPECT_EQ(grid.Cell(kColDate, 2), "old date");
}

#endif  // !_WIN32

TEST(ScannerRoutinesTest, ParseImageExts) {
  using V = std::vector<std::string>;
  // Only spaces separate the parts, so a tab stays inside one. A missing dot is added, and at most
  // four letters after it are kept, counted as letters and not bytes: "жпегх" becomes ".жпег". Of
  // nine parts the first eight are taken.
  const std::vector<std::pair<std::string, V>> cases = {
      {".gif .jpg .jpeg", {".gif", ".jpg", ".jpeg"}},
      {"", {}},
      {"   ", {}},
      {"gif  jpg ", {".gif", ".jpg"}},
      {"jpeg2", {".jpeg"}},
      {".jpeg2 .webp", {".jpeg", ".webp"}},
      {"a\tb", {".a\tb"}},
      {"1 2 3 4 5 6 7 8 9", {".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8"}},
      {"жпег жпегх", {".жпег", ".жпег"}},
      {"..png", {"..png"}},
  };
  for (const auto& [mask, exts] : cases) EXPECT_EQ(ParseImageExts(mask), exts) << mask;
}

TEST_F(ScanTest, FifoAsADescriptionCountsAsMissing) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no FIFOs";
  WriteBytes(Root() / "piped.zip");
  fs::create_directories(Texts());
  // Opening a FIFO that nobody writes to blocks, so the scan has to see what kind of entry this is
  // before it opens it, for reading or for writing a stub.
  ASSERT_TRUE(testing::MakeFifo(Texts() / "piped.txt"));
  ScanOptions o = Options();
  o.createTexts = true;
  FileGrid grid;
  ASSERT_EQ(ScanDirectory(grid, o), 1);  // returns: nothing waits on the pipe
  EXPECT_EQ(grid.Cell(1, 1), "piped");
  EXPECT_TRUE(fs::is_fifo(Texts() / "piped.txt"));  // and nothing replaced it
}

TEST_F(ScanTest, LargeDescriptionGivesItsFirstLine) {
  WriteBytes(Root() / "big.zip");
  WriteBytes(Texts() / "big.txt", "Big title\n" + std::string(3 << 20, 'x'));
  WriteBytes(Root() / "long.zip");
  WriteBytes(Texts() / "long.txt", std::string(100000, 'y'));  // no line end at all
  FileGrid grid;
  ASSERT_EQ(ScanDirectory(grid, Options()), 2);
  // "Big title" sorts before the row of y's, so big.zip is row 1. The 3 MiB after its first line
  // must not change the title.
  EXPECT_EQ(grid.Cell(1, 1), "Big title");
  // A title line longer than any title is cut where the reading stops.
  EXPECT_EQ(grid.Cell(1, 2), std::string(64 << 10, 'y'));
}

// Folders that may be entered but not listed (mode 711) still give titles and pictures, as
// the page writers find them.
TEST_F(ScanTest, FoldersThatCannotBeListedAreAskedPerName) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no permission bits";
  if (testing::RunningAsRoot()) GTEST_SKIP() << "root lists every folder";
  WriteBytes(Root() / "a.zip");
  WriteBytes(Texts() / "a.txt", "Title A\r\n");
  WriteBytes(Pics() / "a.jpg");
  // Without the read right the names in a folder cannot be listed, but the execute right still
  // lets a known name be opened. The scan can thus find a.txt and a.jpg only by asking for each
  // possible name.
  for (const fs::path& p : {Texts(), Pics()}) {
    fs::permissions(p, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec |
                           fs::perms::others_exec);
  }
  FileGrid grid;
  ASSERT_EQ(ScanDirectory(grid, Options()), 1);
  EXPECT_EQ(grid.Cell(1, 1), "Title A");
  EXPECT_EQ(grid.Cell(5, 1), "a.jpg");
}

// A folder that may be listed but not searched (mode 444) names its files and tells nothing
// of them: it is reported as a folder whose files are missing, and the others are listed.
TEST_F(ScanTest, AFolderWhoseFilesCannotBeLookedAtIsReported) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no permission bits";
  if (testing::RunningAsRoot()) GTEST_SKIP() << "root looks at every file";
  WriteBytes(Root() / "c.zip");
  WriteBytes(Root() / "sub" / "a.zip");
  const ReadOnlyFolder readOnly(Root() / "sub");
  std::vector<std::string> reported;
  ScanOptions options = Options();
  options.folderNotListed = [&reported](const std::string& path) { reported.push_back(path); };
  FileGrid grid;
  ASSERT_EQ(ScanDirectory(grid, options), 1);
  EXPECT_EQ(grid.Cell(2, 1), "c.zip");
  // The folder is reported once, by its full path and not relative to the root.
  EXPECT_EQ(reported, std::vector<std::string>{(Root() / "sub").string()});
}

// A tree of thousands of files has its files' sizes and dates asked by a second thread,
// folders ahead of the rows: the rows must be those, in the order, of a scan alone.
TEST_F(ScanTest, ALargeTreeGivesEveryFileInOrderWithItsSizeAndDate) {
  constexpr int kFolders = 60;
  constexpr int kFilesPerFolder = 80;
  std::vector<std::string> paths;
  std::vector<std::string> sizes;
  // Pads to four digits, so name("f", 17) is "f0017" and text order equals number order. The
  // number must stay below 10000, or the subtraction wraps around.
  const auto name = [](const char* stem, int i) {
    std::string n = std::to_string(i);
    return stem + std::string(4 - n.size(), '0') + n;
  };
  // Depth first, as the scan lists: the top's own files, then each folder's; the titles
  // (the base names) sort the same way, so the rows keep that order.
  for (int f = -1; f < kFolders; ++f) {
    const std::string folder = f < 0 ? std::string() : name("d", f);
    for (int i = 0; i < (f < 0 ? 3 : kFilesPerFolder); ++i) {
      const std::string file = (f < 0 ? "a" : folder) + name("f", i) + ".zip";
      const std::string path = f < 0 ? file : folder + "/" + file;
      // Sizes run from 0 to 22 and differ between neighbouring files, so a size put in the wrong
      // row shows. For folder 42 and file 17 it is (43 * 7 + 17) % 23 = 19. Adding 1 to f keeps
      // the sum from going below zero.
      const auto size = static_cast<size_t>((f + 1) * 7 + i) % 23;
      WriteBytes(Root() / path, std::string(size, 'x'));
      paths.push_back(path);
      sizes.push_back(std::to_string(size));
    }
  }
  SetMtime(Root() / "d0042" / "d0042f0017.zip", LocalTime(2019, 5, 6, 12, 0, 0));
#ifndef _WIN32
  // Entries that are no regular files are no rows, wherever they lie.
  ASSERT_EQ(::mkfifo((Root() / "d0030" / "d0030f0040.fifo").c_str(), 0600), 0);
  fs::create_symlink(Root() / "nowhere", Root() / "d0031" / "d0031f0041.link");
#endif
  FileGrid grid;
  ASSERT_EQ(ScanDirectory(grid, Options()), static_cast<int>(paths.size()));
  EXPECT_EQ(ColumnTexts(grid, kColPath), paths);
  EXPECT_EQ(ColumnTexts(grid, kColSize), sizes);
  // Three top files, 42 full folders of 80, 17 files before it in its own folder and the heading
  // row: 3 + 3360 + 17 + 1 = 3381.
  const int row = 3 + 42 * kFilesPerFolder + 17 + 1;
  EXPECT_EQ(grid.Cell(kColPath, row), "d0042/d0042f0017.zip");
  EXPECT_EQ(grid.Cell(kColDate, row), "06.05.19");
  for (int r = 1; r < grid.RowCount(); ++r) {
    ASSERT_EQ(grid.Cell(kColNumber, r), std::to_string(r));
  }
}

#ifndef _WIN32
TEST_F(ScanTest, ALargeTreeReportsAFolderWhoseFilesCannotBeLookedAt) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "root looks at every file";
  for (int f = 0; f < 5; ++f) {
    for (int i = 0; i < 1000; ++i) {
      WriteBytes(Root() / ("d" + std::to_string(f)) / ("f" + std::to_string(i) + ".zip"));
    }
  }
  const ReadOnlyFolder readOnly(Root() / "d3");
  std::vector<std::string> reported;
  ScanOptions options = Options();
  options.folderNotListed = [&reported](const std::string& path) { reported.push_back(path); };
  FileGrid grid;
  // Five folders of 1000 files less the closed one. Its thousand unreachable files give a single
  // report, and d4, which comes after it, is still listed.
  EXPECT_EQ(ScanDirectory(grid, options), 4000);
  EXPECT_EQ(reported, std::vector<std::string>{(Root() / "d3").string()});
  const std::set<std::string> listed = ColumnSet(grid, kColPath);
  EXPECT_EQ(listed.count("d4/f999.zip"), 1u);
  EXPECT_EQ(listed.count("d3/f0.zip"), 0u);
}
#endif

TEST(ScannerRoutinesTest, BaseName) {
  // Everything from the first dot on is dropped, so a leading dot leaves an empty base name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"archive.tar.gz", "archive"}, {".profile", ""}, {"README", "README"}, {"a.", "a"}, {"", ""},
      {"Файл.zip", "Файл"},
  };
  for (const auto& [name, base] : cases) EXPECT_EQ(BaseName(name), base) << name;
}

TEST(ScannerRoutinesTest, SplitMasksAndFileMaskSet) {
  // Blanks around a part are cut off and empty parts dropped, while a blank inside a mask stays,
  // as in "имя файла.*".
  const std::vector<std::pair<std::string, std::vector<std::string>>> splits = {
      {"*.txt;*.htm*;*.gif", {"*.txt", "*.htm*", "*.gif"}},
      {" *.a ; ;*.b;", {"*.a", "*.b"}},
      {"", {}},
      {";;", {}},
      {"имя файла.*", {"имя файла.*"}},
  };
  for (const auto& [text, masks] : splits) EXPECT_EQ(SplitMasks(text), masks) << text;

  struct Case {
    std::string name;
    bool match;
  };
  const FileMaskSet set(SplitMasks(kDefaultExcludeMask));
  // A mask has to cover the whole name: "a.gifx" is not "*.gif", and "txt" lacks the dot of
  // "*.txt".
  const std::vector<Case> cases = {
      {"Readme.TXT", true}, {"index.htm", true},      {"page.HTML", true}, {"Logo.Gif", true},
      {"a.gifx", false},    {"notes.txt.bak", false}, {"txt", false},      {"Файл.txt", true},
  };
  for (const Case& c : cases) EXPECT_EQ(set.Matches(c.name), c.match) << c.name;
  // A set without masks matches nothing, so an empty exclusion mask excludes no file.
  EXPECT_FALSE(FileMaskSet().Matches("a.txt"));
  EXPECT_TRUE(FileMaskSet().Empty());
}

TEST(ScannerRoutinesTest, MatchFileMask) {
  struct Case {
    std::string name, mask;
    bool match;
  };
  // A name without a dot counts as having an empty extension: "README" fits "*.*" and "*.", and
  // "readme" fits "readme.*", but "readmeX" does not. The last part of a mask must reach the end
  // of the name, so "a*c" refuses "abcd". The mississippi cases need a star that can take more
  // after a false start: "*sip*" fails at the first three letters s and fits at the fourth.
  const std::vector<Case> cases = {
      {"README", "*.*", true},
      {"", "*.*", true},
      {"a.zip", "*.zip", true},
      {"A.ZIP", "*.zip", true},
      {"a.zipx", "*.zip", false},
      {"ab.zip", "a?.zip", true},
      {"a.zip", "a?.zip", false},
      {"abc", "*", true},
      {"abXYc", "a*c", true},
      {"abcd", "a*c", false},
      {"readme", "readme.*", true},
      {"readme.txt", "readme.*", true},
      {"readmeX", "readme.*", false},
      {"README", "*.", true},
      {"a.b", "*.", false},
      {"яж.zip", "??.zip", true},        // one ? per letter in UTF-8
      {"\xFF\xFE.zip", "??.zip", true},  // and per byte in Windows-1251
      // Cyrillic letters ignore case as a to z do, Ё with ё; a Windows-1251 name too.
      {"ОТЧЁТ.DOC", "отчёт.*", true},
      {"Отчёт-2024.zip", "ОТЧЁТ*.ZIP", true},
      {"\xCE\xD2\xD7\xB8\xD2.zip", "отчёт.zip", true},  // "ОТЧёТ" in Windows-1251
      {"отчет.zip", "отчёт.zip", false},                // Е and Ё stay apart
      {"ѓ.zip", "Ѓ.zip", false},                        // beyond А to Я: as is
      {"Файл.TXT", "*.txt", true},
      {"a*b", "a*b", true},
      {"mississippi", "*sip*", true},
      {"mississippi", "m*s*s*p*i", true},
      {"mississippi", "m*x*", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchFileMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
  }
}

}  // namespace
}  // namespace zentrova
