// The list page's grid: sorting by the header, deleting rows, editing cells.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>

#include "grid_view.h"
#include "gui_support.h"
#include "path_edit.h"

namespace zentrova::gui::testing {
namespace {

// Drives the list page of a TForm1 with simulated mouse and key events, then checks the stored
// cells, the sort state, the column widths and what is drawn. A test makes the form, scans a
// folder of small files through the wizard, acts on a cell and reads the outcome back with Column
// or straight from the view. The order matters: the scan helpers use Form(), so MakeForm comes
// first, and the answer to a question is queued in prompts_ before the key or click that raises
// it. Row 0 is the header, so entries start at row 1.
class GridTest : public FormTest {
 protected:
  // Scans dir through the wizard and stops on the list page.
  void ScanToList(const std::string& dir) {
    TForm1& form = Form();
    form.DirectoryEdit1->setText(QString::fromStdString(dir));
    form.DirTexts->setText(QString::fromStdString(TempPath("texts")));
    form.DirImages->setText(QString::fromStdString(TempPath("texts")));
    // ShowPage only switches the page; the click on Next is what runs the scan and moves on to
    // page 2.
    ShowPage(1);
    Click(form.btnNext);
    ASSERT_EQ(Page(), 2);
  }

  // Four files titled a, b, c, d whose sizes are 30, 4, 200, 1.
  void ScanFourFiles() {
    // The sizes tell a numeric sort from a text sort: as numbers they run 1, 4, 30, 200, as text
    // they would run 1, 200, 30, 4. By size the titles come out as d, b, a, c, so a sort that did
    // nothing shows as well.
    WriteFiles(TempPath("files"), {{"a.zip", std::string(30, 'x')},
                                   {"b.zip", std::string(4, 'x')},
                                   {"c.zip", std::string(200, 'x')},
                                   {"d.zip", std::string(1, 'x')}});
    ScanToList(TempPath("files"));
    ASSERT_EQ(Column(kColTitle), (std::vector<std::string>{"a", "b", "c", "d"}));
  }
};

TEST_F(GridTest, F8OrDeleteWithYesDeletesTheCurrentRowAndKeepsTheNumbers) {
  for (const int key : {int(Qt::Key_F8), int(Qt::Key_Delete)}) {
    SCOPED_TRACE(key);
    MakeForm();
    ScanFourFiles();
    ClickCell(kColTitle, 2);
    prompts_->Answer("Удалить строку ?", true);
    PressKeyOnGrid(key);
    // Row 2 held b with number 2. The entries left keep 1, 3, 4 and are not counted anew, and the
    // model has 4 rows, the header and three entries.
    EXPECT_EQ(Column(kColNumber), (std::vector<std::string>{"1", "3", "4"}));
    EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(Form().StringGrid1->model()->rowCount(), 4);
  }
}

TEST_F(GridTest, F8WithNoChangesNothingAndOtherKeysAskNothing) {
  MakeForm();
  ScanFourFiles();
  ClickCell(kColPath, 3);
  PressKeyOnGrid(Qt::Key_F7);
  prompts_->Answer("Удалить строку ?", false);
  PressKeyOnGrid(Qt::Key_F8);
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(prompts_->Asked().size(), 1u);
}

TEST_F(GridTest, DeletingTheOnlyEntryMakesRowZeroAnOrdinaryRowThatF8CannotDelete) {
  MakeForm();
  WriteFiles(TempPath("one"), {{"only.zip", "x"}});
  ScanToList(TempPath("one"));
  ClickCell(kColTitle, 1);
  prompts_->Answer("Удалить строку ?", true);
  PressKeyOnGrid(Qt::Key_F8);
  const FileGrid& grid = Form().FileList();
  ASSERT_EQ(grid.RowCount(), 1);
  // The header row is all that is left and no longer counts as fixed, so the model lets its cells
  // be edited.
  EXPECT_EQ(grid.FixedRows(), 0);
  QAbstractItemModel* model = Form().StringGrid1->model();
  EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  prompts_->Answer("Удалить строку ?", true);
  PressKeyOnGrid(Qt::Key_F8);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(kColTitle, 0), "Название");
}

TEST_F(GridTest, F8WhileEditingACellKeepsTheTypedTextAndDeletes) {
  MakeForm();
  ScanFourFiles();
  ClickCell(kColTitle, 1);
  QTest::keyClick(Form().StringGrid1, Qt::Key_F2);
  // F2 opens a line edit over the cell and gives it the focus. F8 has to go to that widget, not to
  // the grid, to test a cell being edited.
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
  prompts_->Answer("Удалить строку ?", true);
  QTest::keyClick(editor, Qt::Key_F8);
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(GridTest, DoubleClickOnAHeaderSortsByItsColumnOnce) {
  MakeForm();
  ScanFourFiles();
  DoubleClickCell(kColSize, 0);
  EXPECT_EQ(Form().FSortColumn, 3);
  EXPECT_EQ(Form().FLastSortColumn, 3);
  EXPECT_EQ(Column(kColSize), (std::vector<std::string>{"1", "4", "30", "200"}));
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"d", "b", "a", "c"}));
  // The numbers count the rows from the top after a sort, so they do not travel with the entries;
  // a deletion, by contrast, leaves a gap.
  EXPECT_EQ(Column(kColNumber), (std::vector<std::string>{"1", "2", "3", "4"}));
  // Put the list out of order; a second double click on the same header does not sort.
  QAbstractItemModel* model = Form().StringGrid1->model();
  // Row 1 held size 1; with 999 there a sort would put it last. It stays first, because column 3
  // is already the one last sorted by.
  model->setData(model->index(1, 3), "999");
  DoubleClickCell(kColSize, 0);
  EXPECT_EQ(Column(kColSize), (std::vector<std::string>{"999", "4", "30", "200"}));
  // Another header sorts again.
  DoubleClickCell(kColTitle, 0);
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(GridTest, TheSortedColumnsHeaderShowsAnUpwardArrowUntilTheFilesAreListedAgain) {
  MakeForm();
  ScanFourFiles();
  QAbstractItemModel* model = Form().StringGrid1->model();
  // Collects every column whose shown header ends in the arrow, not just the first, so an arrow
  // left behind on the former sort column would show up too.
  const auto arrows = [model] {
    std::vector<int> marked;
    for (int c = 0; c < model->columnCount(); ++c) {
      if (model->index(0, c).data().toString().endsWith(QStringLiteral(" \u25B2"))) {
        marked.push_back(c);
      }
    }
    return marked;
  };
  EXPECT_EQ(arrows(), std::vector<int>{});
  DoubleClickCell(kColSize, 0);
  EXPECT_EQ(arrows(), std::vector<int>{kColSize});
  DoubleClickCell(kColTitle, 0);
  EXPECT_EQ(arrows(), std::vector<int>{kColTitle});
  // What the grid stores is the header text alone.
  EXPECT_EQ(Form().FileList().Cell(kColTitle, 0), kGridHeaders[kColTitle]);
  // The sorts count as changes to the list, so scanning again asks whether to throw them away; the
  // yes has to be queued before ScanFourFiles clicks Next.
  prompts_->Answer("Список изменён. Составить список заново и потерять изменения?", true);
  ScanFourFiles();
  EXPECT_EQ(arrows(), std::vector<int>{});
}

