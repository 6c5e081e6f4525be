// The list file and the DIRINFO file as the batch program loads and saves them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

// Lower-case Cyrillic names and titles, a dash, quotes and a comma: what DIRINFO loses.
struct CyrillicTree {
  TempDir dir;
  // Both paths are built from dir, so dir has to be declared first.
  fs::path files = dir.Path() / "files";
  fs::path texts = dir.Path() / "texts";
  CyrillicTree() {
    // The 300 bytes come back as the size cell "300" in the saved lists. The folder level makes
    // the file turn up only with --subdirs.
    WriteBytes(files / "утилиты/Архиватор.rar", std::string(300, 'a'));
    WriteBytes(files / "игра.zip", "zz");
    WriteBytes(files / "readme.doc", "");
    // The file's stem ties this text to Архиватор.rar. Its first line is the title, which needs
    // quoting in a list file and cannot be held whole by DIRINFO.
    WriteBytes(texts / "Архиватор.txt", "Архиватор — \"быстрый\", маленький\r\nОписание.\r\n");
    WriteBytes(texts / "игра.txt", "Игра\r\n");
    WriteBytes(texts / "readme.txt", "Readme\r\n");
  }
};

#ifndef _WIN32
// Its expected texts hold UTF-8 paths, which a Windows path gives only as wide text.
TEST(ListFile, SavedAndLoadedAgainGivesTheSameListAndPages) {
  CyrillicTree t;
  // The list is saved into the source folder itself, so that the second run can find the files
  // beside it.
  const RunResult first = RunProgram({"--source", "files", "--subdirs", "--texts", "texts",
                                      "--html", "out1", "--save-list", "files/list.csv"},
                                     t.dir.Path());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string saved = ReadBytes(t.files / "list.csv");
  // The file starts with the UTF-8 byte order mark, directly followed by the header row, and its
  // lines end in CR LF.
  EXPECT_TRUE(Contains(saved, "\xEF\xBB\xBFtitle,file,size,date,picture,description,note\r\n"));
  // The comma forces quotes around the title, and each quote inside is doubled: "быстрый" is
  // written as ""быстрый"". The path holds neither, so it stays bare.
  EXPECT_TRUE(Contains(saved,
                       "\"Архиватор — \"\"быстрый\"\", маленький\",утилиты/Архиватор.rar,"
                       "300,"))
      << saved;

  // Beside the list file is where its files are taken to be.
  const RunResult second = RunProgram({"--load-list", "files/list.csv", "--texts", "texts",
                                       "--html", "out2", "--save-list", "again.csv"},
                                      t.dir.Path());
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err, "");
  // again.csv lies in another folder than the list it was loaded from, yet must match it byte for
  // byte: the cells may not depend on where the list is saved.
  EXPECT_EQ(ReadBytes(t.dir.Path() / "again.csv"), saved);
  const std::vector<std::string> names = ListTree(t.dir.Path() / "out1");
  // Fixes the number of pages, so the loop below cannot pass by comparing nothing.
  ASSERT_EQ(names.size(), 4u);
  for (const std::string& name : names) {
    EXPECT_EQ(ReadBytes(t.dir.Path() / "out2" / name), ReadBytes(t.dir.Path() / "out1" / name))
        << name;
  }
}

#endif

TEST(ListFile, LoadListTellsADirInfoFileByItsContent) {
  CyrillicTree t;
  // A DIRINFO file is given a .csv name on purpose: the extension points to one format and the
  // content to the other.
  ASSERT_EQ(RunProgram({"--source", "files", "--subdirs", "--texts", "texts", "--html", "o",
                        "--save-dirinfo", "files/list.csv"},
                       t.dir.Path())
                .status,
            0);
  // The run told the format outright gives the reference page; the one that has to find it out
  // must produce the same page.
  const RunResult byName =
      RunProgram({"--dirinfo", "files/list.csv", "--texts", "texts", "--html", "a"}, t.dir.Path());
  const RunResult byContent = RunProgram(
      {"--load-list", "files/list.csv", "--texts", "texts", "--html", "b"}, t.dir.Path());
  ASSERT_EQ(byName.status, 0) << byName.err;
  ASSERT_EQ(byContent.status, 0) << byContent.err;
  EXPECT_EQ(ReadBytes(t.dir.Path() / "b/list.htm"), ReadBytes(t.dir.Path() / "a/list.htm"));
}

