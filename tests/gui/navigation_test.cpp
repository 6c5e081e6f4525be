// Moving through the wizard, the status label, the close question and the page-0 controls.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "grid_view.h"
#include "gui_support.h"
#include "path_edit.h"

namespace zentrova::gui::testing {
namespace {

using NavigationTest = FormTest;

// Five clicks lead from page 0 to page 5, and Prev has to be enabled after the first one already.
// The source is set to a real folder because leaving page 1 scans it, and a failure there would
// stop the walk and land in errors_.
TEST_F(NavigationTest, NextWalksTheSixPagesAndEnablesPrev) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("")));
  for (int page = 1; page <= 5; ++page) {
    Click(form.btnNext);
    EXPECT_EQ(Page(), page);
    EXPECT_TRUE(form.btnPrev->isEnabled());
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(NavigationTest, PrevGoesBackRunningNothingAndDisablesItselfOnPageZero) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("")));
  Click(form.btnNext);
  Click(form.btnNext);
  ASSERT_EQ(Page(), 2);
  Click(form.btnPrev);
  EXPECT_EQ(Page(), 1);
  EXPECT_TRUE(form.btnPrev->isEnabled());
  // Prev enables Next whatever disabled it.
  form.btnNext->setEnabled(false);
  Click(form.btnPrev);
  EXPECT_EQ(Page(), 0);
  EXPECT_FALSE(form.btnPrev->isEnabled());
  EXPECT_TRUE(form.btnNext->isEnabled());
  // The settings are written on leaving page 4 forwards, and this walk goes no further than page
  // 2.
  EXPECT_FALSE(Exists(IniPath()));  // leaving backwards saved nothing
}

TEST_F(NavigationTest, StatusShowsTheSourceChosenOnLeavingPageZero) {
  TForm1& form = MakeForm();
  // The folder does not exist, yet page 0 can be left: the source is read on leaving page 1, so
  // here its name is merely shown.
  form.DirectoryEdit1->setText("/some/dir");
  Click(form.btnNext);
  EXPECT_EQ(form.lblStatus->text(), "/some/dir");
  Click(form.btnPrev);
  Click(form.rbtnFile);
  // The status must follow the source selected by the radio button. DirectoryEdit1 still holds
  // /some/dir at this point and would be the wrong one to show.
  form.FilenameEdit1->setText("list.txt");
  Click(form.btnNext);
  EXPECT_EQ(form.lblStatus->text(), "list.txt");
  EXPECT_EQ(Page(), 1);
}

TEST_F(NavigationTest, AnEmptyDirInfoNameIsRefusedWithAMessage) {
  TForm1& form = MakeForm();
  Click(form.rbtnFile);
  form.FilenameEdit1->setText("");
  // The expected message is registered before the click, because it comes up while the click is
  // being handled.
  prompts_->Message("Задайте имя файла с данными");
  Click(form.btnNext);
  EXPECT_EQ(Page(), 0);
  EXPECT_FALSE(form.btnPrev->isEnabled());
  // The refusal comes before anything else happens: the page, the Prev button and the starting
  // text of the status line are all as they were.
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Статус");
}

TEST_F(NavigationTest, AnEmptyDirectoryIsAcceptedWithoutAMessage) {
  TForm1& form = MakeForm();
  // Unlike an empty file name, an empty directory raises no question or message on page 0.
  form.DirectoryEdit1->setText("");
  Click(form.btnNext);
  EXPECT_EQ(Page(), 1);
}

TEST_F(NavigationTest, LastPageAsksToReturnNoStaysYesGoesToPageZeroWithPrevEnabled) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("")));
  for (int i = 0; i < 5; ++i) Click(form.btnNext);
  ASSERT_EQ(Page(), 5);
  // The answer No comes first, so one walk to page 5 serves both cases.
  prompts_->Answer("Вернуться на первую страницу?", false);
  Click(form.btnNext);
  EXPECT_EQ(Page(), 5);
  prompts_->Answer("Вернуться на первую страницу?", true);
  Click(form.btnNext);
  EXPECT_EQ(Page(), 0);
  // Prev is normally disabled on page 0, but the jump from the last page does not pass through the
  // code that disables it. Page 0 with Prev enabled is thus a state the form can be in.
  EXPECT_TRUE(form.btnPrev->isEnabled());
  // A click on Prev there only disables it.
  Click(form.btnPrev);
  EXPECT_EQ(Page(), 0);
  EXPECT_FALSE(form.btnPrev->isEnabled());
}

