// The main flows with the real dialogs, answered as a person answers them: after a look,
// sometimes a long one, with keys and clicks.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "gui_support.h"
#include "path_edit.h"
#include "real_dialogs.h"

namespace zentrova::gui::testing {
namespace {

void Enter(QWidget* dialog) { PressKey(dialog, Qt::Key_Return); }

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

  // A list of two scanned files and an HTML directory, on the finish page.
  TForm1& Ready() {
    TForm1& form = MakeForm();
    WriteFiles(TempPath("files"), {{"one.zip", "1"}, {"two.zip", "22"}});
    WriteFiles(Html(), {});
    form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
    form.DirTexts->setText(QString::fromStdString(TempPath("files")));
    form.DirImages->setText(QString::fromStdString(TempPath("files")));
    ShowPage(1);
    Click(form.btnNext);
    form.HTMLdir->setText(QString::fromStdString(Html()));
    ShowPage(5);
    return form;
  }
  std::string Html(const std::string& name = "") const {
    return name.empty() ? TempPath("html") : TempPath("html/" + name);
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
  EXPECT_TRUE(person.Seen()[0].startsWith("Save the frameset page | " +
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
  EXPECT_TRUE(person.Seen()[2].contains("Rewrite 2 existing pages?"))
      << person.Seen()[2].toStdString();
  EXPECT_TRUE(Exists(Html("cat.htm")));
  EXPECT_NE(ReadBytes(Html("one.htm")), "old one");
  EXPECT_NE(ReadBytes(Html("two.htm")), "old two");
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace zentrova::gui::testing
