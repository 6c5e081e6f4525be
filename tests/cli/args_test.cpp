/*
 * Checks the command line parser without starting a run: argument lists go into ParseArgs, and
 * what comes back is compared with a table row. Rows that must parse carry a change to the default
 * options, and the whole result has to equal the defaults so changed. Rows that must fail carry a
 * piece of the error message. Src and S are a pair: one puts a source into the arguments, the
 * other puts the same source into the expected options, so a row has to name only what it is
 * about. Plain tests at the end cover colour conversion, the version line and the usage text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli_options.h"

namespace zentrova::cli {
namespace {

using Args = std::vector<std::string>;
using Change = std::function<void(CliOptions&)>;

// One command line that must parse. The name becomes the end of the test's name, so it must be
// unique in the table and hold only letters, digits and underscores, or GoogleTest refuses the
// suite.
struct GoodCase {
  const char* name;
  Args args;
  Change expect;  // applied to the defaults
};

// The options with their defaults and the source of most cases.
CliOptions WithSource() {
  // Starts from the defaults CliOptions gives itself, so a changed default needs no edit in the
  // rows that do not mention it.
  CliOptions o;
  // Must stay the same path as the one Src puts on the command line; otherwise the rows that use
  // both helpers fail.
  o.source = "/s";
  return o;
}

// Takes its list by value and returns the changed copy.
Args Src(Args more) {
  // The source goes in front, so that the row's own arguments keep the end of the line.
  // Src({"--mask"}) gives --source=/s, --mask, and --mask is still the last argument with nothing
  // after it, which the rows on missing values depend on.
  more.insert(more.begin(), "--source=/s");
  return more;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodCase. Without it a failure would print the bytes of the struct in place of the row's name.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

// Has no state of its own; it ties the parameter type to the suite name that TEST_P and the table
// below both use.
class ParseGood : public ::testing::TestWithParam<GoodCase> {};

// Compares all options at once and not just the one a row is about, so an option that also
// disturbs another field fails its row, as far as the equality of CliOptions covers that field.
TEST_P(ParseGood, GivesTheOptions) {
  const GoodCase& c = GetParam();
  const ParseResult r = ParseArgs(c.args);
  // Stops here on a refusal and shows the parser's message, since the options of a failed parse
  // are of no use to the comparison.
  ASSERT_TRUE(r.Ok()) << r.error;
  CliOptions expected;
  // A row without S changes the bare defaults, where no source is set; a row with S first gets the
  // source.
  c.expect(expected);
  // A plain truth check: a failure tells which row differs, but not which field.
  EXPECT_TRUE(r.options == expected);
}

// Wraps a row's change so that it starts from WithSource. The assignment replaces everything in
// the options, so it has to come before the row's change, not after it. The change is captured by
// value because the returned function is kept in the table and called long after this call has
// ended.
const auto S = [](Change more) -> Change {
  return [more](CliOptions& o) {
    o = WithSource();
    more(o);
  };
};

// Options with a value are mostly tried in both spellings, "--mask *.zip" and "--mask=a?.*". Only
// the first equals sign splits, so --source=/a=b gives the path /a=b. A column list replaces the
// default set: "title,file" turns on the first two flags and turns off the other four, " size ,
// date " turns on the third and fourth with the blanks dropped, and an empty list turns off all
// six. Rows that name another source, or none, do without Src and S.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseGood,
    ::testing::Values(
        GoodCase{"SourceSpaced", {"--source", "/d"}, [](CliOptions& o) { o.source = "/d"; }},
        GoodCase{"SourceEquals", {"--source=/d"}, [](CliOptions& o) { o.source = "/d"; }},
        GoodCase{"SourceValueWithEquals", {"--source=/a=b"}, [](CliOptions& o) { o.source = "/a=b"; }},
        GoodCase{"DirInfoSpaced", {"--dirinfo", "d.txt"}, [](CliOptions& o) { o.dirInfo = "d.txt"; }},
        GoodCase{"DirInfoEquals", {"--dirinfo=d.txt"}, [](CliOptions& o) { o.dirInfo = "d.txt"; }},
        GoodCase{"Subdirs", Src({"--subdirs"}), S([](CliOptions& o) { o.subDirectories = true; })},
        GoodCase{"MaskSpaced", Src({"--mask", "*.zip"}), S([](CliOptions& o) { o.fileMask = "*.zip"; })},
        GoodCase{"MaskEquals", Src({"--mask=a?.*"}), S([](CliOptions& o) { o.fileMask = "a?.*"; })},
        GoodCase{"NoExclude", Src({"--no-exclude"}), S([](CliOptions& o) { o.exclude = false; })},
        GoodCase{"Exclude", Src({"--exclude", "*.bak; *.tmp"}),
                 S([](CliOptions& o) { o.excludeMask = "*.bak; *.tmp"; })},
        // An empty mask skips nothing, as the wizard's empty field does.
        GoodCase{"ExcludeEmpty", Src({"--exclude="}), S([](CliOptions& o) { o.excludeMask = ""; })},
        GoodCase{"TextsSpaced", Src({"--texts", "t"}), S([](CliOptions& o) { o.textsDir = "t"; })},
        GoodCase{"TextsEquals", Src({"--texts=t"}), S([](CliOptions& o) { o.textsDir = "t"; })},
        GoodCase{"ImagesSpaced", Src({"--images", "i"}), S([](CliOptions& o) { o.imagesDir = "i"; })},
        GoodCase{"ImagesEquals", Src({"--images=i"}), S([](CliOptions& o) { o.imagesDir = "i"; })},
        GoodCase{"ImageExtsSpaced", Src({"--image-exts", ".png .gif"}),
                 S([](CliOptions& o) { o.imageExts = ".png .gif"; })},
        GoodCase{"ImageExtsEquals", Src({"--image-exts=png"}),
                 S([](CliOptions& o) { o.imageExts = "png"; })},
        // No extensions at all is a state the wizard allows.
        GoodCase{"ImageExtsEmpty", Src({"--image-exts="}), S([](CliOptions& o) { o.imageExts = ""; })},
        GoodCase{"CreateTexts", Src({"--create-texts"}), S([](CliOptions& o) { o.createTexts = true; })},
        GoodCase{"ImportDescriptions", Src({"--import-descriptions"}),
                 S([](CliOptions& o) { o.importDescriptions = true; })},
        GoodCase{"HtmlSpaced", Src({"--html", "out"}), S([](CliOptions& o) { o.htmlDir = "out"; })},
        GoodCase{"HtmlEquals", Src({"--html=out"}), S([](CliOptions& o) { o.htmlDir = "out"; })},
        GoodCase{"English", Src({"--english"}), S([](CliOptions& o) { o.english = true; })},
        GoodCase{"ColumnsSome", Src({"--columns", "title,file"}),
                 S([](CliOptions& o) { o.columns = {true, true, false, false, false, false}; })},
        GoodCase{"ColumnsAll", Src({"--columns=description,picture,date,size,file,title"}),
                 S([](CliOptions& o) { o.columns = {true, true, true, true, true, true}; })},
        GoodCase{"ColumnsBlanks", Src({"--columns", " size , date "}),
                 S([](CliOptions& o) { o.columns = {false, false, true, true, false, false}; })},
        GoodCase{"ColumnsNone", Src({"--columns="}),
                 S([](CliOptions& o) { o.columns = {false, false, false, false, false, false}; })},
        GoodCase{"PictureLinks", Src({"--picture-links"}),
                 S([](CliOptions& o) { o.pictureLinks = true; })},
        GoodCase{"StyleTitleTable", Src({"--style", "title-table"}),
                 S([](CliOptions& o) { o.style = ListStyle::kTitleTable; })},
        GoodCase{"StyleTable", Src({"--style=table"}),
                 S([](CliOptions& o) { o.style = ListStyle::kTable; })},
        GoodCase{"StyleList", Src({"--style", "list"}),
                 S([](CliOptions& o) { o.style = ListStyle::kList; })},
        GoodCase{"Separate", Src({"--separate"}), S([](CliOptions& o) { o.separate = true; })},
        GoodCase{"NoFrame", Src({"--no-frame"}), S([](CliOptions& o) { o.frame = false; })},
        GoodCase{"ColorsHtmlOrder", Src({"--colors", "title=#800000,titleback=#FFFFCC"}),
                 S([](CliOptions& o) {
                   // The command line has red first, the stored number has red in the low byte:
                   // #800000 becomes 0x000080. Title is entry 2.
                   o.colors[2] = 0x000080;
                   // Titleback is entry 3, and #FFFFCC turns into 0xCCFFFF. The four colours not
                   // named must keep their defaults.
                   o.colors[3] = 0xCCFFFF;
                 })},
        GoodCase{"ColorsEveryName",
                 Src({"--colors=font=#010203,fontback=#040506,title=#070809,titleback=#0a0b0c,"
                      "other=#0D0E0F,otherback=#102030"}),
                 S([](CliOptions& o) {
                   // Entries run font, fontback, title, titleback, other, otherback. Each value
                   // has three different bytes, so a swapped byte or a swapped entry shows:
                   // #010203 must come out as 0x030201. Lower-case digits, as in #0a0b0c, are
                   // taken too.
                   o.colors = {0x030201, 0x060504, 0x090807, 0x0C0B0A, 0x0F0E0D, 0x302010};
                 })},
        // Several lists add up, a later one winning for the same colour.
        GoodCase{"ColorsRepeated",
                 Src({"--colors", "other=#FF0000", "--colors=other=#00FF00, font=#0000FF"}),
                 S([](CliOptions& o) {
                   // The first list sets this entry to red and the second to green, so green must
                   // remain. Its number reads the same in either byte order.
                   o.colors[4] = 0x00FF00;
                   // Comes from the second list, after a comma and a blank, so the blank must not
                   // become part of the name. Blue, #0000FF, is stored as 0xFF0000.
                   o.colors[0] = 0xFF0000;
                 })},
        GoodCase{"MainSpaced", Src({"--main", "start.htm"}),
                 S([](CliOptions& o) { o.mainName = "start.htm"; })},
        GoodCase{"MainEquals", Src({"--main=start.htm"}),
                 S([](CliOptions& o) { o.mainName = "start.htm"; })},
        GoodCase{"TopSpaced", Src({"--top", "head.htm"}),
                 S([](CliOptions& o) { o.topName = "head.htm"; })},
        GoodCase{"TopEquals", Src({"--top=head.htm"}),
                 S([](CliOptions& o) { o.topName = "head.htm"; })},
        GoodCase{"CatSpaced", Src({"--cat", "menu.htm"}),
                 S([](CliOptions& o) { o.catName = "menu.htm"; })},
        GoodCase{"CatEquals", Src({"--cat=menu.htm"}),
                 S([](CliOptions& o) { o.catName = "menu.htm"; })},
        GoodCase{"ListSpaced", Src({"--list", "all.htm"}),
                 S([](CliOptions& o) { o.listName = "all.htm"; })},
        GoodCase{"ListEquals", Src({"--list=all.htm"}),
                 S([](CliOptions& o) { o.listName = "all.htm"; })},
        // Page names are judged with the other page paths when the run starts.
        GoodCase{"ListWithDirectoryIsParsed", Src({"--list=a/b.htm"}),
                 S([](CliOptions& o) { o.listName = "a/b.htm"; })},
        GoodCase{"TopTitleSpaced", Src({"--top-title", "My files"}),
                 S([](CliOptions& o) { o.topTitle = "My files"; })},
        GoodCase{"TopTitleEquals", Src({"--top-title=a=b"}),
                 S([](CliOptions& o) { o.topTitle = "a=b"; })},
        GoodCase{"TopTitleEmpty", Src({"--top-title="}), S([](CliOptions& o) { o.topTitle = ""; })},
        GoodCase{"SettingsAloneIsASource", {"--settings", "z.ini"},
                 [](CliOptions& o) { o.settingsFile = "z.ini"; }},
        GoodCase{"SettingsEquals", Src({"--settings=z.ini"}),
                 S([](CliOptions& o) { o.settingsFile = "z.ini"; })},
        GoodCase{"SaveDirInfoSpaced", Src({"--save-dirinfo", "d.txt"}),
                 S([](CliOptions& o) { o.saveDirInfo = "d.txt"; })},
        GoodCase{"SaveDirInfoEquals", Src({"--save-dirinfo=d.txt"}),
                 S([](CliOptions& o) { o.saveDirInfo = "d.txt"; })},
        GoodCase{"SaveListSpaced", Src({"--save-list", "l.csv"}),
                 S([](CliOptions& o) { o.saveList = "l.csv"; })},
        GoodCase{"SaveListEquals", Src({"--save-list=l.csv"}),
                 S([](CliOptions& o) { o.saveList = "l.csv"; })},
        GoodCase{"LoadListIsASource", {"--load-list", "l.csv"},
                 [](CliOptions& o) { o.loadList = "l.csv"; }},
        GoodCase{"Force", Src({"--force"}), S([](CliOptions& o) { o.force = true; })},
        GoodCase{"SiteClassic", Src({"--site", "classic"}), S([](CliOptions& o) {
                   // Without --site the modern style is not in force either: the PageRowsClassic
                   // row below gives --page-rows alone and is refused.
                   o.site = SiteStyle::kClassic;
                 })},
        GoodCase{"SiteModern", Src({"--site=modern"}), S([](CliOptions& o) {
                   o.site = SiteStyle::kModern;
                 })},
        GoodCase{"PageRows", Src({"--site", "modern", "--page-rows", "40"}), S([](CliOptions& o) {
                   // Needed in the row because --page-rows is accepted only together with the
                   // modern site.
                   o.site = SiteStyle::kModern;
                   // The text "40" must arrive as a number; the smallest one allowed is 1, and the
                   // failing rows try 0 and a word.
                   o.pageRows = 40;
                 })},
        GoodCase{"Quiet", Src({"--quiet"}), S([](CliOptions& o) { o.quiet = true; })},
        GoodCase{"FlagsMayRepeat", Src({"--force", "--force"}), S([](CliOptions& o) { o.force = true; })},
        GoodCase{"DirInfoWithPageOptions",
                 {"--dirinfo", "d.txt", "--separate", "--english", "--html", "o"},
                 [](CliOptions& o) {
                   // Written without S, because a source folder next to a DIRINFO file would be a
                   // different, refused command line. Options about the pages go with either kind
                   // of input; those about scanning a folder do not, as the DirInfo rows of the
                   // other table show.
                   o.dirInfo = "d.txt";
                   o.separate = true;
                   o.english = true;
                   o.htmlDir = "o";
                 }},
        GoodCase{"Help", {"--help"}, [](CliOptions& o) { o.action = CliOptions::Action::kHelp; }},
        GoodCase{"Version", {"--version"},
                 [](CliOptions& o) { o.action = CliOptions::Action::kVersion; }},
        // Help ends the parse: what follows is not looked at.
        GoodCase{"HelpFirstWins", {"--help", "--bogus"},
                 [](CliOptions& o) { o.action = CliOptions::Action::kHelp; }},
        GoodCase{"HelpAfterSource", Src({"--version"}), [](CliOptions& o) {
                   // Src puts the source first, so it has already been stored when --version ends
                   // the parse, and the expected options must hold both.
                   o.source = "/s";
                   // With the action set to help or version no source is required: --version alone
                   // parses as well.
                   o.action = CliOptions::Action::kVersion;
                 }}),
    [](const ::testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

// One command line that must be refused. The same rule for names holds as in GoodCase.
struct BadCase {
  const char* name;
  Args args;
  const char* error;  // a part of the message
};

// Gives failures the row's name, as the overload for GoodCase does.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// A suite of its own, since a suite has one parameter type and these rows carry a message in place
// of a change.
class ParseBad : public ::testing::TestWithParam<BadCase> {};

// Looks for the row's text anywhere in the message, so the words around it may change freely. A
// row's text must not be empty, because an empty one is found in every message and would prove
// nothing.
TEST_P(ParseBad, NamesTheProblem) {
  const BadCase& c = GetParam();
  const ParseResult r = ParseArgs(c.args);
  // A line that parses by mistake ends the test here, before its message is looked at.
  ASSERT_FALSE(r.Ok());
  // Prints the whole message on a mismatch, which shows whether a different rule refused the line
  // first.
  EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
}

// A missing value and an empty one give different messages: "--html" needs a value, "--html=" a
// non-empty one. A following option is not taken as a value, so "--source --subdirs" is a missing
// value. Value options such as --html may be given once, while --colors adds up and flags may
// repeat. Names are matched by case, and "--" is an unknown option, not an end of options. An
// error met before --help wins over it. The last rows hold combinations: scan options need
// --source, and the three kinds of input exclude each other.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseBad,
    ::testing::Values(
        BadCase{"NoSource", {}, "--source DIR or --dirinfo FILE"},
        BadCase{"NoSourceWithOptions", {"--html", "o"}, "--source DIR or --dirinfo FILE"},
        BadCase{"BothSources", {"--source", "a", "--dirinfo", "b"}, "--source and --dirinfo"},
        BadCase{"SourceTwice", {"--source", "a", "--source=b"}, "--source is given more than once"},
        BadCase{"HtmlTwice", Src({"--html=a", "--html=b"}), "--html is given more than once"},
        BadCase{"UnknownOption", Src({"--bogus"}), "unknown option --bogus"},
        BadCase{"UnknownSite", Src({"--site", "fancy"}), "'fancy' is not one of classic, modern"},
        BadCase{"PageRowsZero", Src({"--site=modern", "--page-rows=0"}), "from 1 up"},
        BadCase{"PageRowsText", Src({"--site=modern", "--page-rows", "many"}),
                "'many' is not a number of rows"},
        BadCase{"PageRowsClassic", Src({"--page-rows", "10"}), "applies to --site modern only"},
        BadCase{"UnknownOptionWithValue", Src({"--bogus=1"}), "unknown option --bogus"},
        BadCase{"ShortOption", Src({"-h"}), "unknown option -h"},
        BadCase{"BareDashes", Src({"--"}), "unknown option --"},
        BadCase{"Positional", Src({"dir"}), "unexpected argument 'dir'"},
        BadCase{"SourceMissingAtEnd", {"--source"}, "--source needs a value"},
        BadCase{"SourceMissingBeforeOption", {"--source", "--subdirs"}, "--source needs a value"},
        BadCase{"SourceEmpty", {"--source="}, "--source needs a non-empty value"},
        BadCase{"DirInfoMissing", {"--dirinfo"}, "--dirinfo needs a value"},
        BadCase{"MaskMissing", Src({"--mask"}), "--mask needs a value"},
        BadCase{"MaskEmpty", Src({"--mask="}), "--mask needs a non-empty value"},
        BadCase{"TextsMissing", Src({"--texts"}), "--texts needs a value"},
        BadCase{"ImagesEmpty", Src({"--images", ""}), "--images needs a non-empty value"},
        BadCase{"ImageExtsMissing", Src({"--image-exts"}), "--image-exts needs a value"},
        BadCase{"HtmlMissing", Src({"--html"}), "--html needs a value"},
        BadCase{"HtmlEmpty", Src({"--html="}), "--html needs a non-empty value"},
        BadCase{"ColumnsMissing", Src({"--columns"}), "--columns needs a value"},
        BadCase{"ColumnsUnknown", Src({"--columns=title,author"}),
                "--columns: unknown column 'author'"},
        BadCase{"ColumnsEmptyItem", Src({"--columns=title,,file"}), "--columns: unknown column ''"},
        BadCase{"ColumnsCase", Src({"--columns=Title"}), "unknown column 'Title'"},
        BadCase{"StyleMissing", Src({"--style"}), "--style needs a value"},
        BadCase{"StyleUnknown", Src({"--style=grid"}), "--style: 'grid' is not one of"},
        BadCase{"StyleEmpty", Src({"--style="}), "--style needs a non-empty value"},
        BadCase{"ColorsMissing", Src({"--colors"}), "--colors needs a value"},
        BadCase{"ColorNoHash", Src({"--colors=title=800000"}),
                "--colors: bad colour 'title=800000'"},
        BadCase{"ColorShort", Src({"--colors", "title=#80000"}), "bad colour 'title=#80000'"},
        BadCase{"ColorLong", Src({"--colors", "title=#8000001"}), "bad colour 'title=#8000001'"},
        BadCase{"ColorNotHex", Src({"--colors", "title=#80G000"}), "bad colour 'title=#80G000'"},
        BadCase{"ColorNoValue", Src({"--colors", "title"}), "bad colour 'title'"},
        BadCase{"ColorEmptyValue", Src({"--colors", "title="}), "bad colour 'title='"},
        BadCase{"ColorUnknownName", Src({"--colors=back=#FFFFFF"}),
                "--colors: unknown colour name 'back'"},
        BadCase{"ColorSecondBad", Src({"--colors=title=#800000,other=red"}),
                "bad colour 'other=red'"},
        BadCase{"MainMissing", Src({"--main"}), "--main needs a value"},
        BadCase{"TopMissing", Src({"--top"}), "--top needs a value"},
        BadCase{"CatMissing", Src({"--cat"}), "--cat needs a value"},
        BadCase{"ListMissing", Src({"--list"}), "--list needs a value"},
        BadCase{"TopTitleMissing", Src({"--top-title"}), "--top-title needs a value"},
        BadCase{"SettingsEmpty", {"--settings="}, "--settings needs a non-empty value"},
        BadCase{"SaveDirInfoMissing", Src({"--save-dirinfo"}), "--save-dirinfo needs a value"},
        BadCase{"FlagWithValue", Src({"--force=yes"}), "--force takes no value"},
        BadCase{"HelpWithValue", {"--help=1"}, "--help takes no value"},
        BadCase{"ErrorBeforeHelp", {"--bogus", "--help"}, "unknown option --bogus"},
        BadCase{
            "DirInfoSubdirs", {"--dirinfo=d", "--subdirs"}, "--subdirs applies to --source only"},
        BadCase{"DirInfoMask", {"--dirinfo=d", "--mask=*.*"}, "--mask applies to --source only"},
        BadCase{"DirInfoNoExclude",
                {"--dirinfo=d", "--no-exclude"},
                "--no-exclude applies to --source only"},
        BadCase{"DirInfoExclude",
                {"--dirinfo=d", "--exclude=*.a"},
                "--exclude applies to --source only"},
        BadCase{"ExcludeAndNoExclude", Src({"--exclude=*.a", "--no-exclude"}),
                "--exclude and --no-exclude exclude each other"},
        BadCase{"ExcludeTwice", Src({"--exclude=*.a", "--exclude=*.b"}),
                "--exclude is given more than once"},
        BadCase{"DirInfoImageExts",
                {"--dirinfo=d", "--image-exts=.gif"},
                "--image-exts applies to --source only"},
        BadCase{"DirInfoCreateTexts",
                {"--dirinfo=d", "--create-texts"},
                "--create-texts applies to --source only"},
        BadCase{"DirInfoImportDescriptions",
                {"--dirinfo=d", "--import-descriptions"},
                "--import-descriptions applies to --source only"},
        BadCase{"LoadListSubdirs",
                {"--load-list=l.csv", "--subdirs"},
                "--subdirs applies to --source only, not to --load-list"},
        BadCase{"LoadListAndSource",
                {"--load-list=l.csv", "--source=s"},
                "--source, --dirinfo and --load-list exclude each other"},
        BadCase{"LoadListAndDirInfo",
                {"--load-list=l.csv", "--dirinfo=d"},
                "--source, --dirinfo and --load-list exclude each other"},
        BadCase{"LoadListEmpty", {"--load-list="}, "--load-list needs a non-empty value"},
        BadCase{"SaveListMissing", Src({"--save-list"}), "--save-list needs a value"},
        BadCase{"ImportDescriptionsValue",
                {"--source=s", "--import-descriptions=yes"},
                "--import-descriptions takes no value"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Covers the conversion on its own, with both byte orders in view; anything but a hash sign and
// six hexadecimal digits must give no colour.
TEST(ParseHtmlColor, ReadsRedFirstAndStoresRedLow) {
  // Pure red: the first pair of digits lands in the lowest byte.
  EXPECT_EQ(ParseHtmlColor("#FF0000"), Color{0x0000FF});
  // Pure blue lands in the highest byte, and lower-case digits count the same.
  EXPECT_EQ(ParseHtmlColor("#0000ff"), Color{0xFF0000});
  // Three different pairs show the full reversal: red 56 goes low, green 34 stays in the middle,
  // blue 12 goes high, giving 0x123456.
  EXPECT_EQ(ParseHtmlColor("#563412"), Color{0x123456});
  // Black is stored as zero and is a valid colour, so callers must test whether a value is there,
  // not whether it is nonzero.
  EXPECT_EQ(ParseHtmlColor("#000000"), Color{0});
  // Six good digits are not enough without the hash sign.
  EXPECT_EQ(ParseHtmlColor("FF0000"), std::nullopt);
  EXPECT_EQ(ParseHtmlColor("#FF00"), std::nullopt);
  // Has the right length of seven characters, so a check of the length alone would let it through;
  // the blank among the digits must be refused.
  EXPECT_EQ(ParseHtmlColor("#FF00 0"), std::nullopt);
  // Empty text is an ordinary refusal too, so the parser may not count on a first character.
  EXPECT_EQ(ParseHtmlColor(""), std::nullopt);
}

// The colour given on the command line must come out of the page writer as it was typed.
TEST(ParseHtmlColor, RoundTripsThroughColorToHTML) {
  // The samples use capital digits because the comparison is exact and ColorToHTML has to give
  // back the same characters. #0A0B0C also needs the leading zero of each pair kept: it is stored
  // as 0x0C0B0A and must not come back shortened.
  for (const char* text : {"#800000", "#FFFFCC", "#0A0B0C", "#123456", "#FEDCBA"}) {
    const std::optional<Color> c = ParseHtmlColor(text);
    // Ends the test on a refusal, since the next line reads the value without asking again.
    ASSERT_TRUE(c.has_value()) << text;
    EXPECT_EQ(ColorToHTML(*c), text);
  }
}

// Pins the parts of these texts that users and scripts see.
TEST(Texts, VersionAndUsage) {
  // The version is spelled out with its line end, so raising it means changing this line as well.
  // It is the same number as kVersion in the window's texts.
  EXPECT_EQ(VersionText(), "zentrova-cli 26.06.02\n");
  const std::string usage = UsageText();
  // This list is kept by hand and does not come from the parser, so a new option is checked here
  // only once it is added. Entries include the word for the value, so renaming DIR or MASK in the
  // usage text fails the test too. The four page names are looked for as one entry, in this order
  // and with these commas.
  for (const char* option : {"--source DIR",
                             "--dirinfo FILE",
                             "--subdirs",
                             "--mask MASK",
                             "--no-exclude",
                             "--exclude MASKS",
                             "--texts DIR",
                             "--images DIR",
                             "--image-exts LIST",
                             "--create-texts",
                             "--html DIR",
                             "--english",
                             "--columns LIST",
                             "--picture-links",
                             "--style STYLE",
                             "--separate",
                             "--no-frame",
                             "--colors LIST",
                             "--main, --top, --cat, --list NAME",
                             "--top-title TEXT",
                             "--settings FILE",
                             "--save-dirinfo FILE",
                             "--force",
                             "--quiet",
                             "--help, --version"}) {
    // Names the entry that is missing, as the position alone would not tell which one failed.
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // Looks for more than the option's name: the two blanks in front and the single blank before the
  // description are part of the match, so a change of layout or wording on this line fails here.
  EXPECT_NE(usage.find("  --import-descriptions make missing description files"),
            std::string::npos);
}

}  // namespace
}  // namespace zentrova::cli
