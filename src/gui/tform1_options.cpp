// The option pages: colours, preview pictures, the generation buttons and viewing.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <system_error>

#include "base/errors.h"
#include "base/fs_path.h"
#include "base/paths.h"
#include "colors.h"
#include "html/htmlutil.h"
#include "html/writers.h"
#include "modern/modern_site.h"
#include "path_edit.h"
#include "preview_picture.h"
#include "text_convert.h"
#include "tform1.h"
#include "window_texts.h"

namespace zentrova::gui {

void SetPanelColor(QFrame* panel, uint32_t color) {
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  panel->setPalette(palette);
}

void SetLabelFontColor(QLabel* label, uint32_t color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(color));
  label->setPalette(palette);
}

void TForm1::ShowColors() {
  SetLabelFontColor(lblFontColor, FColFont);
  SetPanelColor(pColText, FColFontBack);
  SetLabelFontColor(lblTitleColor, FColTitle);
  SetPanelColor(pColTitle, FColTitleBack);
  SetLabelFontColor(lblOtherColor, FColOther);
  SetPanelColor(pColOther, FColOtherBack);
}

void TForm1::PickColor(uint32_t& field, const std::function<void(uint32_t)>& show) {
  const std::optional<uint32_t> chosen = services_.pickColor(this, field);
  if (!chosen) return;
  field = *chosen;
  show(*chosen);
}

void TForm1::btnFontColorClick() {
  PickColor(FColFont, [this](uint32_t c) { SetLabelFontColor(lblFontColor, c); });
}

void TForm1::btnBackColorClick() {
  // The page background is stored as picked; the panel may show the palette's nearest colour.
  PickColor(FColFontBack, [this](uint32_t c) {
    SetPanelColor(pColText, chkNormColors->isChecked() ? NormalizeColor(c) : c);
  });
}

void TForm1::Button1Click() {
  PickColor(FColTitle, [this](uint32_t c) { SetLabelFontColor(lblTitleColor, c); });
}

void TForm1::Button2Click() {
  PickColor(FColTitleBack, [this](uint32_t c) { SetPanelColor(pColTitle, c); });
}

void TForm1::Button3Click() {
  PickColor(FColOther, [this](uint32_t c) { SetLabelFontColor(lblOtherColor, c); });
}

void TForm1::Button4Click() {
  PickColor(FColOtherBack, [this](uint32_t c) { SetPanelColor(pColOther, c); });
}

void TForm1::chkFrameClick() {
  if (chkFrame->isChecked()) {
    imgNoFrame->hide();
    imgFrame->show();
    btnFrame->setEnabled(true);
  } else {
    btnFrame->setEnabled(false);
    imgFrame->hide();
    imgNoFrame->show();
  }
}

void TForm1::rbtnAsTableClick() {
  if (rbtnAsTable->isChecked()) {
    imgTitleTable->hide();
    imgAsList->hide();
    imgAsTable->show();
  } else if (rbtnAsList->isChecked()) {
    imgTitleTable->hide();
    imgAsTable->hide();
    imgAsList->show();
  } else {
    imgAsTable->hide();
    imgAsList->hide();
    imgTitleTable->show();
  }
}

void TForm1::rbtnSiteClick() {
  const bool modern = rbtnModern->isChecked();
  // What only the classic pages have: the frameset, the list styles and the pages one by one.
  for (QWidget* w : std::initializer_list<QWidget*>{chkFrame, GroupBox3, btnCat, btnGenerate,
                                                    edtMainName, edtTopName, edtCatName,
                                                    edtListName, Label14, Label15, Label16}) {
    w->setEnabled(!modern);
  }
  btnFrame->setEnabled(!modern && chkFrame->isChecked());
  for (PreviewPicture* picture : {imgFrame, imgNoFrame, imgAsTable, imgTitleTable, imgAsList}) {
    picture->hide();
  }
  imgModern->setVisible(modern);
  if (modern) return;
  (chkFrame->isChecked() ? imgFrame : imgNoFrame)->show();
  rbtnAsTableClick();
}

bool TForm1::EnglishShown() const {
  // The language button names the other language.
  return btnLanguage->text() == QString::fromUtf8(texts::kLanguageRussian);
}

