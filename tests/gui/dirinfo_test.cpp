// The DIRINFO file as the list's source, and saving the list from the list page.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "grid_view.h"
#include "gui_support.h"
#include "path_edit.h"

namespace zentrova::gui::testing {
namespace {

class DirInfoTest : public FormTest {
 protected:
  // Expects the form to exist and to stand on its first page. The first Next leads to the text
  // page, the second leaves it and so loads the file: page 2 afterwards means it was loaded, page
  // 1 that it failed. Callers check Page() themselves.
  void LoadThroughWizard(const QString& name) {
    TForm1& form = Form();
    Click(form.rbtnFile);
    form.FilenameEdit1->setText(name);
    Click(form.btnNext);
    Click(form.btnNext);
  }
};

TEST_F(DirInfoTest, LeavingTheTextPageLoadsTheFileSortedByTitle) {
  // The records are out of order and of different lengths: seven, three and six fields. Fields
  // missing at the end must come back as empty cells, which the note column checks below.
  WriteBytes(TempPath("list.txt"),
             "\"zeta\",\"z.zip\",\"3\",\"01.01.99\",\"\",\"z.txt\",\"note\"\r\n"
             "\"alpha\",\"a.zip\",\"1\"\r\n"
             "\"mid\",\"m.zip\",\"2\",\"\",\"m.gif\",\"m.txt\"\r\n");
  TForm1& form = MakeForm();
  LoadThroughWizard(QString::fromStdString(TempPath("list.txt")));
  ASSERT_EQ(Page(), 2);
  // The numbers follow the sorted rows, not the order in the file: zeta is the first record but
  // ends as row 3.
  EXPECT_EQ(Column(kColNumber), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"alpha", "mid", "zeta"}));
  EXPECT_EQ(Column(kColNote), (std::vector<std::string>{"", "", "note"}));
  EXPECT_EQ(form.lblStatus->text().toStdString(), TempPath("list.txt"));
}

TEST_F(DirInfoTest, AMissingFileShowsTheErrorAndStaysOnTheTextPage) {
  TForm1& form = MakeForm();
  LoadThroughWizard(QString::fromStdString(TempPath("nothing.txt")));
  // Fatal, as the following line reads the first error.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(TempPath("nothing.txt")), std::string::npos) << errors_[0];
  EXPECT_EQ(Page(), 1);
  EXPECT_TRUE(form.btnPrev->isEnabled());
  EXPECT_EQ(form.FileList().RowCount(), 5);  // untouched
}

TEST_F(DirInfoTest, ANameWithoutDirectoryIsTakenFromTheCurrentDirectory) {
  WriteBytes(TempPath("dirinfo.txt"), "\"here\",\"h.zip\",\"1\"\r\n");
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(TempPath(""))));
  MakeForm();
  LoadThroughWizard("dirinfo.txt");
  // The current directory belongs to the whole process, so it is put back before the expectations
  // and a failing one cannot disturb later tests.
  QDir::setCurrent(before);
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"here"}));
}

TEST_F(DirInfoTest, ALoadLeavesRowZeroOrdinaryOnceItLostItsFixedState) {
  WriteBytes(TempPath("empty.txt"), "");
  WriteBytes(TempPath("two.txt"), "\"b\",\"b.zip\"\r\n\"a\",\"a.zip\"\r\n");
  TForm1& form = MakeForm();
  // A file without records is still a successful load. It leaves the grid with a single row and no
  // fixed one, which is the state the second load starts from.
  LoadThroughWizard(QString::fromStdString(TempPath("empty.txt")));
  ASSERT_EQ(Page(), 2);
  // Held by reference, so the checks after the second load look at the same grid and not at a
  // copy.
  const FileGrid& grid = form.FileList();
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);
  // A load of two records: the rows come back, row 0 stays an ordinary, editable row.
  Click(form.btnPrev);
  form.FilenameEdit1->setText(QString::fromStdString(TempPath("two.txt")));
  Click(form.btnNext);
  ASSERT_EQ(Page(), 2);
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(grid.FixedRows(), 0);
  QAbstractItemModel* model = form.StringGrid1->model();
  // Asks the view's model about a cell of row 0, since the grid's count of fixed rows alone would
  // not show whether the person can edit it.
  EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(form.StringGrid1->HeaderRowFrozen());
  EXPECT_FALSE(form.StringGrid1->isRowHidden(0));
}

