// The settings file as the wizard writes it on leaving the output page.
#include <QPushButton>
#include <QStackedWidget>

#include <filesystem>

#include "gui_support.h"
#include "path_edit.h"
#include "settings/ini_file.h"

namespace zentrova::gui::testing {
namespace {

using SettingsTest = FormTest;

TEST_F(SettingsTest, LeavingTheOutputPageStoresTheElevenValuesAndANewWindowReadsThemBack) {
  {
    TForm1& form = MakeForm();
    form.DirectoryEdit1->setText("/src dir");
    form.DirTexts->setText("/texts");
    form.DirImages->setText("/images");
    form.HTMLdir->setText("/html");
    ShowPage(3);
    colorAnswers_ = {0x0000FF, 0x123456};
    Click(form.Button1);
    Click(form.Button4);
    ShowPage(4);
    Click(form.btnNext);
    EXPECT_EQ(Page(), 5);
  }
  const IniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("INIT", "Files", "-"), "/src dir");
  EXPECT_EQ(ini.ReadString("INIT", "HTML", "-"), "/html");
  EXPECT_EQ(ini.ReadString("COLOR", "Title", "-"), "0000FF");
  EXPECT_EQ(ini.ReadString("COLOR", "OtherBack", "-"), "123456");
  EXPECT_EQ(ini.ReadString("COLOR", "FontBack", "-"), "FFFFFF");
  const std::vector<std::string> keys = {"Files", "Text", "Images", "HTML", "ImportDescriptions"};
  ASSERT_EQ(ini.ReadSectionValues("INIT").size(), 5u);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(ini.ReadSectionValues("INIT")[i].first, keys[i]);
  const std::vector<std::string> colorKeys = {"Font",      "FontBack", "Title",
                                              "TitleBack", "Other",    "OtherBack"};
  ASSERT_EQ(ini.ReadSectionValues("COLOR").size(), colorKeys.size());
  for (size_t i = 0; i < colorKeys.size(); ++i)
    EXPECT_EQ(ini.ReadSectionValues("COLOR")[i].first, colorKeys[i]);
  // The directories come first.
  const std::string text = ReadBytes(IniPath());
  EXPECT_LT(text.find("[INIT]"), text.find("[COLOR]"));

  TForm1& again = MakeForm();
  EXPECT_EQ(again.DirectoryEdit1->text(), "/src dir");
  EXPECT_EQ(again.DirTexts->text(), "/texts");
  EXPECT_EQ(again.DirImages->text(), "/images");
  EXPECT_EQ(again.HTMLdir->text(), "/html");
  EXPECT_EQ(again.FColTitle, 0x0000FFu);
  EXPECT_EQ(again.FColOtherBack, 0x123456u);
}

TEST_F(SettingsTest, AColourChangedButNeverCarriedPastTheOutputPageIsLost) {
  {
    TForm1& form = MakeForm();
    ShowPage(3);
    colorAnswers_ = {0x00FF00};
    Click(form.btnFontColor);
  }
  EXPECT_FALSE(Exists(IniPath()));
  EXPECT_EQ(MakeForm().FColFont, 0u);
}

TEST_F(SettingsTest, AnUnwritableSettingsFileKeepsTheWizardOnTheOutputPage) {
  TForm1& form = MakeForm();
  ShowPage(4);
  form.btnPrev->setEnabled(true);
  // The directory of the settings file is gone, so nothing can be written there.
  std::filesystem::remove_all(AppDir());
  Click(form.btnNext);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Unable to write to " + IniPath());
  EXPECT_EQ(Page(), 4);
  EXPECT_TRUE(form.btnPrev->isEnabled());
}

TEST_F(SettingsTest, AShortStoredColourIsReadAsANumberAndWrittenBackInFull) {
  WriteBytes(IniPath(), "[COLOR]\r\nFont=ff\r\n");
  TForm1& form = MakeForm();
  EXPECT_EQ(form.FColFont, 0xFFu);
  ShowPage(4);
  Click(form.btnNext);
  EXPECT_EQ(IniFile(IniPath()).ReadString("COLOR", "Font", "-"), "0000FF");
}

}  // namespace
}  // namespace zentrova::gui::testing
