#include "tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include "base/errors.h"
#include "base/html_text.h"
#include "base/paths.h"
#include "grid_model.h"
#include "grid_view.h"
#include "modern/modern_site.h"
#include "path_edit.h"
#include "qt_prompts.h"
#include "settings/settings.h"
#include "text_convert.h"
#include "window_icon.h"
#include "window_texts.h"

namespace zentrova::gui {

TForm1::TForm1(FormServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("Form1"));
  CompleteWithDefaults(services_, this);
  setWindowTitle(QString::fromUtf8(texts::kFormCaption));
  setWindowIcon(WindowIcon());
  gridModel_ = new GridModel(fileGrid_, this);
  BuildWindow();
  CollectComponents();
  ConnectHandlers();
  resize(640, 420);
  RunHandler([this] { FormCreate(); });
}

TForm1::~TForm1() {
  // The view, its cell editor and the model read the file list, which dies before QWidget
  // deletes the children: an editor still open would commit into a freed list. Let them go
  // first, while the list is alive.
  delete StringGrid1;
  StringGrid1 = nullptr;
  delete gridModel_;
  gridModel_ = nullptr;
}

void TForm1::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const IoError& e) {
    services_.showError(this, Utf8(ErrorText(e)));
  } catch (const ConvertError& e) {
    services_.showError(this, Utf8(ErrorText(e)));
  } catch (const RunCancelled&) {
    // The person stopped a long run: what it did before stays, and the status says so.
    ShowStatus([this] { return Say(texts::kCancelledRussian, texts::kCancelledEnglish); });
  }
}

bool TForm1::EnglishShown() const { return english_; }

QString TForm1::Say(const char* russian, const char* english) const {
  return QString::fromUtf8(EnglishShown() ? english : russian);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A bad stored setting is told over the window, once it can be seen.
  if (settingsFault_) {
    QTimer::singleShot(0, this, [this] {
      if (!settingsFault_) return;
      const std::string message = std::move(*settingsFault_);
      settingsFault_.reset();
      services_.showError(this, message);
    });
  }
}

void TForm1::FormCreate() {
  FGenerated = false;
  {
    GridModel::Reset reset(*gridModel_);
    for (int c = 0; c < kColumnCount; ++c) fileGrid_.SetCell(c, 0, kGridHeaders[c]);
  }
  FExceptExts = {".TXT", ".HTM", ".GIF", "", "", "", "", ""};
  FExceptCount = 3;
  Notebook1->setCurrentIndex(0);
  FAppDir = GetAppDir();
  lblVersion->setText(QString::fromUtf8(texts::kVersionPrefix) +
                      QString::fromUtf8(texts::kVersion));
  FSettingsPlace = services_.locateSettings(FAppDir);
  FIniFileName = FSettingsPlace.file;
  ShowStatus([this] { return Say(texts::kLblStatus, texts::kLblStatusEnglish); });
  settingsFault_ = LoadSettings();
  ShowLanguage(english_);
  ShowColors();
  rbtnAsTableClick();
  rbtnSiteClick();
}