TEST(ListFile, ColumnsNoListHasAreNamedOnStderr) {
  TempDir dir;
  // The unknown column stands between two known ones, and file comes before title, so cells have
  // to be matched by header name and not by position.
  WriteBytes(dir.Path() / "l.csv", "file,rating,title\na.zip,5,A\n");
  WriteBytes(dir.Path() / "a.zip", "a");
  const RunResult r = RunProgram({"--load-list", "l.csv", "--html", "o"}, dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  // Compared whole, so the dropped column must be the only thing reported, and the run still
  // succeeds.
  EXPECT_EQ(r.err, "zentrova-cli: warning: list file " + (dir.Path() / "l.csv").string() +
                       ":\n  column \"rating\" is not a column of a list; it was left out\n");
}

TEST(ListFile, ARecordTooLongEndsTheRunNamingItsLine) {
  TempDir dir;
  WriteBytes(dir.Path() / "l.csv",
             "title,file\nA,a.zip\n\"" + std::string((1 << 20) + 1, 'x') + "\",b\n");
  const RunResult r = RunProgram({"--load-list", "l.csv", "--html", "o"}, dir.Path());
  // Unlike an unknown column, a record past the limit stops the run with a failing status.
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(Contains(r.err, "the record that begins on line 3 is longer than 1 MiB")) << r.err;
}

#ifndef _WIN32
// Its expected texts hold UTF-8 paths, which a Windows path gives only as wide text.
TEST(DirInfoLoss, SavingSaysFirstWhichRowsLoseWhat) {
  CyrillicTree t;
  const RunResult r = RunProgram({"--source", "files", "--subdirs", "--texts", "texts", "--html",
                                  "out", "--save-dirinfo", "d.txt"},
                                 t.dir.Path());
  // Loss is a warning and not a failure. Row 1, "Readme", is missing from the warning: its
  // lower-case Latin letters survive, while Cyrillic ones turn into capitals.
  ASSERT_EQ(r.status, 0) << r.err;
  // Sorted by title: "Readme", "Архиватор ...", "Игра".
  EXPECT_EQ(r.err,
            "zentrova-cli: warning: 2 rows of the list will not read back from the DIRINFO file " +
                (t.dir.Path() / "d.txt").string() +
                " as they are (a list file, --save-list, keeps every cell):\n"
                "  row 2 (утилиты/Архиватор.rar): letters in capitals, characters not in code "
                "page 866 (—), double quotes as two apostrophes\n"
                "  row 3 (игра.zip): letters in capitals\n");
  // Written all the same, every record whole.
  const std::string saved = ReadBytes(t.dir.Path() / "d.txt");
  // Shows two of the announced losses in the file itself: the word is in capitals, and each double
  // quote has become two apostrophes.
  EXPECT_TRUE(Contains(saved, "''\x81\x9B\x91\x92\x90\x9B\x89''")) << saved;  // ''БЫСТРЫЙ''
}

#endif

TEST(DirInfoLoss, ListsItCanHoldAreSavedWithoutAWord) {
  TempDir dir;
  // Plain Latin names and no description texts leave nothing for the format to lose, so stderr
  // must stay empty.
  WriteBytes(dir.Path() / "files/a.zip", "a");
  WriteBytes(dir.Path() / "files/b.zip", "b");
  const RunResult r =
      RunProgram({"--source", "files", "--html", "out", "--save-dirinfo", "d.txt"}, dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

#ifndef _WIN32
// The expected text is built from UTF-8 paths, which a Windows path gives only as wide text.
TEST(DirInfoLoss, TheCheckReportsEachRowAsAFinding) {
  CyrillicTree t;
  const RunResult r =
      RunProgram({"--check", "--source", "files", "--subdirs", "--texts", "texts", "--html", "out",
                  "--save-dirinfo", "d.txt", "--save-list", "l.csv"},
                 t.dir.Path());
  // What a saving run only warns about is a finding here, and findings make the status 1.
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string files = (t.dir.Path() / "files").string();
  const std::string target = (t.dir.Path() / "d.txt").string();
  // Each finding is one line of three fields parted by tabs: the kind, the file and the message.
  // Row numbers match those of the warning in a saving run.
  EXPECT_EQ(r.out,
            "dirinfo-loss\t" + files + "/утилиты/Архиватор.rar\trow 2 will not read back from " +
                target +
                " as it is: letters in capitals, characters not in code page 866 (—), double "
                "quotes as two apostrophes\n"
                "dirinfo-loss\t" +
                files + "/игра.zip\trow 3 will not read back from " + target +
                " as it is: letters in capitals\n");
  // Findings are counted by row and not by loss: row 2 loses three things but counts once, so two
  // rows give 2.
  EXPECT_EQ(r.err, "zentrova-cli: 2 findings: 2 dirinfo-loss\n");
  // A check writes neither of the two files it was asked to save.
  EXPECT_FALSE(fs::exists(t.dir.Path() / "d.txt"));
  EXPECT_FALSE(fs::exists(t.dir.Path() / "l.csv"));
}

// An old DIRINFO list holds Cyrillic names in capitals; on a file system that tells case
// apart, its rows take the names the files really have.
TEST(RealNames, AnOldDirInfoListGivesLinksThatResolve) {
  CyrillicTree t;
  // The record names folder, file and description in CP866 capitals, while the tree on disk has
  // them in lower or mixed case. It lies in files/ because a list's files are looked for beside
  // it.
  WriteBytes(
      t.files / "list.dir",
      "\"\x80\x90\x95\x88\x82\x80\x92\x8E\x90\",\"\x93\x92\x88\x8B\x88\x92\x9B/"
      "\x80\x90\x95\x88\x82\x80\x92\x8E\x90.rar\",\"300\",\"\",\"\",\"\x80\x90\x95\x88\x82\x80"
      "\x92\x8E\x90.txt\"\r\n");
  const std::vector<std::string> run = {"--texts", "texts",       "--html",
                                        "out",     "--save-list", "l.csv"};
  std::vector<std::string> args = {"--dirinfo", "files/list.dir"};
  args.insert(args.end(), run.begin(), run.end());
  const RunResult r = RunProgram(args, t.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The title stays in capitals as recorded, but the file and description cells take the spelling
  // found on disk. The empty cells are date, picture and, at the end, note.
  EXPECT_TRUE(Contains(ReadBytes(t.dir.Path() / "l.csv"),
                       "АРХИВАТОР,утилиты/Архиватор.rar,300,,,Архиватор.txt,\r\n"));
  // The description is found: its text is on the page, and the check finds nothing amiss.
  EXPECT_TRUE(Contains(ReadBytes(t.dir.Path() / "out/list.htm"),
                       "\xCE\xEF\xE8\xF1\xE0\xED"
                       "\xE8\xE5."));  // Описание.
  // Checks the old list itself and not the corrected l.csv, so the names have to be matched to the
  // disk again. Only the missing-description finding is tested, not the status.
  std::vector<std::string> check = {"--check", "--load-list", "files/list.dir", "--texts", "texts",
                                    "--html",  "out",         "--force"};
  const RunResult c = RunProgram(check, t.dir.Path());
  EXPECT_FALSE(Contains(c.out, "no-description")) << c.out;
}
#endif

// A DIRINFO file that exists is replaced as a page is: with --force only, and --check says so.
TEST(DirInfoSave, AnExistingFileIsReplacedOnlyWithForce) {
  // The rule belongs to the DIRINFO file and not to the kind of site, so both kinds go through the
  // same steps, each in a fresh folder.
  for (const char* site : {"classic", "modern"}) {
    SCOPED_TRACE(site);
    TempDir dir;
    WriteBytes(dir.Path() / "files/a.zip", "a");
    WriteBytes(dir.Path() / "d.txt", "the only copy\r\n");
    const std::vector<std::string> args = {"--source", "files", "--html",         "out",
                                           "--site",   site,    "--save-dirinfo", "d.txt"};
    const RunResult refused = RunProgram(args, dir.Path());
    // The refusal has to come before the first page is written: d.txt keeps its bytes and the out
    // folder is not even made.
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Contains(refused.err,
                         "this DIRINFO file exists; give --force to replace it "
                         "(nothing was written):\n  " +
                             (dir.Path() / "d.txt").string()))
        << refused.err;
    EXPECT_EQ(ReadBytes(dir.Path() / "d.txt"), "the only copy\r\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "out"));

    // A copy, so that --check does not slip into the forced run further down.
    std::vector<std::string> check = args;
    check.push_back("--check");
    // The check foretells the refusal: the same file is reported as a finding, under the kind used
    // for pages.
    const RunResult checked = RunProgram(check, dir.Path());
    EXPECT_EQ(checked.status, 1);
    EXPECT_TRUE(
        Contains(checked.out, "replaces-page\t" + (dir.Path() / "d.txt").string() + "\texists"))
        << checked.out;

    std::vector<std::string> forced = args;
    forced.push_back("--force");
    ASSERT_EQ(RunProgram(forced, dir.Path()).status, 0);
    // The old text held no file name, so finding a.zip proves that the file was replaced.
    EXPECT_TRUE(Contains(ReadBytes(dir.Path() / "d.txt"), "a.zip"));
  }
}

}  // namespace
}  // namespace zentrova::cli::testing
