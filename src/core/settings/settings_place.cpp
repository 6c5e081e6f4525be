/*
 * Chooses which settings file the program uses and makes that file's folder when it is missing.
 * LocateSettings tries the program's folder, then the XDG folder, then the home folder, and falls
 * back to the program's folder. MakeSettingsFolder takes the resulting place and must run before
 * the first save there.
 */
#include "settings/settings_place.h"

#include <filesystem>
#include <system_error>

#include "base/disk.h"
#include "base/errors.h"
#include "base/fs_path.h"
#include "base/paths.h"
#include "settings/settings.h"

namespace zentrova {
namespace {

// Both "/home/u" and "/home/u/" give "/home/u/"; an empty text gives a lone separator.
std::string WithSeparator(std::string dir) {
  const char sep = PathStyle::Native().separator;
  if (dir.empty() || dir.back() != sep) dir += sep;
  return dir;
}

bool IsAbsolute(const std::string& path) { return !path.empty() && FsPath(path).is_absolute(); }

}  // namespace

SettingsPlace PortableSettingsPlace(const std::string& appDir) {
  return SettingsPlace{appDir + kIniFileName, appDir, true};
}

SettingsPlace LocateSettings(const std::string& appDir, const SettingsEnvironment& env) {
  const Disk disk;
  // Anything of that name counts, even a directory.
  if (env.alwaysPortable || disk.KindOf(appDir + kIniFileName) != EntryKind::kMissing) {
    return PortableSettingsPlace(appDir);
  }
  // Worked out even when the XDG folder is used, since defaultDir below depends on it too.
  const bool haveHome = env.home && IsAbsolute(*env.home);
  std::string configHome;
  // Relative values are not valid here: they would move with the current directory.
  if (env.xdgConfigHome && IsAbsolute(*env.xdgConfigHome)) {
    configHome = WithSeparator(*env.xdgConfigHome);
  } else if (haveHome) {
    configHome = WithSeparator(*env.home) + ".config" + PathStyle::Native().separator;
  } else {
    return PortableSettingsPlace(appDir);
  }
  SettingsPlace place;
  place.file = configHome + "zentrova" + PathStyle::Native().separator + kIniFileName;
  place.defaultDir = haveHome ? WithSeparator(*env.home) : appDir;
  return place;
}

void MakeSettingsFolder(const SettingsPlace& place) {
  if (place.portable) return;
  const std::string& file = place.file;
  const std::string folder = Utf8Path(FsPath(file).parent_path());
  if (folder.empty()) return;
  Disk disk;
  try {
    // A folder that is already there keeps its permissions. An IoError from either call is
    // replaced by one that names the settings file.
    if (disk.KindOf(folder) == EntryKind::kDirectory) return;
    // Each folder made is the user's alone.
    disk.MakeFolders(folder, Disk::NewFolders::kOwnerOnly);
  } catch (const IoError&) {
    throw IoError("Unable to write to " + file);
  }
}

}  // namespace zentrova
