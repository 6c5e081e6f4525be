// The option pages: colours, preview pictures, the generation buttons and viewing.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>

#include "base/encoding.h"
#include "base/paths.h"
#include "colors.h"
#include "html/htmlutil.h"
#include "html/output_file.h"
#include "html/site_check.h"
#include "html/site_plan.h"
#include "html/writers.h"
#include "modern/modern_site.h"
#include "modern/picture_thumbnail.h"
#include "modern/sha256.h"
#include "path_edit.h"
#include "preview_picture.h"
#include "qt_prompts.h"
#include "text_convert.h"
#include "tform1.h"
#include "window_texts.h"

namespace zentrova::gui {

// What one generation run has done so far, for the status line.
struct TForm1::PageRun {
  // Files, not page writes: a page several rows share is one file however often written.
  std::set<std::string> written;
  std::set<std::string> unchanged;  // found as they would be written, left alone
  std::string folder;               // of the last page done
  std::unique_ptr<RunProgress> progress;
  // The questions of the run, asked with its progress paused.
  std::unique_ptr<PausingPrompts> prompts;
};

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
  // The modern site names its own pages and has one layout: the frameset, the layouts, the
  // page names and the single steps belong to the classic pages.
  for (QWidget* control : std::initializer_list<QWidget*>{
           chkFrame, GroupBox3, Label3, Label14, Label15, Label16, edtMainName, edtTopName,
           edtCatName, edtListName, btnCat, btnGenerate}) {
    control->setEnabled(!modern);
  }
  // Each where the build can make it.
  chkChecksums->setEnabled(modern && Sha256Available());
  chkThumbnails->setEnabled(modern && ThumbnailsAvailable());
  // A title the wizard made for one style follows the style; one the person typed stays.
  if (edtTopTitle->text() == DefaultTitle(!modern)) edtTopTitle->setText(DefaultTitle(modern));
  if (modern) {
    btnFrame->setEnabled(false);
    for (PreviewPicture* picture : {imgFrame, imgNoFrame, imgAsTable, imgTitleTable, imgAsList}) {
      picture->hide();
    }
    imgModern->show();
    return;
  }
  imgModern->hide();
  chkFrameClick();
  rbtnAsTableClick();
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
  options.filePagesAskOnce = true;
  if (pageRun_ != nullptr) {
    PageRun* run = pageRun_;
    options.pageDone = [run](const std::string& path, bool changed) {
      if (changed) {
        run->written.insert(path);
        run->unchanged.erase(path);
      } else if (run->written.count(path) == 0) {
        run->unchanged.insert(path);
      }
      run->folder = ExtractFilePath(path);
    };
    const QString label = Say(texts::kWritingRussian, texts::kWritingEnglish);
    options.progress = [run, label](int done, int total) {
      if (!run->progress->Step(done, total, label)) throw RunCancelled{};
    };
  }
  return options;
}

void TForm1::GeneratePages(bool frame, bool catalog, bool main) {
  // A page of the site that cannot be written where it goes (a name too long for the file
  // system, a folder or device in its place) stops Generate All before the first page.
  // One run for the steps: the catalogue's listings and texts serve the pages after it.
  Disk disk;
  if (catalog && main) {
    const PageOptions options = CurrentPageOptions();
    SitePlan(fileGrid_, options, frame).RefuseBadTargets(disk);
  }
  // A save dialog must open in the HTML directory, not fall back to another folder.
  MakeHtmlDirectory(LocalPath(HTMLdir->text()), disk);
  PageRun run;
  run.progress = services_.startProgress(this);
  run.prompts = std::make_unique<PausingPrompts>(*services_.prompts, *run.progress);
  pageRun_ = &run;
  struct Forget {
    TForm1* form;
    ~Forget() { form->pageRun_ = nullptr; }
  } forget{this};
  const auto tell = [this, &run](bool cancelled) {
    // A stopped run still says what it left and where.
    const QString folder =
        cancelled && run.folder.empty() ? HTMLdir->text() : DisplayText(run.folder);
    ShowStatus([this, cancelled, written = static_cast<int>(run.written.size()),
                unchanged = static_cast<int>(run.unchanged.size()), folder] {
      QString status;
      if (cancelled) {
        status =
            Say(texts::kSiteStoppedRussian, texts::kSiteStoppedEnglish).arg(written).arg(folder);
      } else if (written + unchanged == 0) {
        status = Say(texts::kNoPagesWrittenRussian, texts::kNoPagesWrittenEnglish);
      } else {
        status =
            Say(texts::kPagesWrittenRussian, texts::kPagesWrittenEnglish).arg(written).arg(folder);
      }
      if (unchanged > 0) {
        status += Say(texts::kPagesKeptRussian, texts::kPagesKeptEnglish).arg(unchanged);
      }
      return status;
    });
  };
  try {
    if (frame) WriteFramePages(disk);
    if (catalog) WriteCatalogPage(disk);
    if (main) WriteMainPages(disk);
  } catch (const RunCancelled&) {
    tell(true);
    return;
  } catch (...) {
    tell(false);
    throw;
  }
  tell(false);
}

