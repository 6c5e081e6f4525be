// Filling the list from a directory tree through the wizard.
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <filesystem>

#include "grid_view.h"
#include "gui_support.h"
#include "path_edit.h"
#include "support/platform_files.h"

namespace zentrova::gui::testing {
namespace {

// Each test builds the window with MakeForm, PointAt fills the three path fields, and the Next
// clicks carry the wizard to page 2, where Column reads the grid without its header row. The scan
// runs on the way from page 1 to page 2, so fields and boxes have to be set before that click.
class ScanTest : public FormTest {
 protected:
  // The three archives differ in size (2, 1 and 3 bytes), only b has a description and only a has
  // a picture, so a value put in the wrong row shows up in the column checks.
  void SetUp() override {
    FormTest::SetUp();
    WriteFiles(TempPath("files"), {{"b.zip", "bb"}, {"a.zip", "a"}, {"sub/c.zip", "ccc"}});
    WriteFiles(TempPath("texts"), {{"b.txt", "Beta title\r\nA game\r\n"}});
    WriteFiles(TempPath("images"), {{"a.gif", "GIF"}});
  }

  void PointAt(const std::string& root) {
    TForm1& form = Form();
    form.DirectoryEdit1->setText(QString::fromStdString(root));
    form.DirTexts->setText(QString::fromStdString(TempPath("texts")));
    form.DirImages->setText(QString::fromStdString(TempPath("images")));
  }

  // From page 0 through page 1 to the list.
  void NextTwice() {
    Click(Form().btnNext);
    Click(Form().btnNext);
  }

  std::string DateOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path))
        .lastModified()
        .toString("dd.MM.yy")
        .toStdString();
  }
};

// The list is ordered by title with capitals first: Beta title comes before a because B has a
// lower character code than a. A file without a description takes its name without the extension
// as its title, here a and c.
TEST_F(ScanTest, LeavingTheTextPageListsTheTreeSortedByTitle) {
  TForm1& form = MakeForm();
  PointAt(TempPath("files"));
  Click(form.chkSubDirectory);
  NextTwice();
  ASSERT_EQ(Page(), 2);
  EXPECT_EQ(Column(kColNumber), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"Beta title", "a", "c"}));
  EXPECT_EQ(Column(kColPath), (std::vector<std::string>{"b.zip", "a.zip", "sub/c.zip"}));
  EXPECT_EQ(Column(kColSize), (std::vector<std::string>{"2", "1", "3"}));
  EXPECT_EQ(Column(kColDate)[1], DateOf(TempPath("files/a.zip")));
  EXPECT_EQ(Column(kColPicture), (std::vector<std::string>{"", "a.gif", ""}));
  // The description column names a text file even where none exists, as for a and c, while the
  // picture column stays empty without a match.
  EXPECT_EQ(Column(kColDescription), (std::vector<std::string>{"b.txt", "a.txt", "c.txt"}));
  EXPECT_EQ(form.StringGrid1->model()->rowCount(), 4);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ScanTest, WithoutSubdirectoriesOnlyTheRootIsListed) {
  MakeForm();
  PointAt(TempPath("files"));
  NextTwice();
  EXPECT_EQ(Column(kColPath), (std::vector<std::string>{"b.zip", "a.zip"}));
}

// Descriptions are written while leaving page 1, so a single Next from there is enough. a.zip has
// no text file and gets one; the existing b.txt must come through byte for byte.
TEST_F(ScanTest, MissingDescriptionsAreCreatedWhenAsked) {
  TForm1& form = MakeForm();
  PointAt(TempPath("files"));
  ShowPage(1);
  Click(form.chkCreateText);
  Click(form.btnNext);
  EXPECT_EQ(ReadBytes(TempPath("texts/a.txt")), "a\r\nНет описания a\r\n");
  EXPECT_EQ(ReadBytes(TempPath("texts/b.txt")), "Beta title\r\nA game\r\n");
}

