// zentrova-cli --check on small trees: one tree that is ready to publish, and for each kind
// of finding the one change that shows it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

// files/ with two described files and a picture for one; the pages would go to html/.
struct CleanTree {
  // The order of these members matters: each path is initialised from the one declared above it,
  // and root needs the folder that dir has already made. Root is canonical because the expected
  // lines are spelled with it, so a symlink in the temporary path would otherwise show up as a
  // difference.
  TempDir dir;
  fs::path root = fs::canonical(dir.Path());
  fs::path files = root / "files";
  fs::path texts = root / "texts";
  fs::path pics = root / "pics";
  CleanTree() {
    // This file has a description but no picture, and the tree still counts as clean: a missing
    // picture is no finding. No folder is made beforehand, so WriteBytes has to create missing
    // parents.
    WriteBytes(files / "readme.doc", "r");
    WriteBytes(files / "tool.zip", "t");
    WriteBytes(texts / "readme.txt", "Readme\r\nAbout the collection.\r\n");
    // The Cyrillic text keeps the clean tree honest about title-text: letters outside ASCII are
    // not a finding by themselves, unlike the arrow and the check mark in the case further down.
    WriteBytes(texts / "tool.txt", "Tool\r\nПакует файлы.\r\n");
    WriteBytes(pics / "tool.gif", "GIF89a");
    // Neither a description name nor a picture extension: not the check's business.
    WriteBytes(texts / "notes.md", "n");
    WriteBytes(texts / "tool.old.txt", "o");
    WriteBytes(pics / "logo.png", "p");
  }
  // The folders are passed as relative names with root as the working directory, while the
  // findings are expected with full paths. The extra arguments come after the fixed ones, so a
  // test can add options but can't take --texts or --source away; tests that need this call
  // RunProgram directly.
  RunResult Check(const Args& extra) const {
    Args args = {"--check",  "--source", "files",  "--texts", "texts",
                 "--images", "pics",     "--html", "html"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args, root);
  }
  // Every entry below the tree with its contents, to show that nothing was written.
  std::vector<std::string> Snapshot() const {
    // A file gives two entries, its name and then its bytes, and a folder gives only its name.
    // Comparing two snapshots therefore shows a new, removed or rewritten entry, but not a file
    // rewritten with the same bytes.
    std::vector<std::string> all;
    for (const std::string& name : ListTree(root)) {
      all.push_back(name);
      if (fs::is_regular_file(root / name)) all.push_back(ReadBytes(root / name));
    }
    return all;
  }
};

TEST(Check, CleanTreeReportsNothingAndExitsZero) {
  CleanTree t;
  const std::vector<std::string> before = t.Snapshot();
  // The page layout changes which pages a run would write, so the tree has to be clean under each
  // of the three. The snapshot is compared once, after all of them.
  for (const Args& extra : {Args{}, Args{"--separate"}, Args{"--separate", "--no-frame"}}) {
    const RunResult r = t.Check(extra);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zentrova-cli: no findings\n");
  }
  EXPECT_EQ(t.Snapshot(), before);
  EXPECT_FALSE(fs::exists(t.root / "html"));
}

// One row of the table: a change to a fresh clean tree, and exactly what the check must then
// print. The change takes a const tree because it alters the files on disk, not the paths. Leaving
// lines empty also means that exit status 0 is expected.
struct KindCase {
  const char* name;
  std::function<void(const CleanTree&)> change;
  Args extra;
  // The lines on stdout, with "@" for the tree's root; then the summary on stderr.
  std::vector<std::string> lines;
  const char* summary;
};

// Turns a line of the table into what the program prints on this system. With root /tmp/x,
// "@/files/setup.exe" becomes "/tmp/x/files/setup.exe"; where the separator is a backslash, the
// two slashes of the template become backslashes and the root is added unchanged. Each '@' and '/'
// is replaced, so neither can stand for itself in an expected line.
std::string Expand(const std::string& line, const fs::path& root) {
  std::string out;
  for (const char c : line) {
    if (c == '@') {
      out += root.string();
    } else if (c == '/') {
      out += kNativeSeparator;
    } else {
      out += c;
    }
  }
  return out;
}

