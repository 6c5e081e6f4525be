// Where the real zentrova-cli refuses to write: something that is not a regular file stands at
// a target, or a name is longer than a file system holds. Either is found before the run
// writes anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "support/platform_files.h"

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

// Two described files; the pages go to html/, which exists.
struct Tree {
  TempDir dir;
  // The messages are searched for whole paths. The system's temporary folder may itself be reached
  // through a link, so the path is resolved first. dir must be declared before root, and root
  // before html.
  fs::path root = fs::canonical(dir.Path());
  fs::path html = root / "html";
  Tree() {
    WriteBytes(root / "files/a.zip", "a");
    WriteBytes(root / "files/b.zip", "b");
    WriteBytes(root / "texts/a.txt", "A\r\nAbout a\r\n");
    WriteBytes(root / "texts/b.txt", "B\r\nAbout b\r\n");
    fs::create_directories(html);
  }
  Args RunArgs(const Args& extra) const {
    // --force is in each run, so a target that merely exists is no reason to refuse. What remains
    // is the kind of thing that stands there, or its name.
    Args args = {"--source", "files", "--texts", "texts", "--html", "html", "--force"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
};

struct TargetCase {
  const char* what;
  bool needsFifo;
  // Puts the thing in place; returns the path the messages name.
  std::function<std::string(const Tree&)> place;
  // Added to RunArgs for the run and for the --check alike. It selects the options that make the
  // placed path a target, such as --separate for b.htm.
  Args extra;
};

TEST(WriteTargets, NotARegularFileIsRefusedWithNothingWritten) {
  const TargetCase cases[] = {
      {"a folder as the list page",
       false,
       [](const Tree& t) {
         fs::create_directories(t.html / "list.htm");
         return (t.html / "list.htm").string();
       },
       {}},
      {"a FIFO as the catalogue page",
       true,
       [](const Tree& t) {
         MakeFifo(t.html / "cat.htm");
         return (t.html / "cat.htm").string();
       },
       {}},
      {"a link to a FIFO as a file's page",
       true,
       [](const Tree& t) {
         MakeFifo(t.root / "pipe");
         // The pipe lies outside html/, and the link has the name of the page of b.zip. The
         // messages must name the link, which is the target, and not the pipe it leads to.
         fs::create_symlink(t.root / "pipe", t.html / "b.htm");
         return (t.html / "b.htm").string();
       },
       {"--separate"}},
      {"a FIFO as the DIRINFO file",
       true,
       [](const Tree& t) {
         MakeFifo(t.root / "list.txt");
         return (t.root / "list.txt").string();
       },
       {"--save-dirinfo", "list.txt"}},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Skips this case alone, so the folder case still runs on systems without FIFOs.
    if (c.needsFifo && !HasPosixFiles()) continue;  // no FIFOs on this system
    Tree t;
    const std::string target = c.place(t);
    // Taken after place(), so the obstacle itself is part of the expected state.
    const std::vector<std::string> before = ListTree(t.root);

    const RunResult run = RunProgram(t.RunArgs(c.extra), t.root);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "nothing was written")) << run.err;
    EXPECT_TRUE(Contains(run.err, target)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ListTree(t.root), before);  // not a page, not a temporary
    // This follows links, so for the linked page it looks at the pipe. It would be true if a page
    // had been written over the obstacle.
    EXPECT_FALSE(fs::is_regular_file(target));

    Args checkArgs = c.extra;
    checkArgs.push_back("--check");
    const RunResult check = RunProgram(t.RunArgs(checkArgs), t.root);
    EXPECT_EQ(check.status, 1);
    EXPECT_TRUE(Contains(check.out, "not-a-file\t" + target + "\t")) << check.out;
    // The obstacle must be reported as something that is not a file, and not also as an old page
    // to be replaced.
    EXPECT_FALSE(Contains(check.out, "replaces-page\t" + target)) << check.out;
  }
}

// A file whose name fills the limit gets a page name beyond it.
const std::string kLongBase(255, 'n');

TEST(LongNames, PageNameBeyondTheLimitIsRefusedBeforeWriting) {
  if (!kNamesAreBytes) GTEST_SKIP() << "the limit counts characters on Windows";
  Tree t;
  // The name has no extension to drop, so the page name is 255 + 4 = 259 bytes with ".htm". It
  // comes after a.zip and b.zip, which makes it row 3.
  WriteBytes(t.root / "files" / kLongBase, "n");
  const RunResult r = RunProgram(t.RunArgs({"--separate"}), t.root);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "nothing was written")) << r.err;
  EXPECT_TRUE(Contains(r.err, "row 3: page ")) << r.err;
  EXPECT_TRUE(Contains(r.err, "the name is 259 bytes long; a file name holds at most 255"))
      << r.err;
  // The pages of a.zip and b.zip have names that fit, yet they must not be written either.
  EXPECT_TRUE(ListTree(t.html).empty());

  const RunResult check = RunProgram(t.RunArgs({"--separate", "--check"}), t.root);
  EXPECT_EQ(check.status, 1);
  const std::string tail = "\tthe name is 259 bytes long; a file name holds at most 255";
  EXPECT_TRUE(Contains(check.out, "long-name\t" + (t.html / (kLongBase + ".htm")).string() + tail +
                                      "; the run refuses"))
      << check.out;
  // The description's name, with ".txt", is too long by the same four bytes, so --check lists it
  // as a finding of its own.
  EXPECT_TRUE(Contains(
      check.out,
      "long-name\t" + (t.root / "texts" / (kLongBase + ".txt")).string() + "\tdescription of "))
      << check.out;
}

TEST(LongNames, DescriptionsThatCannotBeCreatedAreNamed) {
  if (!kNamesAreBytes) GTEST_SKIP() << "the limit counts characters on Windows";
  Tree t;
  WriteBytes(t.root / "files" / kLongBase, "n");
  WriteBytes(t.root / "files/c.zip", "c");
  // Without --separate no page is named after the long file, so the run can go on. Only the
  // description's name is beyond the limit, and that must not make the run fail.
  const RunResult r = RunProgram(t.RunArgs({"--create-texts"}), t.root);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, "could not be created")) << r.err;
  EXPECT_TRUE(Contains(r.err, (t.root / "texts" / kLongBase).string() + ".txt: the name is 259"))
      << r.err;
  // a.zip and b.zip have descriptions already, so c.txt is the one that can be made. It must exist
  // and not be named among the failures.
  EXPECT_FALSE(Contains(r.err, "c.txt")) << r.err;
  EXPECT_TRUE(fs::exists(t.root / "texts/c.txt"));
  // Its row shows the fallback line.
  EXPECT_TRUE(fs::exists(t.html / "list.htm"));
}

}  // namespace
}  // namespace zentrova::cli::testing
