// Switching the window's captions between the Russian and the English set.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <filesystem>
#include <set>

#include "grid_view.h"
#include "gui_support.h"
#include "path_edit.h"
#include "settings/captions.h"
#include "settings/ini_file.h"

namespace zentrova::gui::testing {
namespace {

using LanguageTest = FormTest;

// One character between U+0400 and U+04FF is enough for true, and an empty text gives false. The
// sign "№" is U+2116 and lies outside the range, so a caption made of it alone counts as having no
// Cyrillic.
bool HasCyrillic(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  }
  return false;
}

// Every text the window shows: buttons, check boxes, labels, group boxes, the grid's header
// row and the window's title, each with its widget's name.
std::vector<std::pair<std::string, QString>> ShownTexts(TForm1& form) {
  // Empty texts are collected too, so a caller that wants to know how much was really looked at
  // has to count the non-empty ones itself.
  std::vector<std::pair<std::string, QString>> texts;
  const auto name = [](QObject* o) { return o->objectName().toStdString(); };
  // findChildren searches the whole tree below the form, so controls on wizard pages that are not
  // current are included. QAbstractButton covers push buttons, check boxes and radio buttons in
  // one pass.
  for (QAbstractButton* b : form.findChildren<QAbstractButton*>())
    texts.push_back({name(b), b->text()});
  for (QLabel* l : form.findChildren<QLabel*>()) texts.push_back({name(l), l->text()});
  for (QGroupBox* g : form.findChildren<QGroupBox*>()) texts.push_back({name(g), g->title()});
  QAbstractItemModel* model = form.StringGrid1->model();
  // The grid's captions are ordinary cells of model row 0, not Qt header data. They have no
  // widget, so they get made-up names such as "header 3"; the test below recognises them by that
  // prefix.
  for (int c = 0; c < model->columnCount(); ++c) {
    texts.push_back({"header " + std::to_string(c), model->index(0, c).data().toString()});
  }
  texts.push_back({"window title", form.windowTitle()});
  return texts;
}

// Switched in the real form, every text is in the language chosen: no Cyrillic letter in
// English, none of the English captions in Russian; the questions and the status line too.
TEST_F(LanguageTest, EveryTextOfTheWindowIsInTheLanguageChosen) {
  TForm1& form = MakeForm();
  // One file passes the exclusion mask and one does not, which leaves a message with a number in
  // the status line. That message has to survive both language switches.
  WriteFiles(TempPath("files"), {{"a.zip", ""}, {"b.txt", ""}});
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
  // The first click leaves page 0, the second leaves page 1 and runs the scan that fills the
  // status line.
  Click(form.btnNext);
  Click(form.btnNext);
  ASSERT_FALSE(form.lblStatus->text().isEmpty());
  ASSERT_TRUE(HasCyrillic(form.lblStatus->text()));  // the mask skipped b.txt

  Click(form.btnLanguage);
  // Counts the texts that are not empty. Without it the loop would also pass if the search found
  // nothing or every caption were blank.
  size_t walked = 0;
  for (const auto& [name, text] : ShownTexts(form)) {
    EXPECT_FALSE(HasCyrillic(text)) << name << ": " << text.toStdString();
    walked += text.isEmpty() ? 0 : 1;
  }
  EXPECT_GT(walked, 60u);
  EXPECT_EQ(form.lblStatus->text(), "Skipped by the exclusion mask: 1");
  // Both questions are answered with No, so the row and the window are still there for the Russian
  // half of the test.
  prompts_->Answer("Delete the row?", false);
  PressKeyOnGrid(Qt::Key_F8);
  prompts_->Answer("Stop working?", false);
  form.close();
  for (const std::string& asked : prompts_->Asked()) {
    EXPECT_FALSE(HasCyrillic(QString::fromStdString(asked))) << asked;
  }

  Click(form.btnLanguage);
  // Texts are compared whole, so a Russian caption that merely contains an English word is no
  // failure. The set also makes it harmless if one of the texts added by hand below is in the
  // table already.
  std::set<QString> english;
  for (const captions::Caption& c : captions::kEnglish)
    english.insert(QString::fromUtf8(c.english));
  for (const QString extra : {"Status", "Generate", "View", "Save As", "Russian Labels",
                              "Top Title", "Press F8 to delete row"}) {
    english.insert(extra);
  }
  for (const auto& [name, text] : ShownTexts(form)) {
    // The button names the other language in its own words.
    if (name == "btnLanguage") continue;
    // The absence of Cyrillic cannot be the test for every control here, so the general check is
    // that no text equals an English caption. Header cells and the window title get the stricter
    // check as well.
    EXPECT_EQ(english.count(text), 0u) << name << ": " << text.toStdString();
    // rfind with start 0 can match only at the beginning, so this is a prefix test: "header 3"
    // passes it. "№" is allowed by name because HasCyrillic returns false for it.
    if (name.rfind("header", 0) == 0 || name == "window title") {
      EXPECT_TRUE(text.isEmpty() || HasCyrillic(text) || text == "№") << name;
    }
  }
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Пропущено по маске исключения: 1");
}

TEST_F(LanguageTest, TheLanguageChosenIsKeptAndShownAtTheNextStart) {
  {
    TForm1& form = MakeForm();
    Click(form.btnLanguage);
    // The file is read while the first form still exists, so the choice must have been stored by
    // the click itself and not on closing. The default "-" would show that the key is absent.
    EXPECT_EQ(IniFile(IniPath()).ReadString("WIZARD", "WindowLanguage", "-"), "English");
  }
  TForm1& again = MakeForm();
  // The trailing space belongs to the built-in caption. The tests with an edited set use "Next >>"
  // without it, which tells the two sources apart.
  EXPECT_EQ(again.btnNext->text(), "Next >> ");
  EXPECT_EQ(again.btnLanguage->text(), "Russian");
  EXPECT_EQ(again.windowTitle(), "Web page generator from a file list");
  EXPECT_EQ(again.lblStatus->text(), "Status");
  EXPECT_EQ(again.StringGrid1->model()->index(0, 1).data().toString(), "Title");
  // Switching back has to be stored as well; otherwise the third form would start in English like
  // the second.
  Click(again.btnLanguage);
  TForm1& third = MakeForm();
  EXPECT_EQ(third.btnNext->text().toStdString(), "Далее >> ");
  EXPECT_EQ(third.btnLanguage->text(), "English");
}

TEST_F(LanguageTest, FirstSwitchShowsTheBuiltInEnglishSetAndStoresItForATranslator) {
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnLanguage->text(), "Russian");
  EXPECT_EQ(form.btnNext->text(), "Next >> ");
  EXPECT_EQ(form.GroupBox1->title(), " Table columns");
  EXPECT_EQ(form.btnCheck->text(), "Check");
  EXPECT_EQ(form.btnGenAllHTM->text(), "Generate All Files");
  const IniFile ini(IniPath());
  // The section comes back as name and value pairs in file order, so the order in which the set
  // was written can be checked as well as its content.
  const auto english = ini.ReadSectionValues("English");
  // Every captioned control but the status line and the version, in component order.
  std::vector<std::string> expected;
  for (QWidget* component : form.Components()) {
    const std::string name = component->objectName().toStdString();
    if (name == "lblStatus" || name == "lblVersion") continue;
    // EnglishCaption gives a null pointer for a control without a caption, which keeps edit boxes
    // and the like out of the list. The language button is accepted by its name, whatever the
    // table says about it.
    if (captions::EnglishCaption(name) != nullptr || name == "btnLanguage")
      expected.push_back(name);
  }
  // The sizes must agree before the loop starts, because it uses one index for both lists and
  // would read past the end of the shorter one.
  ASSERT_EQ(english.size(), expected.size());
  for (size_t i = 0; i < english.size(); ++i) EXPECT_EQ(english[i].first, expected[i]) << i;
  EXPECT_EQ(ini.ReadString("English", "chkImportDescriptions", "-"),
            "Descriptions from descript.ion and FILE_ID.DIZ");
  // The Russian set is built in and needs no copy.
  EXPECT_TRUE(ini.ReadSectionValues("Russian").empty());
}