TEST_F(NavigationTest, EnterInAnEditBoxPressesTheDefaultButton) {
  TForm1& form = MakeForm();
  form.edtFileMask->setFocus();
  // Key_Return is the main key and Key_Enter the one on the keypad. Qt reports them as different
  // keys, so each needs its own check.
  QTest::keyClick(form.edtFileMask, Qt::Key_Return);
  EXPECT_EQ(Page(), 1);
  // The keypad's Enter too.
  form.DirTexts->lineEdit()->setFocus();
  QTest::keyClick(form.DirTexts->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Page(), 2);
}

TEST_F(NavigationTest, EnterOnAFocusedButtonPressesThatButton) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("")));
  Click(form.btnNext);
  ASSERT_EQ(Page(), 1);
  // Prev is chosen because its effect is the opposite of the default button's: page 0 shows that
  // the focused button was pressed, page 2 would show that it was Next.
  form.btnPrev->setFocus();
  QTest::keyClick(form.btnPrev, Qt::Key_Return);
  EXPECT_EQ(Page(), 0);
  // On a check box Enter still goes to the default button.
  form.chkSubDirectory->setFocus();
  QTest::keyClick(form.chkSubDirectory, Qt::Key_Return);
  EXPECT_EQ(Page(), 1);
}

TEST_F(NavigationTest, CloseAsksAndNoKeepsTheWindow) {
  TForm1& form = MakeForm();
  prompts_->Answer("Прекратить работу?", false);
  Click(form.btnClose);
  EXPECT_TRUE(form.isVisible());
  // The same question gets the other answer, which shows that the earlier No did not leave the
  // window unable to close.
  prompts_->Answer("Прекратить работу?", true);
  Click(form.btnClose);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(NavigationTest, CloseBoxAsksTheSameQuestion) {
  TForm1& form = MakeForm();
  prompts_->Answer("Прекратить работу?", false);
  // close() returns false when the window refuses the close event, so the result itself tells that
  // the No was heeded.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
}

TEST_F(NavigationTest, OnceGeneratedTheWindowClosesWithoutAsking) {
  TForm1& form = MakeForm();
  // The flag is set directly, which spares the test a whole run. No answer is prepared, since the
  // question must not come up at all.
  form.FGenerated = true;
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(prompts_->Asked().empty());
}

TEST_F(NavigationTest, SourceRadioButtonsSwitchWhichBoxesAreEnabled) {
  TForm1& form = MakeForm();
  Click(form.rbtnFile);
  EXPECT_FALSE(form.DirectoryEdit1->isEnabled());
  EXPECT_FALSE(form.chkSubDirectory->isEnabled());
  EXPECT_TRUE(form.FilenameEdit1->isEnabled());
  // The format radio buttons run the same handler, which looks only at rbtnDirectory.
  ShowPage(4);
  // rbtnFile is still the chosen source. A handler that took any click as a choice of the
  // directory would enable DirectoryEdit1 again here.
  Click(form.rbtnSeparateFiles);
  EXPECT_FALSE(form.DirectoryEdit1->isEnabled());
  ShowPage(0);
  Click(form.rbtnDirectory);
  EXPECT_TRUE(form.DirectoryEdit1->isEnabled());
  EXPECT_TRUE(form.chkSubDirectory->isEnabled());
  EXPECT_FALSE(form.FilenameEdit1->isEnabled());
}

TEST_F(NavigationTest, TheExcludeFieldIsEnabledExactlyWhileItsBoxIsTicked) {
  TForm1& form = MakeForm();
  ASSERT_TRUE(form.chkExceptMask->isChecked());
  EXPECT_TRUE(form.edtExcludeMask->isEnabled());
  Click(form.chkExceptMask);
  EXPECT_FALSE(form.chkExceptMask->isChecked());
  EXPECT_FALSE(form.edtExcludeMask->isEnabled());
  Click(form.chkExceptMask);
  EXPECT_TRUE(form.chkExceptMask->isChecked());
  EXPECT_TRUE(form.edtExcludeMask->isEnabled());
  // Set without a click, as the settings set it.
  form.chkExceptMask->setChecked(false);
  EXPECT_FALSE(form.edtExcludeMask->isEnabled());
}

TEST_F(NavigationTest, TypingInTheSourceBoxFollowsIntoHtmlDirAndTopTitleOnEveryKey) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText("");
  // Set after the source box, whose change would otherwise overwrite it. The very first key must
  // then replace this whole text with "/".
  form.HTMLdir->setText("/elsewhere");
  QLineEdit* edit = form.DirectoryEdit1->lineEdit();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Slash);
  EXPECT_EQ(form.HTMLdir->text(), "/");
  QTest::keyClicks(edit, "web");
  EXPECT_EQ(form.HTMLdir->text(), "/web");
  EXPECT_EQ(form.edtTopTitle->text(), QString::fromUtf8("Содержимое /web"));
}

