// The modern site in the wizard: the choice on the Output page, what it disables and shows,
// Generate All Files into a folder asked for once, View, and the settings file.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "gui_support.h"
#include "path_edit.h"
#include "preview_picture.h"
#include "settings/ini_file.h"

namespace zentrova::gui::testing {
namespace {

class ModernTest : public FormTest {
 protected:
  // Folder dialogs answer with the folder given and record the folder they were opened on.
  void ChooseFolder(const std::string& folder) {
    services_.browseDirectory = [this, folder](QWidget*, const QString& current) {
      folderAsked_.push_back(current.toStdString());
      return std::optional<QString>(QString::fromStdString(folder));
    };
  }
  // A list of two scanned files with descriptions, the modern site chosen, on the finish page.
  TForm1& Ready() {
    TForm1& form = MakeForm();
    WriteFiles(TempPath("files"), {{"one.zip", "1"}, {"two.zip", "22"}});
    WriteFiles(TempPath("texts"), {{"one.txt", "Первый\r\nОписание <b>один</b>\r\n"}});
    form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
    form.DirTexts->setText(QString::fromStdString(TempPath("texts")));
    form.DirImages->setText(QString::fromStdString(TempPath("files")));
    ShowPage(1);
    Click(form.btnNext);
    ShowPage(4);
    Click(form.rbtnModern);
    form.HTMLdir->setText(QString::fromStdString(TempPath("html")));
    ShowPage(5);
    return form;
  }

  std::vector<std::string> folderAsked_;
};

TEST_F(ModernTest, TheChoiceDisablesTheClassicOptionsAndShowsItsPreview) {
  TForm1& form = MakeForm();
  ShowPage(4);
  EXPECT_TRUE(form.rbtnClassic->isChecked());
  Click(form.chkFrame);  // no frameset: its button and picture follow it back
  Click(form.rbtnModern);
  for (QWidget* w :
       std::initializer_list<QWidget*>{form.chkFrame, form.GroupBox3, form.btnFrame, form.btnCat,
                                       form.btnGenerate, form.edtMainName, form.edtListName}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{form.GroupBox2, form.HTMLdir, form.edtTopTitle,
                                                    form.btnGenAllHTM, form.btnView}) {
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  }
  EXPECT_TRUE(form.imgModern->isVisible());
  for (QWidget* w :
       std::initializer_list<QWidget*>{form.imgFrame, form.imgNoFrame, form.imgTitleTable}) {
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  }

  Click(form.rbtnClassic);
  EXPECT_TRUE(form.chkFrame->isEnabled());
  EXPECT_TRUE(form.btnGenerate->isEnabled());
  EXPECT_FALSE(form.btnFrame->isEnabled());
  EXPECT_TRUE(form.imgNoFrame->isVisible());
  EXPECT_TRUE(form.imgTitleTable->isVisible());
  EXPECT_FALSE(form.imgModern->isVisible());
}

TEST_F(ModernTest, GenerateAllAsksOnceForTheFolderAndWritesTheWholeSite) {
  const std::string site = TempPath("site");
  ChooseFolder(site);
  TForm1& form = Ready();
  Click(form.btnGenAllHTM);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(folderAsked_, std::vector<std::string>{TempPath("html")});
  EXPECT_TRUE(prompts_->Asked().empty());
  for (const char* name : {"index.html", "list-1.html", "rows.js", "feed.xml", "assets/site.css"}) {
    EXPECT_TRUE(Exists(site + "/" + name)) << name;
  }
  EXPECT_FALSE(Exists(site + "/index.htm"));
  EXPECT_NE(
      ReadBytes(site + "/list-1.html").find("<div class=\"zt-desc\">Описание <b>один</b><br>"),
      std::string::npos);
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Записано страниц: 2 в " + site);
  EXPECT_EQ(form.HTMLdir->text().toStdString(), site);
  EXPECT_TRUE(form.FGenerated);
  Click(form.btnView);
  EXPECT_EQ(opened_, std::vector<std::string>{site + "/index.html"});
}

TEST_F(ModernTest, FilesNoEarlierRunWroteAreReplacedOnlyOnYes) {
  const std::string site = TempPath("html");
  ChooseFolder(site);
  TForm1& form = Ready();
  WriteBytes(site + "/index.html", "mine");
  const std::string question =
      "В папке " + site + " есть файлы, которые эта программа не записывала (1). Заменить их?";
  prompts_->Answer(question, false);
  Click(form.btnGenAllHTM);
  EXPECT_EQ(ReadBytes(site + "/index.html"), "mine");
  EXPECT_FALSE(Exists(site + "/list-1.html"));
  prompts_->Answer(question, true);
  Click(form.btnGenAllHTM);
  EXPECT_NE(ReadBytes(site + "/index.html"), "mine");
  // The site is the program's own now: a second run asks nothing.
  Click(form.btnGenAllHTM);
  EXPECT_EQ(prompts_->Asked().size(), 2u);
}

TEST_F(ModernTest, TheChoiceIsKeptInTheSettingsFile) {
  {
    TForm1& form = MakeForm();
    ShowPage(4);
    Click(form.rbtnModern);
    Click(form.btnNext);
    EXPECT_EQ(IniFile(IniPath()).ReadString("INIT", "SiteStyle", "-"), "modern");
  }
  TForm1& again = MakeForm();
  EXPECT_TRUE(again.rbtnModern->isChecked());
  ShowPage(4);
  EXPECT_TRUE(again.imgModern->isVisible());
  EXPECT_FALSE(again.imgTitleTable->isVisible());
  EXPECT_FALSE(again.chkFrame->isEnabled());
}

TEST_F(ModernTest, EnglishCaptionsAreBuiltIn) {
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_EQ(form.GroupBox4->title().toStdString(), "Site style");
  EXPECT_EQ(form.rbtnClassic->text().toStdString(), "Classic (frames)");
  EXPECT_EQ(form.rbtnModern->text().toStdString(), "Modern (HTML5, search)");
  Click(form.btnLanguage);
  EXPECT_EQ(form.rbtnModern->text().toStdString(), "Современный (HTML5, поиск)");
}

}  // namespace
}  // namespace zentrova::gui::testing
