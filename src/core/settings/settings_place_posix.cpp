#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "settings/settings_place.h"

namespace zentrova {

SettingsEnvironment CurrentSettingsEnvironment() {
  SettingsEnvironment env;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) env.xdgConfigHome = xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    env.home = home;
    return env;
  }
  // No HOME (a service, a cleared environment): the account's own entry still knows it.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    env.home = found->pw_dir;
  }
  return env;
}

}  // namespace zentrova
