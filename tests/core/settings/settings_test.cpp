/*
 * Checks how settings travel between typed values and the text of the INI file, and where that
 * file is placed. Colours are tested first as plain conversions and then through
 * LoadStoredSettings and SaveStoredSettings, which go through an IniFile on a temporary path.
 * Loading does not throw on a bad stored word: the value keeps its default, and the result carries
 * a fault with the key and a message. The wizard options follow the same pattern for the site
 * style and the window language. The last tests cover LocateSettings, which only works out a path,
 * and MakeSettingsFolder, which has to run before the first write when the folder does not exist
 * yet.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "base/errors.h"
#include "base/paths.h"
#include "settings/ini_file.h"
#include "settings/settings_place.h"
#include "support/file_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

struct ColorText {
  uint32_t color;
  const char* text;
};
void PrintTo(const ColorText& c, std::ostream* os) { *os << c.text; }

class ColorToIniTextCases : public ::testing::TestWithParam<ColorText> {};

// The text is the number in hex, and since red sits in the lowest byte, blue comes out first: pure
// red 0x0000FF is written 0000FF. Shorter numbers are padded to six digits, so 0 gives 000000,
// while 0x12345678 keeps its eight. The same table is then read in the other direction.
TEST_P(ColorToIniTextCases, BlueFirstUpperCaseAtLeastSixDigits) {
  EXPECT_EQ(ColorToIniText(GetParam().color), GetParam().text);
  EXPECT_EQ(IniTextToColor(GetParam().text), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorToIniTextCases,
                         ::testing::Values(ColorText{0x0000FF, "0000FF"},  // pure red
                                           ColorText{0xFF0000, "FF0000"},  // pure blue
                                           ColorText{0x00FF00, "00FF00"}, ColorText{0, "000000"},
                                           ColorText{0xFFFFFF, "FFFFFF"},
                                           ColorText{0xABCDEF, "ABCDEF"},
                                           ColorText{0x12345678, "12345678"},
                                           ColorText{0xFFFFFFFF, "FFFFFFFF"}));

TEST(IniTextToColor, AnyHexNumberOfUpToEightSignificantDigits) {
  EXPECT_EQ(IniTextToColor("ff"), 255u);
  EXPECT_EQ(ColorToIniText(IniTextToColor("ff")), "0000FF");
  EXPECT_EQ(IniTextToColor("0"), 0u);
  EXPECT_EQ(IniTextToColor("aBc"), 0xABCu);
  // Leading zeros do not count towards the limit: these ten digits hold only two significant ones.
  EXPECT_EQ(IniTextToColor("00000000FF"), 255u);
}

struct BadColor {
  const char* text;
  const char* message;
};
void PrintTo(const BadColor& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class IniTextToColorRejects : public ::testing::TestWithParam<BadColor> {};

// The message puts a dollar sign before the text exactly as it was given, so an empty text shows
// as '$' and a leading blank stays visible behind the sign. Blanks are not trimmed, and a ninth
// significant digit is rejected because it no longer fits 32 bits.
TEST_P(IniTextToColorRejects, ErrorNamesTheTextWithItsDollar) {
  try {
    IniTextToColor(GetParam().text);
    FAIL() << "accepted '" << GetParam().text << "'";
  } catch (const ConvertError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniTextToColorRejects,
    ::testing::Values(BadColor{"", "'$' is not a valid integer value"},
                      BadColor{"12G", "'$12G' is not a valid integer value"},
                      BadColor{"123456789", "'$123456789' is not a valid integer value"},
                      BadColor{"12 34", "'$12 34' is not a valid integer value"},
                      BadColor{" FF", "'$ FF' is not a valid integer value"},
                      BadColor{"FF ", "'$FF ' is not a valid integer value"},
                      BadColor{"#FF0000", "'$#FF0000' is not a valid integer value"},
                      BadColor{"-1", "'$-1' is not a valid integer value"}));

TEST(ColorSettings, ThroughTheIniFile) {
  testing::TempDir dir;
  const std::string path = dir / kIniFileName;
  testing::WriteBytes(path, "[COLOR]\r\nFont=ff\r\n");
  {
    IniFile ini(path);
    const uint32_t font = IniTextToColor(ini.ReadString("COLOR", "Font", "000000"));
    EXPECT_EQ(font, 0x0000FFu);
    // Writing back what was read brings the text to its standard form: ff becomes 255 and then
    // 0000FF.
    ini.WriteString("COLOR", "Font", ColorToIniText(font));
  }
  EXPECT_EQ(testing::ReadBytes(path), "[COLOR]\r\nFont=0000FF\r\n");
}

TEST(StoredSettings, MissingKeysGiveTheDefaultsAndASaveWritesEveryKeyInOrder) {
  testing::TempDir dir;
  const std::string path = dir / kIniFileName;
  // The file does not exist yet, so the values come from the defaults, with the second argument
  // used for each directory. Missing keys are not a fault.
  const LoadedSettings loaded = LoadStoredSettings(IniFile(path), "/home/u/");
  EXPECT_FALSE(loaded.fault);
  for (const std::string& d : loaded.values.directories) EXPECT_EQ(d, "/home/u/");
  // The array follows the order of the keys in the file: Font, FontBack, Title, TitleBack, Other,
  // OtherBack. Text colours default to black and backgrounds to white.
  const std::array<uint32_t, kStoredColorCount> defaults = {0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF};
  EXPECT_EQ(loaded.values.colors, defaults);

  StoredSettings values = loaded.values;
  values.directories[kDirHtml] = "/site";
  values.colors[kColorTitle] = 0x0000FF;
  IniFile ini(path);
  // Only two values differ from the defaults, yet the defaults are written out as well, so the
  // file shows the full set of keys of both sections.
  SaveStoredSettings(ini, values);
  EXPECT_EQ(testing::ReadBytes(path),
            "[INIT]\r\nFiles=/home/u/\r\nText=/home/u/\r\nImages=/home/u/\r\nHTML=/"
            "site\r\nImportDescriptions=0\r\n\r\n"
            "[COLOR]\r\nFont=000000\r\nFontBack=FFFFFF\r\nTitle=0000FF\r\n"
            "TitleBack=FFFFFF\r\nOther=000000\r\nOtherBack=FFFFFF\r\n");
}

// The colours are the complete expected array, so each case also states which defaults must
// survive beside the stored values.
struct StoredColorCase {
  const char* file;
  std::array<uint32_t, kStoredColorCount> colors;
  const char* faultKey;  // nullptr: no fault
  const char* message;
};
void PrintTo(const StoredColorCase& c, std::ostream* os) { *os << c.file; }

class StoredColorCases : public ::testing::TestWithParam<StoredColorCase> {};

TEST_P(StoredColorCases, ABadColourKeepsItsDefaultAndTheOthersStillLoad) {
  testing::TempDir dir;
  const std::string path = dir / kIniFileName;
  testing::WriteBytes(path, GetParam().file);
  const LoadedSettings loaded = LoadStoredSettings(IniFile(path), "");
  EXPECT_EQ(loaded.values.colors, GetParam().colors);
  if (GetParam().faultKey == nullptr) {
    EXPECT_FALSE(loaded.fault);
  } else {
    // ASSERT rather than EXPECT, because the lines below dereference the fault.
    ASSERT_TRUE(loaded.fault);
    EXPECT_EQ(loaded.fault->key, GetParam().faultKey);
    EXPECT_EQ(loaded.fault->message, GetParam().message);
  }
}

// In the second case Title=zz leaves the title at 0 and is reported, while TitleBack after it
// still loads as 0x00FFFF. In the third, FontBack= is present but empty, which is not the same as
// missing: the empty text goes to the converter and fails there.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredColorCases,
    ::testing::Values(StoredColorCase{"[COLOR]\r\nFont=ff\r\nOtherBack=c0c0c0\r\n",
                                      {0xFF, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xC0C0C0},
                                      nullptr,
                                      ""},
                      StoredColorCase{"[COLOR]\r\nFont=123456\r\nTitle=zz\r\nTitleBack=00FFFF\r\n"
                                      "Other=808080\r\nOtherBack=C0C0C0\r\n",
                                      {0x123456, 0xFFFFFF, 0, 0x00FFFF, 0x808080, 0xC0C0C0},
                                      "Title",
                                      "'$zz' is not a valid integer value"},
                      // Two bad ones: both keep their defaults, the first is the one reported.
                      StoredColorCase{"[COLOR]\r\nFontBack=\r\nOther=12G\r\nOtherBack=000080\r\n",
                                      {0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0x000080},
                                      "FontBack",
                                      "'$' is not a valid integer value"}));

// The site style in the wizard's section: each word reads back as its style, a missing key
// is the classic pages, and any other word keeps them and is reported.
TEST(WizardSiteStyle, StoredAsItsWordAndReadBack) {
  struct Case {
    const char* file;
    SiteStyle site;
    const char* fault;  // nullptr: none
  };
  // The stored word is matched with its case, unlike section and key names, so modern is refused
  // where Modern is accepted. An empty value counts as a wrong word and not as a missing key. In
  // the last case a valid ListStyle stands beside the bad SiteStyle and must not hide its fault.
  const Case cases[] = {
      {"", SiteStyle::kClassic, nullptr},
      {"[WIZARD]\r\nSiteStyle=Modern\r\n", SiteStyle::kModern, nullptr},
      {"[WIZARD]\r\nSiteStyle=Classic\r\n", SiteStyle::kClassic, nullptr},
      {"[WIZARD]\r\nSiteStyle=modern\r\n", SiteStyle::kClassic,
       "'modern' is not Classic or Modern"},
      {"[WIZARD]\r\nSiteStyle=\r\nListStyle=AsList\r\n", SiteStyle::kClassic,
       "'' is not Classic or Modern"},
  };
  testing::TempDir dir;
  const std::string path = dir / kIniFileName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Replaces the file left by the case before, and a new IniFile is opened on it for each load.
    testing::WriteBytes(path, c.file);
    const LoadedWizardOptions loaded = LoadWizardOptions(IniFile(path));
    // Checked in the faulty cases too: a refused word must leave the classic style in place.
    EXPECT_EQ(loaded.values.site, c.site);
    if (c.fault == nullptr) {
      EXPECT_FALSE(loaded.fault);
    } else {
      ASSERT_TRUE(loaded.fault);
      EXPECT_EQ(loaded.fault->key, "SiteStyle");
      EXPECT_EQ(loaded.fault->section, "WIZARD");
      EXPECT_EQ(loaded.fault->message, c.fault);
    }
  }
  // The list style's own report still names its three words.
  testing::WriteBytes(path, "[WIZARD]\r\nListStyle=Fancy\r\n");
  ASSERT_TRUE(LoadWizardOptions(IniFile(path)).fault);
  EXPECT_EQ(LoadWizardOptions(IniFile(path)).fault->message,
            "'Fancy' is not AsTable, TitleTable or AsList");

  WizardOptions modern;
  modern.site = SiteStyle::kModern;
  {
    IniFile ini(path);
    SaveWizardOptions(ini, modern);
  }
  // The fallback "-" is not a style word, so a key that was never saved could not pass as a stored
  // default.
  EXPECT_EQ(IniFile(path).ReadString("WIZARD", "SiteStyle", "-"), "Modern");
  EXPECT_EQ(LoadWizardOptions(IniFile(path)).values.site, SiteStyle::kModern);
}

// The window's language: Russian unless English was stored; another word is reported.
TEST(WizardWindowLanguage, StoredAsItsWordAndReadBack) {
  testing::TempDir dir;
  const std::string path = dir / kIniFileName;
  const std::pair<const char*, WindowLanguage> reads[] = {
      {"", WindowLanguage::kRussian},
      {"[WIZARD]\r\nWindowLanguage=English\r\n", WindowLanguage::kEnglish},
      {"[WIZARD]\r\nWindowLanguage=Russian\r\n", WindowLanguage::kRussian},
  };
  for (const auto& [file, language] : reads) {
    testing::WriteBytes(path, file);
    const LoadedWizardOptions loaded = LoadWizardOptions(IniFile(path));
    EXPECT_EQ(loaded.values.language, language) << file;
    EXPECT_FALSE(loaded.fault) << file;
  }
  // Differs from the accepted word only in the case of its first letter, which is enough for it to
  // be refused and for Russian to stay.
  testing::WriteBytes(path, "[WIZARD]\r\nWindowLanguage=english\r\n");
  const LoadedWizardOptions bad = LoadWizardOptions(IniFile(path));
  EXPECT_EQ(bad.values.language, WindowLanguage::kRussian);
  ASSERT_TRUE(bad.fault);
  EXPECT_EQ(bad.fault->message, "'english' is not Russian or English");

  WizardOptions english;
  english.language = WindowLanguage::kEnglish;
  {
    IniFile ini(path);
    SaveWizardOptions(ini, english);
  }
  EXPECT_EQ(IniFile(path).ReadString("WIZARD", "WindowLanguage", "-"), "English");
}

TEST(SettingsPlace, ChosenFromTheProgramsFolderAndTheEnvironment) {
  // The expected paths below start at a slash and follow the XDG rules, which do not apply where
  // paths have drive letters.
  if (PathStyle::Native().drives) GTEST_SKIP() << "Windows keeps the settings beside the program";
  testing::TempDir portable;
  // An empty file is enough: its presence marks the folder as portable, not its content.
  testing::WriteBytes(portable / kIniFileName, "");
  testing::TempDir installed;
  const std::string withIni = portable.Path().string() + "/";
  const std::string withoutIni = installed.Path().string() + "/";
  // The environment is given as the always-portable flag, XDG_CONFIG_HOME and the home folder; the
  // expected place as the file, the default directory and the portable flag.
  struct Case {
    const char* what;
    std::string appDir;
    SettingsEnvironment env;
    SettingsPlace expected;
  };
  // The rows run in order of precedence. A file beside the program or the platform's flag wins,
  // then an absolute XDG_CONFIG_HOME, then .config under the home folder, and last the program's
  // folder. The default directory is chosen separately: the home folder with exactly one closing
  // slash, or the program's folder when no home is known. So with /cfg and no home, the file goes
  // under /cfg while the directories default to the program's folder, and the place is not
  // portable.
  const Case cases[] = {
      {"a zentrova.ini beside the program wins",
       withIni,
       {false, "/cfg", "/home/u"},
       {withIni + "zentrova.ini", withIni, true}},
      {"always portable where the platform says so",
       withoutIni,
       {true, "/cfg", "/home/u"},
       {withoutIni + "zentrova.ini", withoutIni, true}},
      {"XDG_CONFIG_HOME, home folder as the directories' default",
       withoutIni,
       {false, "/cfg", "/home/u"},
       {"/cfg/zentrova/zentrova.ini", "/home/u/", false}},
      {"a trailing slash on XDG_CONFIG_HOME",
       withoutIni,
       {false, "/cfg/", "/home/u/"},
       {"/cfg/zentrova/zentrova.ini", "/home/u/", false}},
      {"unset XDG_CONFIG_HOME",
       withoutIni,
       {false, std::nullopt, "/home/u"},
       {"/home/u/.config/zentrova/zentrova.ini", "/home/u/", false}},
      {"empty XDG_CONFIG_HOME",
       withoutIni,
       {false, "", "/home/u"},
       {"/home/u/.config/zentrova/zentrova.ini", "/home/u/", false}},
      {"relative XDG_CONFIG_HOME is not valid",
       withoutIni,
       {false, "cfg", "/home/u"},
       {"/home/u/.config/zentrova/zentrova.ini", "/home/u/", false}},
      {"no home but XDG_CONFIG_HOME",
       withoutIni,
       {false, "/cfg", std::nullopt},
       {"/cfg/zentrova/zentrova.ini", withoutIni, false}},
      {"no home and no XDG_CONFIG_HOME: beside the program",
       withoutIni,
       {false, std::nullopt, std::nullopt},
       {withoutIni + "zentrova.ini", withoutIni, true}},
  };
  for (const Case& c : cases) {
    const SettingsPlace place = LocateSettings(c.appDir, c.env);
    EXPECT_EQ(place.file, c.expected.file) << c.what;
    EXPECT_EQ(place.defaultDir, c.expected.defaultDir) << c.what;
    EXPECT_EQ(place.portable, c.expected.portable) << c.what;
  }
}

TEST(SettingsPlace, TheFolderIsMadeOnTheFirstSaveAndOnlyThen) {
  if (PathStyle::Native().drives) GTEST_SKIP() << "Windows keeps the settings beside the program";
  testing::TempDir dir;
  const std::string file = dir / "config/zentrova/zentrova.ini";
  // None of bin, config and home exists on disk here, so the place must follow from the strings
  // and from the absence of a file beside the program.
  const SettingsPlace place =
      LocateSettings(dir / "bin/", SettingsEnvironment{false, dir / "config", dir / "home"});
  ASSERT_EQ(place.file, file);
  // Finding the place must not create anything; otherwise merely starting the program would leave
  // an empty folder behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "config"));
  // Has to come before the write, because IniFile does not create missing directories and would
  // throw IoError.
  MakeSettingsFolder(place);
  IniFile ini(place.file);
  ini.WriteString(kDirectorySection, kDirectoryKeys[kDirFiles], "/data");
  EXPECT_EQ(testing::ReadBytes(file), "[INIT]\r\nFiles=/data\r\n");
  // Made for the user alone; a second call finds it there.
  EXPECT_EQ(std::filesystem::status(dir / "config/zentrova").permissions(),
            std::filesystem::perms::owner_all);
  MakeSettingsFolder(place);
  // A portable copy's folder is the program's: never made, so a vanished one stays an error.
  MakeSettingsFolder(PortableSettingsPlace(dir / "gone/"));
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

TEST(SettingsPlace, AFolderThatCannotBeMadeIsAWriteError) {
  testing::TempDir dir;
  // A plain file holds the name of the parent folder, so no directory can be created beneath it,
  // whatever the user's permissions.
  testing::WriteBytes(dir / "config", "a file where the folder should be");
  const std::string file = dir / "config/zentrova/zentrova.ini";
  try {
    // Built by hand with portable set to false, since for a portable place the call creates
    // nothing and would not reach the error.
    MakeSettingsFolder(SettingsPlace{file, dir / "home/", false});
    FAIL() << "no error";
  } catch (const IoError& e) {
    // The message names the settings file rather than the folder, in the same words as a failed
    // IniFile write, so a caller can report both alike.
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + file);
  }
}

}  // namespace
}  // namespace zentrova
