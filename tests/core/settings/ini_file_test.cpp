/*
 * Checks IniFile against real files in a fresh temporary directory, comparing the exact bytes on
 * disk as well as the values read back. Values take one of two paths: WriteString puts them into
 * the file and a second IniFile opened on the same path must return them, or WriteBytes lays down
 * raw text that ReadString and ReadSectionValues must interpret. The table-driven cases cover
 * quoting, line ends, encodings and lookup, and the single tests cover order, preserved lines and
 * missing files. The last group makes a write fail in four ways and checks that the object and the
 * disk both keep the old state.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "support/file_helpers.h"
#include "support/platform_files.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The line holds the entry alone; the test adds the section header before it and the CRLF after
// it.
struct RoundTrip {
  const char* value;
  const char* line;  // how the entry stands in the file
};
// GoogleTest finds this by argument-dependent lookup. Going through std::string prints quoted,
// escaped text, so a leading blank or a tab stays visible in a failure message.
void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.value));
}

class IniRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(IniRoundTrip, ValueReadsBackExactly) {
  const RoundTrip& c = GetParam();
  TempDir dir;
  const std::string path = dir / "zentrova.ini";
  {
    IniFile ini(path);
    ini.WriteString("INIT", "Files", c.value);
    // Asks the writing object first, so its state in memory is checked apart from what the file
    // holds.
    EXPECT_EQ(ini.ReadString("INIT", "Files", "default"), c.value);
  }
  // Compares the whole file, so a second header, a stray blank line or a bare LF would fail here
  // even if the value still read back.
  EXPECT_EQ(ReadBytes(path), std::string("[INIT]\r\n") + c.line + "\r\n");
  const IniFile again(path);
  EXPECT_EQ(again.ReadString("INIT", "Files", "default"), c.value);
}

// Quotes are added when a value starts or ends with a blank or tab, or is itself enclosed in a
// pair of quotes. Reading takes off one outer pair: "quoted" with its quotes is stored with two at
// each end, and stripping one gives the original back. A lone quote or an opening quote without
// its partner is no pair and is stored bare.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRoundTrip,
    ::testing::Values(
        RoundTrip{"plain", "Files=plain"}, RoundTrip{"", "Files="},
        RoundTrip{" lead", "Files=\" lead\""}, RoundTrip{"trail ", "Files=\"trail \""},
        RoundTrip{"  ", "Files=\"  \""}, RoundTrip{"\tx", "Files=\"\tx\""},
        RoundTrip{"Далее >> ", "Files=\"Далее >> \""}, RoundTrip{"a = b", "Files=a = b"},
        RoundTrip{"=", "Files=="}, RoundTrip{"\"quoted\"", "Files=\"\"quoted\"\""},
        RoundTrip{"\"", "Files=\""}, RoundTrip{"\"half", "Files=\"half"},
        RoundTrip{"in \"the\" middle", "Files=in \"the\" middle"},
        RoundTrip{"C:\\Program Files\\", "Files=C:\\Program Files\\"},
        RoundTrip{"; not a comment", "Files=; not a comment"},
        RoundTrip{"[not a section]", "Files=[not a section]"},
        RoundTrip{"Привет, мир", "Files=Привет, мир"}, RoundTrip{"中 😀", "Files=中 😀"}));

struct ReadCase {
  const char* file;
  const char* section;
  const char* key;
  const char* expected;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.file)) << " " << c.section << "/" << c.key;
}

class IniReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReading, FindsTheValue) {
  const ReadCase& c = GetParam();
  TempDir dir;
  WriteBytes(dir / "z.ini", c.file);
  const IniFile ini(dir / "z.ini");
  // The default differs from the values stored in the table, so a present but empty key, expected
  // as "", can be told from a key that was not found.
  EXPECT_EQ(ini.ReadString(c.section, c.key, "DEF"), c.expected);
}

// A line splits at its first equals sign, so Key==x yields =x. Blanks around the section name, key
// and value are trimmed before one pair of quotes is removed, which is why the blanks inside "
// padded " survive. A line without an equals sign, or with nothing before it, yields no entry. In
// the last case the six bytes are not valid UTF-8 and decode as Windows-1251, one byte to a
// letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReading,
    ::testing::Values(
        ReadCase{"[S]\r\nKey=v\r\n", "S", "Key", "v"},
        ReadCase{"[S]\nKey=v\n", "S", "Key", "v"},  // LF alone
        ReadCase{"[S]\rKey=v\r", "S", "Key", "v"},  // CR alone
        ReadCase{"[S]\nKey=v", "S", "Key", "v"},    // no line end at the end
        ReadCase{"[S]\nKey = \t value \t\n", "S", "Key", "value"},
        ReadCase{"[S]\nKey=\" padded \"\n", "S", "Key", " padded "},
        ReadCase{"[S]\nKey=  \"x\"  \n", "S", "Key", "x"},
        ReadCase{"[S]\nKey=\"\"\n", "S", "Key", ""},
        ReadCase{"[S]\nKey=\n", "S", "Key", ""},  // present but empty: not the default
        ReadCase{"[S]\nKey==x\n", "S", "Key", "=x"},
        ReadCase{"[S]\nKey=a\"b\"\n", "S", "Key", "a\"b\""},
        ReadCase{"[s]\nkEY=v\n", "S", "Key", "v"},  // names ignore the case of a to z
        ReadCase{"  [ S ]  \n  Key=v\n", "S", "Key", "v"},
        ReadCase{"[S]\nKey=1\nkey=2\n", "S", "Key", "1"},  // a repeated key: the first counts
        ReadCase{"[S]\n;Key=x\nKey=y\n", "S", "Key", "y"},
        ReadCase{"[S]\nKey\n", "S", "Key", "DEF"}, ReadCase{"[S]\n=v\n", "S", "", "DEF"},
        ReadCase{"Key=top\n[S]\n", "S", "Key", "DEF"},  // before any section: belongs to none
        ReadCase{"[S]\nA=1\n[T]\nKey=2\n", "S", "Key", "DEF"},
        ReadCase{"[S]\nKey=1\n", "T", "Key", "DEF"}, ReadCase{"", "S", "Key", "DEF"},
        ReadCase{"[Секция]\nКлюч=значение\n", "Секция", "Ключ", "значение"},
        ReadCase{"[S]\nКлюч=x\n", "S", "КЛЮЧ", "DEF"},  // only a to z fold
        ReadCase{"\xEF\xBB\xBF[S]\nKey=v\n", "S", "Key", "v"},
        // Not valid UTF-8: an older file written in Windows-1251.
        ReadCase{"[S]\r\nKey=\xCF\xF0\xE8\xE2\xE5\xF2\r\n", "S", "Key", "Привет"}));

TEST(IniFile, MissingFileGivesDefaultsAndIsNotCreatedByReading) {
  TempDir dir;
  const IniFile ini(dir / "zentrova.ini");
  EXPECT_EQ(ini.ReadString("INIT", "Files", "/opt/z/"), "/opt/z/");
  EXPECT_EQ(ini.ReadString("COLOR", "Font", "000000"), "000000");
  EXPECT_TRUE(ini.ReadSectionValues("English").empty());
  EXPECT_EQ(ini.Path(), dir / "zentrova.ini");
  // Neither opening nor reading may leave a file behind; only a write creates it.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(IniFile, UnreadableFileThrowsOnOpening) {
  TempDir dir;
  // A directory under that name exists but cannot be read as a file, which separates this case
  // from a missing file, where defaults are the right answer.
  std::filesystem::create_directory(dir / "zentrova.ini");
  try {
    IniFile ini(dir / "zentrova.ini");
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "zentrova.ini"), std::string::npos) << e.what();
  }
}

TEST(IniFile, SectionsAndKeysKeepFileOrderAndNewOnesGoLast) {
  TempDir dir;
  const std::string path = dir / "z.ini";
  IniFile ini(path);
  ini.WriteString("INIT", "Files", "a");
  ini.WriteString("INIT", "Text", "b");
  ini.WriteString("COLOR", "Font", "000000");
  ini.WriteString("INIT", "Images", "c");  // joins its own section, not the end of the file
  ini.WriteString("init", "FILES", "a2");  // replaced where it stands, spelled as first written
  // The blank line before [COLOR] separates the sections, and Images goes above it, straight after
  // the last entry of [INIT].
  EXPECT_EQ(ReadBytes(path),
            "[INIT]\r\nFiles=a2\r\nText=b\r\nImages=c\r\n\r\n[COLOR]\r\nFont=000000\r\n");
}

TEST(IniFile, EveryWriteReachesTheDisk) {
  TempDir dir;
  const std::string path = dir / "z.ini";
  IniFile ini(path);
  ini.WriteString("INIT", "Files", "one");
  // A second object reads the path while the first is still alive, so the value must be written by
  // WriteString itself and not held back until destruction.
  EXPECT_EQ(IniFile(path).ReadString("INIT", "Files", ""), "one");
  ini.WriteString("INIT", "Text", "two");
  const IniFile fresh(path);
  EXPECT_EQ(fresh.ReadString("INIT", "Files", ""), "one");
  EXPECT_EQ(fresh.ReadString("INIT", "Text", ""), "two");
}

TEST(IniFile, RewritingKeepsCommentsAndForeignLines) {
  TempDir dir;
  const std::string path = dir / "z.ini";
  WriteBytes(path,
             "; kept by hand\n"
             "[INIT]\n"
             "; the root of the scan\n"
             "Files = /old\n"
             "not an entry\n"
             "  Other =  spaced  \n"
             "\n"
             "[Russian]\n"
             "btnNext=Далее >>\n");
  IniFile ini(path);
  ini.WriteString("INIT", "Files", "/new");
  ini.WriteString("INIT", "Text", "/texts");
  ini.WriteString("Russian", "btnNext", "Далее >>");  // unchanged value: line left as it was
  // The input has LF ends and the whole file comes back with CRLF. Only the changed entry is
  // spelled anew, Files = /old becoming Files=/new, while Other keeps its odd spacing. Text is
  // inserted before the blank line that closes the section.
  EXPECT_EQ(ReadBytes(path),
            "; kept by hand\r\n"
            "[INIT]\r\n"
            "; the root of the scan\r\n"
            "Files=/new\r\n"
            "not an entry\r\n"
            "  Other =  spaced  \r\n"
            "Text=/texts\r\n"
            "\r\n"
            "[Russian]\r\n"
            "btnNext=Далее >>\r\n");
}

TEST(IniFile, OldCp1251FileIsRewrittenAsUtf8) {
  TempDir dir;
  const std::string path = dir / "z.ini";
  WriteBytes(path, "[Russian]\r\nbtnClose=\xC7\xE0\xEA\xF0\xFB\xF2\xFC\r\n");
  IniFile ini(path);
  ini.WriteString("INIT", "Files", "/d");
  // The write touches only [INIT], yet the old Russian entry is converted too: the file must end
  // up in one encoding, or it would no longer be valid UTF-8 when reopened.
  EXPECT_EQ(ReadBytes(path), "[Russian]\r\nbtnClose=Закрыть\r\n\r\n[INIT]\r\nFiles=/d\r\n");
}

TEST(IniFile, LineBreaksInAValueCannotSplitTheEntry) {
  TempDir dir;
  const std::string path = dir / "z.ini";
  IniFile ini(path);
  ini.WriteString("INIT", "Files", "/a\r\n[COLOR]\nFont=x");
  const IniFile fresh(path);
  // Each CR and each LF turns into one space, so the CRLF leaves two and the single LF leaves one.
  // Kept as they were, they would make [COLOR] a real section on the next reading.
  EXPECT_EQ(fresh.ReadString("INIT", "Files", ""), "/a  [COLOR] Font=x");
  EXPECT_EQ(fresh.ReadString("COLOR", "Font", "none"), "none");
}

TEST(IniFile, SectionValuesInFileOrderWithoutEmptyOnes) {
  TempDir dir;
  WriteBytes(dir / "z.ini",
             "[Russian]\r\nbtnNext=Далее >> \r\n"
             "[English]\r\n"
             "btnNext=Next >>\r\n"
             "Empty=\r\n"
             "; lblVersion=comment\r\n"
             "lblStatus=\" Ready \"\r\n"
             "BTNNEXT=repeated\r\n"
             "Label1=Text\r\n"
             "[COLOR]\r\nFont=0\r\n");
  const IniFile ini(dir / "z.ini");
  // BTNNEXT is dropped because names ignore case and the first entry counts, and Empty because it
  // has no value. Ready keeps the blanks its quotes protect.
  EXPECT_EQ(ini.ReadSectionValues("english"),
            (Pairs{{"btnNext", "Next >>"}, {"lblStatus", " Ready "}, {"Label1", "Text"}}));
  EXPECT_TRUE(ini.ReadSectionValues("Missing").empty());
}

// Ways to make a write fail that work for root too, where permissions stop nothing.
enum class Failure {
  kMissingDirectory,
  kFileTooLarge,
  kTargetBecameADirectory,
  kReadOnlyDirectory
};
void PrintTo(Failure f, std::ostream* os) {
  // Indexed by the number of the enum value, so the order must match Failure and a new value needs
  // its name here.
  static const char* const kNames[] = {"missing directory", "file too large",
                                       "target became a directory", "read-only directory"};
  *os << kNames[static_cast<int>(f)];
}

class IniWriteFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(IniWriteFailure, ReportsThePathAndKeepsTheOldFile) {
  const Failure failure = GetParam();
  if (failure == Failure::kReadOnlyDirectory && testing::RunningAsRoot()) {
    GTEST_SKIP() << "directory permissions do not bind root";
  }
  if (failure == Failure::kReadOnlyDirectory && !testing::HasPosixFiles()) {
    GTEST_SKIP() << "Windows has no permission bits";
  }
  if (failure == Failure::kFileTooLarge && !FileSizeLimit::Available()) {
    GTEST_SKIP() << "Windows puts no cap on the size of a file";
  }
  TempDir dir;
  std::string path = dir / "zentrova.ini";
  const std::string old = "[INIT]\r\nFiles=/old\r\n";
  if (failure == Failure::kMissingDirectory) {
    path = dir / "gone/zentrova.ini";
  } else {
    WriteBytes(path, old);
  }
  // Opened before the obstacle is set up, so the constructor succeeds and the failure can come
  // only from the write. In the missing directory case the object simply starts out empty.
  IniFile ini(path);
  if (failure == Failure::kTargetBecameADirectory) {
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    // Gives the directory some content, so the check at the end can tell that the failed write
    // left it alone.
    WriteBytes(path + "/inside", "x");
  }
  if (failure == Failure::kReadOnlyDirectory) std::filesystem::permissions(dir.Path(), {});
  {
    // Held in an optional so that only one case sets the limit, and it ends with this block. The
    // header [INIT] with its CRLF already fills 8 bytes, so the entry after it cannot fit.
    std::optional<FileSizeLimit> limit;
    if (failure == Failure::kFileTooLarge) limit.emplace(8);
    try {
      ini.WriteString("INIT", "Files", "/new");
      // Records the failure without returning, unlike FAIL, so the directory permissions below are
      // still restored.
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
  }
  // Must come before the checks that list the directory and read the file, and before TempDir is
  // destroyed.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
  // The object still matches the file.
  EXPECT_EQ(ini.ReadString("INIT", "Files", "DEF"),
            failure == Failure::kMissingDirectory ? "DEF" : "/old");
  switch (failure) {
    case Failure::kMissingDirectory:
      EXPECT_TRUE(dir.Entries().empty());
      break;
    case Failure::kTargetBecameADirectory:
      EXPECT_EQ(dir.Entries(), std::set<std::string>{"zentrova.ini"});
      EXPECT_EQ(ReadBytes(path + "/inside"), "x");
      break;
    default:
      // The listing must hold the settings file alone, so a temporary file left over from the
      // failed write would show up here.
      EXPECT_EQ(dir.Entries(), std::set<std::string>{"zentrova.ini"});
      EXPECT_EQ(ReadBytes(path), old);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWriteFailure,
                         ::testing::Values(Failure::kMissingDirectory, Failure::kFileTooLarge,
                                           Failure::kTargetBecameADirectory,
                                           Failure::kReadOnlyDirectory));

}  // namespace
}  // namespace zentrova
