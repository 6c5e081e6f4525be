// Binds the controls' events to the form's handlers and lists the form's components.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "click_filter.h"
#include "grid_model.h"
#include "grid_view.h"
#include "path_edit.h"
#include "tform1.h"

namespace zentrova::gui {
namespace {

// The form's components in creation order. Captioned ones come in the order of the caption
// sets; the others are listed so that a caption set naming them finds them and skips them.
constexpr const char* kComponentOrder[] = {
    "lblStatus", "btnNext", "btnPrev", "btnClose", "Label1", "Label2", "lblVersion", "RadioGroup1",
    "rbtnDirectory", "rbtnFile", "chkSubDirectory", "btnLanguage", "chkExceptMask", "Label4",
    "Label9", "Label10", "Label11", "chkCreateText", "chkRussian", "Label5", "Label13", "Label18",
    "btnSaveAs", "Label6", "Label17", "GroupBox1", "chkTitle", "chkFileName", "chkSize",
    "chkPicture", "chkDescription", "chkFileDate", "btnFontColor", "lblFontColor", "lblTitleColor",
    "btnBackColor", "lblOtherColor", "Button1", "Button2", "Button3", "Button4", "chkGIFasAnchor",
    "chkNormColors", "Label7", "chkFrame", "GroupBox2", "rbtnSeparateFiles", "rbtnOneFile",
    "GroupBox3", "rbtnAsTable", "rbtnTitleTable", "rbtnAsList", "Label8", "Label14", "Label15",
    "Label16", "Label19", "Label3", "Label12", "btnGenerate", "btnCat", "btnFrame", "btnView",
    "btnGenAllHTM",
    // Captioned controls added since, after the original ones.
    "chkImportDescriptions", "btnCheck", "GroupBox4", "rbtnClassic", "rbtnModern", "chkChecksums",
    "chkThumbnails",
    // Without a caption.
    "Panel1", "Notebook1", "DirectoryEdit1", "FilenameEdit1", "edtFileMask", "edtExcludeMask",
    "DirTexts", "DirImages", "edtImageMask", "StringGrid1", "pColText", "pColTitle", "pColOther",
    "imgFrame", "imgNoFrame", "imgAsTable", "imgTitleTable", "imgAsList", "HTMLdir", "edtMainName",
    "edtTopName", "edtTopTitle", "edtCatName", "edtListName", "imgModern"};

}  // namespace

void TForm1::CollectComponents() {
  components_.clear();
  for (const char* name : kComponentOrder) {
    auto* widget = findChild<QWidget*>(QString::fromLatin1(name));
    Q_ASSERT_X(widget != nullptr, "TForm1::CollectComponents", name);
    if (widget != nullptr) components_.push_back(widget);
  }
}

void TForm1::Bind(QObject* sender, void (TForm1::*handler)()) {
  auto run = [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); };
  if (auto* button = qobject_cast<QAbstractButton*>(sender)) {
    connect(button, &QAbstractButton::clicked, this, run);
  } else if (auto* widget = qobject_cast<QWidget*>(sender)) {
    new ClickFilter(widget, run);
  }
}

void TForm1::ConnectHandlers() {
  // A box that names no folder browses from the source folder.
  for (PathEdit* edit : {DirectoryEdit1, FilenameEdit1, DirTexts, DirImages, HTMLdir}) {
    edit->SetFallbackFolder([this] { return DirectoryEdit1->text(); });
  }
  Bind(btnNext, &TForm1::btnNextClick);
  Bind(btnPrev, &TForm1::btnPrevClick);
  Bind(btnClose, &TForm1::btnCloseClick);
  for (QRadioButton* radio : {rbtnDirectory, rbtnFile, rbtnSeparateFiles, rbtnOneFile}) {
    Bind(radio, &TForm1::rbtnDirectoryClick);
  }
  // Toggled, not clicked: the settings tick it too, and the field follows from the start.
  connect(chkExceptMask, &QCheckBox::toggled, this, [this] { chkExceptMaskClick(); });
  connect(DirectoryEdit1, &PathEdit::textChanged, this,
          [this] { RunHandler([this] { DirectoryEdit1Change(); }); });

  connect(StringGrid1, &GridView::mouseUp, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
            RunHandler([=, this] { StringGrid1MouseUp(button, shift, pos.x(), pos.y()); });
          });
  connect(StringGrid1, &GridView::gridDoubleClick, this,
          [this] { RunHandler([this] { StringGrid1DblClick(); }); });
  connect(StringGrid1, &GridView::keyDown, this, [this](int key, Qt::KeyboardModifiers shift) {
    RunHandler([=, this] { StringGrid1KeyDown(key, shift); });
  });
  // A cell edited by hand is a change a new listing would lose.
  connect(gridModel_, &QAbstractItemModel::dataChanged, this, [this] { listChanged_ = true; });
  Bind(btnSaveAs, &TForm1::btnSaveAsClick);

  Bind(btnFontColor, &TForm1::btnFontColorClick);
  Bind(lblFontColor, &TForm1::btnFontColorClick);
  Bind(btnBackColor, &TForm1::btnBackColorClick);
  Bind(pColText, &TForm1::btnBackColorClick);
  Bind(Button1, &TForm1::Button1Click);
  Bind(lblTitleColor, &TForm1::Button1Click);
  Bind(Button2, &TForm1::Button2Click);
  Bind(pColTitle, &TForm1::Button2Click);
  Bind(Button3, &TForm1::Button3Click);
  Bind(lblOtherColor, &TForm1::Button3Click);
  Bind(Button4, &TForm1::Button4Click);
  Bind(pColOther, &TForm1::Button4Click);

  Bind(chkFrame, &TForm1::chkFrameClick);
  for (QRadioButton* radio : {rbtnAsTable, rbtnTitleTable, rbtnAsList}) {
    Bind(radio, &TForm1::rbtnAsTableClick);
  }
  for (QRadioButton* radio : {rbtnClassic, rbtnModern}) Bind(radio, &TForm1::rbtnSiteClick);
  Bind(btnFrame, &TForm1::btnFrameClick);
  Bind(btnCat, &TForm1::btnCatClick);
  Bind(btnGenerate, &TForm1::btnGenerateClick);
  Bind(btnGenAllHTM, &TForm1::btnGenAllHTMClick);
  Bind(btnView, &TForm1::btnViewClick);
  Bind(btnLanguage, &TForm1::btnLanguageClick);
  Bind(btnCheck, &TForm1::btnCheckClick);
}

}  // namespace zentrova::gui
