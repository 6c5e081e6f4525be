// The modern site in the wizard: the choice on the Output page, what it disables and shows,
// "Generate All Files" into a folder asked for once, its progress, View and the settings file.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <initializer_list>

#include "gui_support.h"
#include "modern/picture_thumbnail.h"
#include "modern/sha256.h"
#include "modern/thumbnails.h"
#include "path_edit.h"
#include "preview_picture.h"
#include "settings/ini_file.h"
#include "support/picture_fixtures.h"

namespace zentrova::gui::testing {
namespace {

// Drives the real form with the modern site chosen and compares what lands on disk, in the status
// line and in the recorded questions and errors. A test usually sets the folder answer with
// ChooseFolder, lets Ready bring the form to the finish page and then clicks "Generate All Files".
// Disabled and Shown turn the state of controls into lists of names, so that one comparison covers
// many controls and a failure says which one differs.
class ModernTest : public FormTest {
 protected:
  // Folder dialogs answer with the folder given and note the folder they were opened on.
  void ChooseFolder(const std::string& folder) {
    // The folder is captured by value because the dialog function runs long after ChooseFolder has
    // returned. The fixture is captured by pointer so that the calls can be noted in folderAsked_.
    services_.browseDirectory = [this, folder](QWidget*, const QString& current) {
      folderAsked_.push_back(current.toStdString());
      return std::optional<QString>(QString::fromStdString(folder));
    };
  }
  // Two scanned files, one with a description holding markup, the modern site chosen, on the
  // finish page; the HTML directory does not exist yet.
  TForm1& Ready() {
    TForm1& form = MakeForm();
    // The contents differ, "1" and "22", so a checksum tells which file it belongs to.
    WriteFiles(TempPath("files"), {{"one.zip", "1"}, {"two.zip", "22"}});
    // Only one.zip has a text. Its first line becomes the title "Первый", while two.zip is listed
    // under its own file name; the checksum test relies on the order that follows from this.
    WriteFiles(TempPath("texts"), {{"one.txt", "Первый\r\nОписание <b>один</b>\r\n"}});
    form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
    form.DirTexts->setText(QString::fromStdString(TempPath("texts")));
    form.DirImages->setText(QString::fromStdString(TempPath("files")));
    // Next on page 1 is what runs the scan, so the three source folders have to be set before it.
    ShowPage(1);
    Click(form.btnNext);
    ShowPage(4);
    Click(form.rbtnModern);
    // This has to come after DirectoryEdit1 is set, because a change there is copied into HTMLdir
    // and would overwrite the folder.
    form.HTMLdir->setText(QString::fromStdString(TempPath("html")));
    ShowPage(5);
    return form;
  }
  // Names come out in the order of the arguments, so expected lists must keep that order.
  // isEnabled is also false for a control whose parent is disabled, not just for one disabled
  // directly.
  static std::vector<std::string> Disabled(std::initializer_list<QWidget*> controls) {
    std::vector<std::string> names;
    for (QWidget* control : controls) {
      if (!control->isEnabled()) names.push_back(control->objectName().toStdString());
    }
    return names;
  }
  // isHidden is used because isVisible would be false for every picture while another page is
  // current. That lets a test ask for the pictures before it has opened the Output page.
  static std::vector<std::string> Shown(const TForm1& form) {
    std::vector<std::string> names;
    for (QWidget* picture : {form.imgFrame, form.imgNoFrame, form.imgAsTable, form.imgTitleTable,
                             form.imgAsList, form.imgModern}) {
      if (!picture->isHidden()) names.push_back(picture->objectName().toStdString());
    }
    return names;
  }

