// The wizard installed where its program folder cannot be written: the settings live in the
// user's configuration folder and the directory boxes start at the home folder.
#include <sys/stat.h>

#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "gui_support.h"
#include "path_edit.h"
#include "settings/ini_file.h"
#include "support/scoped_env.h"

namespace zentrova::gui::testing {
namespace {

namespace fs = std::filesystem;
using zentrova::testing::ScopedEnv;

class InstalledTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    fs::create_directories(Home());
    config_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", TempPath("config").c_str());
    home_ = std::make_unique<ScopedEnv>("HOME", Home().c_str());
    // Where the running program and its environment say, as in real use.
    services_.locateSettings = nullptr;
  }
  void TearDown() override {
    ::chmod(AppDir().c_str(), 0755);
    config_.reset();
    home_.reset();
    FormTest::TearDown();
  }

  // The program folder as an installation leaves it: nobody may write there.
  void MakeProgramFolderReadOnly() { ASSERT_EQ(::chmod(AppDir().c_str(), 0555), 0); }
  std::string Home() const { return TempPath("home"); }
  std::string UserIni() const { return TempPath("config/zentrova/zentrova.ini"); }
  bool ProgramFolderEmpty() const { return fs::is_empty(AppDir()); }

  std::unique_ptr<ScopedEnv> config_;
  std::unique_ptr<ScopedEnv> home_;
};

TEST_F(InstalledTest, TheWholeWizardReachesTheFinishPageAndWritesTheSite) {
  MakeProgramFolderReadOnly();
  WriteFiles(TempPath("files"), {{"one.zip", "1"}, {"two.zip", "22"}});
  WriteFiles(TempPath("texts"), {{"one.txt", "First program\r\nWhat it does\r\n"}});
  WriteFiles(TempPath("html"), {});
  TForm1& form = MakeForm();
  EXPECT_EQ(form.FIniFileName, UserIni());
  // No settings yet: the boxes start at the home folder, not at the program's folder.
  EXPECT_EQ(form.DirectoryEdit1->text().toStdString(), Home() + "/");
  EXPECT_EQ(form.HTMLdir->text().toStdString(), Home() + "/");

  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
  Click(form.btnNext);
  ASSERT_EQ(Page(), 1);
  form.DirTexts->setText(QString::fromStdString(TempPath("texts")));
  form.DirImages->setText(QString::fromStdString(TempPath("files")));
  Click(form.btnNext);
  ASSERT_EQ(Page(), 2);
  EXPECT_EQ(form.FileList().Cell(1, 1), "First program");
  Click(form.btnNext);
  Click(form.btnNext);
  ASSERT_EQ(Page(), 4);
  // Leaving the Output page saves the settings: into the user's folder, made now.
  EXPECT_FALSE(Exists(TempPath("config")));
  Click(form.btnNext);
  ASSERT_EQ(Page(), 5);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(fs::status(TempPath("config/zentrova")).permissions(), fs::perms::owner_all);

  form.HTMLdir->setText(QString::fromStdString(TempPath("html")));
  for (int i = 0; i < 4; ++i) prompts_->SaveAsProposed();
  Click(form.btnGenAllHTM);
  for (const char* name : {"index.htm", "top.htm", "cat.htm", "list.htm"}) {
    EXPECT_TRUE(Exists(TempPath(std::string("html/") + name))) << name;
  }
  EXPECT_NE(ReadBytes(TempPath("html/list.htm")).find("First program"), std::string::npos);
  EXPECT_TRUE(form.FGenerated);
  EXPECT_TRUE(errors_.empty());

  const IniFile ini(UserIni());
  EXPECT_EQ(ini.ReadString("INIT", "Files", "-"), TempPath("files"));
  EXPECT_EQ(ini.ReadString("INIT", "Text", "-"), TempPath("texts"));
  EXPECT_EQ(ini.ReadString("COLOR", "FontBack", "-"), "FFFFFF");
  // Nothing was written beside the program (root could have, so this is checked too).
  EXPECT_TRUE(ProgramFolderEmpty());

  // The next start finds the settings again.
  TForm1& again = MakeForm();
  EXPECT_EQ(again.DirectoryEdit1->text().toStdString(), TempPath("files"));
  EXPECT_EQ(again.DirTexts->text().toStdString(), TempPath("texts"));
}

TEST_F(InstalledTest, TheCaptionSetsGoToTheSameUserFile) {
  MakeProgramFolderReadOnly();
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(form.btnLanguage->text(), "Russian");
  // Every captioned control but the status line and the version, and the choice itself.
  EXPECT_EQ(IniFile(UserIni()).ReadSectionValues("English").size(), 69u);
  EXPECT_EQ(IniFile(UserIni()).ReadString("WIZARD", "WindowLanguage", "-"), "English");
  EXPECT_TRUE(ProgramFolderEmpty());
}

TEST_F(InstalledTest, AZentrovaIniBesideTheProgramMakesItAPortableCopy) {
  WriteBytes(IniPath(), "[INIT]\r\nText=/portable/texts\r\n");
  TForm1& form = MakeForm();
  EXPECT_EQ(form.FIniFileName, IniPath());
  EXPECT_EQ(form.DirTexts->text(), "/portable/texts");
  // A portable copy's other boxes start at the program's folder.
  EXPECT_EQ(form.DirImages->text().toStdString(), AppDir());
  ShowPage(4);
  Click(form.btnNext);
  EXPECT_EQ(IniFile(IniPath()).ReadString("INIT", "Images", "-"), AppDir());
  EXPECT_FALSE(Exists(TempPath("config")));
}

TEST_F(InstalledTest, WithoutXdgConfigHomeTheFileGoesUnderTheHomeFolder) {
  ::unsetenv("XDG_CONFIG_HOME");
  MakeProgramFolderReadOnly();
  TForm1& form = MakeForm();
  EXPECT_EQ(form.FIniFileName, Home() + "/.config/zentrova/zentrova.ini");
  ShowPage(4);
  Click(form.btnNext);
  EXPECT_EQ(Page(), 5);
  EXPECT_TRUE(Exists(Home() + "/.config/zentrova/zentrova.ini"));
}

}  // namespace
}  // namespace zentrova::gui::testing
