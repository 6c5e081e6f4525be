// The wizard's own command line: --help and --version are answered by the program itself,
// without a display, and the man page names exactly the options --help names.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "window_texts.h"

namespace zentrova::gui::testing {
namespace {

struct Output {
  int status = -1;
  std::string text;
};

// Runs the installed program as a user on a console would: no display and no Qt platform
// chosen in the environment.
Output RunWithoutDisplay(const std::string& arguments) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                              std::string(ZENTROVA_WIZARD_PATH) + "' " + arguments + " 2>&1";
  Output out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.text.append(buffer, n);
  const int status = ::pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return out;
}

std::set<std::string> LongOptions(const std::string& text) {
  static const std::regex option("--[a-z][a-z-]*[a-z]");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

std::string ManPageText() {
  std::ifstream in(ZENTROVA_WIZARD_MAN_PAGE, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << ZENTROVA_WIZARD_MAN_PAGE;
  std::string text(std::istreambuf_iterator<char>(in), {});
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
}

TEST(WizardCommandLine, HelpAndVersionNeedNoDisplay) {
  const struct {
    const char* arguments;
    std::string expected;
  } cases[] = {
      {"--help", "Usage: zentrova"},
      {"-h", "Usage: zentrova"},
      {"--version", std::string("zentrova ") + texts::kVersion + "\n"},
      {"-style Fusion --version", std::string("zentrova ") + texts::kVersion + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Output out = RunWithoutDisplay(c.arguments);
    EXPECT_EQ(out.status, 0) << out.text;
    EXPECT_EQ(out.text.substr(0, c.expected.size()), c.expected);
  }
}

TEST(WizardCommandLine, ManPageNamesEveryOptionOfHelpAndNoOther) {
  const Output help = RunWithoutDisplay("--help");
  const std::set<std::string> fromHelp = LongOptions(help.text);
  const std::set<std::string> fromMan = LongOptions(ManPageText());
  ASSERT_TRUE(fromHelp.count("--help") && fromHelp.count("--version")) << help.text;
  EXPECT_EQ(fromMan, fromHelp);
  EXPECT_NE(ManPageText().find(std::string("zentrova ") + texts::kVersion), std::string::npos);
}

}  // namespace
}  // namespace zentrova::gui::testing