TEST_F(LanguageTest, AnEditedEnglishSetShowsAndTheNextClickBringsRussianBack) {
  // The set names just two controls, so one form shows both sources at once: btnNext and Label1
  // from the file, btnPrev from the built-in table.
  WriteBytes(IniPath(), "[English]\r\nbtnNext=Next >>\r\nLabel1=Choose the list\r\n");
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnNext->text(), "Next >>");
  EXPECT_EQ(form.Label1->text(), "Choose the list");
  // A control the file's set does not name gets its built-in English caption.
  EXPECT_EQ(form.btnPrev->text(), "<< Back");
  EXPECT_EQ(form.btnLanguage->text(), "Russian");
  Click(form.btnLanguage);
  // The file has no [Russian] section, so the way back ends at the built-in captions, including
  // the trailing space that the edited English one lacks.
  EXPECT_EQ(form.btnNext->text().toStdString(), "Далее >> ");
  EXPECT_EQ(form.Label1->text().toStdString(), "Выберите  список программ из каталога или файла");
  EXPECT_EQ(form.btnLanguage->text(), "English");
  // The translator's set is left as it was written.
  EXPECT_EQ(IniFile(IniPath()).ReadSectionValues("English").size(), 2u);
}

TEST_F(LanguageTest, KeysMatchWithoutCaseAndEmptyValuesOrUncaptionedControlsAreIgnored) {
  // Each key is a case of its own: a name in the wrong case, an empty value, two controls that
  // have no caption, a name no control bears, and the status line in capitals.
  WriteBytes(IniPath(),
             "[English]\r\nbtnnext=Next >>\r\nbtnClose=\r\nStringGrid1=grid\r\n"
             "edtTopTitle=title\r\nNoSuchControl=x\r\nLBLSTATUS=Zustand\r\n");
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnNext->text(), "Next >>");
  // An empty value counts as no value: the button gets its built-in caption and does not go blank.
  EXPECT_EQ(form.btnClose->text(), "Close");
  // The edit box holds the user's data, so neither the key in the file nor the switch to English
  // touches it. Its Russian prefix stays.
  EXPECT_EQ(form.edtTopTitle->text().toStdString(), "Содержимое " + AppDir());
  // The status line shows the program's messages, never a caption.
  EXPECT_EQ(form.lblStatus->text(), "Status");
}

