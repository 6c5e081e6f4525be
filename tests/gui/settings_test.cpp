// The settings file as the wizard writes it on leaving the output page.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <filesystem>

#include "gui_support.h"
#include "path_edit.h"
#include "preview_picture.h"
#include "settings/ini_file.h"

namespace zentrova::gui::testing {
namespace {

using SettingsTest = FormTest;

// The eleven values are the five under INIT and the six under COLOR. They are written by the Next
// click on page 4, and the second MakeForm shows that a new window reads them back.
TEST_F(SettingsTest, LeavingTheOutputPageStoresTheElevenValuesAndANewWindowReadsThemBack) {
  {
    TForm1& form = MakeForm();
    form.DirectoryEdit1->setText("/src dir");
    form.DirTexts->setText("/texts");
    form.DirImages->setText("/images");
    form.HTMLdir->setText("/html");
    ShowPage(3);
    // Taken in click order: Button1 gets 0x0000FF and sets the title colour, Button4 gets 0x123456
    // and sets the other background.
    colorAnswers_ = {0x0000FF, 0x123456};
    Click(form.Button1);
    Click(form.Button4);
    ShowPage(4);
    Click(form.btnNext);
    EXPECT_EQ(Page(), 5);
  }
  const IniFile ini(IniPath());
  // The default "-" stands for a missing key, as no expected value equals it.
  EXPECT_EQ(ini.ReadString("INIT", "Files", "-"), "/src dir");
  EXPECT_EQ(ini.ReadString("INIT", "HTML", "-"), "/html");
  EXPECT_EQ(ini.ReadString("COLOR", "Title", "-"), "0000FF");
  EXPECT_EQ(ini.ReadString("COLOR", "OtherBack", "-"), "123456");
  // Colours that were not changed are written as well.
  EXPECT_EQ(ini.ReadString("COLOR", "FontBack", "-"), "FFFFFF");
  const std::vector<std::string> keys = {"Files", "Text", "Images", "HTML", "ImportDescriptions"};
  // Stops here if the count is wrong, because the loop indexes that many entries. The order of the
  // keys in the file is checked too.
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

// Choosing a colour changes only the window. The file is written on leaving page 4, so here it
// does not even exist, and the next window starts with black, 0.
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

// A failed write has to stop the page change: one error naming the file, page 4 still showing, and
// the Back button as it was.
TEST_F(SettingsTest, AnUnwritableSettingsFileKeepsTheWizardOnTheOutputPage) {
  TForm1& form = MakeForm();
  ShowPage(4);
  // Set by hand so that the last check can tell whether the failed step disabled it.
  form.btnPrev->setEnabled(true);
  // The directory of the settings file is gone, so nothing can be written there.
  std::filesystem::remove_all(AppDir());
  Click(form.btnNext);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Не удалось записать в " + IniPath());
  EXPECT_EQ(Page(), 4);
  EXPECT_TRUE(form.btnPrev->isEnabled());
}

// ff is parsed as hexadecimal 0xFF and saved as 0000FF, padded to six digits in upper case, so a
// short value takes the full form after the next save.
TEST_F(SettingsTest, AShortStoredColourIsReadAsANumberAndWrittenBackInFull) {
  WriteBytes(IniPath(), "[COLOR]\r\nFont=ff\r\n");
  TForm1& form = MakeForm();
  EXPECT_EQ(form.FColFont, 0xFFu);
  ShowPage(4);
  Click(form.btnNext);
  EXPECT_EQ(IniFile(IniPath()).ReadString("COLOR", "Font", "-"), "0000FF");
}

// Edits on the Finish page come after the options were stored on leaving the Output page;
// closing the window keeps them too.
TEST_F(SettingsTest, FinishPageEditsAreStoredWhenTheWindowCloses) {
  TForm1& form = MakeForm();
  ShowPage(4);
  Click(form.btnNext);
  ASSERT_EQ(Page(), 5);
  // Page 5 is past the point where Next saved, so these four edits reach the file only through the
  // save on closing.
  form.HTMLdir->setText("/www/site");
  form.edtTopTitle->setText("My files");
  form.edtMainName->setText("start.htm");
  form.edtListName->setText("all.htm");
  // Queued before close(), which asks the question during the call.
  prompts_->Answer("Прекратить работу?", true);
  form.close();
  const IniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("INIT", "HTML", "-"), "/www/site");
  EXPECT_EQ(ini.ReadString("WIZARD", "TopTitle", "-"), "My files");
  EXPECT_EQ(ini.ReadString("WIZARD", "MainName", "-"), "start.htm");
  EXPECT_EQ(ini.ReadString("WIZARD", "ListName", "-"), "all.htm");
}

// Each option checked after the restart was moved off its starting value, so a value that was not
// stored would come back as the default and fail.
TEST_F(SettingsTest, EveryPageOptionIsStoredOnLeavingTheOutputPageAndRestoredAtStart) {
  {
    TForm1& form = MakeForm();
    form.DirectoryEdit1->setText("/src");
    Click(form.chkSubDirectory);
    Click(form.rbtnFile);
    form.FilenameEdit1->setText("/lists/mine.txt");
    form.edtFileMask->setText("*.zip");
    Click(form.chkExceptMask);
    // The mask text is stored although its box has just been unticked.
    form.edtExcludeMask->setText("*.bak");
    ShowPage(1);
    Click(form.chkCreateText);
    Click(form.chkImportDescriptions);
    form.edtImageMask->setText(".png");
    Click(form.chkRussian);
    ShowPage(3);
    // A click flips the box: chkPicture, chkGIFasAnchor and chkNormColors start unticked and end
    // ticked, the other five the reverse.
    for (QCheckBox* box :
         {form.chkTitle, form.chkFileName, form.chkSize, form.chkFileDate, form.chkPicture,
          form.chkDescription, form.chkGIFasAnchor, form.chkNormColors}) {
      Click(box);
    }
    ShowPage(4);
    Click(form.chkFrame);
    Click(form.rbtnSeparateFiles);
    Click(form.rbtnAsList);
    form.edtMainName->setText("main.html");
    form.edtTopName->setText("head.html");
    form.edtCatName->setText("menu.html");
    form.edtListName->setText("all.html");
    form.edtTopTitle->setText("My archive");
    Click(form.btnNext);
    ASSERT_EQ(Page(), 5);
  }
  // A section of its own: the older sections hold what they held.
  const IniFile ini(IniPath());
  EXPECT_EQ(ini.ReadSectionValues("INIT").size(), 5u);
  // The choice among the layout buttons is stored as a word, a check box as 1 or 0.
  EXPECT_EQ(ini.ReadString("WIZARD", "ListStyle", "-"), "AsList");
  EXPECT_EQ(ini.ReadString("WIZARD", "SubDirectories", "-"), "1");

  TForm1& again = MakeForm();
  EXPECT_TRUE(again.rbtnFile->isChecked());
  EXPECT_FALSE(again.rbtnDirectory->isChecked());
  // State that depends on an option has to follow the restored value too: the path fields here,
  // the frame button and the preview pictures further down.
  EXPECT_TRUE(again.FilenameEdit1->isEnabled());
  EXPECT_FALSE(again.DirectoryEdit1->isEnabled());
  EXPECT_EQ(again.FilenameEdit1->text(), "/lists/mine.txt");
  EXPECT_TRUE(again.chkSubDirectory->isChecked());
  EXPECT_EQ(again.edtFileMask->text(), "*.zip");
  EXPECT_FALSE(again.chkExceptMask->isChecked());
  EXPECT_EQ(again.edtExcludeMask->text(), "*.bak");
  EXPECT_TRUE(again.chkCreateText->isChecked());
  EXPECT_TRUE(again.chkImportDescriptions->isChecked());
  EXPECT_EQ(again.edtImageMask->text(), ".png");
  EXPECT_FALSE(again.chkRussian->isChecked());
  EXPECT_FALSE(again.chkTitle->isChecked());
  EXPECT_FALSE(again.chkFileName->isChecked());
  EXPECT_FALSE(again.chkSize->isChecked());
  EXPECT_FALSE(again.chkFileDate->isChecked());
  EXPECT_TRUE(again.chkPicture->isChecked());
  EXPECT_FALSE(again.chkDescription->isChecked());
  EXPECT_TRUE(again.chkGIFasAnchor->isChecked());
  EXPECT_TRUE(again.chkNormColors->isChecked());
  EXPECT_FALSE(again.chkFrame->isChecked());
  EXPECT_FALSE(again.btnFrame->isEnabled());
  EXPECT_TRUE(again.rbtnSeparateFiles->isChecked());
  EXPECT_FALSE(again.rbtnOneFile->isChecked());
  EXPECT_TRUE(again.rbtnAsList->isChecked());
  EXPECT_FALSE(again.imgAsList->isHidden());
  EXPECT_TRUE(again.imgTitleTable->isHidden());
  EXPECT_EQ(again.edtMainName->text(), "main.html");
  EXPECT_EQ(again.edtTopName->text(), "head.html");
  EXPECT_EQ(again.edtCatName->text(), "menu.html");
  EXPECT_EQ(again.edtListName->text(), "all.html");
  EXPECT_EQ(again.edtTopTitle->text(), "My archive");
  EXPECT_TRUE(errors_.empty());
}

// A file without a WIZARD section is valid: the missing keys take the starting values and raise no
// error.
TEST_F(SettingsTest, AFileWrittenBeforeThePageOptionsLoadsWithTheirDefaults) {
  WriteBytes(IniPath(), "[INIT]\r\nFiles=/src\r\n[COLOR]\r\nFont=0000FF\r\n");
  TForm1& form = MakeForm();
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(form.DirectoryEdit1->text(), "/src");
  EXPECT_EQ(form.FColFont, 0x0000FFu);
  EXPECT_TRUE(form.rbtnDirectory->isChecked());
  EXPECT_FALSE(form.chkSubDirectory->isChecked());
  EXPECT_EQ(form.edtFileMask->text(), "*.*");
  EXPECT_TRUE(form.chkFrame->isChecked());
  EXPECT_TRUE(form.rbtnTitleTable->isChecked());
  EXPECT_EQ(form.edtListName->text(), "list.htm");
  // The top title follows the source directory while none was stored.
  EXPECT_EQ(form.edtTopTitle->text().toStdString(), "Содержимое /src");
}

// Two values are bad, SubDirectories=yes and ListStyle=Fancy, but a single error names the first.
// Both options keep their defaults, and FileMask between them still loads, so reading goes on past
// a bad key.
TEST_F(SettingsTest, ABadPageOptionNamesTheFileAndTheKeyAndTheOthersStillLoad) {
  WriteBytes(IniPath(), "[WIZARD]\r\nSubDirectories=yes\r\nFileMask=*.zip\r\nListStyle=Fancy\r\n");
  TForm1& form = MakeForm();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Settings file " + IniPath() +
                            ", section [WIZARD], key SubDirectories: 'yes' is not 1 or 0");
  EXPECT_FALSE(form.chkSubDirectory->isChecked());
  EXPECT_EQ(form.edtFileMask->text(), "*.zip");
  EXPECT_TRUE(form.rbtnTitleTable->isChecked());
}

}  // namespace
}  // namespace zentrova::gui::testing