std::string TForm1::GetAppDir() const {
  if (!services_.appDir.empty()) {
    std::string dir = services_.appDir;
    if (dir.back() != PathStyle::Native().separator) dir += PathStyle::Native().separator;
    return dir;
  }
  return zentrova::GetAppDir(
      QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
}

void TForm1::btnNextClick() {
  switch (Notebook1->currentIndex()) {
    case 0:
      if (rbtnFile->isChecked() && FilenameEdit1->text().isEmpty()) {
        services_.prompts->ShowMessage(
            Utf8(Say(texts::kNeedDirInfoName, texts::kNeedDirInfoNameEnglish)));
        return;
      }
      ShowStatus([source = rbtnDirectory->isChecked() ? DirectoryEdit1->text()
                                                      : FilenameEdit1->text()] { return source; });
      break;
    case 1:
      // An edited list is listed again only on Yes; No shows it as it was left.
      if (listChanged_ && !services_.prompts->ConfirmDefaultNo(Utf8(
                              Say(texts::kAskListAgainRussian, texts::kAskListAgainEnglish)))) {
        ClearStatus();
      } else if (rbtnFile->isChecked()) {
        LoadDirInfo();
      } else {
        ScanDirectory();
      }
      break;
    case 4:
      ClearStatus();
      SaveSettings();
      break;
    case 5:
      break;
    default:
      ClearStatus();
      break;
  }
  const int page = Notebook1->currentIndex();
  if (page < 5) {
    Notebook1->setCurrentIndex(page + 1);
  } else if (services_.prompts->Confirm(
                 Utf8(Say(texts::kAskReturnToFirst, texts::kAskReturnToFirstEnglish)))) {
    ClearStatus();
    Notebook1->setCurrentIndex(0);
  }
  btnPrev->setEnabled(true);
}

void TForm1::btnPrevClick() {
  if (Notebook1->currentIndex() > 0) {
    // A message of the list or of the pages written no longer applies; the source chosen on
    // the first page stays until the list is filled.
    if (Notebook1->currentIndex() >= 2) ClearStatus();
    Notebook1->setCurrentIndex(Notebook1->currentIndex() - 1);
  }
  if (Notebook1->currentIndex() == 0) btnPrev->setEnabled(false);
  btnNext->setEnabled(true);
}

void TForm1::btnCloseClick() { close(); }

void TForm1::closeEvent(QCloseEvent* event) {
  // A refused close must stay refused, also if the handler fails.
  event->ignore();
  RunHandler([this, event] { FormClose(event); });
}

void TForm1::FormClose(QCloseEvent* event) {
  if (FGenerated ||
      services_.prompts->Confirm(Utf8(Say(texts::kAskClose, texts::kAskCloseEnglish)))) {
    event->accept();
    // What was changed on the Finish page after the options were stored is kept too; a
    // failure is shown, and the window still closes.
    if (settingsStored_) SaveSettings();
  } else {
    event->ignore();
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RunHandler([this] { FormResize(); });
}

void TForm1::FormResize() {
  // The grid follows the window's height; the layout may give it less when the page has
  // not that much room.
  StringGrid1->setMaximumHeight(std::max(0, frameGeometry().height() - 135));
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // Enter that no control used presses the focused button, or else the default button. The
  // keypad's Enter counts too.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (focused != nullptr && qobject_cast<QCheckBox*>(focused) == nullptr &&
        qobject_cast<QRadioButton*>(focused) == nullptr) {
      if (focused->isEnabled()) focused->click();
      return;
    }
    if (btnNext->isEnabled()) {
      btnNext->click();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void TForm1::rbtnDirectoryClick() {
  const bool directory = rbtnDirectory->isChecked();
  DirectoryEdit1->setEnabled(directory);
  chkSubDirectory->setEnabled(directory);
  FilenameEdit1->setEnabled(!directory);
}

void TForm1::chkExceptMaskClick() { edtExcludeMask->setEnabled(chkExceptMask->isChecked()); }

void TForm1::DirectoryEdit1Change() {
  HTMLdir->setText(DirectoryEdit1->text());
  edtTopTitle->setText(DefaultTitle(rbtnModern->isChecked()));
}

QString TForm1::DefaultTitle(bool modern) const {
  const QString d = DirectoryEdit1->text();
  // The modern site is published as it is: its title never names a path of this machine.
  if (modern) {
    return QString::fromUtf8(DefaultSiteTitle(LocalPath(d), chkRussian->isChecked()));
  }
  // The title is markup; the folder's name in it is text.
  return QString::fromUtf8(chkRussian->isChecked() ? texts::kTopTitleRussian
                                                   : texts::kTopTitleEnglish) +
         QString::fromUtf8(HtmlEscape(Utf8(d)));
}

}  // namespace zentrova::gui