// An empty list keeps one row but has no fixed rows, so row 0 loses its header role: it accepts
// edits and is no longer frozen, yet stays visible. A later scan that finds files has to bring the
// header back.
TEST_F(ScanTest, AnEmptyScanUnfixesRowZeroAndTheNextScanWithFilesFixesItAgain) {
  TForm1& form = MakeForm();
  WriteFiles(TempPath("empty"), {});
  PointAt(TempPath("empty"));
  NextTwice();
  ASSERT_EQ(Page(), 2);
  EXPECT_EQ(form.FileList().RowCount(), 1);
  EXPECT_EQ(form.FileList().FixedRows(), 0);
  // Fetched once and used again after the second scan, so the window has to keep the same model
  // object across scans.
  QAbstractItemModel* model = form.StringGrid1->model();
  EXPECT_TRUE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);
  EXPECT_FALSE(form.StringGrid1->HeaderRowFrozen());
  EXPECT_FALSE(form.StringGrid1->isRowHidden(0));
  Click(form.btnPrev);
  Click(form.btnPrev);
  PointAt(TempPath("files"));
  NextTwice();
  EXPECT_EQ(form.FileList().FixedRows(), 1);
  EXPECT_FALSE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);
  EXPECT_TRUE(form.StringGrid1->HeaderRowFrozen());
  EXPECT_EQ(model->rowCount(), 3);
}

// The question put when leaving page 1 would discard a changed list. Tests queue the reply before
// the click that raises it.
constexpr const char* kAskListAgain =
    "Список изменён. Составить список заново и потерять изменения?";

// Sorting alone counts as a change, though no entry was edited. No keeps the rows and still moves
// on to page 2; Yes scans again and restores the title order.
TEST_F(ScanTest, GoingBackAndForwardRefillsASortedListOnlyAfterAYes) {
  TForm1& form = MakeForm();
  PointAt(TempPath("files"));
  NextTwice();
  DoubleClickCell(kColSize, 0);
  ASSERT_EQ(Column(kColSize), (std::vector<std::string>{"1", "2"}));
  Click(form.btnPrev);
  prompts_->Answer(kAskListAgain, false);
  Click(form.btnNext);
  // No: the sorted list again, as it was left.
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Column(kColSize), (std::vector<std::string>{"1", "2"}));
  Click(form.btnPrev);
  prompts_->Answer(kAskListAgain, true);
  Click(form.btnNext);
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"Beta title", "a"}));
  // The sort column of the last double click stays: the same header does nothing now.
  DoubleClickCell(kColSize, 0);
  // Sorting by size would have put a (1 byte) before Beta title (2 bytes).
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"Beta title", "a"}));
}

// The file mask lets a.zip, c.zip and Д.ZIP in and leaves b.doc out. The exclusions c.* and д*
// then remove two of those three, which leaves a.zip. Case is ignored in both masks, for Cyrillic
// letters too.
TEST_F(ScanTest, TheMaskBoxesAreReadWhenTheScanRuns) {
  TForm1& form = MakeForm();
  WriteFiles(TempPath("masks"), {{"a.zip", ""}, {"b.doc", ""}, {"c.zip", ""}, {"Д.ZIP", ""}});
  WriteFiles(TempPath("pics"), {{"a.gif", ""}, {"a.jpg", ""}, {"c.gif", ""}});
  PointAt(TempPath("masks"));
  form.DirImages->setText(QString::fromStdString(TempPath("pics")));
  form.edtFileMask->setText("*.zip");
  form.edtImageMask->setText("jpg  gif ");
  // Typed into the field, as a person would: it is enabled while its box is ticked.
  ASSERT_TRUE(form.edtExcludeMask->isEnabled());
  form.edtExcludeMask->clear();
  QTest::keyClicks(form.edtExcludeMask, "c.*; ");
  form.edtExcludeMask->insert(QString::fromUtf8("д*"));
  NextTwice();
  ASSERT_EQ(Page(), 2);
  EXPECT_EQ(Column(kColPath), (std::vector<std::string>{"a.zip"}));
  EXPECT_EQ(Column(kColPicture), (std::vector<std::string>{"a.jpg"}));
  EXPECT_TRUE(form.lblStatus->text().contains(QString::fromUtf8("исключения: 2")))
      << form.lblStatus->text().toStdString();
}

// The default mask drops Readme.TXT, page.html and Logo.Gif whatever their case, which makes the
// count of 3. With the box unticked the mask has no effect, so all four files are listed.
TEST_F(ScanTest, ExcludedNamesAreSkippedOnlyWhileTheExceptMaskIsTicked) {
  TForm1& form = MakeForm();
  WriteFiles(TempPath("mixed"),
             {{"Readme.TXT", ""}, {"page.html", ""}, {"Logo.Gif", ""}, {"tool.zip", ""}});
  PointAt(TempPath("mixed"));
  NextTwice();
  // The default mask skips .html too.
  EXPECT_EQ(Column(kColPath), (std::vector<std::string>{"tool.zip"}));
  EXPECT_TRUE(form.lblStatus->text().contains(QString::fromUtf8("исключения: 3")))
      << form.lblStatus->text().toStdString();
  Click(form.btnPrev);
  Click(form.btnPrev);
  Click(form.chkExceptMask);
  NextTwice();
  EXPECT_EQ(Column(kColPath).size(), 4u);
  EXPECT_FALSE(form.lblStatus->text().contains(QString::fromUtf8("исключения")));
}