Prompts& TForm1::RunPrompts() {
  return pageRun_ != nullptr ? *pageRun_->prompts : *services_.prompts;
}

void TForm1::WriteListPage(Disk& run) {
  const PageOptions options = CurrentPageOptions();
  zentrova::WriteListPage(fileGrid_, options, RunPrompts(), &run);
}

void TForm1::WriteFilePages(Disk& run) {
  const PageOptions options = CurrentPageOptions();
  zentrova::WriteFilePages(fileGrid_, options, RunPrompts(), &run);
}

void TForm1::WriteCatalogPage(Disk& run) {
  const PageOptions options = CurrentPageOptions();
  zentrova::WriteCatalogPage(fileGrid_, options, RunPrompts(), &run);
}

void TForm1::WriteFramePages(Disk& run) {
  const PageOptions options = CurrentPageOptions();
  zentrova::WriteFramePages(fileGrid_, options, RunPrompts(), &run);
}

void TForm1::WriteMainPages(Disk& run) {
  if (rbtnSeparateFiles->isChecked()) {
    WriteFilePages(run);
  } else {
    WriteListPage(run);
  }
  FGenerated = true;
}

void TForm1::btnFrameClick() { GeneratePages(true, false, false); }

void TForm1::btnCatClick() { GeneratePages(false, true, false); }

void TForm1::btnGenerateClick() { GeneratePages(false, false, true); }

void TForm1::btnGenAllHTMClick() {
  if (rbtnModern->isChecked()) {
    WriteModernSite();
  } else {
    GeneratePages(chkFrame->isChecked(), true, true);
  }
}

void TForm1::WriteModernSite() {
  Disk run;
  // The folder dialog opens in the HTML directory, made first so that it can.
  MakeHtmlDirectory(LocalPath(HTMLdir->text()), run);
  const std::optional<QString> chosen = services_.browseDirectory(this, HTMLdir->text());
  if (!chosen) return;
  // Kept as chosen: View and the next run find the site there.
  HTMLdir->setText(*chosen);
  const PageOptions options = CurrentPageOptions();
  MakeHtmlDirectory(options.htmlDir, run);
  ModernOptions modern;
  modern.datePattern = services_.shortDateFormat;
  modern.checksums = chkChecksums->isChecked() && Sha256Available();
  modern.thumbnails = chkThumbnails->isChecked();
  // Made once, for the checks and the writing: the question below is modal, so the list
  // cannot change in between.
  ModernSitePlan plan = PlanModernSite(fileGrid_, options, modern);
  // A file of the site that cannot be written where it goes stops the run before the first.
  ModernPagePlan(plan, options).RefuseBadTargets(run);
  // Files an earlier run wrote are the site's own; anything else there is the person's.
  const std::vector<std::string> foreign = ForeignSiteFiles(plan, options, run);
  if (!foreign.empty()) {
    constexpr size_t kNamed = 8;
    QString question = Say(texts::kAskReplaceForeignRussian, texts::kAskReplaceForeignEnglish)
                           .arg(foreign.size())
                           .arg(*chosen);
    for (size_t i = 0; i < foreign.size() && i < kNamed; ++i) {
      question += QLatin1Char('\n') + DisplayText(foreign[i]);
    }
    if (foreign.size() > kNamed) question += QStringLiteral("\n…");
    if (!services_.prompts->Confirm(Utf8(question))) {
      ShowStatus(
          [this] { return Say(texts::kNoPagesWrittenRussian, texts::kNoPagesWrittenEnglish); });
      return;
    }
  }
  const std::unique_ptr<RunProgress> progress = services_.startProgress(this);
  const QString label = Say(texts::kWritingSiteRussian, texts::kWritingSiteEnglish);
  const ModernSiteResult result = zentrova::WriteModernSite(
      fileGrid_, options, modern, std::move(plan), &run,
      [&progress, &label](size_t done, size_t total) {
        return progress->Step(static_cast<int>(done), static_cast<int>(total), label);
      });
  FGenerated = true;
  ShowStatus([this, cancelled = result.cancelled, pages = result.pages, folder = *chosen] {
    return (cancelled ? Say(texts::kSiteStoppedRussian, texts::kSiteStoppedEnglish)
                      : Say(texts::kPagesWrittenRussian, texts::kPagesWrittenEnglish))
        .arg(pages)
        .arg(folder);
  });
}

