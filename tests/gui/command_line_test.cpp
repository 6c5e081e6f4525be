// The wizard as a program: --help and --version are answered by the program itself, without
// a display, the man page names exactly the options --help names, and a stop signal closes
// it in good order.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"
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

// Without a display the wizard says so in one line and ends with 1 (Qt would abort); an
// option it does not know gets the usage and 2.
TEST(WizardCommandLine, NoDisplayOrAnUnknownOptionEndsWithOneClearAnswer) {
  const Output none = RunWithoutDisplay("");
  EXPECT_EQ(none.status, 1) << none.text;
  EXPECT_EQ(none.text.rfind("zentrova: no display", 0), 0u) << none.text;
  EXPECT_EQ(std::count(none.text.begin(), none.text.end(), '\n'), 1) << none.text;
  for (const char* arguments : {"--bogus", "--bogus --version", "-style Fusion --exclude"}) {
    SCOPED_TRACE(arguments);
    const Output unknown = RunWithoutDisplay(arguments);
    EXPECT_EQ(unknown.status, 2) << unknown.text;
    EXPECT_EQ(unknown.text.rfind("Usage: zentrova", 0), 0u) << unknown.text;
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

// Whether the process has a handler of its own for signal (its window system is up by then:
// the handlers come right after the application object).
bool CatchesSignal(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) {
      const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
      return ((mask >> (signal - 1)) & 1) != 0;
    }
  }
  return false;
}

// SIGTERM, SIGINT or SIGHUP ends the wizard as closing it would: its status tells the
// signal (128 + its number), and nothing it wrote is left half done.
TEST(WizardStopSignals, EndTheProgramInGoodOrderWithTheSignalsStatus) {
  if (!std::filesystem::exists("/proc/self/status")) GTEST_SKIP() << "no /proc to watch";
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    zentrova::testing::TempDir dir;
    const std::string config = dir / "config";
    std::filesystem::create_directories(config);
    // Made before the fork: the child only execs (the test process has threads).
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config, "HOME=" + dir.Path().string(),
                                    "QT_QPA_PLATFORM=offscreen"};
    if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = ZENTROVA_WIZARD_PATH;
    char* argv[] = {program, nullptr};
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::execve(program, argv, envp.data());
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!CatchesSignal(pid, signal) && std::chrono::steady_clock::now() < deadline) {
      ::usleep(20000);
    }
    EXPECT_TRUE(CatchesSignal(pid, signal)) << "the wizard did not start";
    ::kill(pid, signal);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      ::usleep(20000);
    }
    if (done == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "the wizard did not end";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
      EXPECT_NE(e.path().filename().string().rfind(".zt-", 0), 0u) << e.path();
    }
  }
}

}  // namespace
}  // namespace zentrova::gui::testing
