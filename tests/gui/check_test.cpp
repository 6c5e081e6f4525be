// The check on the Finish page: what a generation would show or do, before it runs.
#include <QPushButton>
#include <QRadioButton>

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
  // Each kind says what it means, in the window's language.
  EXPECT_EQ(text.rfind("no-description (3): у файла нет описания: его страница покажет строку "
                       "по умолчанию\n",
                       0),
            0u)
      << text;
  const size_t windows = text.find("windows-name (");
  ASSERT_NE(windows, std::string::npos) << text;
  for (const char* name : {"one.zip", "two.zip", "aux.zip"}) {
    EXPECT_LT(text.find(name), windows) << name;
  }
  EXPECT_EQ(text.find("three.zip"), std::string::npos) << text;
  EXPECT_NE(text.find("aux", windows), std::string::npos);
  // What was found is said in the window's language too; the names stay as they are.
  EXPECT_NE(text.find("aux.zip  —  имя устройства AUX", windows), std::string::npos) << text;
  EXPECT_NE(text.find("—  нет файла описания "), std::string::npos) << text;
  EXPECT_EQ(text.find("no description file"), std::string::npos) << text;
  // three.txt, a description beside the files, was left out by the exclusion mask.
  EXPECT_NE(text.find("Пропущено по маске исключения: 1"), std::string::npos) << text;
  // Nothing was written, and generating stays free to use.
  EXPECT_TRUE(prompts_->Asked().empty());
  EXPECT_FALSE(Exists(TempPath("html/index.htm")));
  EXPECT_TRUE(form.btnGenAllHTM->isEnabled());
  EXPECT_TRUE(errors_.empty());
  Click(form.btnLanguage);
  Click(form.btnCheck);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_NE(shown_[1].second.find("aux.zip  —  reserved device name AUX"), std::string::npos)
      << shown_[1].second;
}

TEST_F(CheckTest, ACleanListSaysTheCheckFoundNothingInTheLanguageShown) {
  TForm1& form = ListAndFinish({{"one.zip", "1"}, {"one.txt", "One\r\n"}});
  Click(form.btnCheck);
  Click(form.btnLanguage);
  EXPECT_EQ(form.btnCheck->text(), "Check");
  Click(form.btnCheck);
  ASSERT_EQ(shown_.size(), 2u);
  // one.txt, the description beside the file, is left out by the exclusion mask, and said.
  EXPECT_EQ(shown_[0].second, "Проверка ничего не нашла.\nПропущено по маске исключения: 1\n");
  EXPECT_EQ(shown_[1].first, "Findings of the check");
  EXPECT_EQ(shown_[1].second, "The check found nothing.\nSkipped by the exclusion mask: 1\n");
}

// The modern site is checked as it would be written: its own files, and UTF-8 pages that
// hold every title.
TEST_F(CheckTest, TheSiteStyleChosenDecidesWhichFilesAreChecked) {
  struct Case {
    bool modern;
    const char* found;
    const char* notFound;
  };
  const Case cases[] = {
      {false, "title-text (1): ", "not-a-file ("},
      {true, "not-a-file (1): ", "title-text ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modern ? "modern" : "classic");
    shown_.clear();
    TForm1& form = ListAndFinish({{"star.zip", "1"}, {"star.txt", "Звезда ★\r\n"}});
    // A folder where the modern site's entry page goes; the classic pages end in ".htm".
    WriteFiles(TempPath("html/index.html"), {});
    ShowPage(4);
    Click(c.modern ? form.rbtnModern : form.rbtnClassic);
    ShowPage(5);
    Click(form.btnCheck);
    ASSERT_EQ(shown_.size(), 1u);
    const std::string& text = shown_[0].second;
    EXPECT_NE(text.find(c.found), std::string::npos) << text;
    EXPECT_EQ(text.find(c.notFound), std::string::npos) << text;
    if (c.modern) {
      EXPECT_NE(text.find(TempPath("html/index.html")), std::string::npos) << text;
    }
    EXPECT_TRUE(prompts_->Asked().empty());
    EXPECT_TRUE(errors_.empty());
  }
}

}  // namespace
}  // namespace zentrova::gui::testing
