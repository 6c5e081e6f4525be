// The finish page: the generation buttons, Generate All and View.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "gui_support.h"
#include "html/htmlutil.h"
#include "path_edit.h"
#include "prompts.h"

namespace zentrova::gui::testing {
namespace {

// The tests queue their answers on prompts_ before the click that needs them, then compare Asked()
// with the entries SaveOf() builds, in the order the dialogs came.
class GenerateTest : public FormTest {
 protected:
  // The question of the save dialog offering a page of the HTML folder.
  std::string SaveOf(const std::string& name) const { return "save: " + Html(name); }
};

TEST_F(GenerateTest, GenerateWritesTheListPageWithTheDateAndColours) {
  TForm1& form = Ready();
  // Set directly, without the colour dialog, since only its way into the page matters here.
  form.FColFontBack = 0x336699;
  prompts_->SaveAsProposed();
  Click(form.btnGenerate);
  EXPECT_EQ(prompts_->Asked(), std::vector<std::string>{SaveOf("list.htm")});
  const std::string page = ReadBytes(Html("list.htm"));
  EXPECT_NE(page.find("17/12/26 - 10:30"), std::string::npos);
  // The expected text comes from ColorToHTML(), so the test does not repeat how the form's byte
  // order turns into an HTML colour.
  EXPECT_NE(page.find(ColorToHTML(0x336699)), std::string::npos);
  EXPECT_NE(page.find("two.zip"), std::string::npos);
  EXPECT_TRUE(form.FGenerated);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GenerateTest, ACancelledListDialogStillCountsAsGeneratedSoClosingAsksNothing) {
  TForm1& form = Ready();
  prompts_->Cancel();
  Click(form.btnGenerate);
  EXPECT_FALSE(Exists(Html("list.htm")));
  // The flag records that the list step was gone through, not that a file exists. That is why
  // close() below succeeds with no answer queued for a closing question.
  EXPECT_TRUE(form.FGenerated);
  EXPECT_TRUE(form.close());
}

TEST_F(GenerateTest, ADeclinedOverwriteKeepsTheOldPageAndAYesReplacesIt) {
  TForm1& form = Ready();
  WriteBytes(Html("list.htm"), "old");
  prompts_->SaveAsProposed();
  prompts_->Answer("Rewrite file " + Html("list.htm") + "?", false);
  Click(form.btnGenerate);
  EXPECT_EQ(ReadBytes(Html("list.htm")), "old");
  // A declined overwrite counts like a cancelled dialog: nothing is written, yet the flag is set.
  EXPECT_TRUE(form.FGenerated);
  // Both answers are queued again, because each click uses up one for the save dialog and one for
  // the overwrite question.
  prompts_->SaveAsProposed();
  prompts_->Answer("Rewrite file " + Html("list.htm") + "?", true);
  Click(form.btnGenerate);
  EXPECT_NE(ReadBytes(Html("list.htm")), "old");
}

TEST_F(GenerateTest, SeparateFilesWritesOnePagePerFileAfterOneSaveDialog) {
  TForm1& form = Ready();
  ShowPage(4);
  Click(form.rbtnSeparateFiles);
  ShowPage(5);
  prompts_->SaveAsProposed();
  Click(form.btnGenerate);
  // One dialog serves all pages. It proposes the page of the first file, and two.htm is written
  // without a dialog of its own.
  EXPECT_EQ(prompts_->Asked(), (std::vector<std::string>{SaveOf("one.htm")}));
  EXPECT_EQ(prompts_->SaveTitles(), (std::vector<std::string>{"Save the file pages"}));
  EXPECT_TRUE(Exists(Html("one.htm")));
  EXPECT_TRUE(Exists(Html("two.htm")));
  EXPECT_FALSE(Exists(Html("list.htm")));
  EXPECT_TRUE(form.FGenerated);
}

class FilePagesTest : public GenerateTest {
 protected:
  // One page per file, with pages one.htm (and two.htm when both) there already.
  TForm1& ReadyWithOldPages(bool both) {
    // The old pages are written last, after the choice of separate files, so that they are in
    // place when the test clicks Generate.
    TForm1& form = Ready();
    ShowPage(4);
    Click(form.rbtnSeparateFiles);
    ShowPage(5);
    WriteBytes(Html("one.htm"), "old one");
    if (both) WriteBytes(Html("two.htm"), "old two");
    return form;
  }
};

TEST_F(FilePagesTest, ExistingPagesAreNamedInOneQuestionWithTheirCount) {
  struct Case {
    bool both;
    Prompts::Reply reply;
    const char* question;
    bool oneReplaced;
    bool twoWritten;
  };
  // Yes replaces the old pages, No keeps them but still writes those that are new, and Cancel
  // writes nothing. With only one.htm there, No therefore leaves "old one" and creates two.htm,
  // while Cancel leaves the folder as it was.
  const Case cases[] = {
      {true, Prompts::Reply::kYes, "Rewrite 2 existing pages?", true, true},
      {true, Prompts::Reply::kNo, "Rewrite 2 existing pages?", false, false},
      {false, Prompts::Reply::kNo, "Rewrite 1 existing pages?", false, true},
      {false, Prompts::Reply::kCancel, "Rewrite 1 existing pages?", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question + std::string(c.both ? " both" : " one"));
    // Clears what the previous case wrote; otherwise a two.htm from there would be counted as an
    // existing page in the cases that expect one.
    std::filesystem::remove_all(Html());
    TForm1& form = ReadyWithOldPages(c.both);
    prompts_->SaveAsProposed();
    prompts_->AnswerFiles(c.question, c.reply);
    Click(form.btnGenerate);
    std::vector<std::string> named = {Html("one.htm")};
    if (c.both) named.push_back(Html("two.htm"));
    EXPECT_EQ(prompts_->FilesNamed(), named);
    EXPECT_EQ(ReadBytes(Html("one.htm")) != "old one", c.oneReplaced);
    // two.htm may be missing, old or new, and only the last counts as written. Exists() comes
    // first so that a missing page is not read.
    const bool twoNew = Exists(Html("two.htm")) && ReadBytes(Html("two.htm")) != "old two";
    EXPECT_EQ(twoNew, c.twoWritten);
    // Nothing left in the queue shows that both answers were really asked for.
    EXPECT_EQ(prompts_->Pending(), 0u);
    EXPECT_TRUE(errors_.empty());
  }
}

TEST_F(FilePagesTest, APageThatTwoRowsShareIsCountedOnceInTheStatusLine) {
  // one.zip and one.rar both get one.htm: two files in the folder, written three times.
  WriteFiles(TempPath("files"), {{"one.rar", "333"}});
  // Called after one.rar is written, so that the list made here includes it; the three rows
  // asserted below confirm this.
  TForm1& form = ReadyWithOldPages(false);
  // Without the old page there is nothing to overwrite, so the run needs no answer but the one for
  // the save dialog.
  std::filesystem::remove(Html("one.htm"));
  ASSERT_EQ(Column(kColPath).size(), 3u);
  prompts_->SaveAsProposed();
  Click(form.btnGenerate);
  EXPECT_TRUE(Exists(Html("one.htm")));
  EXPECT_TRUE(Exists(Html("two.htm")));
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Записано страниц: 2 в " + Html() + "/");
}

TEST_F(FilePagesTest, TheDialogChoosesTheFolderOfAllPages) {
  TForm1& form = ReadyWithOldPages(false);
  WriteFiles(TempPath("elsewhere"), {});
  // Only the folder of this path is used. The file name typed in the dialog is dropped, or the
  // links to one.htm and two.htm would lead nowhere.
  prompts_->Save(TempPath("elsewhere/renamed.htm"));
  Click(form.btnGenerate);
  // Each page keeps the name the catalogue links to; nothing was there, so nothing is asked.
  EXPECT_TRUE(Exists(TempPath("elsewhere/one.htm")));
  EXPECT_TRUE(Exists(TempPath("elsewhere/two.htm")));
  EXPECT_FALSE(Exists(TempPath("elsewhere/renamed.htm")));
  EXPECT_EQ(ReadBytes(Html("one.htm")), "old one");
  EXPECT_EQ(form.lblStatus->text().toStdString(),
            "Записано страниц: 2 в " + TempPath("elsewhere") + "/");
}

TEST_F(FilePagesTest, ACancelledDialogWritesNoPage) {
  TForm1& form = ReadyWithOldPages(false);
  prompts_->Cancel();
  Click(form.btnGenerate);
  // two.htm is the one to look for, since one.htm is there from the setup in any case.
  EXPECT_FALSE(Exists(Html("two.htm")));
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Страницы не записаны");
}

// Progress that the person stops after a number of steps.
class StoppingProgress : public RunProgress {
 public:
  StoppingProgress(int stopAt, std::vector<int>* seen) : stopAt_(stopAt), seen_(seen) {}
  // Counts its own calls by the length of the list and returns false to stop. With stopAt_ 2, the
  // first call sees 1 < 2 and goes on, the second sees 2 < 2 and stops.
  bool Step(int done, int, const QString&) override {
    seen_->push_back(done);
    return static_cast<int>(seen_->size()) < stopAt_;
  }

