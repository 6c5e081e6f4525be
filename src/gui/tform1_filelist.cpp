// The file list: its grid handlers, the fillers and the DIRINFO file.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "base/paths.h"
#include "busy_cursor.h"
#include "filelist/dirinfo.h"
#include "filelist/list_file.h"
#include "filelist/real_names.h"
#include "filelist/scanner.h"
#include "grid_model.h"
#include "grid_view.h"
#include "modern/site_manifest.h"
#include "path_edit.h"
#include "qt_prompts.h"
#include "text_convert.h"
#include "tform1.h"
#include "window_texts.h"

namespace zentrova::gui {

void TForm1::StringGrid1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  const auto [column, row] = StringGrid1->CellAt(QPoint(x, y));
  if (row == 0 && column >= kColTitle && column < kColumnCount) FSortColumn = column;
}

void TForm1::StringGrid1DblClick() {
  if (FSortColumn == FLastSortColumn) return;
  {
    GridModel::Reset reset(*gridModel_);
    fileGrid_.SortGrid(FSortColumn);
  }
  gridModel_->SetSortedColumn(FSortColumn);
  FLastSortColumn = FSortColumn;
  listChanged_ = true;
}

void TForm1::StringGrid1KeyDown(int key, Qt::KeyboardModifiers) {
  // Delete is the key a person tries first; F8 is the old one.
  if (key != Qt::Key_F8 && key != Qt::Key_Delete) return;
  if (!services_.prompts->Confirm(Utf8(Say(texts::kAskDeleteRow, texts::kAskDeleteRowEnglish))))
    return;
  const int row = StringGrid1->CurrentRow();
  if (row <= 0) return;
  GridModel::Reset reset(*gridModel_);
  fileGrid_.DeleteRow(row);
  listChanged_ = true;
}

ScanOptions TForm1::CurrentScanOptions() const {
  ScanOptions options;
  options.root = LocalPath(DirectoryEdit1->text());
  options.subDirectories = chkSubDirectory->isChecked();
  options.fileMask = LocalPath(edtFileMask->text());
  options.exceptMask = chkExceptMask->isChecked();
  options.excludeMask = LocalPath(edtExcludeMask->text());
  options.imagesDir = LocalPath(DirImages->text());
  options.imageMask = LocalPath(edtImageMask->text());
  options.textsDir = LocalPath(DirTexts->text());
  options.createTexts = chkCreateText->isChecked();
  options.importDescriptions = chkImportDescriptions->isChecked();
  options.shortDateFormat = services_.shortDateFormat;
  return options;
}

void TForm1::ScanDirectory() {
  ScanOptions options = CurrentScanOptions();
  int notRead = 0;
  options.archivesNotRead = [&notRead](int count) { notRead = count; };
  int excluded = 0;
  options.excludedFiles = [&excluded](int count) { excluded = count; };
  std::vector<std::string> notListed;
  options.folderNotListed = [&notListed](const std::string& path) { notListed.push_back(path); };
  const std::unique_ptr<RunProgress> progress = services_.startProgress(this);
  const QString listing = Say(texts::kListingRussian, texts::kListingEnglish);
  options.progress = [&progress, &listing](int listed) {
    if (!progress->Step(listed, 0, listing.arg(listed))) throw RunCancelled{};
  };
  int listed = 0;
  {
    BusyCursor busy;
    GridModel::Reset reset(*gridModel_);
    Disk run;  // this scan's own: what it learns of the disk goes with it
    // A site written inside the collection is never listed with it.
    for (std::string& path : SiteFilesInCollection(LocalPath(HTMLdir->text()), options.root, run)) {
      options.skipPaths.insert(std::move(path));
    }
    listed = zentrova::ScanDirectory(fileGrid_, options, &run);
  }
  gridModel_->SetSortedColumn(-1);
  listChanged_ = false;
  FExcludedFiles = excluded;
  // Files that could not be looked at are never left out without a word.
  ShowStatus([this, notListedCount = notListed.size(),
              firstNotListed = notListed.empty() ? QString() : DisplayText(notListed.front()),
              notRead, listed, excluded, folder = DirectoryEdit1->text(),
              mask = edtFileMask->text()] {
    QStringList parts;
    if (notListedCount > 0) {
      parts << Say(texts::kFoldersNotListedRussian, texts::kFoldersNotListedEnglish)
                   .arg(notListedCount)
                   .arg(firstNotListed);
    }
    if (notRead > 0) {
      parts << Say(texts::kArchivesNotReadRussian, texts::kArchivesNotReadEnglish) +
                   QString::number(notRead);
    }
    if (parts.isEmpty() && listed == 0) {
      parts << Say(texts::kNothingListedRussian, texts::kNothingListedEnglish).arg(folder, mask);
    }
    if (excluded > 0) {
      parts << Say(texts::kExcludedFilesRussian, texts::kExcludedFilesEnglish).arg(excluded);
    }
    // Nothing to say: the source chosen on the first page stays.
    return parts.isEmpty() ? folder : parts.join(QStringLiteral("; "));
  });
}

