// The settings file: four directories, the import check box, six colours and the options
// of the wizard's pages.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <array>

#include "path_edit.h"
#include "qt_prompts.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/settings_place.h"
#include "text_convert.h"
#include "tform1.h"
#include "window_texts.h"

namespace zentrova::gui {

namespace {

// The form's colour fields in the order of the stored colours.
std::array<uint32_t*, kStoredColorCount> ColorFields(TForm1& form) {
  // The entries point into the form itself, so LoadSettings writes the colours through them and
  // SaveSettings reads them back in the same order. Swapping two entries would exchange those
  // colours in every settings file already written.
  return {&form.FColFont,      &form.FColFontBack, &form.FColTitle,
          &form.FColTitleBack, &form.FColOther,    &form.FColOtherBack};
}

// The check boxes of the stored yes/no options, in the order of their keys.
std::array<QAbstractButton*, kWizardBoolKeys.size()> OptionButtons(TForm1& f) {
  // Entry b pairs with kWizardBoolKeys[b]. A surplus entry fails to compile, but a missing one
  // leaves a null pointer at the end, which the loops in LoadSettings and SaveSettings would
  // dereference.
  return {f.rbtnFile,      f.chkSubDirectory, f.chkExceptMask,     f.chkCreateText,
          f.chkRussian,    f.chkTitle,        f.chkFileName,       f.chkSize,
          f.chkFileDate,   f.chkPicture,      f.chkDescription,    f.chkGIFasAnchor,
          f.chkNormColors, f.chkFrame,        f.rbtnSeparateFiles, f.chkChecksums,
          f.chkThumbnails};
}

}  // namespace

// Applies all that was loaded even when a value is at fault, and returns the text about the
// faults, or nothing when there are none. The colours go only into the fields, which ShowColors
// paints from.
std::optional<std::string> TForm1::LoadSettings() {
  const IniFile ini(FIniFileName);
  const LoadedSettings loaded = LoadStoredSettings(ini, FSettingsPlace.defaultDir);
  // DirectoryEdit1 first: its change sets HTMLdir, which then gets its own stored value.
  const std::array<PathEdit*, kStoredDirCount> dirs = {DirectoryEdit1, DirTexts, DirImages,
                                                       HTMLdir};
  // The order of dirs must match the list SaveSettings puts in values.directories: index 1 is
  // DirTexts in both.
  for (size_t d = 0; d < kStoredDirCount; ++d) {
    dirs[d]->setText(DisplayText(loaded.values.directories[d]));
  }
  chkImportDescriptions->setChecked(loaded.values.importDescriptions);
  const auto fields = ColorFields(*this);
  for (size_t c = 0; c < kStoredColorCount; ++c) *fields[c] = loaded.values.colors[c];

  const LoadedWizardOptions options = zentrova::LoadWizardOptions(ini);
  const WizardOptions& v = options.values;
  const auto buttons = OptionButtons(*this);
  for (size_t b = 0; b < buttons.size(); ++b) buttons[b]->setChecked(v.*kWizardBoolKeys[b].field);
  // Qt ignores setChecked(false) on the checked button of an exclusive group, so the loop above
  // cannot clear a radio button there by itself. Checking its partner moves the mark: with
  // separateFiles false, rbtnOneFile gets true.
  rbtnDirectory->setChecked(!v.fromDirInfo);
  rbtnOneFile->setChecked(!v.separateFiles);
  FilenameEdit1->setText(DisplayText(v.dirInfoFile));
  edtFileMask->setText(DisplayText(v.fileMask));
  edtExcludeMask->setText(DisplayText(v.excludeMask));
  edtImageMask->setText(DisplayText(v.imageMask));
  rbtnAsTable->setChecked(v.style == ListStyle::kAsTable);
  rbtnTitleTable->setChecked(v.style == ListStyle::kTitleTable);
  rbtnAsList->setChecked(v.style == ListStyle::kAsList);
  rbtnClassic->setChecked(v.site == SiteStyle::kClassic);
  rbtnModern->setChecked(v.site == SiteStyle::kModern);
  edtMainName->setText(DisplayText(v.mainName));
  edtTopName->setText(DisplayText(v.topName));
  edtCatName->setText(DisplayText(v.catName));
  edtListName->setText(DisplayText(v.listName));
  // An empty stored title leaves the text the box already has.
  if (!v.topTitle.empty()) edtTopTitle->setText(DisplayText(v.topTitle));
  // Set ahead of the fault messages below, which are worded in this language. Only the flag
  // changes here; ShowLanguage changes the captions.
  english_ = v.language == WindowLanguage::kEnglish;
  // The controls that follow these choices.
  rbtnDirectoryClick();
  // Setting a check box from code does not emit clicked, so the handler is called by hand, once
  // chkFrame has its loaded state.
  chkFrameClick();

  std::string message;
  // Each of the two loads reports at most one fault, so the message joins two at most, with a line
  // break between them.
  for (const std::optional<ColorFault>& fault : {loaded.fault, options.fault}) {
    if (!fault) continue;
    if (!message.empty()) message += "\n";
    if (fault->section == kColorSection) {
      // Said in the window's language, with the value as typed and the form a colour takes.
      message += Utf8(
          Say(texts::kBadColourRussian, texts::kBadColourEnglish)
              .arg(DisplayText(FIniFileName), DisplayText(fault->key), DisplayText(fault->value)));
    } else {
      message += SettingFaultMessage(FIniFileName, *fault);
    }
  }
  if (message.empty()) return std::nullopt;
  return message;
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

  WizardOptions options;
  const auto buttons = OptionButtons(*this);
  for (size_t b = 0; b < buttons.size(); ++b)
    options.*kWizardBoolKeys[b].field = buttons[b]->isChecked();
  options.dirInfoFile = Utf8(FilenameEdit1->text());
  options.fileMask = Utf8(edtFileMask->text());
  options.excludeMask = Utf8(edtExcludeMask->text());
  options.imageMask = Utf8(edtImageMask->text());
  // With neither of the first two checked the style is kTitleTable, the same fallback
  // rbtnAsTableClick uses for the preview.
  options.style = rbtnAsTable->isChecked()  ? ListStyle::kAsTable
                  : rbtnAsList->isChecked() ? ListStyle::kAsList
                                            : ListStyle::kTitleTable;
  options.site = rbtnModern->isChecked() ? SiteStyle::kModern : SiteStyle::kClassic;
  options.mainName = Utf8(edtMainName->text());
  options.topName = Utf8(edtTopName->text());
  options.catName = Utf8(edtCatName->text());
  options.listName = Utf8(edtListName->text());
  options.topTitle = Utf8(edtTopTitle->text());
  options.language = english_ ? WindowLanguage::kEnglish : WindowLanguage::kRussian;
  zentrova::SaveWizardOptions(ini, options);
  // Reached only if nothing above threw, so a save broken off by an exception does not set it.
  settingsStored_ = true;
}

}  // namespace zentrova::gui
