// The settings file: parsed, its stored values and caption sections read, a value written.
#include <cstddef>
#include <cstdint>

#include "base/errors.h"
#include "memory_file.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zentrova::fuzz::MemoryFile file;
  // Input refused with IoError or ConvertError counts as handled. Any other exception leaves the
  // function, and the fuzzer reports it as a crash.
  try {
    const zentrova::IniFile ini(file.Hold(data, size));
    const zentrova::LoadedSettings loaded = zentrova::LoadStoredSettings(ini, "/home");
    (void)loaded;
    for (const char* section : {"Russian", "English", "INIT", "COLOR", ""}) {
      // Each stored value is passed back as the default of its own key, so ReadString is reached
      // with keys the input holds.
      for (const auto& [key, value] : ini.ReadSectionValues(section)) {
        (void)ini.ReadString(section, key, value);
      }
    }
  } catch (const zentrova::IoError&) {
  } catch (const zentrova::ConvertError&) {
  }
  return 0;
}