void TForm1::LoadDirInfo() {
  // A name without a directory is looked up in the current directory. A list file or a
  // DIRINFO file, told apart by content.
  const std::string path = LocalPath(FilenameEdit1->text());
  LoadedList loaded;
  {
    BusyCursor busy;
    GridModel::Reset reset(*gridModel_);
    Disk run;
    loaded = LoadList(fileGrid_, path, run);
    FExcludedFiles = 0;
    const ScanOptions options = CurrentScanOptions();
    TakeRealNames(fileGrid_, {options.root, options.imagesDir, options.textsDir}, run);
  }
  // A DIRINFO list comes sorted by title; a list file keeps its own order.
  gridModel_->SetSortedColumn(loaded.kind == ListKind::kDirInfo && loaded.rows > 1 ? kColTitle
                                                                                   : -1);
  listChanged_ = false;
  if (!loaded.warnings.empty()) {
    ShowStatus([this, warning = QString::fromStdString(loaded.warnings.front())] {
      return Say(texts::kListWarningRussian, texts::kListWarningEnglish).arg(warning);
    });
  }
}

void TForm1::SaveDirInfo(const std::string& path) { zentrova::SaveDirInfo(fileGrid_, path); }

void TForm1::btnSaveAsClick() {
  // The file is replaced without a question; the list file is proposed, DIRINFO offered.
  // Proposed in the folder of the list file named on the first page, else in the source
  // folder, else at home: a bare name would land in the process's current folder.
  const QFileInfo start(FilenameEdit1->StartPath());
  const QString folder = start.isDir() ? start.absoluteFilePath() : start.absolutePath();
  const std::string proposed =
      LocalPath(QDir(folder).filePath(QString::fromUtf8(texts::kListProposal)));
  const std::optional<Prompts::ChosenFile> chosen = services_.prompts->SaveTyped(
      Utf8(Say(texts::kSaveListTitle, texts::kSaveListTitleEnglish)), proposed,
      {{Utf8(Say(texts::kListFileType, texts::kListFileTypeEnglish)), ".csv"},
       {Utf8(Say(texts::kDirInfoFileType, texts::kDirInfoFileTypeEnglish)), ".txt"}});
  if (!chosen) return;
  if (chosen->type == 0) {
    SaveListFile(fileGrid_, chosen->path);
    return;
  }
  // Before DIRINFO loses anything, one question names how much and the first rows.
  constexpr size_t kRowsNamed = 8;
  std::vector<std::string> rows;
  const int lost = FindDirInfoLosses(fileGrid_, [this, &rows](const DirInfoLoss& loss) {
    if (rows.size() < kRowsNamed) {
      rows.push_back(std::to_string(loss.row) + ": " +
                     std::string(fileGrid_.Cell(kColPath, loss.row)) + " — " +
                     DirInfoLossText(loss));
    }
  });
  if (lost > 0) {
    const std::string instead = ChangeFileExt(chosen->path, ".csv");
    const QString question = Say(texts::kDirInfoLossRussian, texts::kDirInfoLossEnglish)
                                 .arg(lost)
                                 .arg(DisplayText(instead));
    switch (services_.prompts->ConfirmFiles(question.toStdString(), rows)) {
      case Prompts::Reply::kYes:
        SaveListFile(fileGrid_, instead);
        return;
      case Prompts::Reply::kNo:
        break;
      case Prompts::Reply::kCancel:
        return;
    }
  }
  SaveDirInfo(chosen->path);
}

}  // namespace zentrova::gui
