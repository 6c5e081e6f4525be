// The settings file: four directories, the import check box and six colours.
#include <QCheckBox>
#include <array>

#include "path_edit.h"
#include "qt_prompts.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/settings_place.h"
#include "text_convert.h"
#include "tform1.h"

namespace zentrova::gui {

namespace {

// The form's colour fields in the order of the stored colours.
std::array<uint32_t*, kStoredColorCount> ColorFields(TForm1& form) {
  return {&form.FColFont,      &form.FColFontBack, &form.FColTitle,
          &form.FColTitleBack, &form.FColOther,    &form.FColOtherBack};
}

}  // namespace

std::optional<std::string> TForm1::LoadSettings() {
  const LoadedSettings loaded =
      LoadStoredSettings(IniFile(FIniFileName), FSettingsPlace.defaultDir);
  // DirectoryEdit1 first: its change sets HTMLdir, which then gets its own stored value.
  const std::array<PathEdit*, kStoredDirCount> dirs = {DirectoryEdit1, DirTexts, DirImages,
                                                       HTMLdir};
  for (size_t d = 0; d < kStoredDirCount; ++d) {
    dirs[d]->setText(DisplayText(loaded.values.directories[d]));
  }
  chkImportDescriptions->setChecked(loaded.values.importDescriptions);
  const auto fields = ColorFields(*this);
  for (size_t c = 0; c < kStoredColorCount; ++c) *fields[c] = loaded.values.colors[c];
  if (loaded.fault) return loaded.fault->message;
  return std::nullopt;
}

void TForm1::SaveSettings() {
  StoredSettings values;
  values.directories = {Utf8(DirectoryEdit1->text()), Utf8(DirTexts->text()),
                        Utf8(DirImages->text()), Utf8(HTMLdir->text())};
  values.importDescriptions = chkImportDescriptions->isChecked();
  const auto fields = ColorFields(*this);
  for (size_t c = 0; c < kStoredColorCount; ++c) values.colors[c] = *fields[c];
  MakeSettingsFolder(FSettingsPlace);
  IniFile ini(FIniFileName);
  SaveStoredSettings(ini, values);
}

}  // namespace zentrova::gui
