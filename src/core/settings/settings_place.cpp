#include "settings/settings_place.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/errors.h"
#include "base/fs_path.h"
#include "base/paths.h"
#include "settings/settings.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;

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
  std::error_code ec;
  if (env.alwaysPortable || fs::exists(FsPath(appDir + kIniFileName), ec)) {
    return PortableSettingsPlace(appDir);
  }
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
  const fs::path folder = FsPath(file).parent_path();
  if (folder.empty()) return;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  // Outermost missing folder first; each one made is the user's alone.
  std::vector<fs::path> missing;
  for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, ec) && ec) throw IoError("Unable to write to " + file);
    fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  if (!fs::is_directory(folder, ec)) throw IoError("Unable to write to " + file);
}

}  // namespace zentrova
