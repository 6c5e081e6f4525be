#include <gtest/gtest.h>

#include "settings/settings.h"
#include "settings/settings_place.h"

namespace zentrova {
namespace {

// On Windows the settings file sits beside the program, whether one is there yet or not.
TEST(SettingsPlaceWindows, AlwaysBesideTheProgram) {
  const SettingsEnvironment env = CurrentSettingsEnvironment();
  EXPECT_TRUE(env.alwaysPortable);
  const SettingsPlace place = LocateSettings("C:\\Tools\\Zentrova\\", env);
  EXPECT_EQ(place.file, std::string("C:\\Tools\\Zentrova\\") + kIniFileName);
  EXPECT_EQ(place.defaultDir, "C:\\Tools\\Zentrova\\");
  EXPECT_TRUE(place.portable);
}

}  // namespace
}  // namespace zentrova
