// The finish page: the generation buttons, Generate All and View.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "gui_support.h"
#include "html/htmlutil.h"
#include "path_edit.h"

namespace zentrova::gui::testing {
namespace {

class GenerateTest : public FormTest {
 protected:
  // A list of two scanned files and an HTML directory, on the finish page.
  TForm1& Ready() {
    TForm1& form = MakeForm();
    WriteFiles(TempPath("files"), {{"one.zip", "1"}, {"two.zip", "22"}});
    WriteFiles(TempPath("html"), {});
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
  // The question of the save dialog offering a page of the HTML folder.
  std::string SaveOf(const std::string& name) const { return "save: " + Html(name); }
};

TEST_F(GenerateTest, GenerateWritesTheListPageWithTheDateAndColours) {
  TForm1& form = Ready();
  form.FColFontBack = 0x336699;
  prompts_->SaveAsProposed();
  Click(form.btnGenerate);
  EXPECT_EQ(prompts_->Asked(), std::vector<std::string>{SaveOf("list.htm")});
  const std::string page = ReadBytes(Html("list.htm"));
  EXPECT_NE(page.find("17/12/26 - 10:30"), std::string::npos);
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
  EXPECT_TRUE(form.FGenerated);
  prompts_->SaveAsProposed();
  prompts_->Answer("Rewrite file " + Html("list.htm") + "?", true);
  Click(form.btnGenerate);
  EXPECT_NE(ReadBytes(Html("list.htm")), "old");
}

TEST_F(GenerateTest, SeparateFilesWritesOnePagePerFile) {
  TForm1& form = Ready();
  ShowPage(4);
  Click(form.rbtnSeparateFiles);
  ShowPage(5);
  prompts_->SaveAsProposed();
  prompts_->SaveAsProposed();
  Click(form.btnGenerate);
  EXPECT_EQ(prompts_->Asked(), (std::vector<std::string>{SaveOf("one.htm"), SaveOf("two.htm")}));
  EXPECT_TRUE(Exists(Html("one.htm")));
  EXPECT_TRUE(Exists(Html("two.htm")));
  EXPECT_FALSE(Exists(Html("list.htm")));
  EXPECT_TRUE(form.FGenerated);
}

TEST_F(GenerateTest, FrameAndCatalogueButtonsWriteTheirPages) {
  TForm1& form = Ready();
  form.edtTopTitle->setText("My archive");
  prompts_->SaveAsProposed();
  prompts_->SaveAsProposed();
  Click(form.btnFrame);
  EXPECT_TRUE(Exists(Html("index.htm")));
  EXPECT_NE(ReadBytes(Html("top.htm")).find("My archive"), std::string::npos);
  prompts_->SaveAsProposed();
  Click(form.btnCat);
  EXPECT_TRUE(Exists(Html("cat.htm")));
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
  prompts_->SaveAsProposed();
  prompts_->SaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_FALSE(Exists(Html("index.htm")));
  EXPECT_TRUE(Exists(Html("cat.htm")));
  EXPECT_TRUE(Exists(Html("list.htm")));
}

TEST_F(GenerateTest, AnErrorEndsGenerateAllAndLeavesGeneratedUnset) {
  TForm1& form = Ready();
  form.HTMLdir->setText(QString::fromStdString(TempPath("missing/html")));
  prompts_->SaveAsProposed();
  Click(form.btnGenAllHTM);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(prompts_->Asked().size(), 1u);
  EXPECT_FALSE(form.FGenerated);
  // The window still asks before closing.
  prompts_->Answer("Прекратить работу?", false);
  EXPECT_FALSE(form.close());
}

// A page that cannot be written where it goes stops Generate All before the first page:
// a folder standing where the catalogue goes, or a page name longer than a file name may be.
TEST_F(GenerateTest, GenerateAllRefusesAnUnwritablePageBeforeWritingAny) {
  TForm1& form = Ready();
  std::filesystem::create_directories(Html("cat.htm"));
  Click(form.btnGenAllHTM);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Unable to create " + Html("cat.htm")), std::string::npos)
      << errors_[0];
  EXPECT_TRUE(prompts_->Asked().empty());
  EXPECT_EQ(ListTree(Html()), std::vector<std::string>{"cat.htm"});

  if (!kNamesAreBytes) return;  // Windows counts the limit in characters of its own names
  std::filesystem::remove(Html("cat.htm"));
  const std::string longBase(255, 'n');
  WriteBytes(TempPath("files/" + longBase), "n");
  ShowPage(1);
  Click(form.btnNext);  // listed again, with the long name
  ShowPage(4);
  Click(form.rbtnSeparateFiles);
  ShowPage(5);
  Click(form.btnGenAllHTM);
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[1].find("Unable to create " + Html(longBase + ".htm") + ": File name too long"),
            std::string::npos)
      << errors_[1];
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
  form.HTMLdir->setText("/site/");
  Click(form.btnView);
  EXPECT_EQ(opened_,
            (std::vector<std::string>{Html("index.htm"), Html("cat.htm"), "/site//cat.htm"}));
}

TEST_F(GenerateTest, ViewHandsTheDesktopAnAbsolutePathForARelativeHtmlDirectory) {
  TForm1& form = Ready();
  const std::string cwd = std::filesystem::current_path().string();
  form.HTMLdir->setText("site");
  Click(form.btnView);
  form.HTMLdir->setText("../out/");
  ShowPage(4);
  Click(form.chkFrame);
  ShowPage(5);
  Click(form.btnView);
  EXPECT_EQ(opened_, (std::vector<std::string>{cwd + "/site/index.htm", cwd + "/../out//cat.htm"}));
}

}  // namespace
}  // namespace zentrova::gui::testing
