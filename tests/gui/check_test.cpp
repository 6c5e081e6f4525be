// The check on the Finish page: what a generation would show or do, before it runs.
#include <QPushButton>

#include "gui_support.h"
#include "path_edit.h"

namespace zentrova::gui::testing {
namespace {

class CheckTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    services_.showFindings = [this](QWidget*, const QString& title, const QString& text) {
      shown_.push_back({title.toStdString(), text.toStdString()});
    };
  }

  // The files listed through the wizard, on the Finish page.
  TForm1& ListAndFinish(const std::vector<std::pair<std::string, std::string>>& files) {
    TForm1& form = MakeForm();
    WriteFiles(TempPath("files"), files);
    WriteFiles(TempPath("html"), {});
    form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
    form.DirTexts->setText(QString::fromStdString(TempPath("files")));
    form.DirImages->setText(QString::fromStdString(TempPath("files")));
    ShowPage(1);
    Click(form.btnNext);
    form.HTMLdir->setText(QString::fromStdString(TempPath("html")));
    ShowPage(5);
    return form;
  }

  std::vector<std::pair<std::string, std::string>> shown_;
};

TEST_F(CheckTest, FindingsComeGroupedByKindWithTheirCounts) {
  TForm1& form = ListAndFinish({{"one.zip", "1"},
                                {"two.zip", "2"},
                                {"aux.zip", "3"},
                                {"three.zip", "3"},
                                {"three.txt", "Three\r\nThe third\r\n"}});
  Click(form.btnCheck);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].first, "Результаты проверки");
  const std::string& text = shown_[0].second;
  // Three files without a description, in the order of the list, then the Windows name.
  EXPECT_EQ(text.rfind("no-description (3)\n", 0), 0u) << text;
  const size_t windows = text.find("windows-name (");
  ASSERT_NE(windows, std::string::npos) << text;
  for (const char* name : {"one.zip", "two.zip", "aux.zip"}) {
    EXPECT_LT(text.find(name), windows) << name;
  }
  EXPECT_EQ(text.find("three.zip"), std::string::npos) << text;
  EXPECT_NE(text.find("aux", windows), std::string::npos);
  // Nothing was written, and generating stays free to use.
  EXPECT_TRUE(prompts_->Asked().empty());
  EXPECT_FALSE(Exists(TempPath("html/index.htm")));
  EXPECT_TRUE(form.btnGenAllHTM->isEnabled());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(CheckTest, ACleanListSaysTheCheckFoundNothingInTheLanguageShown) {
  TForm1& form = ListAndFinish({{"one.zip", "1"}, {"one.txt", "One\r\n"}});
  Click(form.btnCheck);
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnCheck->text(), "Check");
  Click(form.btnCheck);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].second, "Проверка ничего не нашла.");
  EXPECT_EQ(shown_[1].first, "Findings of the check");
  EXPECT_EQ(shown_[1].second, "The check found nothing.");
}

}  // namespace
}  // namespace zentrova::gui::testing