void TForm1::WriteModernSite(FileCache& run) {
  const bool english = EnglishShown();
  // One folder for the whole site; the HTML directory is proposed, and kept as chosen.
  const std::optional<QString> folder = services_.browseDirectory(this, HTMLdir->text());
  if (!folder) return;
  HTMLdir->setText(*folder);
  PageOptions options = CurrentPageOptions();
  std::error_code ec;
  std::filesystem::create_directories(FsPath(options.htmlDir), ec);
  if (ec) throw IoError("Unable to create", options.htmlDir, ec);

  ModernOptions modern;
  modern.datePattern = services_.shortDateFormat;
  const ModernSitePlan plan = PlanModernSite(fileGrid_, options, modern.pageRows);
  const std::vector<std::string> foreign = ForeignSiteFiles(plan, options, &run);
  if (!foreign.empty()) {
    const QString question =
        QString::fromUtf8(english ? texts::kModernForeignEnglish : texts::kModernForeignRussian)
            .arg(foreign.size())
            .arg(*folder);
    if (!services_.prompts->Confirm(Utf8(question))) return;
  }

  QProgressDialog progress(
      QString::fromUtf8(english ? texts::kModernWritingEnglish : texts::kModernWritingRussian),
      QString::fromUtf8(english ? texts::kCancelEnglish : texts::kCancelRussian), 0,
      static_cast<int>(plan.files.size()), this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  const ModernSiteResult result =
      zentrova::WriteModernSite(fileGrid_, options, modern, &run, [&progress](size_t done, size_t) {
        progress.setValue(static_cast<int>(done));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
      });
  progress.reset();
  FGenerated = true;
  const char* status =
      result.cancelled ? (english ? texts::kModernStoppedEnglish : texts::kModernStoppedRussian)
                       : (english ? texts::kModernWrittenEnglish : texts::kModernWrittenRussian);
  lblStatus->setText(QString::fromUtf8(status).arg(result.pages).arg(*folder));
}

PageOptions TForm1::CurrentPageOptions() const {
  PageOptions options;
  options.htmlDir = LocalPath(HTMLdir->text());
  options.filesDir = LocalPath(DirectoryEdit1->text());
  options.imagesDir = LocalPath(DirImages->text());
  options.textsDir = LocalPath(DirTexts->text());
  options.mainName = LocalPath(edtMainName->text());
  options.topName = LocalPath(edtTopName->text());
  options.catName = LocalPath(edtCatName->text());
  options.listName = LocalPath(edtListName->text());
  options.topTitle = Utf8(edtTopTitle->text());
  options.russian = chkRussian->isChecked();
  options.titleTable = rbtnTitleTable->isChecked();
  options.separateFiles = rbtnSeparateFiles->isChecked();
  options.title = chkTitle->isChecked();
  options.fileName = chkFileName->isChecked();
  options.size = chkSize->isChecked();
  options.fileDate = chkFileDate->isChecked();
  options.picture = chkPicture->isChecked();
  options.description = chkDescription->isChecked();
  options.gifAsAnchor = chkGIFasAnchor->isChecked();
  options.colors = {FColFont, FColFontBack, FColTitle, FColTitleBack, FColOther, FColOtherBack};
  options.dateText = services_.generatorDate();
  return options;
}

void TForm1::WriteListPage(FileCache& run) {
  const PageOptions options = CurrentPageOptions();
  zentrova::WriteListPage(fileGrid_, options, *services_.prompts, &run);
}

void TForm1::WriteFilePages(FileCache& run) {
  const PageOptions options = CurrentPageOptions();
  zentrova::WriteFilePages(fileGrid_, options, *services_.prompts, &run);
}

void TForm1::WriteCatalogPage(FileCache& run) {
  const PageOptions options = CurrentPageOptions();
  zentrova::WriteCatalogPage(fileGrid_, options, *services_.prompts, &run);
}

void TForm1::WriteFramePages(FileCache& run) {
  const PageOptions options = CurrentPageOptions();
  zentrova::WriteFramePages(options, *services_.prompts, &run);
}

void TForm1::WriteMainPages(FileCache& run) {
  if (rbtnSeparateFiles->isChecked()) {
    WriteFilePages(run);
  } else {
    WriteListPage(run);
  }
  FGenerated = true;
}

void TForm1::btnFrameClick() {
  FileCache run;
  WriteFramePages(run);
}

void TForm1::btnCatClick() {
  FileCache run;
  WriteCatalogPage(run);
}

void TForm1::btnGenerateClick() {
  FileCache run;
  WriteMainPages(run);
}

void TForm1::btnGenAllHTMClick() {
  // One run for the three steps: the catalogue's listings and texts serve the pages after it.
  FileCache run;
  if (rbtnModern->isChecked()) {
    WriteModernSite(run);
    return;
  }
  if (chkFrame->isChecked()) WriteFramePages(run);
  WriteCatalogPage(run);
  WriteMainPages(run);
}

void TForm1::btnViewClick() {
  const QString page = rbtnModern->isChecked() ? QStringLiteral("index.html")
                       : chkFrame->isChecked() ? edtMainName->text()
                                               : edtCatName->text();
  // The desktop knows nothing of our current directory: a relative HTML directory is made
  // absolute here, as the writers resolved it.
  const std::string path = JoinPath(LocalPath(HTMLdir->text()), LocalPath(page));
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  services_.openDocument(ec ? path : absolute.string());
}

}  // namespace zentrova::gui
