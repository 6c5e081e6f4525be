// Settings files, DIRINFO round trips and progress.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "cli_main.h"
#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

// A tree with plain ASCII titles, which survive a DIRINFO file unchanged.
struct AsciiTree {
  // Must stay the first member: files and texts are initialised from it, in order of declaration.
  TempDir dir;
  fs::path files = dir.Path() / "files";
  fs::path texts = dir.Path() / "texts";
  AsciiTree() {
    // The only file in a subfolder, so it is listed only with --subdirs. Its 5000 bytes are the
    // size looked for in the saved DIRINFO record.
    WriteBytes(files / "zip/packer.zip", std::string(5000, 'p'));
    WriteBytes(files / "viewer.exe", "vvv");
    WriteBytes(files / "notes.doc", "");
    WriteBytes(texts / "packer.txt", "A packer\r\nPacks & unpacks.\r\n");
    WriteBytes(texts / "viewer.txt", "The viewer\r\nShows <b>pictures</b>.\r\n");
  }
};

TEST(SaveDirInfo, ReadsBackToTheSamePages) {
  AsciiTree t;
  // The first run scans the folders and saves what it found; the second builds its pages from that
  // file alone, without --source or --subdirs.
  const RunResult first = RunProgram({"--source", "files", "--subdirs", "--texts", "texts",
                                      "--html", "out1", "--save-dirinfo", "files/dirinfo.txt"},
                                     t.dir.Path());
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string saved = ReadBytes(t.files / "dirinfo.txt");
  // The record starts with the title, then the path from the source folder with a forward slash,
  // then the size in bytes.
  EXPECT_TRUE(Contains(saved, "\"A packer\",\"zip/packer.zip\",\"5000\",\"")) << saved;
  // Lists only pages on stdout.
  EXPECT_FALSE(Contains(first.out, "dirinfo.txt"));

  // Beside the DIRINFO file is where its files are taken to be.
  const RunResult second = RunProgram(
      {"--dirinfo", "files/dirinfo.txt", "--texts", "texts", "--html", "out2"}, t.dir.Path());
  ASSERT_EQ(second.status, 0) << second.err;
  const std::vector<std::string> names = ListTree(t.dir.Path() / "out1");
  // Pinning the names keeps the loop below from passing on an empty folder. out1 and out2 lie side
  // by side, so relative links to the files are the same in both and the pages can be compared
  // byte for byte.
  ASSERT_EQ(names, (std::vector<std::string>{"cat.htm", "index.htm", "list.htm", "top.htm"}));
  EXPECT_EQ(ListTree(t.dir.Path() / "out2"), names);
  for (const std::string& name : names) {
    EXPECT_EQ(ReadBytes(t.dir.Path() / "out2" / name), ReadBytes(t.dir.Path() / "out1" / name))
        << name;
  }
}

// The settings file keeps colours with the blue byte first; the pages show them red first.
const char kSettings[] =
    "[INIT]\r\n"
    "Files=files\r\n"
    "Text=texts\r\n"
    "Images=\r\n"
    "HTML=site\r\n"
    "[COLOR]\r\n"
    "Font=000000\r\n"
    "FontBack=c0c0c0\r\n"
    "Title=000080\r\n"
    "TitleBack=CCFFFF\r\n"
    "Other=800000\r\n";

