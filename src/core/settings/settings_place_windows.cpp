#include "settings/settings_place.h"

namespace zentrova {

// On Windows the settings file always sits beside the program.
SettingsEnvironment CurrentSettingsEnvironment() {
  SettingsEnvironment env;
  env.alwaysPortable = true;
  return env;
}

}  // namespace zentrova