TEST_F(GridTest, ClicksOnTheNumberHeaderOrOnEntriesLeaveTheSortColumn) {
  MakeForm();
  ScanFourFiles();
  ClickCell(kColPath, 0);
  ASSERT_EQ(Form().FSortColumn, 2);
  ClickCell(kColNumber, 0);
  ClickCell(kColDate, 2);
  ClickCell(kColNumber, 3);
  EXPECT_EQ(Form().FSortColumn, 2);
}

TEST_F(GridTest, AnyButtonReleasedOnAHeaderChoosesItsColumn) {
  MakeForm();
  ScanFourFiles();
  struct Case {
    int column;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
  };
  // Each case uses another column than the one before it, so a later click that is not taken
  // leaves the old FSortColumn and fails.
  for (const Case c :
       {Case{5, Qt::RightButton, Qt::NoModifier}, Case{6, Qt::MiddleButton, Qt::NoModifier},
        Case{4, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier}}) {
    SCOPED_TRACE(c.column);
    const auto [widget, pos] = Form().StringGrid1->CellTarget(c.column, 0);
    QTest::mouseClick(widget, c.button, c.modifiers, pos);
    EXPECT_EQ(Form().FSortColumn, c.column);
  }
}

TEST_F(GridTest, F8WithShiftCtrlOrAltStillAsksAndDeletes) {
  MakeForm();
  ScanFourFiles();
  // One click is enough for three deletions: the next entry moves up into row 1 and stays current,
  // so a, b and c go in turn and d is left.
  ClickCell(kColTitle, 1);
  for (const Qt::KeyboardModifier modifier :
       {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
    prompts_->Answer("Удалить строку ?", true);
    Form().StringGrid1->setFocus();
    QTest::keyClick(Form().StringGrid1, Qt::Key_F8, modifier);
  }
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"d"}));
}

