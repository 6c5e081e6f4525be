#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/ini_file.h"

namespace zentrova {

inline constexpr const char* kIniFileName = "zentrova.ini";

// A colour as stored: upper-case hex, at least six digits, blue byte first.
std::string ColorToIniText(uint32_t color);
// "$" + text read as an integer; throws ConvertError naming "$<text>".
uint32_t IniTextToColor(const std::string& text);

// What the settings file keeps, used by the wizard and the batch program alike: the four
// directories in section INIT and the six colours in section COLOR, each list in the order
// it is read and written.
inline constexpr const char* kDirectorySection = "INIT";
inline constexpr const char* kColorSection = "COLOR";

enum StoredDir : size_t { kDirFiles, kDirTexts, kDirImages, kDirHtml, kStoredDirCount };
inline constexpr std::array<const char*, kStoredDirCount> kDirectoryKeys = {"Files", "Text",
                                                                            "Images", "HTML"};

enum StoredColor : size_t {
  kColorFont,
  kColorFontBack,
  kColorTitle,
  kColorTitleBack,
  kColorOther,
  kColorOtherBack,
  kStoredColorCount
};
struct ColorKey {
  const char* key;
  const char* defaultText;  // stored form of the default: black text on white
};
inline constexpr std::array<ColorKey, kStoredColorCount> kColorKeys = {{
    {"Font", "000000"},
    {"FontBack", "FFFFFF"},
    {"Title", "000000"},
    {"TitleBack", "FFFFFF"},
    {"Other", "000000"},
    {"OtherBack", "FFFFFF"},
}};

// Kept with the directories: whether missing descriptions are taken from descript.ion and
// archives ("1" or "0").
inline constexpr const char* kImportDescriptionsKey = "ImportDescriptions";

// The stored values, indexed by StoredDir and StoredColor.
struct StoredSettings {
  std::array<std::string, kStoredDirCount> directories;
  bool importDescriptions = false;
  std::array<uint32_t, kStoredColorCount> colors{};
};

// A stored colour that is not a number.
struct ColorFault {
  std::string key;
  std::string message;  // the conversion error's message
};

struct LoadedSettings {
  StoredSettings values;
  std::optional<ColorFault> fault;  // the first bad colour, if any
};

// Reads the ten values. A missing directory gives directoryDefault, a missing colour its
// default. A colour that is not a number keeps its default and the others still load, so one
// slip in the file never costs the colours around it.
LoadedSettings LoadStoredSettings(const IniFile& ini, const std::string& directoryDefault);
// Writes all ten values, directories first; stops at the first failed write (IoError).
void SaveStoredSettings(IniFile& ini, const StoredSettings& values);

}  // namespace zentrova
