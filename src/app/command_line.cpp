/*
 * Reads the wizard's arguments in two independent passes, one for what to start and one for a
 * platform choice, and builds the help and version texts. Both passes begin at argument 1 and stop
 * at a bare "--"; neither changes argv.
 */
#include "command_line.h"

#include <string_view>

#include "window_texts.h"

namespace zentrova::app {

StartAction StartActionOf(int argc, const char* const* argv) {
  StartAction action = StartAction::kRunWindow;
  bool unknown = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return StartAction::kHelp;
    if (arg == "--version") {
      action = StartAction::kVersion;
    } else if (arg.substr(0, 2) == "--") {
      // Only remembered here, because a later --help still returns kHelp. At the end it outranks
      // kVersion, so "--version --foo" gives kUnknownOption.
      unknown = true;
    }
  }
  return unknown ? StartAction::kUnknownOption : action;
}

bool PlatformChosen(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    // A trailing "-platform" with no value after it does not count. The joined form is recognised
    // by its ten characters "-platform=".
    if ((arg == "-platform" && i + 1 < argc) || arg.substr(0, 10) == "-platform=") return true;
  }
  return false;
}

std::string UsageText() {
  return "Usage: zentrova [--help | --version] [Qt options]\n"
         "Start the wizard that builds a small static web site describing a collection of\n"
         "files: a frameset, a title page, a catalogue and a list page or one page per file.\n"
         "\n"
         "  --help       print this help and exit\n"
         "  --version    print the version and exit\n"
         "\n"
         "Other arguments go to Qt, e.g. -platform offscreen or -style Fusion.\n"
         "Settings: zentrova.ini beside the program when that file exists, otherwise\n"
         "$XDG_CONFIG_HOME/zentrova/zentrova.ini (~/.config/zentrova/zentrova.ini).\n"
         "zentrova-cli builds the same pages from the command line.\n";
}

std::string VersionText() { return std::string("zentrova ") + gui::texts::kVersion + "\n"; }

}  // namespace zentrova::app
