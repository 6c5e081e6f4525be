/*
 * Turns the argument list into a CliOptions or a single error text. ParseArgs looks each name up
 * in two tables, one of flags and one of options with a value, and the matching entry stores into
 * the options through its apply function. Rules that involve several options are checked only
 * after the last argument, so the order on the command line does not matter to them. The first
 * error ends the parse, and Fail then returns default options in place of those gathered so far.
 */
#include "cli_options.h"

#include <functional>
#include <set>
#include <string_view>

#include "base/shown_text.h"

namespace zentrova::cli {
namespace {

// Adjacent literals join into one string, so a literal without a final \n continues the same
// printed line. Defaults quoted here, such as 500 rows, are written out by hand and must be
// changed together with those in CliOptions.
const char kUsage[] =
    "Usage: zentrova-cli [options]\n"
    "  --source DIR          list the files of DIR (the Directory source)\n"
    "  --load-list FILE      or load the list from a list file (UTF-8 CSV, as --save-list "
    "writes it or a spreadsheet program saves it) or a DIRINFO file, told apart by content\n"
    "  --dirinfo FILE        or load the list from a DIRINFO file\n"
    "  --subdirs             include subdirectories\n"
    "  --mask MASK           file mask (default *.*)\n"
    "  --exclude MASKS       skip the names matching any of the ;-separated masks, matched "
    "as --mask is (default \"*.txt;*.htm*;*.gif\"; --check says how many it skipped)\n"
    "  --no-exclude          skip no names (--exclude is then not given)\n"
    "  --texts DIR           descriptions directory\n"
    "  --images DIR          pictures directory\n"
    "  --image-exts LIST     picture extensions (default \".gif .jpg .jpeg\")\n"
    "  --create-texts        create missing description files\n"
    "  --import-descriptions make missing description files from descript.ion and from\n"
    "                        FILE_ID.DIZ or DESC.SDI inside archives\n"
    "  --html DIR            where the pages go\n"
    "  --english             English texts in the pages\n"
    "  --columns LIST        title,file,size,date,picture,description (default: all but "
    "picture)\n"
    "  --picture-links       the picture instead of the file name as the link\n"
    "  --style STYLE         title-table (default), table or list\n"
    "  --separate            one page per file instead of the list page\n"
    "  --no-frame            no frameset and title pages\n"
    "  --colors LIST         e.g. title=#800000,titleback=#FFFFCC (font, fontback, title, "
    "titleback, other, otherback; #RRGGBB as in HTML)\n"
    "  --site STYLE          classic (default: frameset, catalogue and list pages as ever) or "
    "modern (UTF-8 HTML5 pages that work on any screen and from a disk: index.html is the top "
    "folder's page, folders/ the pages of the folders below it with breadcrumbs, a page per "
    "file with --separate, search data in data/, feed.xml, assets/)\n"
    "  --page-rows N         entries (subfolders and files) of one folder page of the modern "
    "site (default 500)\n"
    "  --title TEXT          title of the modern site (default: the name of the source "
    "folder)\n"
    "  --checksums           the modern site shows the SHA-256 of every file and holds them "
    "all in SHA256SUMS (for sha256sum -c in the source folder); kept in .zentrova-site, so a "
    "later run reads only the files that changed\n"
    "  --no-thumbnails       the modern site shows the pictures themselves instead of "
    "thumbnails (made in thumbs/ and kept while a picture is unchanged; a picture that cannot "
    "be read or is too large keeps no thumbnail and is named by --check)\n"
    "  --main, --top, --cat, --list NAME   page file names (defaults index.htm, top.htm, "
    "cat.htm, list.htm)\n"
    "  --top-title TEXT      heading of the title page (default as the wizard makes it from "
    "the source)\n"
    "  --settings FILE       take the four directories and six colours from a settings file "
    "of the wizard; options given override it. The wizard keeps that file beside its program "
    "when a zentrova.ini is there, else in $XDG_CONFIG_HOME/zentrova/zentrova.ini "
    "(~/.config/zentrova/zentrova.ini when XDG_CONFIG_HOME is unset)\n"
    "  --save-list FILE      also save the list as a list file: UTF-8 CSV with a header "
    "(title,file,size,date,picture,description,note) that keeps every cell as it is\n"
    "  --save-dirinfo FILE   also save the list as a DIRINFO file (code page 866, Cyrillic "
    "in capitals, no note: the rows that would not read back as they are are named on "
    "stderr first)\n"
    "  --force               replace pages and a --save-dirinfo file that exist (without it: "
    "exit with an error that lists them, and write nothing)\n"
    "  --quiet               no progress\n"
    "  --check               check before publishing: list the files as the run would, write "
    "nothing (no page, description or DIRINFO file), and print one finding a line as "
    "KIND<TAB>PATH<TAB>DETAIL, KIND one of no-description, outside-description, "
    "outside-link, long-description, orphan-description, orphan-picture, shared-page, "
    "title-text, windows-name, long-name, not-a-file, dirinfo-loss (with --save-dirinfo), "
    "replaces-page (this one only without --force), blank-record (with --dirinfo), "
    "no-thumbnail (with --site modern); "
    "exit status 0 when nothing was found, 1 when something was\n"
    "  --help, --version\n";

// Which empty values make sense: an empty heading or an empty extension list is a wizard
// state; an empty directory or file name is a slip.
enum class Empty { kRefused, kAllowed };

// One option that takes a value. The name is stored without its leading dashes, as ParseArgs
// compares it. The empty and repeatable rules are enforced by ParseArgs before apply runs, so an
// apply function sees an empty text only where kAllowed is set.
struct ValueOption {
  const char* name;
  Empty empty;
  bool repeatable;
  // Stores the value; returns an error text (without the option name) or an empty text.
  std::function<std::string(CliOptions&, const std::string&)> apply;
};

struct FlagOption {
  const char* name;
  std::function<void(CliOptions&)> apply;
};

// Returns a part of the same buffer without copying; a text of blanks alone becomes empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Gives one part more than there are commas and keeps empty parts: "a,,b" gives "a", "" and "b",
// and an empty text gives one empty part. The parts point into the caller's text, which must
// outlive them.
std::vector<std::string_view> SplitCommas(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = s.find(',', start);
    // For the last part comma is npos, and npos - start is still larger than what is left, so
    // substr takes everything to the end.
    parts.push_back(Trim(s.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The list replaces the default columns instead of adding to them, since it starts with every
// column off: "title,size" leaves just those two, and an empty value leaves none. An empty part,
// as after the comma in "title,", is refused as an unknown column.
std::string ApplyColumns(CliOptions& o, const std::string& value) {
  Columns c{false, false, false, false, false, false};
  if (!Trim(value).empty()) {
    for (const std::string_view name : SplitCommas(value)) {
      if (name == "title") {
        c.title = true;
      } else if (name == "file") {
        c.fileName = true;
      } else if (name == "size") {
        c.size = true;
      } else if (name == "date") {
        c.fileDate = true;
      } else if (name == "picture") {
        c.picture = true;
      } else if (name == "description") {
        c.description = true;
      } else {
        return "unknown column " + QuotedValue(name) +
               " (choose from title, file, size, date, picture, description)";
      }
    }
  }
  // Assigned only once the whole list is good, so a bad name leaves the earlier columns untouched.
  o.columns = c;
  return {};
}

// Handles NAME=#RRGGBB items in order, so a later item for the same name overwrites an earlier
// one. Names not listed stay unset, which keeps "not given" distinct from any colour value. An
// empty value changes nothing.
std::string ApplyColors(CliOptions& o, const std::string& value) {
  if (Trim(value).empty()) return {};
  const std::string expected =
      " (expected NAME=#RRGGBB, NAME one of font, fontback, title, titleback, other, "
      "otherback)";
  for (const std::string_view item : SplitCommas(value)) {
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) return "bad colour " + QuotedValue(item) + expected;
    const std::string_view name = Trim(item.substr(0, eq));
    const std::string text(Trim(item.substr(eq + 1)));
    int index = -1;
    // The position in kColorNames is also the slot in o.colors: "titleback" gives index 3.
    // Reordering the names would move the colours to other slots.
    for (int i = 0; i < kColorCount; ++i) {
      if (name == kColorNames[i]) index = i;
    }
    if (index < 0) return "unknown colour name " + QuotedValue(name) + expected;
    const std::optional<Color> color = ParseHtmlColor(text);
    if (!color) return "bad colour " + QuotedValue(item) + expected;
    // Items before a bad one are already stored by then; ParseArgs drops them, because Fail
    // returns fresh options.
    o.colors[index] = *color;
  }
  return {};
}

std::string ApplySite(CliOptions& o, const std::string& value) {
  if (value == "classic") {
    o.site = SiteStyle::kClassic;
  } else if (value == "modern") {
    o.site = SiteStyle::kModern;
  } else {
    return QuotedValue(value) + " is not one of classic, modern";
  }
  return {};
}

// Accepts digits only, so a sign or a blank is refused, while leading zeros are harmless: "0500"
// gives 500.
std::string ApplyPageRows(CliOptions& o, const std::string& value) {
  int rows = 0;
  for (const char c : value) {
    // The bound is tested before multiplying, which keeps the sum within int: rows is at most
    // 10000000 here, so the next value is at most 100000009. A result over the bound after the
    // last digit is caught below the loop.
    if (c < '0' || c > '9' || rows > 10000000)
      return QuotedValue(value) + " is not a number of rows";
    rows = rows * 10 + (c - '0');
  }
  if (rows < 1 || rows > 10000000) return QuotedValue(value) + " is not a number of rows from 1 up";
  o.pageRows = rows;
  return {};
}

// Matches the exact spelling, with no trimming or change of case: "Table" is refused.
std::string ApplyStyle(CliOptions& o, const std::string& value) {
  if (value == "title-table") {
    o.style = ListStyle::kTitleTable;
  } else if (value == "table") {
    o.style = ListStyle::kTable;
  } else if (value == "list") {
    o.style = ListStyle::kList;
  } else {
    return QuotedValue(value) + " is not one of title-table, table, list";
  }
  return {};
}

// Stores into an optional or plain string member.
template <typename Member>
std::function<std::string(CliOptions&, const std::string&)> Store(Member member) {
  // Captures a pointer to member, not an object, so the table can be built once and applied to
  // whichever CliOptions is being filled. The same assignment works for a string and for an
  // optional string, which becomes set even when the value is empty.
  return [member](CliOptions& o, const std::string& v) {
    o.*member = v;
    return std::string();
  };
}

// Built on the first call and shared by later ones. A name must be in only one of the two tables,
// because ParseArgs searches both and would apply it twice.
const std::vector<ValueOption>& ValueOptions() {
  static const std::vector<ValueOption> options = {
      {"source", Empty::kRefused, false, Store(&CliOptions::source)},
      {"dirinfo", Empty::kRefused, false, Store(&CliOptions::dirInfo)},
      {"load-list", Empty::kRefused, false, Store(&CliOptions::loadList)},
      {"mask", Empty::kRefused, false, Store(&CliOptions::fileMask)},
      {"exclude", Empty::kAllowed, false, Store(&CliOptions::excludeMask)},
      {"texts", Empty::kRefused, false, Store(&CliOptions::textsDir)},
      {"images", Empty::kRefused, false, Store(&CliOptions::imagesDir)},
      {"image-exts", Empty::kAllowed, false, Store(&CliOptions::imageExts)},
      {"html", Empty::kRefused, false, Store(&CliOptions::htmlDir)},
      {"columns", Empty::kAllowed, false, ApplyColumns},
      {"style", Empty::kRefused, false, ApplyStyle},
      {"site", Empty::kRefused, false, ApplySite},
      {"page-rows", Empty::kRefused, false, ApplyPageRows},
      // Several --colors lists add up; a later one wins for the same colour.
      {"colors", Empty::kAllowed, true, ApplyColors},
      // Page names are checked with the other page paths before anything is written.
      {"main", Empty::kAllowed, false, Store(&CliOptions::mainName)},
      {"top", Empty::kAllowed, false, Store(&CliOptions::topName)},
      {"cat", Empty::kAllowed, false, Store(&CliOptions::catName)},
      {"list", Empty::kAllowed, false, Store(&CliOptions::listName)},
      {"top-title", Empty::kAllowed, false, Store(&CliOptions::topTitle)},
      {"title", Empty::kAllowed, false, Store(&CliOptions::title)},
      {"settings", Empty::kRefused, false, Store(&CliOptions::settingsFile)},
      {"save-dirinfo", Empty::kRefused, false, Store(&CliOptions::saveDirInfo)},
      {"save-list", Empty::kRefused, false, Store(&CliOptions::saveList)},
  };
  return options;
}

// Flags may be repeated, as each one just sets a fixed value. Those that switch a default off,
// such as no-frame, store false.
const std::vector<FlagOption>& FlagOptions() {
  static const std::vector<FlagOption> options = {
      {"subdirs", [](CliOptions& o) { o.subDirectories = true; }},
      {"no-exclude", [](CliOptions& o) { o.exclude = false; }},
      {"create-texts", [](CliOptions& o) { o.createTexts = true; }},
      {"import-descriptions", [](CliOptions& o) { o.importDescriptions = true; }},
      {"english", [](CliOptions& o) { o.english = true; }},
      {"picture-links", [](CliOptions& o) { o.pictureLinks = true; }},
      {"separate", [](CliOptions& o) { o.separate = true; }},
      {"no-frame", [](CliOptions& o) { o.frame = false; }},
      {"force", [](CliOptions& o) { o.force = true; }},
      {"quiet", [](CliOptions& o) { o.quiet = true; }},
      {"check", [](CliOptions& o) { o.check = true; }},
      {"checksums", [](CliOptions& o) { o.checksums = true; }},
      {"no-thumbnails", [](CliOptions& o) { o.thumbnails = false; }},
      {"help", [](CliOptions& o) { o.action = CliOptions::Action::kHelp; }},
      {"version", [](CliOptions& o) { o.action = CliOptions::Action::kVersion; }},
  };
  return options;
}

ParseResult Fail(std::string error) { return {CliOptions{}, std::move(error)}; }

}  // namespace

// Reads six hex digits in either case and swaps red and blue: "#FFFFCC" is read as 0xFFFFCC and
// returned as 0xCCFFFF. Short forms such as "#FFF" fail the length test.
std::optional<Color> ParseHtmlColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  Color rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    const int d = HexValue(text[i]);
    if (d < 0) return std::nullopt;
    // Each digit adds four bits, so six digits fill exactly the low 24.
    rgb = (rgb << 4) | static_cast<Color>(d);
  }
  const Color r = (rgb >> 16) & 0xFF;
  const Color g = (rgb >> 8) & 0xFF;
  const Color b = rgb & 0xFF;
  return r | (g << 8) | (b << 16);
}

ParseResult ParseArgs(const std::vector<std::string>& args) {
  ParseResult result;
  CliOptions& o = result.options;
  // Names of the non-repeatable value options that were given. The checks after the loop need it
  // to tell a given value from an equal default: "--mask *.*" leaves fileMask as it was but still
  // counts as given.
  std::set<std::string> seen;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A bare "--" is only two characters long and ends up here too, as an unknown option. A lone
    // dash with letters is also an unknown option, and anything else is an unexpected argument.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      if (!arg.empty() && arg[0] == '-')
        return Fail("unknown option " + ShownText(arg, kShownValueBytes));
      return Fail("unexpected argument " + QuotedValue(arg));
    }
    const size_t eq = arg.find('=');
    // The name lies between the dashes and the first "=": in "--mask=*.c" the sign is at 6, so 4
    // characters are taken. Later "=" signs belong to the value, which --colors title=#800000
    // relies on when written in the joined form.
    const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const std::string option = "--" + name;

