// The main flows with the real dialogs, answered as a person answers them: after a look,
// sometimes a long one, with keys and clicks.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "filelist/file_grid.h"
#include "gui_support.h"
#include "path_edit.h"
#include "real_dialogs.h"

namespace zentrova::gui::testing {
namespace {

void Enter(QWidget* dialog) { PressKey(dialog, Qt::Key_Return); }
void Escape(QWidget* dialog) { PressKey(dialog, Qt::Key_Escape); }

// Work on a slow disk: each step takes its time before the real progress window hears of it.
class SlowWork : public RunProgress {
 public:
  SlowWork(std::unique_ptr<RunProgress> window, int stepMs)
      : window_(std::move(window)), stepMs_(stepMs) {}
  bool Step(int done, int total, const QString& label) override {
    QThread::msleep(stepMs_);
    return window_->Step(done, total, label);
  }
  void Pause() override { window_->Pause(); }
  void Resume() override { window_->Resume(); }

 private:
  std::unique_ptr<RunProgress> window_;
  int stepMs_;
};

// Questions that only note whether a progress window was in sight when each was asked.
class LookingPrompts : public Prompts {
 public:
  void ShowMessage(const std::string&) override { Look(); }
  bool Confirm(const std::string&) override {
    Look();
    return true;
  }
  std::optional<std::string> SaveFileName(const std::string& proposed) override {
    Look();
    return proposed;
  }
  std::vector<bool> progressInSight;

 private:
  void Look() { progressInSight.push_back(VisibleProgressWindow() != nullptr); }
};

// Steps through work until the time given has passed.
void WorkFor(RunProgress& progress, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    progress.Step(1, 10, QStringLiteral("work"));
    QThread::msleep(10);
  }
}

TEST(ProgressWindowTest, ShowsOnlyAfterItsDelayHidesForEveryQuestionAndWaitsAgainAfter) {
  EnsureApplication();
  QWidget parent;
  parent.show();
  const std::unique_ptr<RunProgress> progress = StartProgressWindow(&parent);
  WorkFor(*progress, kProgressDelayMs / 2);
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
  WorkFor(*progress, kProgressDelayMs);
  ASSERT_NE(VisibleProgressWindow(), nullptr);

  // Every kind of question of the run, asked while the window was up.
  LookingPrompts looking;
  PausingPrompts prompts(looking, *progress);
  prompts.ShowMessage("m");
  prompts.Confirm("c");
  prompts.ConfirmDefaultNo("n");
  prompts.SaveFileName("f");
  prompts.SavePage("t", "p");
  prompts.ConfirmFiles("q", {"a"});
  EXPECT_EQ(looking.progressInSight, std::vector<bool>(6, false));

  // After the answer the work must run a whole delay again before the window comes back.
  WorkFor(*progress, kProgressDelayMs / 2);
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
  WorkFor(*progress, kProgressDelayMs);
  QWidget* window = VisibleProgressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(progress->Step(2, 10, QStringLiteral("work")));
  // Escape on the window stops the run; closing a paused run's window does not.
  PressKey(window, Qt::Key_Escape);
  QThread::msleep(60);
  EXPECT_FALSE(progress->Step(3, 10, QStringLiteral("work")));
}

class RealDialogTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    // Qt's own message boxes, file dialogs and progress window.
    services_.prompts = nullptr;
    services_.browseDirectory = nullptr;
    services_.browseFile = nullptr;
    services_.startProgress = nullptr;
  }
};

