/*
 * Carries the settings between the ini file and plain value structs. Loading hands ReadString the
 * default for each key, so a missing key keeps it; a stored colour, switch or style word that
 * cannot be used leaves its default in place, and the first such case is noted in fault while the
 * rest still load. Saving makes one WriteString call per key, each of which writes the file, so an
 * IoError partway leaves the keys before it already stored.
 */
#include "settings/settings.h"

#include "base/errors.h"
#include "base/strconv.h"

namespace zentrova {

// Pure red, 0x0000FF with red in the low byte, is stored as "0000FF".
std::string ColorToIniText(uint32_t color) { return IntToHex(color, 6); }

// The "$" marks the digits as hex: "FF0000" is read as "$FF0000", which is 16711680, or pure blue.
uint32_t IniTextToColor(const std::string& text) {
  return static_cast<uint32_t>(StrToInt("$" + text));
}

LoadedSettings LoadStoredSettings(const IniFile& ini, const std::string& directoryDefault) {
  LoadedSettings loaded;
  for (size_t d = 0; d < kStoredDirCount; ++d) {
    loaded.values.directories[d] =
        ini.ReadString(kDirectorySection, kDirectoryKeys[d], directoryDefault);
  }
  // Any text other than "1" counts as off here and is not reported, unlike the wizard's switches.
  loaded.values.importDescriptions =
      ini.ReadString(kDirectorySection, kImportDescriptionsKey, "0") == "1";
  for (size_t c = 0; c < kStoredColorCount; ++c) {
    const ColorKey& k = kColorKeys[c];
    const std::string text = ini.ReadString(kColorSection, k.key, k.defaultText);
    try {
      loaded.values.colors[c] = IniTextToColor(text);
    } catch (const ConvertError& e) {
      // The texts in kColorKeys are plain hex digits, so this second conversion does not throw out
      // of the handler.
      loaded.values.colors[c] = IniTextToColor(k.defaultText);
      // Later faults do not replace the first. The error's message shows the text with "$" in
      // front, so the text as stored goes along separately.
      if (!loaded.fault) loaded.fault = ColorFault{k.key, e.what(), kColorSection, text};
    }
  }
  return loaded;
}

std::string SettingFaultMessage(const std::string& iniPath, const ColorFault& fault) {
  return "Settings file " + iniPath + ", section [" + fault.section + "], key " + fault.key + ": " +
         fault.message;
}

namespace {

// "A, B or C" of the stored words.
template <size_t N>
std::string WordsOf(const std::array<const char*, N>& words) {
  std::string text;
  for (size_t i = 0; i < N; ++i) {
    // Three words give "AsTable, TitleTable or AsList", two give "Classic or Modern".
    if (i > 0) text += i + 1 == N ? " or " : ", ";
    text += words[i];
  }
  return text;
}

// An enumeration stored as one of its words; another word keeps the value and is reported.
template <typename Enum, size_t N, typename Report>
void ReadChoice(const IniFile& ini, const char* key, const std::array<const char*, N>& words,
                Enum& value, const Report& report) {
  // The value coming in is the default and picks its own word, so a missing key matches below and
  // changes nothing. The enumerators must count from 0 in the order of the words.
  const std::string text = ini.ReadString(kWizardSection, key, words[static_cast<size_t>(value)]);
  for (size_t i = 0; i < N; ++i) {
    // The case must match: "modern" is reported, not taken as "Modern".
    if (text == words[i]) {
      value = static_cast<Enum>(i);
      return;
    }
  }
  report(key, text, WordsOf(words).c_str());
}

}  // namespace

LoadedWizardOptions LoadWizardOptions(const IniFile& ini) {
  LoadedWizardOptions loaded;
  WizardOptions& v = loaded.values;
  // The last argument ends the sentence: ColumnSize=yes is reported as "'yes' is not 1 or 0".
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
    // A key that is there with an empty value replaces the default with empty text.
    v.*k.field = ini.ReadString(kWizardSection, k.key, v.*k.field);
  }
  ReadChoice(ini, kListStyleKey, kListStyleNames, v.style, report);
  ReadChoice(ini, kSiteStyleKey, kSiteStyleNames, v.site, report);
  ReadChoice(ini, kWindowLanguageKey, kWindowLanguageNames, v.language, report);
  return loaded;
}

// Each style is cast to an index into its word list, so a new enumerator needs its word at the
// same position.
void SaveWizardOptions(IniFile& ini, const WizardOptions& values) {
  for (const WizardBoolKey& k : kWizardBoolKeys) {
    ini.WriteString(kWizardSection, k.key, values.*k.field ? "1" : "0");
  }
  ini.WriteString(kWizardSection, kListStyleKey,
                  kListStyleNames[static_cast<size_t>(values.style)]);
  ini.WriteString(kWizardSection, kSiteStyleKey, kSiteStyleNames[static_cast<size_t>(values.site)]);
  ini.WriteString(kWizardSection, kWindowLanguageKey,
                  kWindowLanguageNames[static_cast<size_t>(values.language)]);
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