TEST_F(LanguageTest, TheStatusLineIsSaidAgainInTheOtherLanguage) {
  TForm1& form = MakeForm();
  WriteFiles(TempPath("empty"), {});
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("empty")));
  Click(form.btnNext);
  Click(form.btnNext);
  // The message has the directory and the mask inside it. Saying it in the other language means
  // building it again from these parts; a table of finished texts could not hold it.
  const std::string russian = "В каталоге " + TempPath("empty") + " нет файлов по маске *.*";
  EXPECT_EQ(form.lblStatus->text().toStdString(), russian);
  Click(form.btnLanguage);
  EXPECT_EQ(form.lblStatus->text().toStdString(),
            "No files in " + TempPath("empty") + " match the mask *.*");
  // Going back must give the very same text, so the parts of the message have to outlast more than
  // one switch.
  Click(form.btnLanguage);
  EXPECT_EQ(form.lblStatus->text().toStdString(), russian);
}

TEST_F(LanguageTest, WhatTheFilesRussianSetNamesWinsOverTheBuiltInOne) {
  // Two controls are named and the others are not, so the file's set is laid over the built-in one
  // control by control and does not replace it as a whole.
  WriteBytes(IniPath(), "[Russian]\r\nbtnLanguage=Язык\r\nbtnNext=Вперёд\r\n");
  TForm1& form = MakeForm();
  EXPECT_EQ(form.btnLanguage->text().toStdString(), "Язык");
  EXPECT_EQ(form.btnNext->text().toStdString(), "Вперёд");
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnLanguage->text(), "Russian");
  EXPECT_EQ(form.btnNext->text(), "Next >> ");
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnLanguage->text().toStdString(), "Язык");
  EXPECT_EQ(form.btnNext->text().toStdString(), "Вперёд");
  EXPECT_EQ(form.btnPrev->text().toStdString(), "<< Назад");
}

TEST_F(LanguageTest, AnUnwritableSettingsFileStopsTheSwitchBeforeAnythingChanges) {
  TForm1& form = MakeForm();
  // The settings file's folder is removed after the form has been built, so the start succeeds and
  // the first write is what fails.
  std::filesystem::remove_all(AppDir());
  Click(form.btnLanguage);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Не удалось записать в " + IniPath());
  // The button still offers English, which fixes the order of the steps: the choice is stored
  // first and the captions change after that. The reverse order would show a language that the
  // next start does not know of.
  EXPECT_EQ(form.btnLanguage->text(), "English");
  EXPECT_EQ(form.btnNext->text().toStdString(), "Далее >> ");
}

TEST_F(LanguageTest, QtsOwnDialogsSpeakTheLanguageOfTheCaptionsShown) {
  TForm1& form = MakeForm();
  // A text of Qt's own question boxes, as Qt's translations hold it.
  const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  EXPECT_EQ(cancel().toStdString(), "Отмена");
  Click(form.btnLanguage);
  // "Cancel" is also the source text, which translate returns when no installed translator has an
  // entry for it.
  EXPECT_EQ(cancel(), "Cancel");
  Click(form.btnLanguage);
  EXPECT_EQ(cancel().toStdString(), "Отмена");
}

}  // namespace
}  // namespace zentrova::gui::testing
