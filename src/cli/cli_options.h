#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "filelist/scanner.h"
#include "html/htmlutil.h"

namespace zentrova::cli {

inline constexpr const char* kProgramName = "zentrova-cli";
inline constexpr const char* kProgramVersion = "26.06.02";

// The three list styles of the Output page; only the title table changes the pages.
enum class ListStyle { kTitleTable, kTable, kList };

// The output style: the classic frameset pages, or the modern site.
enum class SiteStyle { kClassic, kModern };

// The six colours in the order of PageColors; the names are those of --colors.
inline constexpr int kColorCount = 6;
inline constexpr std::array<const char*, kColorCount> kColorNames = {
    "font", "fontback", "title", "titleback", "other", "otherback"};

// The table columns of the Color page, with the wizard's defaults.
struct Columns {
  bool title = true;        // chkTitle
  bool fileName = true;     // chkFileName
  bool size = true;         // chkSize
  bool fileDate = true;     // chkFileDate
  bool picture = false;     // chkPicture
  bool description = true;  // chkDescription
  bool operator==(const Columns&) const = default;
};

// The command line, parsed but not yet checked against the file system.
struct CliOptions {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;

  std::optional<std::string> source;    // --source
  std::optional<std::string> dirInfo;   // --dirinfo
  std::optional<std::string> loadList;  // --load-list: a list file or a DIRINFO file
  bool subDirectories = false;
  std::string fileMask = "*.*";
  bool exclude = true;                            // cleared by --no-exclude
  std::string excludeMask = kDefaultExcludeMask;  // --exclude
  std::optional<std::string> textsDir;
  std::optional<std::string> imagesDir;
  std::string imageExts = ".gif .jpg .jpeg";
  bool createTexts = false;
  bool importDescriptions = false;
  std::optional<std::string> htmlDir;
  bool english = false;
  Columns columns;
  bool pictureLinks = false;
  ListStyle style = ListStyle::kTitleTable;
  bool separate = false;
  bool frame = true;                                     // cleared by --no-frame
  std::array<std::optional<Color>, kColorCount> colors;  // only those given
  std::string mainName = "index.htm";
  std::string topName = "top.htm";
  std::string catName = "cat.htm";
  std::string listName = "list.htm";
  std::optional<std::string> topTitle;
  std::optional<std::string> title;  // --title: the modern site's title
  bool checksums = false;            // --checksums: SHA-256 of every file on the modern site
  bool thumbnails = true;            // --no-thumbnails: the modern site shows pictures whole
  std::optional<std::string> settingsFile;
  std::optional<std::string> saveDirInfo;
  std::optional<std::string> saveList;  // --save-list
  bool force = false;
  bool quiet = false;
  bool check = false;                    // --check: report what the run would meet, write nothing
  SiteStyle site = SiteStyle::kClassic;  // --site
  int pageRows = 500;                    // --page-rows: rows of a modern list page

  bool operator==(const CliOptions&) const = default;
};

struct ParseResult {
  CliOptions options;
  std::string error;  // empty when the command line is good
  bool Ok() const { return error.empty(); }
};

// Parses the arguments after the program name. "--opt VALUE" and "--opt=VALUE" are the
// same; --help and --version end the parse.
ParseResult ParseArgs(const std::vector<std::string>& args);

// "#RRGGBB" (HTML order) to the 0x00BBGGRR colour value; nothing when malformed.
std::optional<Color> ParseHtmlColor(const std::string& text);

const char* UsageText();
std::string VersionText();

}  // namespace zentrova::cli
