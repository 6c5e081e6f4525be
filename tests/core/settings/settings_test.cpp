#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "base/errors.h"
#include "settings/ini_file.h"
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
  EXPECT_EQ(IniTextToColor("00000000FF"), 255u);
}

struct BadColor {
  const char* text;
  const char* message;
};
void PrintTo(const BadColor& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class IniTextToColorRejects : public ::testing::TestWithParam<BadColor> {};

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
    ini.WriteString("COLOR", "Font", ColorToIniText(font));
  }
  EXPECT_EQ(testing::ReadBytes(path), "[COLOR]\r\nFont=0000FF\r\n");
}

}  // namespace
}  // namespace zentrova