// Walks one window through each kind of change in turn. Every stage relies on the list the stage
// before left behind, so their order matters.
TEST_F(ScanTest, AnEditedOrShortenedListAsksBeforeItIsListedAgainAnUntouchedOneDoesNot) {
  TForm1& form = MakeForm();
  PointAt(TempPath("files"));
  NextTwice();
  // Untouched: listed again without a word.
  Click(form.btnPrev);
  Click(form.btnNext);
  ASSERT_EQ(Page(), 2);
  EXPECT_TRUE(prompts_->Asked().empty());

  // A title typed into the grid.
  ClickCell(kColTitle, 1);
  QTest::keyClick(form.StringGrid1, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  TypeText(editor, "Edited");
  QTest::keyClick(editor, Qt::Key_Return);
  // Lets events still queued after Return run before the cell is read.
  QApplication::processEvents();
  ASSERT_EQ(Column(kColTitle)[0], "Edited");
  Click(form.btnPrev);
  prompts_->Answer(kAskListAgain, false);
  Click(form.btnNext);
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Column(kColTitle)[0], "Edited");
  // Still edited: asked again on the next way forward.
  Click(form.btnPrev);
  prompts_->Answer(kAskListAgain, true);
  Click(form.btnNext);
  EXPECT_EQ(Column(kColTitle)[0], "Beta title");

  // A row deleted with F8.
  ClickCell(kColTitle, 1);
  prompts_->Answer(true);
  PressKeyOnGrid(Qt::Key_F8);
  ASSERT_EQ(Column(kColTitle).size(), 1u);
  Click(form.btnPrev);
  prompts_->Answer(kAskListAgain, true);
  Click(form.btnNext);
  EXPECT_EQ(Column(kColTitle).size(), 2u);
  // Listed afresh, the list is untouched again.
  Click(form.btnPrev);
  Click(form.btnNext);
  // Four replies were queued above; none left over means each of those questions was asked.
  EXPECT_EQ(prompts_->Pending(), 0u);
  EXPECT_EQ(Page(), 2);
}

// A folder that may be listed but not searched (mode 444) names its files and tells nothing
// of them: the status line says that files are missing, and where.
TEST_F(ScanTest, AFolderWhoseFilesCannotBeReadIsNamedInTheStatusLine) {
  if (!zentrova::testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no permission bits";
  if (zentrova::testing::RunningAsRoot()) GTEST_SKIP() << "root reads every folder";
  namespace fs = std::filesystem;
  const fs::path sub = TempPath("files/sub");
  fs::permissions(sub, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // As a local object it restores the rights on every way out of the test, also when ASSERT_EQ
  // returns early, and before the fixture's own cleanup runs.
  struct Searchable {  // so that the temporary folder can be removed
    fs::path folder;
    ~Searchable() { fs::permissions(folder, fs::perms::owner_all); }
  } searchable{sub};
  TForm1& form = MakeForm();
  PointAt(TempPath("files"));
  Click(form.chkSubDirectory);
  NextTwice();
  ASSERT_EQ(Page(), 2);
  EXPECT_EQ(Column(kColPath), (std::vector<std::string>{"b.zip", "a.zip"}));
  EXPECT_EQ(form.lblStatus->text().toStdString(),
            "Не удалось прочитать папок: 1 (первая: " + sub.string() + ")");
}

TEST_F(ScanTest, AnEmptyResultSaysSoNamingTheFolderAndTheMask) {
  TForm1& form = MakeForm();
  PointAt(TempPath("files"));
  form.edtFileMask->setText("*.rar");
  NextTwice();
  EXPECT_EQ(form.lblStatus->text().toStdString(),
            "В каталоге " + TempPath("files") + " нет файлов по маске *.rar");
  // The message belongs to that step: moving on clears it.
  Click(form.btnNext);
  EXPECT_EQ(form.lblStatus->text(), "");
  // The message was cleared, so the scan runs once more from page 1 to produce it in the new
  // language.
  Click(form.btnLanguage);
  ShowPage(1);
  Click(form.btnNext);
  EXPECT_EQ(form.lblStatus->text().toStdString(),
            "No files in " + TempPath("files") + " match the mask *.rar");
}

}  // namespace
}  // namespace zentrova::gui::testing
