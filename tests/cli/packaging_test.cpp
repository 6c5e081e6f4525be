// What the package ships beside the programs: the man page must name exactly the options
// of --help, and the AppStream data must be valid and name the programs and desktop entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "cli_options.h"

namespace zentrova::cli {
namespace {

// An unreadable file fails the calling test but does not end it, as the ASSERT macros cannot be
// used in a function that returns a value; the text is then empty.
std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Long options named in a text ("--name").
std::set<std::string> LongOptions(const std::string& text) {
  // A name has to end in a letter, so punctuation after it stays out: "--save-dirinfo=" yields
  // "--save-dirinfo". The set drops repeats.
  static const std::regex option("--[a-z][a-z-]*[a-z]");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

// The man page as a reader sees it: escaped hyphens plain, font changes gone.
std::string ManPageText() {
  std::string text = ReadText(ZENTROVA_MAN_PAGE);
  // This has to happen before options are looked for: written as "\-\-html", a name holds no "--"
  // that LongOptions could find.
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return text;
}

TEST(ManPage, NamesEveryOptionOfHelpAndNoOther) {
  const std::set<std::string> help = LongOptions(UsageText());
  const std::set<std::string> man = LongOptions(ManPageText());
  // Two empty sets would agree and both loops below would pass, so two known names must be found
  // first.
  ASSERT_TRUE(help.count("--source") && help.count("--version")) << "help text not understood";
  for (const std::string& name : help)
    EXPECT_TRUE(man.count(name)) << name << " not in the man page";
  for (const std::string& name : man) EXPECT_TRUE(help.count(name)) << name << " not in --help";
}

TEST(ManPage, TellsTheVersionAndWhereTheWizardKeepsItsSettings) {
  const std::string text = ManPageText();
  EXPECT_NE(text.find(std::string("zentrova ") + kProgramVersion), std::string::npos);
  EXPECT_NE(text.find("$XDG_CONFIG_HOME/zentrova/zentrova.ini"), std::string::npos);
  EXPECT_NE(std::string(UsageText()).find("$XDG_CONFIG_HOME/zentrova/zentrova.ini"),
            std::string::npos);
}

TEST(Metainfo, NamesTheDesktopEntryTheProgramsAndTheRelease) {
  // These are plain text searches, so the spacing, quotes and attribute order of the XML count as
  // well.
  const std::string xml = ReadText(ZENTROVA_METAINFO);
  EXPECT_NE(xml.find("<launchable type=\"desktop-id\">zentrova.desktop</launchable>"),
            std::string::npos);
  EXPECT_NE(xml.find("<binary>zentrova</binary>"), std::string::npos);
  EXPECT_NE(xml.find("<binary>zentrova-cli</binary>"), std::string::npos);
  EXPECT_NE(xml.find(std::string("<release version=\"") + kProgramVersion + "\""),
            std::string::npos);
  // The newline in the pattern rules out arguments and longer names: "Exec=zentrova-cli" does not
  // match.
  EXPECT_NE(ReadText(ZENTROVA_DESKTOP_FILE).find("Exec=zentrova\n"), std::string::npos);
}

TEST(Metainfo, PassesAppstreamValidation) {
  if (std::system("command -v appstreamcli >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "appstreamcli is not installed (Debian package appstream)";
  }
  // With stderr joined to stdout, the tool's complaints land in the output that a failure prints.
  const std::string command =
      std::string("appstreamcli validate --no-net '") + ZENTROVA_METAINFO + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // The pipe is read to its end first, as pclose waits for the child and a child blocked on a full
  // pipe would never finish.
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
}  // namespace zentrova::cli