// Builds its own tree for each case, so no change leaks into the next one. The lines are compared
// as a whole list, which pins their order and number as well as their text.
void ExpectFindings(const KindCase& c) {
  SCOPED_TRACE(c.name);
  CleanTree t;
  c.change(t);
  // Taken after the change, so that only what the check itself does could make the snapshots
  // differ.
  const std::vector<std::string> before = t.Snapshot();
  const RunResult r = t.Check(c.extra);
  std::vector<std::string> expected;
  for (const std::string& line : c.lines) expected.push_back(Expand(line, t.root));
  EXPECT_EQ(Lines(r.out), expected);
  EXPECT_EQ(r.err, std::string("zentrova-cli: ") + c.summary + "\n");
  EXPECT_EQ(r.status, c.lines.empty() ? 0 : 1);
  EXPECT_EQ(t.Snapshot(), before);
}

TEST(Check, EachKindOnTheChangeThatShowsIt) {
  // A row's summary must agree with its lines, since both are compared. In the first shared-page
  // row, tool.rar and tool.zip both lead to tool.htm; readme.doc is row 1 of the list, which makes
  // them rows 2 and 3.
  const KindCase cases[] = {
      {"no-description",
       [](const CleanTree& t) { WriteBytes(t.files / "setup.exe", "s"); },
       {},
       {"no-description\t@/files/setup.exe\tno description file @/texts/setup.txt"},
       "1 finding: 1 no-description"},
      {"orphan-description",
       [](const CleanTree& t) {
         WriteBytes(t.texts / "gone.txt", "Gone\r\n");
         WriteBytes(t.texts / "zeta.txt", "Zeta\r\n");
       },
       {},
       {"orphan-description\t@/texts/gone.txt\tused by no listed file",
        "orphan-description\t@/texts/zeta.txt\tused by no listed file"},
       "2 findings: 2 orphan-description"},
      {"orphan-picture",
       // The .jpg of a file that has a .gif is never shown, nor is a picture in capitals.
       [](const CleanTree& t) {
         // Written before old.JPEG but expected after it: the findings don't follow the order in
         // which the files were made.
         WriteBytes(t.pics / "tool.jpg", "j");
         WriteBytes(t.pics / "old.JPEG", "j");
       },
       {},
       {"orphan-picture\t@/pics/old.JPEG\tused by no listed file",
        "orphan-picture\t@/pics/tool.jpg\tused by no listed file"},
       "2 findings: 2 orphan-picture"},
      {"shared-page",
       [](const CleanTree& t) { WriteBytes(t.files / "tool.rar", "t"); },
       {"--separate"},
       {"shared-page\t@/html/tool.htm\twritten by row 2 (tool.rar), row 3 (tool.zip); the last "
        "one stays"},
       "1 finding: 1 shared-page"},
      {"shared-page with a page of the site",
       [](const CleanTree& t) {
         // With --separate this file's page is cat.htm, the name the catalogue page already has.
         // Its title Cat sorts before Readme and Tool, hence row 1.
         WriteBytes(t.files / "cat.zip", "c");
         WriteBytes(t.texts / "cat.txt", "Cat\r\n");
       },
       {"--separate", "--no-frame"},
       {"shared-page\t@/html/cat.htm\twritten by catalogue page, row 1 (cat.zip); the last one "
        "stays"},
       "1 finding: 1 shared-page"},
      {"title-text",
       [](const CleanTree& t) {
         WriteBytes(t.texts / "readme.txt", "Readme → first\r\nAbout it.\r\nSee ✓ and ✓ ☺.\r\n");
       },
       {},
       {"title-text\t@/files/readme.doc\ttitle: U+2192 (→)",
        "title-text\t@/files/readme.doc\tdescription @/texts/readme.txt line 3: U+2713 (✓), "
        "U+263A (☺)"},
       "2 findings: 2 title-text"},
      {"windows-name of pages",
       [](const CleanTree& t) {
         // Its page is Tool.htm beside the tool.htm of tool.zip, and the finding falls on the
         // later of the two. The other finding comes from the blank at the end of the --cat value.
         WriteBytes(t.files / "Tool.exe", "T");
         WriteBytes(t.texts / "Tool.txt", "Tool\r\n");
       },
       {"--separate", "--cat", "cat.htm "},
       {"windows-name\t@/html/cat.htm \tends in a blank",
        "windows-name\t@/html/tool.htm\tdiffers only in letter case from Tool.htm"},
       "2 findings: 2 windows-name"},
      {"replaces-page",
       [](const CleanTree& t) { WriteBytes(t.root / "html/cat.htm", "old"); },
       {},
       {"replaces-page\t@/html/cat.htm\texists; a run with --force replaces it"},
       "1 finding: 1 replaces-page"},
      {"replaces-page under --force",
       [](const CleanTree& t) { WriteBytes(t.root / "html/cat.htm", "old"); },
       {"--force"},
       {},
       "no findings"},
  };
  for (const KindCase& c : cases) ExpectFindings(c);
}