    bool known = false;
    for (const FlagOption& flag : FlagOptions()) {
      if (name != flag.name) continue;
      known = true;
      if (eq != std::string::npos) return Fail(option + " takes no value");
      flag.apply(o);
      // Returns at once, so later arguments and the checks below are skipped: "--help --foo" gives
      // help, while "--foo --help" fails on the first argument.
      if (o.action != CliOptions::Action::kRun) return result;
    }
    for (const ValueOption& valueOption : ValueOptions()) {
      if (name != valueOption.name) continue;
      known = true;
      std::string value;
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size() && args[i + 1].compare(0, 2, "--") != 0) {
        // Moves i past the value, so that the loop does not read it again as an argument.
        value = args[++i];
      } else {
        return Fail(option + " needs a value");
      }
      // The test of repeatable comes first, so a repeatable name is never entered in seen.
      if (!valueOption.repeatable && !seen.insert(name).second) {
        return Fail(option + " is given more than once");
      }
      if (value.empty() && valueOption.empty == Empty::kRefused) {
        return Fail(option + " needs a non-empty value");
      }
      // apply returns its text without the option, which is put in front here.
      if (std::string error = valueOption.apply(o, value); !error.empty()) {
        return Fail(option + ": " + error);
      }
    }
    if (!known) return Fail("unknown option " + option);
  }

  // The three sources are optionals, so being set means being given. At most one may be; none is
  // accepted only together with --settings.
  const int sources = (o.source ? 1 : 0) + (o.dirInfo ? 1 : 0) + (o.loadList ? 1 : 0);
  if (sources > 1) {
    return Fail(o.source && o.dirInfo && !o.loadList
                    ? "--source and --dirinfo exclude each other"
                    : "--source, --dirinfo and --load-list exclude each other");
  }
  // With a settings file alone the source is its directory (INIT/Files), as in the wizard.
  if (sources == 0 && !o.settingsFile) {
    return Fail("give the list's source: --load-list FILE, or --source DIR or --dirinfo FILE");
  }
  if (o.dirInfo || o.loadList) {
    const char* const listOption = o.dirInfo ? "--dirinfo" : "--load-list";
    // These shape a directory scan; a saved list is taken as it stands.
    for (const auto& [given, option] :
         {std::pair{o.subDirectories, "--subdirs"}, std::pair{seen.count("mask") > 0, "--mask"},
          std::pair{!o.exclude, "--no-exclude"}, std::pair{seen.count("exclude") > 0, "--exclude"},
          std::pair{seen.count("image-exts") > 0, "--image-exts"},
          std::pair{o.createTexts, "--create-texts"},
          std::pair{o.importDescriptions, "--import-descriptions"}}) {
      // Flags are judged by their value, options with a default by seen, so giving the default
      // value explicitly is refused as well. The first match in the order of the list is the one
      // reported.
      if (given) {
        return Fail(std::string(option) + " applies to --source only, not to " + listOption);
      }
    }
  }
  if (!o.exclude && seen.count("exclude") > 0) {
    return Fail("--exclude and --no-exclude exclude each other");
  }
  // Tested after the loop, so --page-rows may stand before --site modern. Giving the default, 500,
  // with the classic site is refused too.
  if (seen.count("page-rows") > 0 && o.site != SiteStyle::kModern) {
    return Fail("--page-rows applies to --site modern only");
  }
  if (seen.count("title") > 0 && o.site != SiteStyle::kModern) {
    return Fail("--title applies to --site modern only");
  }
  // A flag needs no entry in seen: checksums starts false and only --checksums sets it.
  if (o.checksums && o.site != SiteStyle::kModern) {
    return Fail("--checksums applies to --site modern only");
  }
  if (!o.thumbnails && o.site != SiteStyle::kModern) {
    return Fail("--no-thumbnails applies to --site modern only");
  }
  return result;
}

const char* UsageText() { return kUsage; }

std::string VersionText() { return std::string(kProgramName) + " " + kProgramVersion + "\n"; }

}  // namespace zentrova::cli