TEST_F(GridTest, AHeaderClickThenADoubleClickOnAnyCellSortsByThatHeader) {
  MakeForm();
  ScanFourFiles();
  // The header click sets FSortColumn to 3, and the double click on an entry in row 4 sorts by
  // that, not by the title column under the mouse.
  ClickCell(kColSize, 0);
  DoubleClickCell(kColTitle, 4);
  EXPECT_EQ(Column(kColSize), (std::vector<std::string>{"1", "4", "30", "200"}));
}

TEST_F(GridTest, ASizeThatIsNoNumberStopsTheSortWithTheErrorAndIsTriedAgain) {
  MakeForm();
  ScanFourFiles();
  QAbstractItemModel* model = Form().StringGrid1->model();
  model->setData(model->index(3, 3), "big");
  DoubleClickCell(kColSize, 0);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "'big' не является целым числом");
  // FLastSortColumn stays 0, so the same header does not pass for sorted already and the next
  // double click tries again. With 7 in row 3 the sizes 30, 4, 7, 1 become 1, 4, 7, 30.
  EXPECT_EQ(Form().FLastSortColumn, 0);
  model->setData(model->index(3, 3), "7");
  DoubleClickCell(kColSize, 0);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(Column(kColSize), (std::vector<std::string>{"1", "4", "7", "30"}));
}

