// The check box that makes missing descriptions from descript.ion and FILE_ID.DIZ.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "gui_support.h"
#include "path_edit.h"
#include "settings/ini_file.h"
#include "support/archive_fixtures.h"

namespace zentrova::gui::testing {
namespace {

using zentrova::testing::ArchiveKind;
using zentrova::testing::ToCp866;
using zentrova::testing::WriteArchive;

// Runs the wizard over a folder that holds a readable archive, a file that only looks like one and
// a document named in descript.ion, and reads the outcome from the grid, the text files, the
// status line and the settings file. SetUp lays out the files before a form exists. A test then
// makes its form and, to scan with the box ticked, calls ScanFiles, which expects the wizard on
// its first page; a later form in the same test reads the settings the earlier one saved.
class ImportTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    WriteFiles(TempPath("files"), {{"fake.zip", "plain text"}, {"notes.doc", "n"}});
    WriteFiles(TempPath("texts"), {});
    WriteArchive(TempPath("files/game.zip"), ArchiveKind::kZip,
                 {{"FILE_ID.DIZ", ToCp866("Игра года\r\nДля DOS\r\n")}});
    // The list is itself a file in the scanned folder, so it turns up as an entry titled descript.
    WriteBytes(TempPath("files/descript.ion"), ToCp866("notes.doc Заметки автора\r\n"));
  }

  void ScanFiles() {
    TForm1& form = Form();
    form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
    form.DirTexts->setText(QString::fromStdString(TempPath("texts")));
    Click(form.btnNext);
    // The click toggles the box, so one that is ticked already must be left alone.
    if (!form.chkImportDescriptions->isChecked()) Click(form.chkImportDescriptions);
    Click(form.btnNext);
  }
};

TEST_F(ImportTest, TheCheckBoxSitsBelowCreateTextOffByDefault) {
  TForm1& form = MakeForm();
  ShowPage(1);
  QCheckBox* box = form.chkImportDescriptions;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->objectName(), "chkImportDescriptions");
  EXPECT_EQ(box->text().toStdString(), "Описания из descript.ion и FILE_ID.DIZ");
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->parentWidget(), form.chkCreateText->parentWidget());
  // Both positions are mapped to the form, as y values relative to different parents could not be
  // compared.
  EXPECT_GT(box->mapTo(&form, QPoint()).y(), form.chkCreateText->mapTo(&form, QPoint()).y());
  EXPECT_LT(box->mapTo(&form, QPoint()).y(), form.Label10->mapTo(&form, QPoint()).y());
}

TEST_F(ImportTest, TickedTheScanTakesTheArchivesDescriptionsAndReportsTheUnreadOnes) {
  TForm1& form = MakeForm();
  ScanFiles();
  ASSERT_EQ(Page(), 2);
  // The order is by title, not by file name: game.zip comes after notes.doc because З stands
  // before И.
  EXPECT_EQ(Column(1),
            (std::vector<std::string>{"descript", "fake", "Заметки автора", "Игра года"}));
  EXPECT_EQ(ReadBytes(TempPath("texts/game.txt")), "Игра года\r\nДля DOS\r\n");
  EXPECT_EQ(ReadBytes(TempPath("texts/notes.txt")), "Заметки автора\r\n");
  EXPECT_FALSE(Exists(TempPath("texts/fake.txt")));
  // The 1 is fake.zip, which holds plain text and gets no text file.
  EXPECT_EQ(form.lblStatus->text().toStdString(), "Не удалось прочитать архивов: 1");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ImportTest, NotTickedNothingIsImportedAndTheStatusStays) {
  TForm1& form = MakeForm();
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
  form.DirTexts->setText(QString::fromStdString(TempPath("texts")));
  Click(form.btnNext);
  Click(form.chkCreateText);
  Click(form.btnNext);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"descript", "fake", "game", "notes"}));
  // The title and the line below it are the ready-made text that chkCreateText makes, so the
  // archive's own FILE_ID.DIZ was not used.
  EXPECT_EQ(ReadBytes(TempPath("texts/game.txt")), "game\r\nНет описания game\r\n");
  EXPECT_EQ(form.lblStatus->text().toStdString(), TempPath("files"));
}

TEST_F(ImportTest, TheEnglishSetGivesItsEnglishCaptionAndMessage) {
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_EQ(form.chkImportDescriptions->text(), "Descriptions from descript.ion and FILE_ID.DIZ");
  const IniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("English", "chkImportDescriptions", "-"),
            "Descriptions from descript.ion and FILE_ID.DIZ");
  // The Russian set is built in; nothing of it needs storing.
  EXPECT_TRUE(ini.ReadSectionValues("Russian").empty());
  ScanFiles();
  EXPECT_EQ(form.lblStatus->text(), "Archives that could not be read: 1");
  Click(form.btnLanguage);
  EXPECT_EQ(form.chkImportDescriptions->text().toStdString(),
            "Описания из descript.ion и FILE_ID.DIZ");
}

TEST_F(ImportTest, AnEnglishSetNamingItKeepsItsOwnCaption) {
  WriteBytes(IniPath(), "[English]\r\nchkImportDescriptions=Import them\r\n");
  TForm1& form = MakeForm();
  Click(form.btnLanguage);
  EXPECT_EQ(form.chkImportDescriptions->text(), "Import them");
}

TEST_F(ImportTest, TheStateIsKeptWithTheDirectories) {
  {
    // The inner block ends the life of this reference: the MakeForm below destroys the form it
    // names.
    TForm1& form = MakeForm();
    ShowPage(1);
    Click(form.chkImportDescriptions);
    ShowPage(4);
    Click(form.btnNext);
    ASSERT_EQ(Page(), 5);
  }
  EXPECT_EQ(IniFile(IniPath()).ReadString("INIT", "ImportDescriptions", "-"), "1");
  TForm1& again = MakeForm();
  EXPECT_TRUE(again.chkImportDescriptions->isChecked());
  ShowPage(1);
  Click(again.chkImportDescriptions);
  ShowPage(4);
  Click(again.btnNext);
  // An unticked box is stored as 0 and not left out; the default - would show a missing key.
  EXPECT_EQ(IniFile(IniPath()).ReadString("INIT", "ImportDescriptions", "-"), "0");
  EXPECT_FALSE(MakeForm().chkImportDescriptions->isChecked());
}

}  // namespace
}  // namespace zentrova::gui::testing
