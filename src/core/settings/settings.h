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

// A stored value that is not what its key holds (a colour that is no number).
struct ColorFault {
  std::string key;
  std::string message;  // the conversion error's message
  std::string section = kColorSection;
  std::string value;  // the stored text as it was typed
};

// The message of a bad stored value, naming the file, the section and the key.
std::string SettingFaultMessage(const std::string& iniPath, const ColorFault& fault);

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

// The wizard's page options, kept in a section of their own so that files written before
// it existed still load (every missing key keeps the default below).
inline constexpr const char* kWizardSection = "WIZARD";

enum class ListStyle { kAsTable, kTitleTable, kAsList };
// The site the wizard writes: the classic pages, or the modern site.
enum class SiteStyle { kClassic, kModern };
// The language of the wizard's window (not of the pages), restored at start.
enum class WindowLanguage { kRussian, kEnglish };

struct WizardOptions {
  // Directory page.
  bool fromDirInfo = false;  // rbtnFile
  std::string dirInfoFile = "dirinfo.txt";
  bool subDirectories = false;
  std::string fileMask = "*.*";
  bool exceptMask = true;
  std::string excludeMask = "*.txt;*.htm*;*.gif";
  // Text page.
  bool createTexts = false;
  std::string imageMask = ".gif .jpg .jpeg";
  bool russian = true;  // chkRussian: the language of the pages' own texts
  // Color page.
  bool title = true;
  bool fileName = true;
  bool size = true;
  bool fileDate = true;
  bool picture = false;
  bool description = true;
  bool gifAsAnchor = false;
  bool normColors = false;
  // Output page.
  bool frame = true;
  bool separateFiles = false;
  ListStyle style = ListStyle::kTitleTable;
  SiteStyle site = SiteStyle::kClassic;
  bool checksums = false;  // the modern site's SHA-256 of every file
  bool thumbnails = true;  // the modern site's thumbnails of the pictures
  // Finish page.
  std::string mainName = "index.htm";
  std::string topName = "top.htm";
  std::string catName = "cat.htm";
  std::string listName = "list.htm";
  // Empty while none was stored: the title then follows the source directory.
  std::string topTitle;
  WindowLanguage language = WindowLanguage::kRussian;
};

struct WizardBoolKey {
  const char* key;
  bool WizardOptions::*field;
};
inline constexpr std::array<WizardBoolKey, 17> kWizardBoolKeys = {{
    {"FromDirInfo", &WizardOptions::fromDirInfo},
    {"SubDirectories", &WizardOptions::subDirectories},
    {"ExceptMask", &WizardOptions::exceptMask},
    {"CreateTexts", &WizardOptions::createTexts},
    {"RussianLabels", &WizardOptions::russian},
    {"ColumnTitle", &WizardOptions::title},
    {"ColumnFileName", &WizardOptions::fileName},
    {"ColumnSize", &WizardOptions::size},
    {"ColumnFileDate", &WizardOptions::fileDate},
    {"ColumnPicture", &WizardOptions::picture},
    {"ColumnDescription", &WizardOptions::description},
    {"PictureLinks", &WizardOptions::gifAsAnchor},
    {"NormalColors", &WizardOptions::normColors},
    {"Frame", &WizardOptions::frame},
    {"SeparateFiles", &WizardOptions::separateFiles},
    {"Checksums", &WizardOptions::checksums},
    {"Thumbnails", &WizardOptions::thumbnails},
}};

struct WizardTextKey {
  const char* key;
  std::string WizardOptions::*field;
};
inline constexpr std::array<WizardTextKey, 9> kWizardTextKeys = {{
    {"DirInfoFile", &WizardOptions::dirInfoFile},
    {"FileMask", &WizardOptions::fileMask},
    {"ExcludeMask", &WizardOptions::excludeMask},
    {"ImageMask", &WizardOptions::imageMask},
    {"MainName", &WizardOptions::mainName},
    {"TopName", &WizardOptions::topName},
    {"CatName", &WizardOptions::catName},
    {"ListName", &WizardOptions::listName},
    {"TopTitle", &WizardOptions::topTitle},
}};

inline constexpr const char* kListStyleKey = "ListStyle";
// The stored words of ListStyle, in its order.
inline constexpr std::array<const char*, 3> kListStyleNames = {"AsTable", "TitleTable", "AsList"};
inline constexpr const char* kSiteStyleKey = "SiteStyle";
// The stored words of SiteStyle, in its order.
inline constexpr std::array<const char*, 2> kSiteStyleNames = {"Classic", "Modern"};
inline constexpr const char* kWindowLanguageKey = "WindowLanguage";
// The stored words of WindowLanguage, in its order.
inline constexpr std::array<const char*, 2> kWindowLanguageNames = {"Russian", "English"};

struct LoadedWizardOptions {
  WizardOptions values;
  std::optional<ColorFault> fault;  // the first value that was not one its key can hold
};

// A yes/no value is "1" or "0"; anything else keeps the default and is reported, as is a
// list style that is none of kListStyleNames or a site style none of kSiteStyleNames.
LoadedWizardOptions LoadWizardOptions(const IniFile& ini);
void SaveWizardOptions(IniFile& ini, const WizardOptions& values);

}  // namespace zentrova
