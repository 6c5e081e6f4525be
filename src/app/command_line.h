#pragma once

#include <string>

namespace zentrova::app {

// What the wizard's command line asks for. Help and version are answered before any window
// system is touched, so they work on a machine without a display.
enum class StartAction { kRunWindow, kHelp, kVersion, kUnknownOption };

// --help (or -h) wins over --version; another "--" option is unknown; every other argument
// is left to Qt (-platform, -style ...).
StartAction StartActionOf(int argc, const char* const* argv);
// Whether the arguments choose Qt's platform (-platform NAME).
bool PlatformChosen(int argc, const char* const* argv);

std::string UsageText();
std::string VersionText();

}  // namespace zentrova::app
