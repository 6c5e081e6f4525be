// Switching the window's captions between the Russian and the English set.
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <filesystem>

#include "gui_support.h"
#include "path_edit.h"
#include "settings/ini_file.h"

namespace zentrova::gui::testing {
namespace {

using LanguageTest = FormTest;

TEST_F(LanguageTest, FirstSwitchWithoutAnEnglishSetShowsAndStoresTheBuiltInEnglishSet) {
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnLanguage->text(), "Russian");
  EXPECT_EQ(form.btnNext->text(), "Next >> ");
  EXPECT_EQ(form.GroupBox1->title(), " Table columns");
  EXPECT_EQ(form.btnCheck->text(), "Check");
  const IniFile ini(IniPath());
  const auto russian = ini.ReadSectionValues("Russian");
  const auto english = ini.ReadSectionValues("English");
  // The 64 original controls, then the ones added since.
  ASSERT_EQ(russian.size(), 69u);
  ASSERT_EQ(english.size(), russian.size());
  // Keys in the form's component order, in both sets.
  for (size_t i = 0; i < russian.size(); ++i) {
    EXPECT_EQ(russian[i].first, form.Components()[i]->objectName().toStdString()) << i;
    EXPECT_EQ(english[i].first, russian[i].first) << i;
  }
  EXPECT_EQ(russian[0].first, "lblStatus");
  EXPECT_EQ(russian[63].first, "btnGenAllHTM");
  EXPECT_EQ(russian[64].first, "chkImportDescriptions");
  EXPECT_EQ(russian[65].first, "btnCheck");
  EXPECT_EQ(russian[65].second, "Проверить");
  EXPECT_EQ(english[64].second, "Descriptions from descript.ion and FILE_ID.DIZ");
  EXPECT_EQ(russian[66].first, "GroupBox4");
  EXPECT_EQ(russian[68].first, "rbtnModern");
  EXPECT_EQ(english[67].second, "Classic");
  // Every caption that is a caption has its English words; the status line and the version
  // keep what they show.
  for (size_t i = 0; i < russian.size(); ++i) {
    const std::string& name = russian[i].first;
    if (name == "lblStatus" || name == "lblVersion" || name == "btnLanguage" || name == "Label13" ||
        name == "Label18" || name == "btnSaveAs" || name == "chkRussian" ||
        name == "btnFontColor" || name == "btnBackColor" || name.rfind("Button", 0) == 0 ||
        name == "Label12" || name == "btnGenerate" || name == "btnCat" || name == "btnFrame" ||
        name == "btnView" || name == "btnGenAllHTM") {
      EXPECT_EQ(english[i].second, russian[i].second) << name;  // English in both sets
    } else {
      EXPECT_NE(english[i].second, russian[i].second) << name;
    }
  }
  EXPECT_EQ(ini.ReadString("Russian", "btnLanguage", "-"), "English");
  EXPECT_EQ(ini.ReadString("English", "btnLanguage", "-"), "English");
  // Blanks at either end survive the file.
  EXPECT_EQ(ini.ReadString("Russian", "btnNext", "-"), "Далее >> ");
  EXPECT_EQ(ini.ReadString("Russian", "GroupBox1", "-"), " Столбцы таблицы");
}

TEST_F(LanguageTest, AnEditedEnglishSetShowsAndTheNextClickBringsRussianBack) {
  WriteBytes(IniPath(), "[English]\r\nbtnNext=Next >>\r\nLabel1=Choose the list\r\n");
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnNext->text(), "Next >>");
  EXPECT_EQ(form.Label1->text(), "Choose the list");
  // A control the file's set does not name gets its built-in English caption.
  EXPECT_EQ(form.btnPrev->text(), "<< Back");
  EXPECT_EQ(form.btnLanguage->text(), "Russian");
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnNext->text().toStdString(), "Далее >> ");
  EXPECT_EQ(form.Label1->text().toStdString(), "Выберите  список программ из каталога или файла");
  EXPECT_EQ(form.btnLanguage->text(), "English");
  // The English set now names every captioned control.
  EXPECT_EQ(IniFile(IniPath()).ReadSectionValues("English").size(), 69u);
  EXPECT_EQ(IniFile(IniPath()).ReadString("English", "btnPrev", "-"), "<< Back");
}

TEST_F(LanguageTest, KeysMatchWithoutCaseAndEmptyValuesOrUncaptionedControlsAreIgnored) {
  WriteBytes(IniPath(),
             "[English]\r\nbtnnext=Next >>\r\nbtnClose=\r\nStringGrid1=grid\r\n"
             "edtTopTitle=title\r\nNoSuchControl=x\r\nLBLSTATUS=Status\r\n");
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnNext->text(), "Next >>");
  EXPECT_EQ(form.btnClose->text(), "Close");
  EXPECT_EQ(form.edtTopTitle->text().toStdString(), "Содержимое " + AppDir());
  EXPECT_EQ(form.lblStatus->text(), "Status");
}

TEST_F(LanguageTest, TheStatusTextAtTheSwitchComesBackWithTheRussianSet) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText("/first");
  Click(form.btnNext);
  Click(form.btnPrev);
  Click(form.btnLanguage);
  form.DirectoryEdit1->setText("/second");
  Click(form.btnNext);
  Click(form.btnPrev);
  EXPECT_EQ(form.lblStatus->text(), "/second");
  Click(form.btnLanguage);
  EXPECT_EQ(form.lblStatus->text(), "/first");
}

TEST_F(LanguageTest, ARussianSetRenamingTheButtonMakesEveryClickLoadRussian) {
  WriteBytes(IniPath(), "[Russian]\r\nbtnLanguage=Язык\r\nbtnNext=Вперёд\r\n");
  TForm1& form = MakeForm();
  // First click: the Russian set is stored from the window, replacing the file's values.
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnLanguage->text(), "Russian");
  WriteBytes(IniPath(), "[Russian]\r\nbtnLanguage=Язык\r\nbtnNext=Вперёд\r\n");
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnLanguage->text().toStdString(), "Язык");
  EXPECT_EQ(form.btnNext->text().toStdString(), "Вперёд");
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnLanguage->text().toStdString(), "Язык");
  // Neither click took the English way, which would have stored the sets again.
  EXPECT_TRUE(IniFile(IniPath()).ReadSectionValues("English").empty());
}

TEST_F(LanguageTest, AnUnwritableSettingsFileStopsTheSwitchBeforeTheButtonChanges) {
  TForm1& form = MakeForm();
  std::filesystem::remove_all(AppDir());
  Click(form.btnLanguage);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Unable to write to " + IniPath());
  EXPECT_EQ(form.btnLanguage->text(), "English");
}

TEST_F(LanguageTest, QtsOwnDialogsSpeakTheLanguageOfTheCaptionsShown) {
  TForm1& form = MakeForm();
  // A text of Qt's own question boxes, as Qt's translations hold it.
  const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  EXPECT_EQ(cancel().toStdString(), "Отмена");
  Click(form.btnLanguage);
  EXPECT_EQ(cancel(), "Cancel");
  Click(form.btnLanguage);
  EXPECT_EQ(cancel().toStdString(), "Отмена");
}

}  // namespace
}  // namespace zentrova::gui::testing
