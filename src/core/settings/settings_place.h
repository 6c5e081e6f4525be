#pragma once

#include <optional>
#include <string>

namespace zentrova {

// Where the wizard keeps its settings file (the caption sets too), and what a directory box
// shows when the file names no directory.
struct SettingsPlace {
  std::string file;        // full path of zentrova.ini
  std::string defaultDir;  // ends in a separator
  bool portable = false;   // the file sits beside the program
};

// What the choice depends on besides the program's own folder.
struct SettingsEnvironment {
  bool alwaysPortable = false;               // Windows: the file is always beside the program
  std::optional<std::string> xdgConfigHome;  // $XDG_CONFIG_HOME as set
  std::optional<std::string> home;           // the user's home folder, when known
};

// A copy that keeps its settings beside the program, in appDir (ending in a separator).
SettingsPlace PortableSettingsPlace(const std::string& appDir);

// A portable copy when a zentrova.ini is beside the program (or alwaysPortable); otherwise
// $XDG_CONFIG_HOME/zentrova/zentrova.ini, or ~/.config/zentrova/zentrova.ini when that
// variable is unset, empty or not absolute. An installed copy cannot write beside itself,
// so its directory boxes start at the home folder instead of the program's folder. Without
// any home folder the program stays portable.
SettingsPlace LocateSettings(const std::string& appDir, const SettingsEnvironment& env);

// The running process's environment (platform files).
SettingsEnvironment CurrentSettingsEnvironment();

// Makes the folder of a per-user settings file when it is missing (its first save), private
// to the user; throws IoError("Unable to write to <file>") when that fails. A portable
// copy's folder is the program's own and is never made: if it is gone, the write fails.
void MakeSettingsFolder(const SettingsPlace& place);

}  // namespace zentrova
