// The settings file: four directories and six colours.
#include <array>
#include <utility>

#include "path_edit.h"
#include "qt_prompts.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "text_convert.h"
#include "tform1.h"

namespace zentrova::gui {
namespace {

constexpr const char* kInit = "INIT";
constexpr const char* kColor = "COLOR";

}  // namespace

void TForm1::LoadSettings() {
  const IniFile ini(FIniFileName);
  // DirectoryEdit1 first: its change sets HTMLdir, which then gets its own stored value.
  const std::array<std::pair<const char*, PathEdit*>, 4> dirs = {
      {{"Files", DirectoryEdit1}, {"Text", DirTexts}, {"Images", DirImages}, {"HTML", HTMLdir}}};
  for (const auto& [key, edit] : dirs) {
    edit->setText(DisplayText(ini.ReadString(kInit, key, FAppDir)));
  }
  const std::array<std::tuple<const char*, const char*, uint32_t*>, 6> colors = {{
      {"Font", "000000", &FColFont},
      {"FontBack", "FFFFFF", &FColFontBack},
      {"Title", "000000", &FColTitle},
      {"TitleBack", "FFFFFF", &FColTitleBack},
      {"Other", "000000", &FColOther},
      {"OtherBack", "FFFFFF", &FColOtherBack},
  }};
  for (const auto& [key, def, field] : colors) {
    *field = IniTextToColor(ini.ReadString(kColor, key, def));
  }
}

void TForm1::SaveSettings() {
  IniFile ini(FIniFileName);
  ini.WriteString(kInit, "Files", Utf8(DirectoryEdit1->text()));
  ini.WriteString(kInit, "Text", Utf8(DirTexts->text()));
  ini.WriteString(kInit, "Images", Utf8(DirImages->text()));
  ini.WriteString(kInit, "HTML", Utf8(HTMLdir->text()));
  ini.WriteString(kColor, "Font", ColorToIniText(FColFont));
  ini.WriteString(kColor, "FontBack", ColorToIniText(FColFontBack));
  ini.WriteString(kColor, "Title", ColorToIniText(FColTitle));
  ini.WriteString(kColor, "TitleBack", ColorToIniText(FColTitleBack));
  ini.WriteString(kColor, "Other", ColorToIniText(FColOther));
  ini.WriteString(kColor, "OtherBack", ColorToIniText(FColOtherBack));
}

}  // namespace zentrova::gui