TEST_F(NavigationTest, RussianLabelsChooseTheTopTitlePrefixOnlyAtTheNextChange) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText("/a");
  ShowPage(1);
  Click(form.chkRussian);
  // The click changes which prefix will be used but does not rewrite the title already there. The
  // new one appears when the source changes to /b.
  EXPECT_EQ(form.edtTopTitle->text(), QString::fromUtf8("Содержимое /a"));
  form.DirectoryEdit1->setText("/b");
  EXPECT_EQ(form.edtTopTitle->text(), "Directory of /b");
}

TEST_F(NavigationTest, SettingTheSameSourceTextRunsNoChange) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText("/a");
  // A marker: if the change handler ran, it would copy "/a" over this text.
  form.HTMLdir->setText("/mine");
  form.DirectoryEdit1->setText("/a");
  EXPECT_EQ(form.HTMLdir->text(), "/mine");
  // Typing over a selection with the same letter, and undoing back to the same text, are
  // edits that leave the text as it was.
  QLineEdit* edit = form.DirectoryEdit1->lineEdit();
  edit->setFocus();
  // Selects the one character at index 1, the "a" of "/a". Typing "a" over it is an edit that ends
  // in the same text, so a handler that trusts the edit signal alone would react to it.
  edit->setSelection(1, 1);
  QTest::keyClick(edit, Qt::Key_A);
  ASSERT_EQ(form.DirectoryEdit1->text(), "/a");
  EXPECT_EQ(form.HTMLdir->text(), "/mine");
  edit->undo();
  ASSERT_EQ(form.DirectoryEdit1->text(), "/a");
  EXPECT_EQ(form.HTMLdir->text(), "/mine");
  // A real change still follows.
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_B);
  EXPECT_EQ(form.HTMLdir->text(), "/ab");
}

// A page action that fails leaves the page and Prev as they were, whichever state Prev had.
TEST_F(NavigationTest, AFailingPageActionKeepsThePageAndThePrevButton) {
  struct Case {
    int page;
    bool prevEnabled;
  };
  // Both failing pages are tried with Prev off and on. Checking one state alone would let code
  // pass that always sets Prev to that state after a failure.
  for (const Case c : {Case{1, false}, Case{1, true}, Case{4, false}, Case{4, true}}) {
    SCOPED_TRACE(::testing::Message() << "page " << c.page << ", prev " << c.prevEnabled);
    // The error list is shared by all four rounds, so it has to be emptied for the count of one
    // below to hold in each.
    errors_.clear();
    TForm1& form = MakeForm();
    if (c.page == 1) {
      // A DIRINFO file that is not there.
      Click(form.rbtnFile);
      form.FilenameEdit1->setText(QString::fromStdString(TempPath("missing.txt")));
    } else {
      // A settings file that cannot be written: its name is taken by a directory.
      std::filesystem::create_directory(IniPath());
    }
    ShowPage(c.page);
    // Set after ShowPage and right before the click, so the state compared at the end is the one
    // chosen here and not one left over from moving to the page.
    form.btnPrev->setEnabled(c.prevEnabled);
    Click(form.btnNext);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(Page(), c.page);
    EXPECT_EQ(form.btnPrev->isEnabled(), c.prevEnabled);
    // Removes the empty directory made for page 4. For page 1 there is usually nothing under this
    // name, and remove then just returns false. Left in place, it would spoil the next round.
    std::filesystem::remove(IniPath());
  }
}

TEST_F(NavigationTest, GridHeightFollowsTheWindowHeightLessOneHundredThirtyFive) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("")));
  Click(form.btnNext);
  Click(form.btnNext);
  ASSERT_EQ(Page(), 2);
  // The height of the title bar and borders, which depends on the platform. resize counts without
  // them while the rule counts with them. With a frame of 30, a height of 400 needs resize to 370,
  // and the grid must then be 400 - 135 = 265 high.
  const int frame = form.frameGeometry().height() - form.height();
  for (const int height : {400, 520, 347}) {
    form.resize(640, height - frame);
    // Lets the pending resize and layout events be handled; before that the grid could still have
    // its old height.
    QApplication::processEvents();
    // The window system may refuse a size, for example because of a minimum. The check stops here
    // then, so that the grid is not blamed for it.
    ASSERT_EQ(form.frameGeometry().height(), height);
    EXPECT_EQ(form.StringGrid1->height(), height - 135) << height;
  }
}

}  // namespace
}  // namespace zentrova::gui::testing