TEST_F(RealDialogTest, ClassicGenerateAllWritesEveryPageWhenEachDialogIsAnsweredSlowly) {
  TForm1& form = Ready();
  Person person;
  // The first dialog is read for longer than the progress window waits.
  person.Then(Enter, kReadingPauseMs).Then(Enter).Then(Enter).Then(Enter, kReadingPauseMs);
  Click(form.btnGenAllHTM);
  EXPECT_EQ(person.Pending(), 0u);
  for (const char* name : {"index.htm", "top.htm", "cat.htm", "list.htm"}) {
    EXPECT_TRUE(Exists(Html(name))) << name;
  }
  ASSERT_EQ(person.Seen().size(), 4);
  EXPECT_TRUE(person.Seen()[0].startsWith("Сохранить страницу фрейма | " +
                                          QString::fromStdString(Html("index.htm"))))
      << person.Seen()[0].toStdString();
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Записано страниц: 4 в " + Html() + "/");
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(RealDialogTest, OnePagePerFileOverOldPagesAsksOnceAndRewritesThemOnYes) {
  TForm1& form = Ready();
  ShowPage(4);
  Click(form.chkFrame);
  Click(form.rbtnSeparateFiles);
  ShowPage(5);
  WriteBytes(Html("one.htm"), "old one");
  WriteBytes(Html("two.htm"), "old two");
  Person person;
  person.Then(Enter)
      .Then(Enter, kReadingPauseMs)
      // "Yes" is the default button of the one question, which the person reads at length.
      .Then(Enter, kLongReadingMs);
  Click(form.btnGenAllHTM);
  EXPECT_EQ(person.Pending(), 0u);
  ASSERT_EQ(person.Seen().size(), 3);
  EXPECT_TRUE(person.Seen()[2].contains("Заменить существующие страницы (2)?"))
      << person.Seen()[2].toStdString();
  EXPECT_TRUE(Exists(Html("cat.htm")));
  EXPECT_NE(ReadBytes(Html("one.htm")), "old one");
  EXPECT_NE(ReadBytes(Html("two.htm")), "old two");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(RealDialogTest, BackAfterAnEditKeepsTheEditedListOnNoTheDefaultAndListsAgainOnYes) {
  TForm1& form = Ready();
  ShowPage(2);
  ClickCell(kColTitle, 1);
  {
    Person person;
    person.Then(Enter);  // "Delete the row?": Yes is its default
    PressKeyOnGrid(Qt::Key_F8);
    EXPECT_EQ(person.Pending(), 0u);
  }
  ASSERT_EQ(Column(kColPath), std::vector<std::string>{"two.zip"});
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    Click(form.btnPrev);
    ASSERT_EQ(Page(), 1);
    Person person;
    if (yes) {
      person.Then([](QWidget* d) { ClickStandardButton(d, QMessageBox::Yes); }, kReadingPauseMs);
    } else {
      person.Then(Enter, kReadingPauseMs);
    }
    Click(form.btnNext);
    EXPECT_EQ(person.Pending(), 0u);
    ASSERT_EQ(person.Seen().size(), 1);
    EXPECT_TRUE(person.Seen()[0].contains("Список изменён")) << person.Seen()[0].toStdString();
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Column(kColPath).size(), yes ? 2u : 1u);
  }
}

TEST_F(RealDialogTest, CancellingALongGenerationKeepsThePagesWrittenAndSaysHowManyAndWhere) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 60; ++i) files.emplace_back("f" + std::to_string(100 + i) + ".zip", "x");
  WriteFiles(TempPath("files"), files);
  services_.startProgress = [](QWidget* parent) -> std::unique_ptr<RunProgress> {
    return std::make_unique<SlowWork>(StartProgressWindow(parent), 50);
  };
  TForm1& form = Ready();
  ShowPage(4);
  Click(form.rbtnSeparateFiles);
  ShowPage(5);
  Person person;
  person.Then(Enter).ThenProgress(Escape);
  Click(form.btnGenerate);
  EXPECT_EQ(person.Pending(), 0u);
  int written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Html())) {
    written += entry.path().extension() == ".htm" ? 1 : 0;
  }
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 62);
  EXPECT_EQ(form.lblStatus->text().toStdString(),
            "Прервано; записано страниц: " + std::to_string(written) + " в " + Html() + "/");
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
}

TEST_F(RealDialogTest, CancellingALongScanLeavesThePersonOnTheTextPage) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 6000; ++i) files.emplace_back("f" + std::to_string(10000 + i), "");
  WriteFiles(TempPath("many"), files);
  services_.startProgress = [](QWidget* parent) -> std::unique_ptr<RunProgress> {
    return std::make_unique<SlowWork>(StartProgressWindow(parent), 400);
  };
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("many")));
  ShowPage(1);
  Person person;
  person.ThenProgress([](QWidget* d) { ClickStandardButton(d, QMessageBox::Cancel); });
  Click(form.btnNext);
  EXPECT_EQ(person.Pending(), 0u);
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Прервано");
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
}