// Listed files whose names Windows cannot hold: only a system that can make them shows them.
TEST(Check, WindowsNamesOfListedFiles) {
  if (!kNamesAreBytes)
    GTEST_SKIP() << "Windows cannot make files named aux.doc, notes., a<TAB>b.doc or q?.doc, "
                    "nor Readme.doc beside readme.doc";
  ExpectFindings({"windows-name",
                  [](const CleanTree& t) {
                    // Each odd name gets a description, so that no-description findings don't mix
                    // with the windows-name ones. The text for sub/q?.doc lies directly in texts,
                    // not in a subfolder.
                    for (const char* base : {"aux", "notes", "Readme", "a\tb", "q?"}) {
                      WriteBytes(t.texts / (std::string(base) + ".txt"),
                                 std::string("z") + base + "\r\n");  // titles sort in this order
                    }
                    WriteBytes(t.files / "aux.doc", "a");
                    WriteBytes(t.files / "notes.", "n");
                    // Only a clash with the readme.doc of the clean tree makes this name a
                    // finding; alone it would be fine.
                    WriteBytes(t.files / "Readme.doc", "r");
                    // The tab is expected back as \x09, which keeps the output line at three
                    // fields separated by tabs.
                    WriteBytes(t.files / "a\tb.doc", "t");
                    // Listed only because the case passes --subdirs.
                    WriteBytes(t.files / "sub/q?.doc", "q");
                  },
                  {"--subdirs"},
                  {"windows-name\t@/files/Readme.doc\tdiffers only in letter case from readme.doc",
                   "windows-name\t@/files/a\\x09b.doc\tcontrol character 0x09",
                   "windows-name\t@/files/aux.doc\treserved device name AUX",
                   "windows-name\t@/files/notes.\tends in a dot",
                   "windows-name\t@/files/sub/q?.doc\treserved character '?'"},
                  "5 findings: 5 windows-name"});
}

TEST(Check, KindsComeInTheirOrderEachInListOrder) {
  if (!kNamesAreBytes) GTEST_SKIP() << "Windows cannot make a file named con.exe";
  CleanTree t;
  // Made before con.exe but expected after it. con.exe itself appears under two kinds, as it lacks
  // a description and has a reserved name, so four changes give five findings.
  WriteBytes(t.files / "setup.exe", "s");
  WriteBytes(t.files / "con.exe", "c");
  WriteBytes(t.texts / "gone.txt", "Gone\r\n");
  WriteBytes(t.root / "html/list.htm", "old");
  const RunResult r = t.Check({});
  EXPECT_EQ(r.status, 1);
  const std::string root = t.root.string();
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{
                "no-description\t" + root + "/files/con.exe\tno description file " + root +
                    "/texts/con.txt",
                "no-description\t" + root + "/files/setup.exe\tno description file " + root +
                    "/texts/setup.txt",
                "orphan-description\t" + root + "/texts/gone.txt\tused by no listed file",
                "windows-name\t" + root + "/files/con.exe\treserved device name CON",
                "replaces-page\t" + root + "/html/list.htm\texists; a run with --force replaces it",
            }));
  EXPECT_EQ(r.err,
            "zentrova-cli: 5 findings: 2 no-description, 1 orphan-description, 1 windows-name, "
            "1 replaces-page\n");
}

// What a run would create stays uncreated: missing descriptions, the HTML folder, a DIRINFO.
TEST(Check, WritesNothingWhateverTheRunWouldWrite) {
  CleanTree t;
  // Without a description for this file, --create-texts would have nothing to create. The relative
  // d.dir would land in root, where the snapshot would show it.
  WriteBytes(t.files / "setup.exe", "s");
  const std::vector<std::string> before = t.Snapshot();
  const RunResult r =
      t.Check({"--separate", "--create-texts", "--import-descriptions", "--save-dirinfo", "d.dir"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{Expand("no-description\t@/files/setup.exe\tno description "
                                             "file @/texts/setup.txt",
                                             t.root)}));
  EXPECT_EQ(t.Snapshot(), before);
}

