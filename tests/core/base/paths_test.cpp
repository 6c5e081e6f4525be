/*
 * Checks how paths are split, joined and given new extensions. The functions take the separator
 * rules as a PathStyle, so the tables cover Windows and POSIX paths whichever platform runs them,
 * and only the native-style test depends on the build. The tables carry a flag for the style, and
 * the test bodies turn it into one of two shared constants. The last test covers the comparison
 * and upper-casing of ASCII letters.
 */
#include "base/paths.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zentrova {
namespace {

const PathStyle kWin = PathStyle::Windows();
const PathStyle kPosix = PathStyle::Posix();

struct PathCase {
  const char* path;
  bool windows;
  const char* dir;   // ExtractFilePath
  const char* name;  // ExtractFileName
};
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.path << (c.windows ? " (Windows)" : " (POSIX)");
}

class SplitPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SplitPath, DirectoryAndNameMakeThePath) {
  const PathCase& c = GetParam();
  const PathStyle& style = c.windows ? kWin : kPosix;
  EXPECT_EQ(ExtractFilePath(c.path, style), c.dir);
  EXPECT_EQ(ExtractFileName(c.path, style), c.name);
  // Splitting loses nothing: the two parts put together give the path again. The directory part
  // therefore keeps its closing separator or drive colon, as in "C:x", which splits into "C:" and
  // "x".
  EXPECT_EQ(std::string(c.dir) + c.name, c.path);
}

// A path that ends in a separator or a drive colon has an empty name, and a path without either
// has an empty directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPath,
    ::testing::Values(PathCase{"C:\\Prog\\dir\\file.txt", true, "C:\\Prog\\dir\\", "file.txt"},
                      PathCase{"C:x", true, "C:", "x"}, PathCase{"C:", true, "C:", ""},
                      PathCase{"C:\\", true, "C:\\", ""}, PathCase{"file", true, "", "file"},
                      PathCase{"dir\\", true, "dir\\", ""},
                      PathCase{"\\\\server\\share\\a", true, "\\\\server\\share\\", "a"},
                      PathCase{"a/b", true, "", "a/b"},  // "/" separates nothing here
                      PathCase{"/usr/share/z/file.txt", false, "/usr/share/z/", "file.txt"},
                      PathCase{"/", false, "/", ""}, PathCase{"C:x", false, "", "C:x"},
                      PathCase{"a\\b", false, "", "a\\b"}, PathCase{"", false, "", ""},
                      PathCase{"файл/имя.txt", false, "файл/", "имя.txt"}));

TEST(FolderOfPath, NamesTheFolderTheSystemOpens) {
  struct Case {
    const char* path;
    bool windows;
    const char* folder;
  };
  // Unlike ExtractFilePath, the result drops the closing separator, except where the root needs
  // it: "C:\file.txt" gives "C:\", since "C:" alone means the current directory of that drive. A
  // bare name gives "." instead of an empty string, which no system call could open.
  const Case cases[] = {
      {"/usr/share/z/file.txt", false, "/usr/share/z"},
      {"/file", false, "/"},
      {"file", false, "."},
      {"a/b", false, "a"},
      {"a\\b", false, "."},  // a backslash is part of a POSIX name
      {"C:\\Prog\\file.txt", true, "C:\\Prog"},
      {"C:\\file.txt", true, "C:\\"},
      {"C:file.txt", true, "C:"},
      {"C:/dir/file.txt", true, "C:/dir"},  // Windows reads "/" as a separator too
      {"\\\\server\\share\\a", true, "\\\\server\\share"},
      {"file", true, "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderOfPath(c.path, c.windows ? kWin : kPosix), c.folder) << c.path;
  }
}

// The new extension brings its own dot; an empty one removes the old extension.
struct ExtCase {
  const char* name;
  const char* ext;
  bool windows;
  const char* result;
};
void PrintTo(const ExtCase& c, std::ostream* os) {
  *os << c.name << " + " << c.ext << (c.windows ? " (Windows)" : " (POSIX)");
}

class ChangeFileExtCases : public ::testing::TestWithParam<ExtCase> {};

TEST_P(ChangeFileExtCases, ReplacesOnlyTheLastPartsExtension) {
  const ExtCase& c = GetParam();
  EXPECT_EQ(ChangeFileExt(c.name, c.ext, c.windows ? kWin : kPosix), c.result);
}

// Only a dot after the last separator starts an extension. In the Windows style "/" does not
// separate here, so "dir.d/file" has its last dot inside "dir.d" and becomes "dir.txt". With no
// such dot the extension is appended. A leading dot counts like any other, so ".profile" is all
// extension and turns into ".txt".
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeFileExtCases,
    ::testing::Values(
        ExtCase{"prog.zip", ".txt", true, "prog.txt"},
        ExtCase{"prog.tar.gz", ".txt", false, "prog.tar.txt"},
        ExtCase{"noext", ".txt", true, "noext.txt"}, ExtCase{"noext", ".txt", false, "noext.txt"},
        ExtCase{"a.b\\c", ".txt", true, "a.b\\c.txt"},  // the dot is in a directory name
        ExtCase{"a.b\\c", ".txt", false, "a.txt"},      // "\" is an ordinary character
        ExtCase{"dir.d/file", ".txt", false, "dir.d/file.txt"},
        ExtCase{"dir.d/file", ".txt", true, "dir.txt"}, ExtCase{"C:x", ".txt", true, "C:x.txt"},
        ExtCase{"C:a.b", "", true, "C:a"}, ExtCase{"x.htm", "", false, "x"},
        ExtCase{"a.", ".txt", false, "a.txt"}, ExtCase{".profile", ".txt", false, ".txt"},
        ExtCase{"C:\\Dir.1\\Файл.exe", ".txt", true, "C:\\Dir.1\\Файл.txt"}));