  // One entry per dialog, in order of the calls, so a test can check both how often the folder was
  // asked for and where the dialog opened.
  std::vector<std::string> folderAsked_;
};

TEST_F(ModernTest, TheChoiceDisablesWhatOnlyTheClassicPagesHaveAndShowsItsPicture) {
  TForm1& form = MakeForm();
  ShowPage(4);
  EXPECT_TRUE(form.rbtnClassic->isChecked());
  Click(form.chkFrame);  // no frameset: its button and picture come back so
  Click(form.rbtnAsList);
  // The list mixes controls the modern site has no use for with eight that must stay usable, such
  // as HTMLdir and btnView. Disabling too much therefore fails the test as surely as disabling too
  // little.
  const std::initializer_list<QWidget*> controls = {
      form.chkFrame,     form.GroupBox2,   form.GroupBox3,   form.Label3,        form.Label14,
      form.edtMainName,  form.edtTopName,  form.btnFrame,    form.edtCatName,    form.btnCat,
      form.edtListName,  form.btnGenerate, form.edtTopTitle, form.HTMLdir,       form.btnCheck,
      form.btnGenAllHTM, form.btnView,     form.chkPicture,  form.chkGIFasAnchor};
  // btnFrame is off already because the frameset box was cleared above. This is the state that has
  // to come back at the end.
  EXPECT_EQ(Disabled(controls), std::vector<std::string>{"btnFrame"});

  Click(form.rbtnModern);
  EXPECT_EQ(Disabled(controls),
            (std::vector<std::string>{"chkFrame", "GroupBox3", "Label3", "Label14", "edtMainName",
                                      "edtTopName", "btnFrame", "edtCatName", "btnCat",
                                      "edtListName", "btnGenerate"}));
  EXPECT_EQ(Shown(form), std::vector<std::string>{"imgModern"});
  // Shown tells only that the picture is not hidden itself. Here the Output page is current, so
  // the picture must really be on the screen.
  EXPECT_TRUE(form.imgModern->isVisible());

  Click(form.rbtnClassic);
  // Going back must not simply enable everything: btnFrame depends on chkFrame, which is still
  // cleared, so it stays disabled.
  EXPECT_EQ(Disabled(controls), std::vector<std::string>{"btnFrame"});
  EXPECT_EQ(Shown(form), (std::vector<std::string>{"imgNoFrame", "imgAsList"}));
  EXPECT_FALSE(form.chkFrame->isChecked());
}

TEST_F(ModernTest, GenerateAllAsksOnceForTheFolderAndWritesTheWholeSite) {
  const std::string site = TempPath("site");
  ChooseFolder(site);
  TForm1& form = Ready();
  Click(form.btnGenAllHTM);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // Proposed: the HTML directory, made first so that the dialog can open in it.
  EXPECT_EQ(folderAsked_, std::vector<std::string>{TempPath("html")});
  EXPECT_TRUE(std::filesystem::is_directory(TempPath("html")));
  // The target folder is new and holds no foreign files, so there is nothing to ask about.
  EXPECT_TRUE(prompts_->Asked().empty());
  for (const char* name : {"index.html", "data/index.js", "feed.xml", "assets/site.css",
                           "assets/site.js", ".zentrova-site"}) {
    EXPECT_TRUE(Exists(site + "/" + name)) << name;
  }
  EXPECT_FALSE(Exists(site + "/index.htm"));
  EXPECT_FALSE(Exists(site + "/list.htm"));
  // A flat collection of two files shows them on the entry page, titled by its folder's name.
  const std::string entry = ReadBytes(site + "/index.html");
  // The tags from the description file arrive in the page as they were written, not as escaped
  // text.
  EXPECT_NE(entry.find("Описание <b>один</b>"), std::string::npos);
  EXPECT_NE(entry.find("<title>files</title>"), std::string::npos);
  // The number counts pages, not files: the data, feed and assets checked above are not in it,
  // which leaves the entry page alone.
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Записано страниц: 1 в " + site);
  // The dialog's answer goes back into the HTML directory box, replacing the folder that was
  // proposed. View then opens the page from there.
  EXPECT_EQ(form.HTMLdir->text().toStdString(), site);
  EXPECT_TRUE(form.FGenerated);
  Click(form.btnView);
  EXPECT_EQ(opened_, std::vector<std::string>{site + "/index.html"});
}

TEST_F(ModernTest, TheOutputPageTurnsChecksumsAndThumbnailsOnAndOffAndKeepsThem) {
  // The abilities depend on the build. Without them the boxes could not be used as below, so the
  // test is skipped and does not fail.
  if (!Sha256Available() || !ThumbnailsAvailable()) {
    GTEST_SKIP() << "this build makes no checksums or thumbnails";
  }
  const std::string site = TempPath("site");
  ChooseFolder(site);
  // The picture of one.zip, found by its name beside it.
  WriteBytes(TempPath("files") + "/one.gif", zentrova::testing::TinyGif());
  TForm1& form = Ready();
  ShowPage(3);
  Click(form.chkPicture);
  ShowPage(4);
  // The starting values differ: checksums are off and thumbnails are on. One click on chkChecksums
  // therefore gives a first run with both.
  EXPECT_TRUE(form.chkChecksums->isEnabled());
  EXPECT_FALSE(form.chkChecksums->isChecked());
  EXPECT_TRUE(form.chkThumbnails->isChecked());
  Click(form.chkChecksums);
  ShowPage(5);
  Click(form.btnGenAllHTM);
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  // sha256sum's sums of "22" and "1", in the list's order (by title: "two.zip", "Первый").
  EXPECT_EQ(ReadBytes(site + "/SHA256SUMS"),
            "785f3ec7eb32f30b90cd0fcf3657d388b5ff4297f2f9716ff66e9b69c05ddd09  two.zip\n"
            "6b86b273ff34fce19d6b804eff5a3f5747ada4eaa22f1d49c01e52ddb7875b4b  one.zip\n");
  const std::string thumb = ThumbnailName("one.gif");
  EXPECT_TRUE(Exists(site + "/" + thumb));
  EXPECT_NE(ReadBytes(site + "/index.html").find("<img src=\"" + thumb + "\""), std::string::npos);

  // The second run goes into the same folder with both options off. It has to remove what the
  // first one left, or the site would keep a SHA256SUMS and thumbnails that no longer belong to
  // it.
  ShowPage(4);
  Click(form.chkChecksums);
  Click(form.chkThumbnails);
  ShowPage(5);
  Click(form.btnGenAllHTM);
  EXPECT_FALSE(Exists(site + "/SHA256SUMS"));
  EXPECT_FALSE(Exists(site + "/thumbs"));
  // Without a thumbnail the page points at the picture itself, relative to the site: from "site"
  // one step up and into "files" gives ../files/one.gif.
  EXPECT_NE(ReadBytes(site + "/index.html").find("<img src=\"../files/one.gif\""),
            std::string::npos);

  // Kept in the settings file, and the classic pages have neither.
  ShowPage(4);
  // Checksums go on again while thumbnails stay off. The stored values are then "1" and "0", so
  // two keys mixed up in the file would be noticed.
  Click(form.chkChecksums);
  // Leaving the Output page with Next is what writes the settings; the clicks on the boxes alone
  // are not relied on here.
  Click(form.btnNext);
  EXPECT_EQ(IniFile(IniPath()).ReadString("WIZARD", "Checksums", "-"), "1");
  EXPECT_EQ(IniFile(IniPath()).ReadString("WIZARD", "Thumbnails", "-"), "0");
  ShowPage(4);
  Click(form.rbtnClassic);
  EXPECT_FALSE(form.chkChecksums->isEnabled());
  EXPECT_FALSE(form.chkThumbnails->isEnabled());
}

TEST_F(ModernTest, OnePagePerFileAndTheEnglishCaptionsGoIntoTheSiteAndTheStatusLine) {
  const std::string site = TempPath("site");
  ChooseFolder(site);
  TForm1& form = Ready();
  ShowPage(4);
  Click(form.rbtnSeparateFiles);
  // The language is switched after the scan and before the run, so the site and its message must
  // take the language that holds when the run starts.
  ShowPage(0);
  Click(form.btnLanguage);
  ShowPage(5);
  Click(form.btnGenAllHTM);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_TRUE(Exists(site + "/files/one.html"));
  EXPECT_TRUE(Exists(site + "/files/two.html"));
  // Three pages are the entry page and one page for each of the two files.
  EXPECT_EQ(form.lblStatus->text().toStdString(), "3 pages written to " + site);
}

TEST_F(ModernTest, ACancelledFolderDialogWritesNothing) {
  services_.browseDirectory = [this](QWidget*, const QString& current) -> std::optional<QString> {
    folderAsked_.push_back(current.toStdString());
    return std::nullopt;
  };
  TForm1& form = Ready();
  // A marker text. A cancelled run must leave the status line alone, and any message it wrote
  // would replace this word.
  form.lblStatus->setText("before");
  Click(form.btnGenAllHTM);
  EXPECT_EQ(folderAsked_.size(), 1u);
  // The proposed folder may have been made for the dialog to open in, so the check is that nothing
  // is in it, not that it does not exist.
  EXPECT_TRUE(ListTree(TempPath("html")).empty());
  EXPECT_EQ(form.lblStatus->text(), "before");
  EXPECT_EQ(form.HTMLdir->text().toStdString(), TempPath("html"));
  EXPECT_FALSE(form.FGenerated);
}

TEST_F(ModernTest, FilesNoEarlierRunWroteAreNamedAndReplacedOnlyOnYes) {
  const std::string site = TempPath("html");
  ChooseFolder(site);
  TForm1& form = Ready();
  WriteBytes(site + "/index.html", "mine");
  // The question gives the number of foreign files in brackets and then their paths. Here one file
  // is in the way, hence (1) and a single line after the line break.
  const std::string question = "В папке " + site +
                               " есть файлы, которые эта программа не записывала (1). "
                               "Заменить их?\n" +
                               site + "/index.html";
  prompts_->Answer(question, false);
  Click(form.btnGenAllHTM);
  EXPECT_EQ(ReadBytes(site + "/index.html"), "mine");
  // A No stops the whole run, not just the one file: the assets and data, which clash with
  // nothing, are not written either.
  EXPECT_EQ(ListTree(site), std::vector<std::string>{"index.html"});
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Страницы не записаны");
  EXPECT_FALSE(form.FGenerated);

  prompts_->Answer(question, true);
  Click(form.btnGenAllHTM);
  EXPECT_NE(ReadBytes(site + "/index.html"), "mine");
  EXPECT_TRUE(form.FGenerated);
  // The site is the program's own now: the next run asks nothing.
  Click(form.btnGenAllHTM);
  // Three runs and two questions: the first was answered No, the second Yes, and the third found
  // its own files.
  EXPECT_EQ(prompts_->Asked().size(), 2u);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ModernTest, AFileThatCannotBeWrittenWhereItGoesStopsTheRunBeforeTheFirst) {
  const std::string site = TempPath("html");
  ChooseFolder(site);
  TForm1& form = Ready();
  // A directory takes the name that the data file needs, so this file can be neither created nor
  // replaced.
  std::filesystem::create_directories(site + "/data/index.js");
  Click(form.btnGenAllHTM);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Не удалось создать " + site + "/data/index.js"), std::string::npos)
      << errors_[0];
  // The assets come before data/index.js in a normal run. That they are absent shows that the
  // targets are checked before writing begins, not one by one on the way.
  EXPECT_EQ(ListTree(site), (std::vector<std::string>{"data", "data/index.js"}));
  EXPECT_TRUE(prompts_->Asked().empty());
  EXPECT_FALSE(form.FGenerated);
}

// What the progress display was told.
struct Told {
  // The record lives in the test and not in the progress object, so it can still be read when the
  // run has finished and the object may be gone.
  std::vector<int> done;
  int total = 0;
  std::string label;
};

// Progress that the person stops at a given step.
class StoppingProgress : public RunProgress {
 public:
  // The record is borrowed, so it must outlive this object. The test keeps it in a local variable
  // declared before the form is made.
  StoppingProgress(int stopAt, Told* told) : stopAt_(stopAt), told_(told) {}
  bool Step(int done, int total, const QString& label) override {
    told_->done.push_back(done);
    told_->total = total;
    told_->label = label.toStdString();
    // Returning false stops the run. The calls are counted, not the value of done: with stopAt 3
    // the sizes 1 and 2 give true, and the third call gives 3 < 3, which is false.
    return static_cast<int>(told_->done.size()) < stopAt_;
  }

