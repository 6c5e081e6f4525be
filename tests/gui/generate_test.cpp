// The finish page: the generation buttons, Generate All and View.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "file_tree.h"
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
    MakeTree(TempPath("files"), {{"one.zip", "1"}, {"two.zip", "22"}});
    MakeTree(TempPath("html"), {});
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
  std::vector<std::string> AskedTexts() const {
    std::vector<std::string> texts;
    for (const auto& q : prompts_->Asked()) texts.push_back(q.text);
    return texts;
  }
};

TEST_F(GenerateTest, GenerateWritesTheListPageWithTheDateAndColours) {
  TForm1& form = Ready();
  form.FColFontBack = 0x336699;
  prompts_->ExpectSaveAsProposed();
  Click(form.btnGenerate);
  EXPECT_EQ(AskedTexts(), std::vector<std::string>{Html("list.htm")});
  const std::string page = ReadFile(Html("list.htm"));
  EXPECT_NE(page.find("17/12/26 - 10:30"), std::string::npos);
  EXPECT_NE(page.find(ColorToHTML(0x336699)), std::string::npos);
  EXPECT_NE(page.find("two.zip"), std::string::npos);
  EXPECT_TRUE(form.FGenerated);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GenerateTest, ACancelledListDialogStillCountsAsGeneratedSoClosingAsksNothing) {
  TForm1& form = Ready();
  prompts_->ExpectSave(std::nullopt);
  Click(form.btnGenerate);
  EXPECT_FALSE(Exists(Html("list.htm")));
  EXPECT_TRUE(form.FGenerated);
  EXPECT_TRUE(form.close());
}

TEST_F(GenerateTest, ADeclinedOverwriteKeepsTheOldPageAndAYesReplacesIt) {
  TForm1& form = Ready();
  WriteFile(Html("list.htm"), "old");
  prompts_->ExpectSaveAsProposed();
  prompts_->ExpectConfirm("Rewrite file " + Html("list.htm") + "?", false);
  Click(form.btnGenerate);
  EXPECT_EQ(ReadFile(Html("list.htm")), "old");
  EXPECT_TRUE(form.FGenerated);
  prompts_->ExpectSaveAsProposed();
  prompts_->ExpectConfirm("Rewrite file " + Html("list.htm") + "?", true);
  Click(form.btnGenerate);
  EXPECT_NE(ReadFile(Html("list.htm")), "old");
}

TEST_F(GenerateTest, SeparateFilesWritesOnePagePerFile) {
  TForm1& form = Ready();
  ShowPage(4);
  Click(form.rbtnSeparateFiles);
  ShowPage(5);
  prompts_->ExpectSaveAsProposed();
  prompts_->ExpectSaveAsProposed();
  Click(form.btnGenerate);
  EXPECT_EQ(AskedTexts(), (std::vector<std::string>{Html("one.htm"), Html("two.htm")}));
  EXPECT_TRUE(Exists(Html("one.htm")));
  EXPECT_TRUE(Exists(Html("two.htm")));
  EXPECT_FALSE(Exists(Html("list.htm")));
  EXPECT_TRUE(form.FGenerated);
}

TEST_F(GenerateTest, FrameAndCatalogueButtonsWriteTheirPages) {
  TForm1& form = Ready();
  form.edtTopTitle->setText("My archive");
  prompts_->ExpectSaveAsProposed();
  prompts_->ExpectSaveAsProposed();
  Click(form.btnFrame);
  EXPECT_TRUE(Exists(Html("index.htm")));
  EXPECT_NE(ReadFile(Html("top.htm")).find("My archive"), std::string::npos);
  prompts_->ExpectSaveAsProposed();
  Click(form.btnCat);
  EXPECT_TRUE(Exists(Html("cat.htm")));
  EXPECT_FALSE(form.FGenerated);
}

TEST_F(GenerateTest, GenerateAllWithTheFramesetWritesFourPagesInOrder) {
  TForm1& form = Ready();
  for (int i = 0; i < 4; ++i) prompts_->ExpectSaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_EQ(AskedTexts(), (std::vector<std::string>{Html("index.htm"), Html("top.htm"),
                                                    Html("cat.htm"), Html("list.htm")}));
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
  prompts_->ExpectSaveAsProposed();
  prompts_->ExpectSaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_EQ(AskedTexts(), (std::vector<std::string>{Html("cat.htm"), Html("list.htm")}));
  EXPECT_FALSE(Exists(Html("index.htm")));
}

TEST_F(GenerateTest, ACancelledFramesetDialogLetsTheOtherStepsRun) {
  TForm1& form = Ready();
  prompts_->ExpectSave(std::nullopt);
  prompts_->ExpectSaveAsProposed();
  prompts_->ExpectSaveAsProposed();
  Click(form.btnGenAllHTM);
  EXPECT_FALSE(Exists(Html("index.htm")));
  EXPECT_TRUE(Exists(Html("cat.htm")));
  EXPECT_TRUE(Exists(Html("list.htm")));
}

TEST_F(GenerateTest, AnErrorEndsGenerateAllAndLeavesGeneratedUnset) {
  TForm1& form = Ready();
  form.HTMLdir->setText(QString::fromStdString(TempPath("missing/html")));
  prompts_->ExpectSaveAsProposed();
  Click(form.btnGenAllHTM);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(prompts_->Asked().size(), 1u);
  EXPECT_FALSE(form.FGenerated);
  // The window still asks before closing.
  prompts_->ExpectConfirm("Прекратить работу?", false);
  EXPECT_FALSE(form.close());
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