// Descriptions kept among the listed files are the list's own: none is an orphan there.
TEST(Check, DescriptionsInTheListedFolderAreNoOrphans) {
  CleanTree t;
  WriteBytes(t.files / "readme.txt", "Readme\r\n");
  WriteBytes(t.files / "tool.txt", "Tool\r\n");
  // No listed file is called spare, so in a separate texts folder this would be an orphan. Here
  // --texts is left out and the descriptions are looked for beside the files.
  WriteBytes(t.files / "spare.txt", "Spare\r\n");
  const RunResult r =
      RunProgram({"--check", "--source", "files", "--images", "pics", "--html", "html"}, t.root);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
}

// The exclusion mask is read as given, skips .html by default, and the check says how many
// files it left out.
TEST(Check, SaysHowManyFilesTheExclusionMaskSkipped) {
  CleanTree t;
  // The capitals show that the masks ignore letter case: both *.htm* and *.html match this name.
  WriteBytes(t.files / "page.HTML", "h");
  WriteBytes(t.files / "notes.txt", "n");
  struct Case {
    Args extra;
    std::string skipped;  // the line before the summary, or empty
    std::vector<std::string> lines;
  };
  // By default both new files are skipped, leaving nothing to report. The second mask skips only
  // page.HTML, and the blanks and empty last part match nothing yet are echoed as given. notes.txt
  // then lacks a description, because texts holds only notes.md. With --no-exclude both files are
  // reported and the line about skipping disappears.
  const std::vector<Case> cases = {
      {{},
       "zentrova-cli: the exclusion mask '*.txt;*.htm*;*.gif' skipped 2 files "
       "(--exclude MASKS chooses the masks, --no-exclude lists them)\n",
       {}},
      {{"--exclude", "*.html ; "},
       "zentrova-cli: the exclusion mask '*.html ; ' skipped 1 file "
       "(--exclude MASKS chooses the masks, --no-exclude lists them)\n",
       {"no-description\t@/files/notes.txt\tno description file @/texts/notes.txt"}},
      {{"--no-exclude"},
       "",
       {"no-description\t@/files/notes.txt\tno description file @/texts/notes.txt",
        "no-description\t@/files/page.HTML\tno description file @/texts/page.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra.empty() ? "default" : c.extra.front());
    const RunResult r = t.Check(c.extra);
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back(Expand(line, t.root));
    EXPECT_EQ(Lines(r.out), expected);
    EXPECT_EQ(r.status, c.lines.empty() ? 0 : 1);
    // One line gives "1 finding: 1 no-description" and two give "2 findings: 2 no-description".
    // The number after the colon is written out, so this fits cases of at most two lines.
    const std::string summary = c.lines.empty()
                                    ? "no findings"
                                    : std::to_string(c.lines.size()) +
                                          (c.lines.size() == 1 ? " finding: 1" : " findings: 2") +
                                          " no-description";
    EXPECT_EQ(r.err, c.skipped + "zentrova-cli: " + summary + "\n");
  }
}

TEST(Check, DirInfoListIsCheckedAsItStands) {
  CleanTree t;
  // A real run, not a check: it writes the list that the checks below read. Its pages go to site,
  // so html stays absent and the checks have no replaces-page to report.
  const RunResult saved = RunProgram({"--source", "files", "--texts", "texts", "--images", "pics",
                                      "--html", "site", "--save-dirinfo", "files/list.dir"},
                                     t.root);
  // Stops the test here on failure, since everything after it needs the saved list.
  ASSERT_EQ(saved.status, 0) << saved.err;
  const Args check = {"--check",  "--dirinfo", "files/list.dir", "--texts", "texts",
                      "--images", "pics",      "--html",         "html"};
  const RunResult clean = RunProgram(check, t.root);
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_EQ(clean.out, "");

  // The list still names tool.zip, but descriptions are looked up anew at each check, so the same
  // arguments now give a finding.
  fs::remove(t.texts / "tool.txt");
  const RunResult missing = RunProgram(check, t.root);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(
      Lines(missing.out),
      (std::vector<std::string>{Expand(
          "no-description\t@/files/tool.zip\tno description file @/texts/tool.txt", t.root)}));
}

TEST(Check, CommandLineMistakesStillExitTwo) {
  CleanTree t;
  // A refused value, a value given to a switch and an unknown option. Status 2 keeps such mistakes
  // apart from status 1, which means findings, and nothing may reach stdout.
  for (const Args& extra : {Args{"--style", "grid"}, Args{"--check=yes"}, Args{"--bogus"}}) {
    const RunResult r = t.Check(extra);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Contains(r.err, "Try --help")) << r.err;
  }
}

}  // namespace
}  // namespace zentrova::cli::testing