TEST_F(RealDialogTest, TheModernSiteIsWrittenWhereTheFolderDialogChoosesAfterALongLook) {
  TForm1& form = Ready();
  ShowPage(4);
  Click(form.rbtnModern);
  ShowPage(5);
  // A page of the person's own where the site's entry page goes: the one question.
  WriteBytes(Html("index.html"), "mine");
  Person person;
  person.Then(Enter, kLongReadingMs)
      .Then([](QWidget* d) { ClickStandardButton(d, QMessageBox::Yes); }, kReadingPauseMs);
  Click(form.btnGenAllHTM);
  EXPECT_EQ(person.Pending(), 0u);
  ASSERT_EQ(person.Seen().size(), 2);
  EXPECT_TRUE(person.Seen()[0].contains(QString::fromStdString(Html())))
      << person.Seen()[0].toStdString();
  EXPECT_TRUE(person.Seen()[1].contains("index.html")) << person.Seen()[1].toStdString();
  EXPECT_NE(ReadBytes(Html("index.html")), "mine");
  EXPECT_TRUE(Exists(Html("data/index.js")));
  EXPECT_TRUE(form.lblStatus->text().contains(QString::fromStdString(Html())))
      << form.lblStatus->text().toStdString();
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(RealDialogTest, EachSingleGenerateButtonWritesItsOwnPagesOnly) {
  // Button, the pages it writes (each asked for in its own save dialog).
  const std::vector<std::pair<QPushButton * TForm1::*, std::vector<std::string>>> cases = {
      {&TForm1::btnFrame, {"index.htm", "top.htm"}},
      {&TForm1::btnCat, {"cat.htm"}},
      {&TForm1::btnGenerate, {"list.htm"}},
  };
  for (const auto& [button, pages] : cases) {
    TForm1& form = Ready();
    SCOPED_TRACE(pages.front());
    Person person;
    for (size_t i = 0; i < pages.size(); ++i)
      person.Then(Enter, i == 0 ? kReadingPauseMs : kGlanceMs);
    Click(form.*button);
    EXPECT_EQ(person.Pending(), 0u);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(Html())) {
      written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected = pages;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
    std::filesystem::remove_all(Html());
    std::filesystem::create_directories(Html());
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(RealDialogTest, TheListSavedInEachKindOpensAgainWithTheSameRows) {
  TForm1& form = Ready();
  ShowPage(2);
  // A note typed into the first row: the list file keeps it, DIRINFO has no place for it.
  ClickCell(kColNote, 1);
  PressKeyOnGrid(Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  TypeText(editor, QString::fromUtf8("заметка"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  const std::vector<std::string> notes = Column(kColNote);
  ASSERT_EQ(notes.front(), "заметка");
  const std::vector<std::string> paths = Column(kColPath);
  const std::vector<std::string> sizes = Column(kColSize);
  const std::string csv = TempPath("lists/files.csv");
  const std::string dirinfo = TempPath("lists/DIRINFO");
  std::filesystem::create_directories(TempPath("lists"));
  {
    Person person;
    person.Then([&](QWidget* d) { TypeFileNameAndEnter(d, QString::fromStdString(csv)); },
                kReadingPauseMs);
    Click(form.btnSaveAs);
    EXPECT_EQ(person.Pending(), 0u);
    // It opened in the source folder, not in the process's current folder.
    ASSERT_EQ(person.Seen().size(), 1);
    EXPECT_TRUE(person.Seen()[0].endsWith(QString::fromStdString(TempPath("files/list.csv"))))
        << person.Seen()[0].toStdString();
  }
  {
    // The second type, picked in the dialog's type box; then DIRINFO's one question about
    // what it loses (the note), answered "No": save DIRINFO all the same.
    Person person;
    person
        .Then(
            [&](QWidget* d) {
              auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
              ASSERT_NE(types, nullptr);
              QTest::keyClick(types, Qt::Key_Down);
              TypeFileNameAndEnter(d, QString::fromStdString(dirinfo));
            },
            kReadingPauseMs)
        .Then([](QWidget* d) { ClickStandardButton(d, QMessageBox::No); }, kReadingPauseMs);
    Click(form.btnSaveAs);
    EXPECT_EQ(person.Pending(), 0u);
    ASSERT_EQ(person.Seen().size(), 2);
    EXPECT_TRUE(person.Seen()[1].contains("DIRINFO")) << person.Seen()[1].toStdString();
  }
  ASSERT_TRUE(Exists(csv));
  ASSERT_TRUE(Exists(dirinfo));
  EXPECT_EQ(ReadBytes(csv).substr(0, 3), "\xEF\xBB\xBF");
  for (const std::string& list : {csv, dirinfo}) {
    SCOPED_TRACE(list);
    ShowPage(0);
    Click(form.rbtnFile);
    Person person;
    person.Then([&](QWidget* d) { TypeFileNameAndEnter(d, QString::fromStdString(list)); },
                kReadingPauseMs);
    // The typed note is an edit: the first time, going on asks whether to list again.
    if (list == csv) {
      person.Then([](QWidget* d) { ClickStandardButton(d, QMessageBox::Yes); }, kReadingPauseMs);
    }
    Click(form.FilenameEdit1->browseButton());
    EXPECT_EQ(form.FilenameEdit1->text().toStdString(), list);
    Click(form.btnNext);
    Click(form.btnNext);
    EXPECT_EQ(person.Pending(), 0u);
    ASSERT_EQ(Page(), 2);
    EXPECT_EQ(Column(kColPath), paths);
    EXPECT_EQ(Column(kColSize), sizes);
    EXPECT_EQ(Column(kColNote).front(), list == csv ? notes.front() : "");
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(RealDialogTest, TheCheckWindowShowsWhatItFoundUntilThePersonClosesIt) {
  TForm1& form = Ready();
  Person person;
  person.Then([](QWidget* d) { PressKey(d, Qt::Key_Escape); }, kReadingPauseMs);
  Click(form.btnCheck);
  EXPECT_EQ(person.Pending(), 0u);
  ASSERT_EQ(person.Seen().size(), 1);
  // Neither file has a description file in the descriptions directory.
  EXPECT_TRUE(person.Seen()[0].contains("no-description")) << person.Seen()[0].toStdString();
  EXPECT_TRUE(person.Seen()[0].contains("one.zip")) << person.Seen()[0].toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace zentrova::gui::testing