 private:
  int stopAt_;
  // Not owned: the list belongs to the test, which reads it after the run and must keep it alive
  // until then.
  std::vector<int>* seen_;
};

TEST_F(FilePagesTest, ALongRunShowsProgressAndStopsWhenCancelledKeepingWhatItWrote) {
  std::vector<int> steps;
  // The return type is spelled out because the lambda makes a pointer to the derived class, while
  // the service expects one to RunProgress.
  services_.startProgress = [&steps](QWidget*) -> std::unique_ptr<RunProgress> {
    return std::make_unique<StoppingProgress>(2, &steps);
  };
  TForm1& form = ReadyWithOldPages(false);
  // With the old page gone, no overwrite question comes up, and one.htm below can only be the page
  // this run wrote.
  std::filesystem::remove(Html("one.htm"));
  prompts_->SaveAsProposed();
  Click(form.btnGenerate);
  // Told before each page; the second step said stop, so only the first page is there.
  EXPECT_EQ(steps, (std::vector<int>{0, 1}));
  EXPECT_TRUE(Exists(Html("one.htm")));
  EXPECT_FALSE(Exists(Html("two.htm")));
  // The status line says how many pages the stopped run wrote, and where.
  EXPECT_EQ(form.lblStatus->text().toStdString(),
            "Прервано; записано страниц: 1 в " + Html() + "/");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GenerateTest, EverySaveDialogSaysWhichPageItSaves) {
  TForm1& form = Ready();
  // One answer for each page of the full set: frameset, title, catalogue and list.
  for (int i = 0; i < 4; ++i) prompts_->SaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_EQ(prompts_->SaveTitles(),
            (std::vector<std::string>{"Save the frameset page", "Save the title page",
                                      "Save the catalogue page", "Save the list page"}));
}

TEST_F(GenerateTest, AMissingHtmlDirectoryIsMadeBeforeTheDialogProposesAPathInIt) {
  TForm1& form = Ready();
  // Two missing levels, so the parent folder has to be made as well.
  const std::string html = TempPath("new/site");
  form.HTMLdir->setText(QString::fromStdString(html));
  for (int i = 0; i < 4; ++i) prompts_->SaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_EQ(prompts_->Asked().front(), "save: " + html + "/index.htm");
  for (const char* name : {"index.htm", "top.htm", "cat.htm", "list.htm"}) {
    EXPECT_TRUE(Exists(html + "/" + name)) << name;
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GenerateTest, AnHtmlDirectoryThatCannotBeMadeIsNamedAndNothingIsWritten) {
  TForm1& form = Ready();
  // A plain file stands where a parent folder is needed, so making plain/site must fail.
  WriteBytes(TempPath("plain"), "a file, not a folder");
  const std::string html = TempPath("plain/site");
  form.HTMLdir->setText(QString::fromStdString(html));
  Click(form.btnGenAllHTM);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(html), std::string::npos) << errors_[0];
  // No dialog opened anywhere else.
  EXPECT_TRUE(prompts_->Asked().empty());
  // A run that ends in an error does not set the flag, unlike a cancelled or declined dialog.
  EXPECT_FALSE(form.FGenerated);
}

TEST_F(GenerateTest, TheStatusLineSaysHowManyPagesWereWrittenWhereAndHowManyKept) {
  TForm1& form = Ready();
  // An old message in the line shows that the run replaces it.
  form.lblStatus->setText("an earlier message");
  for (int i = 0; i < 4; ++i) prompts_->SaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Записано страниц: 4 в " + Html() + "/");
  // The same pages again: each is asked about, and kept because nothing changed.
  for (const char* name : {"index.htm", "top.htm", "cat.htm", "list.htm"}) {
    // Each page now takes two answers, as the files exist from the first run: the save dialog and
    // then the overwrite question.
    prompts_->SaveAsProposed();
    prompts_->Answer("Rewrite file " + Html(name) + "?", true);
  }
  // From here on the status line is expected in English. The pages do not depend on this switch,
  // or the second run would not find all four unchanged.
  form.btnLanguage->click();
  Click(form.btnGenAllHTM);
  EXPECT_EQ(form.lblStatus->text().toStdString(),
            "0 pages written to " + Html() + "/; 4 kept because unchanged");
  // Moving on clears it.
  prompts_->Answer(false);
  // The question is answered with No, so the wizard stays on this page and the message with it.
  // Only the step back, which does change the page, clears the line.
  Click(form.btnNext);
  EXPECT_EQ(form.lblStatus->text().toStdString(),
            "0 pages written to " + Html() + "/; 4 kept because unchanged");
  Click(form.btnPrev);
  EXPECT_EQ(form.lblStatus->text(), "");
}

TEST_F(GenerateTest, FrameAndCatalogueButtonsWriteTheirPages) {
  TForm1& form = Ready();
  form.edtTopTitle->setText("My archive");
  // Two answers, since the frame button writes two pages: the frameset and the title page.
  prompts_->SaveAsProposed();
  prompts_->SaveAsProposed();
  Click(form.btnFrame);
  EXPECT_TRUE(Exists(Html("index.htm")));
  EXPECT_NE(ReadBytes(Html("top.htm")).find("My archive"), std::string::npos);
  prompts_->SaveAsProposed();
  Click(form.btnCat);
  EXPECT_TRUE(Exists(Html("cat.htm")));
  // Neither button writes the list, so the work does not yet count as generated.
  EXPECT_FALSE(form.FGenerated);
}

TEST_F(GenerateTest, GenerateAllWithTheFramesetWritesFourPagesInOrder) {
  TForm1& form = Ready();
  for (int i = 0; i < 4; ++i) prompts_->SaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_EQ(prompts_->Asked(), (std::vector<std::string>{SaveOf("index.htm"), SaveOf("top.htm"),
                                                         SaveOf("cat.htm"), SaveOf("list.htm")}));
  for (const char* name : {"index.htm", "top.htm", "cat.htm", "list.htm"}) {
    EXPECT_TRUE(Exists(Html(name))) << name;
  }
  EXPECT_TRUE(form.FGenerated);
}

TEST_F(GenerateTest, GenerateAllWithoutTheFramesetWritesCatalogueAndList) {
  TForm1& form = Ready();
  ShowPage(4);
  // Switches the frameset off; the run then has two dialogs instead of four, and just two answers
  // are queued.
  Click(form.chkFrame);
  ShowPage(5);
  prompts_->SaveAsProposed();
  prompts_->SaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_EQ(prompts_->Asked(), (std::vector<std::string>{SaveOf("cat.htm"), SaveOf("list.htm")}));
  EXPECT_FALSE(Exists(Html("index.htm")));
}

TEST_F(GenerateTest, ACancelledFramesetDialogLetsTheOtherStepsRun) {
  TForm1& form = Ready();
  prompts_->Cancel();
  // Two answers remain after the cancel, and they must reach cat.htm and list.htm. Cancelling the
  // frameset therefore also passes over the title page: a dialog for top.htm would take one of
  // them, and list.htm would be missing.
  prompts_->SaveAsProposed();
  prompts_->SaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_FALSE(Exists(Html("index.htm")));
  EXPECT_TRUE(Exists(Html("cat.htm")));
  EXPECT_TRUE(Exists(Html("list.htm")));
}

TEST_F(GenerateTest, AnErrorEndsGenerateAllAndLeavesGeneratedUnset) {
  TForm1& form = Ready();
  // The frameset page is saved where it cannot be written.
  prompts_->Save(TempPath("missing/index.htm"));
  Click(form.btnGenAllHTM);
  ASSERT_EQ(errors_.size(), 1u);
  // An error stops the run at once, so the three later dialogs never open, whereas a cancelled
  // dialog lets the run go on.
  EXPECT_EQ(prompts_->Asked().size(), 1u);
  EXPECT_FALSE(form.FGenerated);
  // The window still asks before closing.
  prompts_->Answer("Прекратить работу?", false);
  // The answer No keeps the window open, so close() returns false.
  EXPECT_FALSE(form.close());
}

// A page that cannot be written where it goes stops Generate All before the first page:
// a folder standing where the catalogue goes, or a page name longer than a file name may be.
TEST_F(GenerateTest, GenerateAllRefusesAnUnwritablePageBeforeWritingAny) {
  TForm1& form = Ready();
  // A folder with the name of a page cannot be replaced by a file.
  std::filesystem::create_directories(Html("cat.htm"));
  Click(form.btnGenAllHTM);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Не удалось создать " + Html("cat.htm")), std::string::npos)
      << errors_[0];
  // The catalogue is not the first page in the order of the run, so an empty list here shows that
  // all targets are checked before the first dialog opens.
  EXPECT_TRUE(prompts_->Asked().empty());
  EXPECT_EQ(ListTree(Html()), std::vector<std::string>{"cat.htm"});

  if (!kNamesAreBytes) return;  // Windows counts the limit in characters of its own names
  std::filesystem::remove(Html("cat.htm"));
  // A name of 255 bytes is the longest that common file systems take, so the source file can still
  // be made. Its page, with .htm added, would need 259.
  const std::string longBase(255, 'n');
  WriteBytes(TempPath("files/" + longBase), "n");
  ShowPage(1);
  Click(form.btnNext);  // listed again, with the long name
  ShowPage(4);
  Click(form.rbtnSeparateFiles);
  ShowPage(5);
  Click(form.btnGenAllHTM);
  // The list of errors keeps growing through the test, so the second refusal is found at index 1.
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(
      errors_[1].find("Не удалось создать " + Html(longBase + ".htm") + ": File name too long"),
      std::string::npos)
      << errors_[1];
  // Covers both runs, as nothing has emptied the list of questions in between.
  EXPECT_TRUE(prompts_->Asked().empty());
  EXPECT_TRUE(ListTree(Html()).empty());
}

TEST_F(GenerateTest, ViewOpensTheFramesetOrTheCatalogue) {
  TForm1& form = Ready();
  Click(form.btnView);
  ShowPage(4);
  Click(form.chkFrame);
  ShowPage(5);
  Click(form.btnView);
  // The slash at the end is kept and another is put before the page name, which gives the double
  // slash expected below. No page was generated in this test, so View hands over the path without
  // needing the file.
  form.HTMLdir->setText("/site/");
  Click(form.btnView);
  // The paths are listed in the order of the clicks: frameset on, frameset off, then the changed
  // directory.
  EXPECT_EQ(opened_,
            (std::vector<std::string>{Html("index.htm"), Html("cat.htm"), "/site//cat.htm"}));
}

TEST_F(GenerateTest, ViewHandsTheDesktopAnAbsolutePathForARelativeHtmlDirectory) {
  TForm1& form = Ready();
  // Relative directories are expected to be resolved against the current directory of the process.
  const std::string cwd = std::filesystem::current_path().string();
  form.HTMLdir->setText("site");
  Click(form.btnView);
  form.HTMLdir->setText("../out/");
  ShowPage(4);
  Click(form.chkFrame);
  ShowPage(5);
  Click(form.btnView);
  // The current directory is only put in front: the .. and the double slash stay in the path as
  // they are.
  EXPECT_EQ(opened_, (std::vector<std::string>{cwd + "/site/index.htm", cwd + "/../out//cat.htm"}));
}

}  // namespace
}  // namespace zentrova::gui::testing
