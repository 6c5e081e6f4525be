#include "settings/settings.h"

#include "base/errors.h"
#include "base/strconv.h"

namespace zentrova {

std::string ColorToIniText(uint32_t color) { return IntToHex(color, 6); }

uint32_t IniTextToColor(const std::string& text) {
  return static_cast<uint32_t>(StrToInt("$" + text));
}

LoadedSettings LoadStoredSettings(const IniFile& ini, const std::string& directoryDefault) {
  LoadedSettings loaded;
  for (size_t d = 0; d < kStoredDirCount; ++d) {
    loaded.values.directories[d] =
        ini.ReadString(kDirectorySection, kDirectoryKeys[d], directoryDefault);
  }
  loaded.values.importDescriptions =
      ini.ReadString(kDirectorySection, kImportDescriptionsKey, "0") == "1";
  for (size_t c = 0; c < kStoredColorCount; ++c) {
    const ColorKey& k = kColorKeys[c];
    try {
      loaded.values.colors[c] = IniTextToColor(ini.ReadString(kColorSection, k.key, k.defaultText));
    } catch (const ConvertError& e) {
      loaded.values.colors[c] = IniTextToColor(k.defaultText);
      if (!loaded.fault) loaded.fault = ColorFault{k.key, e.what()};
    }
  }
  return loaded;
}

void SaveStoredSettings(IniFile& ini, const StoredSettings& values) {
  for (size_t d = 0; d < kStoredDirCount; ++d) {
    ini.WriteString(kDirectorySection, kDirectoryKeys[d], values.directories[d]);
  }
  ini.WriteString(kDirectorySection, kImportDescriptionsKey, values.importDescriptions ? "1" : "0");
  for (size_t c = 0; c < kStoredColorCount; ++c) {
    ini.WriteString(kColorSection, kColorKeys[c].key, ColorToIniText(values.colors[c]));
  }
}

}  // namespace zentrova
