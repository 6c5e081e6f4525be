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

std::string SettingFaultMessage(const std::string& iniPath, const ColorFault& fault) {
  return "Settings file " + iniPath + ", section [" + fault.section + "], key " + fault.key + ": " +
         fault.message;
}

LoadedWizardOptions LoadWizardOptions(const IniFile& ini) {
  LoadedWizardOptions loaded;
  WizardOptions& v = loaded.values;
  const auto report = [&loaded](const char* key, const std::string& text, const char* what) {
    if (!loaded.fault)
      loaded.fault = ColorFault{key, "'" + text + "' is not " + what, kWizardSection};
  };
  for (const WizardBoolKey& k : kWizardBoolKeys) {
    const std::string text = ini.ReadString(kWizardSection, k.key, v.*k.field ? "1" : "0");
    if (text == "1" || text == "0") {
      v.*k.field = text == "1";
    } else {
      report(k.key, text, "1 or 0");
    }
  }
  for (const WizardTextKey& k : kWizardTextKeys) {
    v.*k.field = ini.ReadString(kWizardSection, k.key, v.*k.field);
  }
  const std::string style =
      ini.ReadString(kWizardSection, kListStyleKey, kListStyleNames[static_cast<size_t>(v.style)]);
  bool known = false;
  for (size_t i = 0; i < kListStyleNames.size(); ++i) {
    if (style == kListStyleNames[i]) {
      v.style = static_cast<ListStyle>(i);
      known = true;
    }
  }
  if (!known) report(kListStyleKey, style, "AsTable, TitleTable or AsList");
  return loaded;
}

void SaveWizardOptions(IniFile& ini, const WizardOptions& values) {
  for (const WizardBoolKey& k : kWizardBoolKeys) {
    ini.WriteString(kWizardSection, k.key, values.*k.field ? "1" : "0");
  }
  ini.WriteString(kWizardSection, kListStyleKey,
                  kListStyleNames[static_cast<size_t>(values.style)]);
  for (const WizardTextKey& k : kWizardTextKeys) {
    ini.WriteString(kWizardSection, k.key, values.*k.field);
  }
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