TEST_F(DirInfoTest, SaveAsCancelledWritesNothing) {
  TForm1& form = MakeForm();
  WriteFiles(TempPath("files"), {});
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
  ShowPage(2);
  // Answers are queued before the click, because the dialog is asked and answered while the click
  // is being handled.
  prompts_->Cancel();
  Click(form.btnSaveAs);
  ASSERT_EQ(prompts_->Asked().size(), 1u);
  // The list file is proposed, in the source folder (no list file is named); DIRINFO is the
  // second type.
  EXPECT_EQ(prompts_->Asked()[0], "save: " + TempPath("files") + "/list.csv");
  EXPECT_EQ(prompts_->SaveTitles(), std::vector<std::string>{"Сохранить список"});
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DirInfoTest, SaveAsWritesTheListAndReplacesAnOldFileWithoutAsking) {
  WriteBytes(TempPath("in.txt"),
             "\"b\",\"b.zip\",\"2\",\"\",\"\",\"b.txt\",\"x\"\r\n\"a\",\"a.zip\",\"1\"\r\n");
  TForm1& form = MakeForm();
  LoadThroughWizard(QString::fromStdString(TempPath("in.txt")));
  ASSERT_EQ(Page(), 2);
  // The old contents make a replacement visible; the two questions counted at the end are the save
  // dialog and the loss question, which leaves no room for one about overwriting.
  WriteBytes(TempPath("out.txt"), "old contents");
  // DIRINFO drops the note of b: one question names it first, and No writes DIRINFO.
  prompts_->Save(TempPath("out.txt"));
  prompts_->AnswerFiles(
      "Строк, которые не вернутся из файла DIRINFO такими, как есть: 1. Сохранить вместо "
      "него файл списка " +
          TempPath("out.csv") +
          ", в котором сохраняется всё? (Да: файл списка, Нет: всё же DIRINFO)",
      Prompts::Reply::kNo);
  Click(form.btnSaveAs);
  // Row 2, because b is sorted behind a although it comes first in the file read.
  EXPECT_EQ(prompts_->FilesNamed(), std::vector<std::string>{"2: b.zip — the note"});
  // Each record is written with six fields. The one for a had three, so three empty ones are
  // added, and the note x of b is gone.
  EXPECT_EQ(
      ReadBytes(TempPath("out.txt")),
      "\"a\",\"a.zip\",\"1\",\"\",\"\",\"\"\r\n\"b\",\"b.zip\",\"2\",\"\",\"\",\"b.txt\"\r\n");
  EXPECT_EQ(prompts_->Asked().size(), 2u);
  EXPECT_FALSE(Exists(TempPath("out.csv")));
}

TEST_F(DirInfoTest, SaveAsTheListFileAndOpenItAgainGivesEveryCellBack) {
  WriteBytes(TempPath("in.txt"), "\"b\",\"b.zip\",\"2\"\r\n\"a\",\"a.zip\",\"1\"\r\n");
  TForm1& form = MakeForm();
  LoadThroughWizard(QString::fromStdString(TempPath("in.txt")));
  ASSERT_EQ(Page(), 2);
  // Edited in the grid: lower-case Cyrillic, a quote, a comma, a note.
  form.FileList().SetCell(kColTitle, 1, "архив \"ё\", — да");
  // Row 2 is b.zip after the sort. The line break inside the note must survive as part of one cell
  // and not start a new record.
  form.FileList().SetCell(kColNote, 2, "заметка\nвторая строка");
  // Taken from the grid before saving, so the reload is compared with what was really in the
  // cells.
  const std::vector<std::string> titles = Column(kColTitle);
  const std::vector<std::string> notes = Column(kColNote);
  prompts_->SaveAsProposed();
  const QString previous = QDir::currentPath();
  // Moved to the work directory for the save only and put back right after the click.
  QDir::setCurrent(QString::fromStdString(workDir_.Str()));
  Click(form.btnSaveAs);
  QDir::setCurrent(previous);
  ASSERT_TRUE(Exists(TempPath("list.csv")));

  // LoadThroughWizard() starts from the first page.
  ShowPage(0);
  LoadThroughWizard(QString::fromStdString(TempPath("list.csv")));
  ASSERT_EQ(Page(), 2);
  EXPECT_EQ(Column(kColTitle), titles);
  EXPECT_EQ(Column(kColNote), notes);
  // The rows keep their saved order. Sorted by code point, the title b would come before the
  // Cyrillic one and b.zip would be first.
  EXPECT_EQ(Column(kColPath), (std::vector<std::string>{"a.zip", "b.zip"}));
}

TEST_F(DirInfoTest, AnsweringYesToTheLossSavesTheListFileInstead) {
  TForm1& form = MakeForm();
  ShowPage(2);
  // Row 0 is the heading, so two rows leave one for a file, at index 1.
  form.FileList().SetRowCount(2);
  form.FileList().SetCell(kColTitle, 1, "Теремок");
  form.FileList().SetCell(kColPath, 1, "t.zip");
  prompts_->Save(TempPath("d.txt"));
  prompts_->AnswerFiles(
      "Строк, которые не вернутся из файла DIRINFO такими, как есть: 1. Сохранить вместо "
      "него файл списка " +
          TempPath("d.csv") + ", в котором сохраняется всё? (Да: файл списка, Нет: всё же DIRINFO)",
      Prompts::Reply::kYes);
  Click(form.btnSaveAs);
  EXPECT_EQ(prompts_->FilesNamed(), std::vector<std::string>{"1: t.zip — letters in capitals"});
  EXPECT_FALSE(Exists(TempPath("d.txt")));
  // The list file starts with the UTF-8 byte order mark and a heading line. The record has seven
  // fields, the last five empty, hence the five commas after t.zip. The escape \xBF ends before
  // the t of title only because t is no hex digit.
  EXPECT_EQ(ReadBytes(TempPath("d.csv")),
            "\xEF\xBB\xBFtitle,file,size,date,picture,description,note\r\nТеремок,t.zip,,,,,\r\n");
}

TEST_F(DirInfoTest, AnUnwritableTargetShowsTheErrorAndTheWizardGoesOn) {
  TForm1& form = MakeForm();
  ShowPage(2);
  // None of the folders in this path exist, so the file cannot be created; saving is expected to
  // report that once and not to make the folders.
  prompts_->Save(TempPath("no/such/dir/out.txt"));
  Click(form.btnSaveAs);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(Page(), 2);
}

}  // namespace
}  // namespace zentrova::gui::testing