TEST(Settings, GiveSourceDirectoriesAndColours) {
  AsciiTree t;
  WriteBytes(t.dir.Path() / "z.ini", kSettings);
  const RunResult r = RunProgram({"--settings", "z.ini"}, t.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path site = t.dir.Path() / "site";
  const std::string list = ReadBytes(site / "list.htm");
  // The file says c0c0c0 in small letters; the page shows capitals.
  EXPECT_TRUE(Contains(list, "<BODY BGCOLOR=\"#C0C0C0\">")) << list;
  // Title=000080 reads as blue 00, green 00, red 80, which is #800000 on the page. In the same way
  // TitleBack=CCFFFF turns into #FFFFCC and Other=800000 into #000080.
  EXPECT_TRUE(Contains(list, "<FONT COLOR=\"#800000\"><B>The viewer</B>")) << list;
  EXPECT_TRUE(Contains(list, "<TD BGCOLOR=#FFFFCC COLSPAN=3")) << list;
  EXPECT_TRUE(Contains(list, "<FONT FACE=\"Times New Roman\" COLOR=\"#000080\">")) << list;
  // OtherBack is missing: white, as the wizard starts.
  EXPECT_TRUE(Contains(list, "<TD BGCOLOR=\"#FFFFFF\" >3 b")) << list;
  // Links are relative to the page's folder: from site one level up, then into files.
  EXPECT_TRUE(Contains(list, "<A HREF=\"../files/viewer.exe\">viewer.exe</A>")) << list;
  // Tags in a description text reach the page as markup; they are not escaped.
  EXPECT_TRUE(Contains(list, "Shows <b>pictures</b>.<BR>")) << list;
  // The page is written in Windows-1251, so the expected UTF-8 text is converted before the
  // search. The heading shows the path with its parent folders, though the settings file says only
  // "files".
  EXPECT_TRUE(Contains(ReadBytes(site / "top.htm"),
                       ToCp1251("<H2>Содержимое " + (t.dir / "files") + "</H2>")));
}

TEST(Settings, OptionsOverrideTheFile) {
  AsciiTree t;
  WriteBytes(t.dir.Path() / "z.ini", kSettings);
  // One byte instead of three, and no packer.zip beside it: the "1 b" and the absent packer below
  // show that the files came from here.
  WriteBytes(t.dir.Path() / "other/viewer.exe", "v");
  // This also covers the --name=value form, where the other tests pass the value as a separate
  // argument. Colours given as options have red first, unlike those in the settings file.
  const RunResult r = RunProgram({"--settings=z.ini", "--source=other", "--html=elsewhere",
                                  "--colors=title=#00FF00,otherback=#EEEEEE"},
                                 t.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The file's HTML folder must not even be created once --html names another.
  EXPECT_FALSE(fs::exists(t.dir.Path() / "site"));
  const std::string list = ReadBytes(t.dir.Path() / "elsewhere/list.htm");
  EXPECT_TRUE(Contains(list, "<FONT COLOR=\"#00FF00\"><B>The viewer</B>")) << list;
  EXPECT_TRUE(Contains(list, "<TD BGCOLOR=\"#EEEEEE\" >1 b")) << list;
  // What no option overrides still comes from the file.
  EXPECT_TRUE(Contains(list, "<BODY BGCOLOR=\"#C0C0C0\">")) << list;
  EXPECT_TRUE(Contains(list, "<A HREF=\"../other/viewer.exe\">")) << list;
  EXPECT_FALSE(Contains(list, "packer")) << list;
}

TEST(Settings, DirInfoTakesItsFilesDirectoryFromTheFile) {
  AsciiTree t;
  WriteBytes(t.dir.Path() / "z.ini", kSettings);
  // The last field names the description text, which is looked up in the Text folder of the
  // settings.
  WriteBytes(t.dir.Path() / "lists/d.txt",
             "\"The viewer\",\"viewer.exe\",\"3\",\"\",\"\",\"viewer.txt\"\r\n");
  const RunResult r = RunProgram({"--settings", "z.ini", "--dirinfo", "lists/d.txt"}, t.dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string list = ReadBytes(t.dir.Path() / "site/list.htm");
  // The DIRINFO file lies in lists, yet the link leads to files: a Files setting goes before the
  // folder beside the DIRINFO file.
  EXPECT_TRUE(Contains(list, "<A HREF=\"../files/viewer.exe\">")) << list;
  EXPECT_TRUE(Contains(list, "Shows <b>pictures</b>.<BR>")) << list;
}

// A counter every thousand files, only on a terminal and never with --quiet.
struct ProgressRun {
  std::string out;
  std::string err;
  int status = -1;
};

// The working directory belongs to the whole process, so it is put back after the call, and two
// such runs must not overlap in threads. Calling CliMain directly lets a test choose the terminal
// flag, which a started program could not be told.
ProgressRun RunInProcess(const fs::path& cwd, Args args, bool terminal) {
  const fs::path keep = fs::current_path();
  fs::current_path(cwd);
  std::vector<const char*> argv = {"zentrova-cli"};
  // The pointers refer to the strings in args, which must stay unchanged until CliMain returns.
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  std::ostringstream err;
  ProgressRun r;
  r.status = CliMain(static_cast<int>(argv.size()), argv.data(), out, err, terminal);
  fs::current_path(keep);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(Progress, ShownOnATerminalOnly) {
  TempDir d;
  // 1100 files pass the counter's step at 1024 once.
  for (int i = 0; i < 1100; ++i) WriteBytes(d.Path() / "files" / ("f" + std::to_string(i)), "");
  // Without the frame and with one shared list there are two pages. --force lets the second and
  // third run replace those of the first, as all three write to the same folder.
  const Args args = {"--source", "files", "--html", "out", "--no-frame", "--force"};

  const ProgressRun shown = RunInProcess(d.Path(), args, true);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_TRUE(Contains(shown.err, "\rscanning: 1024 files")) << shown.err;
  EXPECT_TRUE(Contains(shown.err, "\rwriting: page 1 of 2")) << shown.err;
  // The line is wiped at the end, so the shell prompt starts clean.
  EXPECT_EQ(shown.err.back(), '\r');
  // Stdout gets one line for each page, and the progress text does not mix with it.
  EXPECT_EQ(Lines(shown.out).size(), 2u);

  Args quiet = args;
  quiet.push_back("--quiet");
  const ProgressRun silent = RunInProcess(d.Path(), quiet, true);
  ASSERT_EQ(silent.status, 0) << silent.err;
  EXPECT_EQ(silent.err, "");
  // Being quiet takes away the progress only; the list of pages stays the same.
  EXPECT_EQ(silent.out, shown.out);

  // The same arguments as the first run: only the terminal flag differs, so it alone silences the
  // counter.
  const ProgressRun piped = RunInProcess(d.Path(), args, false);
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
}

}  // namespace
}  // namespace zentrova::cli::testing