TEST_F(GridTest, TypingIntoACellStoresTheTextAsUtf8) {
  MakeForm();
  ScanFourFiles();
  ClickCell(kColNote, 2);
  QTest::keyClick(Form().StringGrid1, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  TypeText(editor, QString::fromUtf8("Игра ok"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor's text is taken over after the key
  EXPECT_EQ(Form().FileList().Cell(kColNote, 2), "Игра ok");
}

TEST_F(GridTest, ANameInAnOldCodePageShowsReadableAndSurvivesAnUnchangedEdit) {
  MakeForm();
  // "Игра.zip" in Windows-1251: not valid UTF-8.
  const std::string name = "\xC8\xE3\xF0\xE0.zip";
  WriteFiles(TempPath("old"), {{name, "x"}});
  ScanToList(TempPath("old"));
  QAbstractItemModel* model = Form().StringGrid1->model();
  EXPECT_EQ(model->index(1, 2).data().toString().toStdString(), "Игра.zip");
  ClickCell(kColPath, 1);
  QTest::keyClick(Form().StringGrid1, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor's text is taken over after the key
  // Return hands the shown text back to the grid. Stored as UTF-8, the four Cyrillic letters would
  // take 8 bytes instead of 4, and the cell would no longer name the file on disk; an unchanged
  // text must leave the bytes as they were.
  EXPECT_EQ(Form().FileList().Cell(kColPath, 1), name);
}

TEST_F(GridTest, HeaderCellsAreNotEditedByTyping) {
  MakeForm();
  ScanFourFiles();
  ClickCell(kColTitle, 0);
  QTest::keyClicks(Form().StringGrid1, "zz");
  EXPECT_EQ(Form().FileList().Cell(kColTitle, 0), "Название");
}

TEST_F(GridTest, ALongListHasOneRowPerEntryOfTheSameHeight) {
  MakeForm();
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 2000; ++i) files.push_back({"f" + std::to_string(i) + ".bin", ""});
  WriteFiles(TempPath("many"), files);
  ScanToList(TempPath("many"));
  GridView* view = Form().StringGrid1;
  EXPECT_EQ(view->model()->rowCount(), 2001);
  EXPECT_EQ(view->rowHeight(1999), 24);
  // From row 1 to row 1001 there are 1000 rows of 24 pixels, so one of another height between them
  // would change the 24000.
  EXPECT_EQ(view->rowViewportPosition(1001) - view->rowViewportPosition(1), 24000);
  // Scrolled to the end, the header row still stands above the entries and still sorts.
  view->scrollToBottom();
  ASSERT_TRUE(view->HeaderRowFrozen());
  DoubleClickCell(kColPath, 0);
  EXPECT_EQ(Form().FLastSortColumn, 2);
  EXPECT_EQ(Form().FileList().Cell(kColPath, 1), "f0.bin");
}

}  // namespace
}  // namespace zentrova::gui::testing

namespace zentrova::gui::testing {
namespace {

TEST_F(GridTest, DraggingAColumnBorderOnTheHeaderRowWidensTheColumn) {
  MakeForm();
  ScanFourFiles();
  GridView* view = Form().StringGrid1;
  const auto [strip, centre] = view->CellTarget(1, 0);
  // The border is the right edge of column 1: its left position plus its width. The height comes
  // from the middle of the header cell, so the press lands on the header strip.
  const QPoint border(view->columnViewportPosition(1) + view->columnWidth(1), centre.y());
  QTest::mousePress(strip, Qt::LeftButton, {}, border);
  QTest::mouseMove(strip, border + QPoint(40, 0));
  QTest::mouseRelease(strip, Qt::LeftButton, {}, border + QPoint(40, 0));
  EXPECT_EQ(view->columnWidth(1), 185 + 40);
  // The release is 40 pixels right of the old border, which is the new border and so the first
  // pixel of column 2.
  EXPECT_EQ(Form().FSortColumn, 2);  // the release was on the header of column 2
}

}  // namespace
}  // namespace zentrova::gui::testing

namespace zentrova::gui::testing {
namespace {

TEST_F(GridTest, EnterOnTheGridEditsTheCellInsteadOfLeavingThePage) {
  MakeForm();
  ScanFourFiles();
  ClickCell(kColTitle, 2);
  PressKeyOnGrid(Qt::Key_Return);
  // The page alone proves little, as an Enter that did nothing would keep it too; the focus on a
  // line edit shows that the cell was opened.
  EXPECT_EQ(Page(), 2);
  EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

}  // namespace
}  // namespace zentrova::gui::testing

namespace zentrova::gui::testing {
namespace {

// The room a header cell's text needs: the text and the header's margins on both sides.
int HeaderRoom(const GridView* view, const QString& text) {
  return view->fontMetrics().horizontalAdvance(text) +
         2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view);
}

TEST_F(GridTest, TheNumberColumnIsAsWideAsTheLargestNumber) {
  MakeForm();
  GridView* view = Form().StringGrid1;
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 1200; ++i) files.push_back({"f" + std::to_string(i) + ".bin", ""});
  WriteFiles(TempPath("many"), files);
  ScanToList(TempPath("many"));
  EXPECT_GE(view->columnWidth(kColNumber), HeaderRoom(view, "1200"));
  // And no wider than a few digits need: a short list gets its narrow column back.
  Click(Form().btnPrev);
  ScanFourFiles();
  EXPECT_GE(view->columnWidth(kColNumber), HeaderRoom(view, "4"));
  // This upper limit is what catches a width left over from the long list, which would pass the
  // check before it.
  EXPECT_LT(view->columnWidth(kColNumber), HeaderRoom(view, "1200"));
}

TEST_F(GridTest, TheFileColumnIsAsWideAsItsNamesWithinAThirdOfTheGrid) {
  TForm1& form = MakeForm();
  GridView* view = form.StringGrid1;
  const std::string name = "a-rather-long-folder-name/and-a-rather-long-file-name.zip";
  WriteFiles(TempPath("long"), {{name, ""}, {"b.zip", ""}});
  form.chkSubDirectory->setChecked(true);
  ScanToList(TempPath("long"));
  ASSERT_EQ(Column(kColPath).size(), 2u);
  const int needed = HeaderRoom(view, QString::fromStdString(name));
  // At the starting size the name does not fit in a third of the grid: a third it gets.
  EXPECT_EQ(view->columnWidth(kColPath), view->viewport()->width() / 3);
  EXPECT_LT(view->columnWidth(kColPath), needed);
  form.resize(1600, 900);
  QApplication::processEvents();
  // Both checks hold only if a third of the wider grid has room for the name; the column then
  // takes at least what it needs and no more than the third.
  EXPECT_GE(view->columnWidth(kColPath), needed);
  EXPECT_LE(view->columnWidth(kColPath), view->viewport()->width() / 3);
}

TEST_F(GridTest, NoHeaderIsClippedAtTheDefaultSize) {
  TForm1& form = MakeForm();
  ScanFourFiles();
  ASSERT_EQ(form.size(), QSize(640, 420));
  GridView* view = form.StringGrid1;
  for (int c = 0; c < kColumnCount; ++c) {
    const QString header = view->model()->index(0, c).data().toString();
    EXPECT_GE(view->columnWidth(c), HeaderRoom(view, header)) << header.toStdString();
  }
}

TEST_F(GridTest, AsTheWindowGrowsTheTitleAndDescriptionColumnsFillTheGrid) {
  TForm1& form = MakeForm();
  ScanFourFiles();
  GridView* view = form.StringGrid1;
  std::vector<int> before;
  for (int c = 0; c < kColumnCount; ++c) before.push_back(view->columnWidth(c));
  form.resize(1400, 900);
  QApplication::processEvents();
  int total = 0;
  for (int c = 0; c < kColumnCount; ++c) total += view->columnWidth(c);
  // The widths add up to the viewport exactly: less would leave an empty strip, more would need
  // sideways scrolling.
  EXPECT_EQ(total, view->viewport()->width());
  EXPECT_GT(view->columnWidth(kColTitle), before[kColTitle]);
  EXPECT_GT(view->columnWidth(kColDescription), before[kColDescription]);
  for (int c : {kColNumber, kColPath, kColSize, kColDate, kColPicture, kColNote, kColSpare}) {
    EXPECT_EQ(view->columnWidth(c), before[c]) << c;
  }
  // Back at the old size, so are the columns.
  form.resize(640, 420);
  QApplication::processEvents();
  for (int c = 0; c < kColumnCount; ++c) EXPECT_EQ(view->columnWidth(c), before[c]) << c;
}

}  // namespace
}  // namespace zentrova::gui::testing