void TForm1::btnCheckClick() {
  SiteCheckOptions options;
  options.page = CurrentPageOptions();
  options.frame = chkFrame->isChecked();
  options.imageMask = LocalPath(edtImageMask->text());
  // The wizard asks before it replaces a page; that is no finding here.
  options.replacing = true;
  options.language = english_ ? Language::kEnglish : Language::kRussian;
  std::array<int, kFindingKindCount> counts{};
  std::array<QString, kFindingKindCount> lines;
  const auto report = [&](const Finding& f) {
    const auto kind = static_cast<size_t>(f.kind);
    ++counts[kind];
    lines[kind] += QStringLiteral("  ") + DisplayText(f.path) + QStringLiteral("  —  ") +
                   DisplayText(f.detail) + QLatin1Char('\n');
  };
  Disk run;
  if (rbtnModern->isChecked()) {
    // The modern site's own files, in UTF-8, which holds every title.
    options.utf8Pages = true;
    ModernOptions modern;
    modern.datePattern = services_.shortDateFormat;
    modern.thumbnails = chkThumbnails->isChecked();
    const SitePlan site =
        ModernPagePlan(PlanModernSite(fileGrid_, options.page, modern), options.page);
    CheckSite(fileGrid_, options, site, run, report);
    for (const ThumbnailProblem& p :
         PicturesWithoutThumbnails(fileGrid_, options.page, modern, run)) {
      report({FindingKind::kNoThumbnail,
              JoinPath(options.page.imagesDir, p.picture, options.page.style),
              std::string(Translated(p.why, options.language))});
    }
  } else {
    CheckSite(fileGrid_, options, &run, report);
  }
  static_assert(std::size(texts::kFindingTexts) == kFindingKindCount);
  QString text;
  for (size_t k = 0; k < counts.size(); ++k) {
    if (counts[k] == 0) continue;
    if (!text.isEmpty()) text += QLatin1Char('\n');
    // The key as the batch program prints it, and what it means.
    text += QStringLiteral("%1 (%2): %3\n")
                .arg(QString::fromUtf8(FindingKindName(static_cast<FindingKind>(k))))
                .arg(counts[k])
                .arg(Say(texts::kFindingTexts[k].russian, texts::kFindingTexts[k].english));
    text += lines[k];
  }
  if (text.isEmpty()) text = Say(texts::kNothingFoundRussian, texts::kNothingFoundEnglish);
  // Not a finding, but what the list leaves out is said.
  if (FExcludedFiles > 0) {
    text += QLatin1Char('\n') +
            Say(texts::kExcludedFilesRussian, texts::kExcludedFilesEnglish).arg(FExcludedFiles) +
            QLatin1Char('\n');
  }
  services_.showFindings(this, Say(texts::kFindingsTitleRussian, texts::kFindingsTitleEnglish),
                         text);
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