struct JoinCase {
  const char* dir;
  const char* name;
  bool windows;
  const char* result;
};
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.dir << " + " << c.name; }

class JoinPathCases : public ::testing::TestWithParam<JoinCase> {};

// The separator goes in whatever the directory looks like. One that already ends in a separator
// gets a second, and an empty one turns the name "a" into "/a", a path from the root, so a caller
// that wants a relative name must not join with an empty directory.
TEST_P(JoinPathCases, PutsOneSeparatorBetween) {
  const JoinCase& c = GetParam();
  EXPECT_EQ(JoinPath(c.dir, c.name, c.windows ? kWin : kPosix), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinPathCases,
    ::testing::Values(JoinCase{"C:\\Files", "a.zip", true, "C:\\Files\\a.zip"},
                      JoinCase{"/srv/files", "a.zip", false, "/srv/files/a.zip"},
                      JoinCase{"/srv/", "a", false, "/srv//a"},  // as typed
                      JoinCase{"", "a", false, "/a"}, JoinCase{"C:\\", "a", true, "C:\\\\a"}));

TEST(Paths, NativeStyleOfThisPlatform) {
  const PathStyle native = PathStyle::Native();
#ifdef _WIN32
  EXPECT_EQ(native.separator, '\\');
#else
  EXPECT_EQ(native.separator, '/');
  EXPECT_FALSE(native.drives);
  // Without a style argument the functions follow the platform's own style.
  EXPECT_EQ(JoinPath("a", "b"), "a/b");
  EXPECT_EQ(ExtractFilePath("/opt/z/zentrova"), "/opt/z/");
#endif
}

// The closing separator lets a file name be appended directly to the result.
TEST(Paths, AppDirEndsWithTheSeparator) {
  EXPECT_EQ(GetAppDir("C:\\Program Files\\Zentrova\\zentrova.exe", kWin),
            "C:\\Program Files\\Zentrova\\");
  EXPECT_EQ(GetAppDir("/opt/zentrova/bin/zentrova", kPosix), "/opt/zentrova/bin/");
}

TEST(Paths, CaseFoldsOnlyLatinLetters) {
  EXPECT_EQ(UpperAscii("Files-1.htm"), "FILES-1.HTM");
  // Letters beyond A to Z take several bytes in UTF-8 and must pass through byte for byte.
  EXPECT_EQ(UpperAscii("привет ä"), "привет ä");
  EXPECT_TRUE(SameTextAscii("Files", "fILES"));
  EXPECT_TRUE(SameTextAscii("", ""));
  // One text being the beginning of the other is not enough; the lengths must agree.
  EXPECT_FALSE(SameTextAscii("Files", "File"));
  EXPECT_FALSE(SameTextAscii("files", "filez"));
  EXPECT_FALSE(SameTextAscii("Привет", "ПРИВЕТ"));
  EXPECT_FALSE(SameTextAscii("[", "{"));  // differ by the same bit as the letter cases do
}

}  // namespace
}  // namespace zentrova
