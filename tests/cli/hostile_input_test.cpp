// The real zentrova-cli on input made to do harm: description names that point out of their
// folder, values that would drive the terminal or flood it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/encoding.h"
#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

// One DIRINFO line: title, file, size, date, picture, description.
std::string DirInfoLine(const std::string& title, const std::string& file,
                        const std::string& description) {
  return "\"" + title + "\",\"" + file + "\",\"1\",\"01.01.2024\",\"\",\"" + description + "\"\r\n";
}

// A DIRINFO file whose rows name descriptions inside and outside the descriptions folder, and
// a secret beside that folder that must never reach a page.
struct ForeignNames {
  TempDir dir;
  fs::path root = fs::canonical(dir.Path());
  ForeignNames() {
    WriteBytes(root / "secret.txt", "Secret title\r\nroot:x:0:0:secret line\r\n");
    WriteBytes(root / "texts/kept.txt", "Kept\r\nKept line\r\n");
    WriteBytes(root / "texts/sub/deep.txt", "Deep\r\nDeep line\r\n");
    const std::string absolute = (root / "secret.txt").string();
    WriteBytes(root / "files/list.txt",
               DirInfoLine("a", "a.zip", "kept.txt") + DirInfoLine("b", "b.zip", "../secret.txt") +
                   DirInfoLine("c", "c.zip", "sub/../../secret.txt") +
                   DirInfoLine("d", "d.zip", absolute) + DirInfoLine("e", "e.zip", "sub/deep.txt"));
  }
};

TEST(ForeignDescriptionNames, GiveTheFallbackLineAndReadNothingOutside) {
  ForeignNames t;
  const RunResult r =
      RunProgram({"--dirinfo", "files/list.txt", "--texts", "texts", "--html", "html"}, t.root);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string list = ReadBytes(t.root / "html/list.htm");
  EXPECT_FALSE(Contains(list, "secret line")) << list;
  for (const char* file : {"b.zip", "c.zip", "d.zip"}) {
    EXPECT_TRUE(Contains(list, ToCp1251(std::string("Описание ") + file))) << file;
  }
  // Names inside the folder, also in a folder of it, are read as before.
  EXPECT_TRUE(Contains(list, "Kept line"));
  EXPECT_TRUE(Contains(list, "Deep line"));
}

TEST(ForeignDescriptionNames, AreFindingsOfTheirOwn) {
  ForeignNames t;
  const RunResult r = RunProgram(
      {"--check", "--dirinfo", "files/list.txt", "--texts", "texts", "--html", "html"}, t.root);
  EXPECT_EQ(r.status, 1);
  const std::string files = (t.root / "files").string() + kNativeSeparator;
  const std::string tail = " leaves the descriptions directory; the page shows the fallback line";
  EXPECT_EQ(
      Lines(r.out),
      (std::vector<std::string>{
          "outside-description\t" + files + "b.zip\tdescription name ../secret.txt" + tail,
          "outside-description\t" + files + "c.zip\tdescription name sub/../../secret.txt" + tail,
          "outside-description\t" + files + "d.zip\tdescription name " +
              (t.root / "secret.txt").string() + tail}));
  EXPECT_EQ(r.err, "zentrova-cli: 3 findings: 3 outside-description\n");
}

// Whatever a message echoes comes out without control bytes and at a bounded length.
TEST(Messages, EchoInputSafelyAndCut) {
  TempDir dir;
  const std::string start = "\x1b]0;owned\x07\x1b[2J";
  // A command line holds at most 32,767 characters on Windows; a value in a file may be longer.
  const std::string evil = start + std::string(20000, 'x');
  WriteBytes(dir.Path() / "bad.ini",
             "[INIT]\r\nFiles=.\r\n[COLOR]\r\nFont=" + start + std::string(1 << 20, 'x') + "\r\n");
  struct Case {
    const char* what;
    Args args;
    const char* says;
  };
  const Case cases[] = {
      {"an argument", {"--source", ".", evil}, "unexpected argument '\\x1B]0;owned\\x07"},
      {"an option's value", {"--source", ".", "--style", evil}, "'\\x1B]0;owned\\x07\\x1B[2J"},
      {"a settings value", {"--settings", "bad.ini"}, "\\x1B]0;owned\\x07\\x1B[2Jxxx"},
      {"a path", {"--dirinfo", "no\x1b[2Jthing.txt"}, "no\\x1B[2Jthing.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = RunProgram(c.args, dir.Path());
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(Contains(r.err, c.says)) << r.err.substr(0, 400);
    EXPECT_LT(r.err.size(), 1000u);
    for (const char ch : r.err) {
      const auto u = static_cast<unsigned char>(ch);
      EXPECT_TRUE(u >= 0x20 || ch == '\n') << "control byte " << static_cast<int>(u);
    }
  }
}

}  // namespace
}  // namespace zentrova::cli::testing