namespace zentrova::gui::testing {
namespace {

TEST_F(GridTest, TheNumberColumnStaysOnTheLeftWhenTheGridScrollsSideways) {
  MakeForm();
  ScanFourFiles();
  GridView* view = Form().StringGrid1;
  view->setColumnWidth(kColTitle, view->viewport()->width() * 2);
  QApplication::processEvents();
  const int numberWidth = view->columnWidth(kColNumber);
  ASSERT_EQ(view->FrozenColumnWidth(), numberWidth);
  // The header strip lies one row height above the viewport, so the rectangle starts there and
  // takes in five rows: the header and the four entries.
  const QRect numbers(view->viewport()->x(), view->viewport()->y() - GridView::kRowHeight,
                      numberWidth, 5 * GridView::kRowHeight);
  const QImage before = view->grab(numbers).toImage();
  const int sortedBefore = Form().FLastSortColumn;

  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  // Scrolled by more than its own width, a number column that moved with the rest would be out of
  // the rectangle entirely, so equal pictures mean it stayed.
  ASSERT_GT(view->horizontalScrollBar()->value(), numberWidth);
  EXPECT_EQ(view->grab(numbers).toImage(), before);
  // Entry rows start at the top of the viewport, so 2 * 24 + 12 = 60 pixels down is past rows 1
  // and 2 and in the middle of row 3.
  const QPoint third(numbers.x() + numberWidth / 2, view->viewport()->y() + 2 * 24 + 12);
  EXPECT_EQ(view->CellAt(third), std::make_pair(int(kColNumber), 3));

  // The number's header is not a column to sort by, whatever scrolled under it.
  DoubleClickCell(kColNumber, 0);
  EXPECT_EQ(Form().FLastSortColumn, sortedBefore);
  EXPECT_EQ(Column(kColTitle), (std::vector<std::string>{"a", "b", "c", "d"}));

  // A cell brought into view lands beside the numbers, not under them.
  view->setCurrentIndex(view->model()->index(2, kColPath));
  EXPECT_GE(view->columnViewportPosition(kColPath), numberWidth);
}

}  // namespace
}  // namespace zentrova::gui::testing