namespace zentrova::gui::testing {
namespace {

TEST_F(NavigationTest, BrowsingForTheSourceFolderSetsItAndItsFollowers) {
  services_.browseDirectory = [](QWidget*, const QString& current) -> std::optional<QString> {
    // The dialog must be told where to open even though the test has set no source of its own.
    EXPECT_FALSE(current.isEmpty());
    return QString("/picked");
  };
  TForm1& form = MakeForm();
  Click(form.DirectoryEdit1->browseButton());
  EXPECT_EQ(form.DirectoryEdit1->text(), "/picked");
  // A folder picked in the dialog has to run the same change as typing does, or the HTML directory
  // would stay behind.
  EXPECT_EQ(form.HTMLdir->text(), "/picked");
}

// A browse opens on the box's own folder when it exists, else on the source folder, else on
// the home folder; never on the process's current folder.
TEST_F(NavigationTest, BrowsingStartsInTheBoxsFolderElseTheSourceElseHome) {
  std::vector<QString> opened;
  services_.browseDirectory = [&opened](QWidget*, const QString& current) {
    opened.push_back(current);
    // An empty optional means cancelled. The boxes keep their texts, so each click in turn starts
    // from the values set below.
    return std::optional<QString>();
  };
  // The copy holds the same reference to opened, so folder and file dialogs write into one list
  // and their order can be checked.
  services_.browseFile = services_.browseDirectory;
  TForm1& form = MakeForm();
  WriteFiles(TempPath("source"), {{"list.txt", ""}});
  WriteFiles(TempPath("texts"), {});
  const QString source = QString::fromStdString(TempPath("source"));
  const QString texts = QString::fromStdString(TempPath("texts"));
  form.DirectoryEdit1->setText(source);
  form.DirTexts->setText(texts);
  // Neither this folder nor its parent exists, so the box cannot offer a start of its own and
  // falls back on the source folder.
  form.DirImages->setText(QString::fromStdString(TempPath("missing/deeper")));
  form.FilenameEdit1->setText("list.txt");  // relative: would name the current folder
  // The file box is enabled only while the file is the chosen source, and a disabled browse button
  // would not react to click().
  Click(form.rbtnFile);
  for (PathEdit* edit : {form.DirTexts, form.DirImages, form.FilenameEdit1}) {
    edit->browseButton()->click();
  }
  // With the source empty as well, both earlier choices are gone and the home folder remains. The
  // four results are thus texts, source, source, home.
  form.DirectoryEdit1->setText("");
  form.DirImages->setText("");
  form.DirImages->browseButton()->click();
  EXPECT_EQ(opened, (std::vector<QString>{texts, source, source, QDir::homePath()}));
}

TEST_F(NavigationTest, TabOrderOnTheFinishPageFollowsReadingOrder) {
  TForm1& form = MakeForm();
  ShowPage(5);
  const std::vector<QWidget*> expected = {form.HTMLdir->lineEdit(),
                                          form.HTMLdir->browseButton(),
                                          form.edtMainName,
                                          form.edtTopName,
                                          form.btnFrame,
                                          form.edtCatName,
                                          form.btnCat,
                                          form.edtListName,
                                          form.btnGenerate,
                                          form.edtTopTitle,
                                          form.btnCheck,
                                          form.btnGenAllHTM,
                                          form.btnView,
                                          form.btnPrev,
                                          form.btnNext,
                                          form.btnClose};
  std::vector<QWidget*> chain;
  QWidget* w = form.HTMLdir->lineEdit();
  while (chain.size() < expected.size()) {
    // Keeps only real stops of the Tab key. Controls on the other pages are not visible to the
    // form, and a widget with a focus proxy hands the focus on, so counting it would list one stop
    // twice.
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&form) && w->focusProxy() == nullptr) {
      chain.push_back(w);
    }
    w = w->nextInFocusChain();
    // The focus chain is a ring. If it comes back to its start before enough stops were found, the
    // test ends here; otherwise the loop would go on adding the same widgets again.
    ASSERT_NE(w, form.HTMLdir->lineEdit());
  }
  EXPECT_EQ(chain, expected);
}

}  // namespace
}  // namespace zentrova::gui::testing