 private:
  int stopAt_;
  Told* told_;
};

TEST_F(ModernTest, TheProgressCanStopTheRunWhichKeepsWhatItWroteAndSaysSo) {
  Told told;
  services_.startProgress = [&told](QWidget*) -> std::unique_ptr<RunProgress> {
    return std::make_unique<StoppingProgress>(3, &told);
  };
  const std::string site = TempPath("html");
  ChooseFolder(site);
  TForm1& form = Ready();
  Click(form.btnGenAllHTM);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // The two assets, then the first piece of the data (the first sorted order); the run
  // stopped there, before the rest of the data, the feed and the entry page.
  EXPECT_EQ(told.done, (std::vector<int>{1, 2, 3}));
  // The total covers the whole planned run and is given although the run ends at step 3, so it
  // must be known before the writing is done.
  EXPECT_EQ(told.total, 16);
  EXPECT_EQ(told.label, "Записывается сайт");
  // This file belongs to the third step and is on disk although that step said stop, so a step is
  // reported after its file has been written.
  EXPECT_TRUE(Exists(site + "/data/order-title-asc-0.js"));
  EXPECT_FALSE(Exists(site + "/data/rows-0.js"));
  EXPECT_FALSE(Exists(site + "/index.html"));
  // Three files were written but no page, so the count is 0.
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Прервано; записано страниц: 0 в " + site);

  // What it wrote is the program's own: the next run replaces it without a question.
  services_.startProgress = nullptr;
  // Another form starts over with the same folder. That the files there are the program's own must
  // therefore be found in the folder, not in the memory of the first form.
  TForm1& again = Ready();
  Click(again.btnGenAllHTM);
  EXPECT_TRUE(prompts_->Asked().empty());
  EXPECT_TRUE(Exists(site + "/index.html"));
  EXPECT_EQ(again.lblStatus->text().toStdString(), "Записано страниц: 1 в " + site);
}

TEST_F(ModernTest, TheChoiceIsKeptInTheSettingsFile) {
  {
    TForm1& form = MakeForm();
    ShowPage(4);
    Click(form.rbtnModern);
    Click(form.btnNext);
    EXPECT_EQ(IniFile(IniPath()).ReadString("WIZARD", "SiteStyle", "-"), "Modern");
  }
  TForm1& again = MakeForm();
  EXPECT_TRUE(again.rbtnModern->isChecked());
  EXPECT_FALSE(again.rbtnClassic->isChecked());
  // The form has just been built and nothing was clicked, so the picture and the disabled controls
  // must follow from the loaded setting alone.
  EXPECT_EQ(Shown(again), std::vector<std::string>{"imgModern"});
  EXPECT_FALSE(again.chkFrame->isEnabled());
  EXPECT_FALSE(again.btnGenerate->isEnabled());
  ShowPage(4);
  // The way back is stored as a word of its own. Were the key left as it was, the next start would
  // still choose the modern site.
  Click(again.rbtnClassic);
  Click(again.btnNext);
  EXPECT_EQ(IniFile(IniPath()).ReadString("WIZARD", "SiteStyle", "-"), "Classic");
}

TEST_F(ModernTest, AStoredStyleOfNoKnownWordKeepsTheClassicPagesAndIsReported) {
  // The value is wrong only in its first letter, so the words are compared with regard to case.
  // The mask after it shows whether reading goes on beyond the bad key.
  WriteBytes(IniPath(), "[WIZARD]\r\nSiteStyle=modern\r\nFileMask=*.zip\r\n");
  TForm1& form = MakeForm();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Settings file " + IniPath() +
                            ", section [WIZARD], key SiteStyle: 'modern' is not Classic or Modern");
  EXPECT_TRUE(form.rbtnClassic->isChecked());
  EXPECT_TRUE(form.chkFrame->isEnabled());
  // A bad value costs only its own setting: the key that follows in the section is still applied.
  EXPECT_EQ(form.edtFileMask->text(), "*.zip");
}

TEST_F(ModernTest, TheChoiceHasBuiltInEnglishCaptions) {
  TForm1& form = MakeForm();
  EXPECT_EQ(form.GroupBox4->title().toStdString(), "Вид сайта");
  // The group's title and both radio buttons have to change with the language, and the second
  // click must bring the Russian texts back.
  Click(form.btnLanguage);
  EXPECT_EQ(form.GroupBox4->title().toStdString(), "Site style");
  EXPECT_EQ(form.rbtnClassic->text().toStdString(), "Classic");
  EXPECT_EQ(form.rbtnModern->text().toStdString(), "Modern");
  Click(form.btnLanguage);
  EXPECT_EQ(form.rbtnClassic->text().toStdString(), "Классический");
  EXPECT_EQ(form.rbtnModern->text().toStdString(), "Современный");
}

}  // namespace
}  // namespace zentrova::gui::testing
