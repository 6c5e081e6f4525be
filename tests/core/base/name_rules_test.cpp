#include "base/name_rules.h"

#include <gtest/gtest.h>

#include "base/file_masks.h"

namespace zentrova {
namespace {

TEST(WindowsNameProblem, NamesWhatWindowsRefuses) {
  struct Case {
    const char* name;
    const char* problem;  // empty: Windows and FAT hold the name
  };
  const Case cases[] = {
      {"readme.txt", ""},
      {"Программа.zip", ""},
      {".hidden", ""},
      {"a b.c d", ""},
      {"CONSOLE.txt", ""},
      {"COM0", ""},
      {"LPT10.txt", ""},
      {"xcon", ""},
      {"a<b", "reserved character '<'"},
      {"a>b", "reserved character '>'"},
      {"c:d", "reserved character ':'"},
      {"say \"hi\"", "reserved character '\"'"},
      {"back\\slash", "reserved character '\\'"},
      {"pipe|and?star*", "reserved characters '|', '?', '*'"},
      {"tab\there", "control character 0x09"},
      {"bell\x07.txt", "control character 0x07"},
      {"ends.", "ends in a dot"},
      {"ends ", "ends in a blank"},
      {"CON", "reserved device name CON"},
      {"con.txt", "reserved device name CON"},
      {"Prn.tar.gz", "reserved device name PRN"},
      {"aux", "reserved device name AUX"},
      {"NUL .txt", "reserved device name NUL"},
      {"com1", "reserved device name COM1"},
      {"COM9.zip", "reserved device name COM9"},
      {"lpt1", "reserved device name LPT1"},
      {"LPT9.", "ends in a dot; reserved device name LPT9"},
      {"a:b?.", "reserved characters ':', '?'; ends in a dot"},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsNameProblem(c.name), c.problem) << c.name;
}

TEST(NameCaseKey, FoldsLatinAndCyrillicAlike) {
  EXPECT_EQ(NameCaseKey("ReadMe.TXT"), NameCaseKey("readme.txt"));
  EXPECT_EQ(NameCaseKey("ПРОГРАММА.zip"), NameCaseKey("программа.ZIP"));
  EXPECT_NE(NameCaseKey("программа.zip"), NameCaseKey("програмa.zip"));
  // A name that is not UTF-8 is read as Windows-1251: "\xCF" is "П", "\xEF" is "п".
  EXPECT_EQ(NameCaseKey("\xCF.zip"), NameCaseKey("п.zip"));
}

TEST(FoldNameCase, FoldsLatinAndCyrillicLettersOnly) {
  EXPECT_EQ(FoldNameCase("TOOL.ZIP"), "tool.zip");
  // The masks' rule everywhere: А to Я and Ё, nothing beyond.
  EXPECT_EQ(FoldNameCase("ОТЧЁТ Ў.Є"), "отчёт Ў.Є");
  EXPECT_EQ(FoldNameCase("ÄÖ.txt"), "ÄÖ.txt");
}

// Every comparison of names that ignores case folds by one rule: the masks of the scan,
// the descript.ion lookup and the links between folders agree on each pair.
TEST(FoldLetterCase, OneRuleForMasksAndNames) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Readme.TXT", "README.txt", true},
      {"ЁЖИК.txt", "ёжик.TXT", true},
      {"Їжак.zip", "їжак.zip", false},  // beyond А to Я: as is
      {"ЂЕЛО", "ђело", false},
      {"Äpfel", "äpfel", false},
      {"file1", "file2", false},
      {"\xCF.zip", "п.zip", true},  // not UTF-8: read as Windows-1251
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameNameIgnoringCase(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(MatchFileMask(c.a, c.b), c.same) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace zentrova
