// Builds the window: the six pages and the bottom strip, in reading order so that the tab
// order follows it.
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "grid_model.h"
#include "grid_view.h"
#include "path_edit.h"
#include "preview_picture.h"
#include "tform1.h"
#include "window_texts.h"

namespace zentrova::gui {
namespace {

// Captions are UTF-8, so Cyrillic letters come through intact. Object names below are plain ASCII
// and take the shorter fromLatin1 route.
QString Text(const char* text) { return QString::fromUtf8(text); }

// The parent owns the label. The object name is part of a contract: CollectComponents finds
// widgets by the names in its list and asserts when one is absent, so renaming a control here
// means changing that list too.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(Text(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  // Captions such as "<< Назад" must never be read as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The title that opens every page.
QLabel* MakeTitle(QWidget* parent, const char* name, const char* text) {
  QLabel* label = MakeLabel(parent, name, text);
  QFont font = label->font();
  font.setBold(true);
  // The size is relative to the font the label starts with, so titles grow with the desktop's
  // setting: a 10 point font gives a 13 point title.
  font.setPointSizeF(font.pointSizeF() * 1.3);
  label->setFont(font);
  label->setContentsMargins(0, 0, 0, 4);
  return label;
}

// No click is connected here. ConnectHandlers binds the finished buttons afterwards, so a button
// made without a matching Bind call there does nothing when pressed.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(Text(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The starting state is set before any signal is connected, since ConnectHandlers needs the
// finished widgets. No handler runs for it, so a builder has to set up by hand whatever depends on
// the tick, as the directory page does for edtExcludeMask.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, bool checked) {
  auto* check = new QCheckBox(Text(text), parent);
  check->setObjectName(QString::fromLatin1(name));
  check->setChecked(checked);
  return check;
}

// Radio buttons exclude one another when they share a parent widget, so the parent passed here
// decides the group. Each group gets exactly one button with checked set to true; the pictures and
// fields that start enabled or visible have to agree with that choice.
QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* text, bool checked) {
  auto* radio = new QRadioButton(Text(text), parent);
  radio->setObjectName(QString::fromLatin1(name));
  radio->setChecked(checked);
  return radio;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* text) {
  auto* edit = new QLineEdit(Text(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// The box is more than a frame: passing it as the parent of radio buttons keeps their choice
// independent of the other groups on the same page.
QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* title) {
  auto* group = new QGroupBox(Text(title), parent);
  group->setObjectName(QString::fromLatin1(name));
  return group;
}

// A colour swatch holding the label whose text shows the text colour.
QFrame* MakeSwatch(QWidget* parent, const char* name, QLabel*& label, const char* labelName,
                   const char* labelText) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  // A child widget normally lets its parent's background show through. Filling it from its own
  // palette is what makes a colour of its own visible.
  panel->setAutoFillBackground(true);
  panel->setMinimumSize(150, 30);
  panel->setCursor(Qt::PointingHandCursor);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(10, 4, 10, 4);
  // One call yields two widgets: the panel is returned and the label is stored through the
  // reference, so the form's member, such as lblFontColor, is set as a side effect.
  label = MakeLabel(panel, labelName, labelText);
  label->setCursor(Qt::PointingHandCursor);
  // The label keeps to the size of its text and the stretch after it takes the rest. This matters
  // for clicks: ConnectHandlers gives the label the font colour handler and the panel the
  // background one, so a label stretched over the panel would leave hardly any background to
  // click.
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addWidget(label);
  layout->addStretch(1);
  return panel;
}

// Creating the layout with the page as its parent installs it there, and the page then owns it. A
// page can have only one such layout, so this is called once for each page and further rows are
// nested into the result.
QVBoxLayout* PageLayout(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(12, 10, 12, 6);
  layout->setSpacing(8);
  return layout;
}

}  // namespace

// The builders read services_ and gridModel_, so both have to be set before this runs.
// ConnectHandlers and CollectComponents use the widgets made here, so they come after it. The
// members are plain pointers; the Qt parents own the widgets and delete them.
void TForm1::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  // Without margins the bottom strip reaches the window's edges; the pages bring their own margins
  // from PageLayout.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Notebook1 = new QStackedWidget(this);
  Notebook1->setObjectName(QStringLiteral("Notebook1"));
  // The order of these calls fixes the page numbers in the stack: the directory page is 0, the
  // list page 2 and the finish page 5. The first page added becomes the current one. Moving a call
  // therefore changes the sequence of pages, not just the tab order.
  Notebook1->addWidget(BuildDirectoryPage());
  Notebook1->addWidget(BuildTextPage());
  Notebook1->addWidget(BuildListPage());
  Notebook1->addWidget(BuildColorPage());
  Notebook1->addWidget(BuildOutputPage());
  Notebook1->addWidget(BuildFinishPage());
  // The stack has the only stretch, so extra window height goes to the page and the strip keeps
  // its own height.
  layout->addWidget(Notebook1, 1);
  layout->addWidget(BuildBottomStrip());
}

// The page starts without a parent; addWidget on Notebook1 adopts it, so the caller must hand the
// result on. The other page builders work the same way.
QWidget* TForm1::BuildDirectoryPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Directory"));
  QVBoxLayout* layout = PageLayout(page);
  Label1 = MakeTitle(page, "Label1", texts::kLabel1);
  layout->addWidget(Label1);

  RadioGroup1 = MakeGroup(page, "RadioGroup1", texts::kRadioGroup1);
  auto* source = new QGridLayout(RadioGroup1);
  source->setColumnStretch(1, 1);
  rbtnDirectory = MakeRadio(RadioGroup1, "rbtnDirectory", texts::kRbtnDirectory, true);
  // The edit receives its object name and the browse service through its constructor. Its fallback
  // folder is set later by ConnectHandlers, which uses this field's text for all five path edits.
  DirectoryEdit1 =
      new PathEdit(QStringLiteral("DirectoryEdit1"), services_.browseDirectory, RadioGroup1);
  chkSubDirectory = MakeCheck(RadioGroup1, "chkSubDirectory", texts::kChkSubDirectory, false);
  rbtnFile = MakeRadio(RadioGroup1, "rbtnFile", texts::kRbtnFile, false);
  FilenameEdit1 = new PathEdit(QStringLiteral("FilenameEdit1"), services_.browseFile, RadioGroup1);
  FilenameEdit1->setText(Text(texts::kFilenameEdit1));
  // The directory choice starts checked, so the field of the other choice starts disabled.
  // Changing which radio button is checked above means changing this line as well.
  FilenameEdit1->setEnabled(false);
  source->addWidget(rbtnDirectory, 0, 0);
  source->addWidget(DirectoryEdit1, 0, 1);
  // Column 1 puts the box under the directory field it belongs to; the scan reads it as the
  // subDirectories option.
  source->addWidget(chkSubDirectory, 1, 1);
  source->addWidget(rbtnFile, 2, 0);
  source->addWidget(FilenameEdit1, 2, 1);
  layout->addWidget(RadioGroup1);

  auto* masks = new QGridLayout;
  masks->setContentsMargins(4, 4, 0, 0);
  masks->setColumnStretch(1, 1);
  Label2 = MakeLabel(page, "Label2", texts::kLabel2);
  edtFileMask = MakeEdit(page, "edtFileMask", texts::kEdtFileMask);
  // A buddy lets a shortcut letter marked in the label's text move the focus to the field, which a
  // label cannot take itself.
  Label2->setBuddy(edtFileMask);
  chkExceptMask = MakeCheck(page, "chkExceptMask", texts::kChkExceptMask, true);
  edtExcludeMask = MakeEdit(page, "edtExcludeMask", texts::kEdtExcludeMask);
  // The field follows the tick through the toggled signal, but that signal reports changes only.
  // The starting state has to be copied here, or the two could disagree until the first toggle.
  edtExcludeMask->setEnabled(chkExceptMask->isChecked());
  masks->addWidget(Label2, 0, 0);
  masks->addWidget(edtFileMask, 0, 1);
  masks->addWidget(chkExceptMask, 1, 0);
  masks->addWidget(edtExcludeMask, 1, 1);
  layout->addLayout(masks);
  // The stretch takes the spare height, which pushes the language button and the version down to
  // the foot of the page.
  layout->addStretch(1);

  auto* bottom = new QHBoxLayout;
  btnLanguage = MakeButton(page, "btnLanguage", texts::kBtnLanguage);
  lblVersion = MakeLabel(page, "lblVersion", texts::kLblVersion);
  QPalette versionPalette = lblVersion->palette();
  // A label draws its text in the WindowText colour. Borrowing the palette's placeholder colour
  // dims the version while still fitting a light or dark theme, which a fixed grey would not.
  versionPalette.setColor(QPalette::WindowText, versionPalette.color(QPalette::PlaceholderText));
  lblVersion->setPalette(versionPalette);
  bottom->addWidget(btnLanguage);
  bottom->addStretch(1);
  bottom->addWidget(lblVersion);
  layout->addLayout(bottom);
  return page;
}

QWidget* TForm1::BuildTextPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Text"));
  QVBoxLayout* layout = PageLayout(page);
  Label4 = MakeTitle(page, "Label4", texts::kLabel4);
  layout->addWidget(Label4);

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  grid->setColumnStretch(0, 1);
  Label9 = MakeLabel(page, "Label9", texts::kLabel9);
  DirTexts = new PathEdit(QStringLiteral("DirTexts"), services_.browseDirectory, page);
  chkCreateText = MakeCheck(page, "chkCreateText", texts::kChkCreateText, false);
  // Both boxes act on the texts folder above them and are independent of each other; the scan
  // passes them on as createTexts and importDescriptions.
  chkImportDescriptions =
      MakeCheck(page, "chkImportDescriptions", texts::kChkImportDescriptions, false);
  Label10 = MakeLabel(page, "Label10", texts::kLabel10);
  DirImages = new PathEdit(QStringLiteral("DirImages"), services_.browseDirectory, page);
  Label11 = MakeLabel(page, "Label11", texts::kLabel11);
  edtImageMask = MakeEdit(page, "edtImageMask", texts::kEdtImageMask);
  Label11->setBuddy(edtImageMask);
  chkRussian = MakeCheck(page, "chkRussian", texts::kChkRussian, true);
  grid->addWidget(Label9, 0, 0);
  grid->addWidget(DirTexts, 1, 0);
  grid->addWidget(chkCreateText, 2, 0);
  grid->addWidget(chkImportDescriptions, 3, 0);
  // Row 4 holds no widget; its minimum height makes a gap of 10 pixels between the texts block and
  // the images block. Row 7 does the same before the mask. A control added to this grid must not
  // reuse these numbers unless the gap moves too.
  grid->setRowMinimumHeight(4, 10);
  grid->addWidget(Label10, 5, 0);
  grid->addWidget(DirImages, 6, 0);
  grid->setRowMinimumHeight(7, 10);
  layout->addLayout(grid);

  // The grid above has one column with captions over their fields. The mask has its caption beside
  // it, so it gets a row of its own, where the field takes all the spare width.
  auto* masks = new QHBoxLayout;
  masks->addWidget(Label11);
  masks->addWidget(edtImageMask, 1);
  layout->addLayout(masks);
  layout->addSpacing(6);
  layout->addWidget(chkRussian);
  layout->addStretch(1);
  return page;
}

QWidget* TForm1::BuildListPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("List"));
  QVBoxLayout* layout = PageLayout(page);
  // Replaces the spacing of 8 that PageLayout has just set, leaving a little more height to the
  // grid.
  layout->setSpacing(6);
  Label5 = MakeTitle(page, "Label5", texts::kLabel5);
  layout->addWidget(Label5);
  StringGrid1 = new GridView(page);
  // The view only displays the model. Scanning, loading, sorting and deleting change the
  // underlying grid inside a GridModel::Reset, which is how the view learns that its rows are
  // different.
  StringGrid1->setModel(gridModel_);
  // Sets a floor of two rows plus 4 pixels, so a small window cannot squeeze the list away
  // completely.
  StringGrid1->setMinimumHeight(GridView::kRowHeight * 2 + 4);
  StringGrid1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout->addWidget(StringGrid1, 1);

  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  Label13 = MakeLabel(page, "Label13", texts::kLabel13);
  Label18 = MakeLabel(page, "Label18", texts::kLabel18);
  btnSaveAs = MakeButton(page, "btnSaveAs", texts::kBtnSaveAs);
  row->addWidget(Label13);
  row->addWidget(Label18);
  row->addStretch(1);
  row->addWidget(btnSaveAs);
  layout->addLayout(row);
  // Room the grid does not take (its height follows the window) stays below.
  layout->addStretch(0);
  return page;
}

QWidget* TForm1::BuildColorPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Color"));
  QVBoxLayout* layout = PageLayout(page);
  Label6 = MakeTitle(page, "Label6", texts::kLabel6);
  layout->addWidget(Label6);

  auto* columns = new QHBoxLayout;
  columns->setSpacing(16);
  GroupBox1 = MakeGroup(page, "GroupBox1", texts::kGroupBox1);
  auto* checks = new QVBoxLayout(GroupBox1);
  chkTitle = MakeCheck(GroupBox1, "chkTitle", texts::kChkTitle, true);
  chkFileName = MakeCheck(GroupBox1, "chkFileName", texts::kChkFileName, true);
  chkSize = MakeCheck(GroupBox1, "chkSize", texts::kChkSize, true);
  chkFileDate = MakeCheck(GroupBox1, "chkFileDate", texts::kChkFileDate, true);
  chkPicture = MakeCheck(GroupBox1, "chkPicture", texts::kChkPicture, false);
  chkDescription = MakeCheck(GroupBox1, "chkDescription", texts::kChkDescription, true);
  // The boxes are laid out in the order of this list, while the Tab key follows the order in which
  // they were made. Keep the two orders the same when adding a box.
  for (QCheckBox* check :
       {chkTitle, chkFileName, chkSize, chkFileDate, chkPicture, chkDescription}) {
    checks->addWidget(check);
  }
  checks->addStretch(1);
  columns->addWidget(GroupBox1);

  auto* colours = new QGridLayout;
  colours->setHorizontalSpacing(6);
  colours->setVerticalSpacing(8);
  colours->setColumnStretch(0, 1);
  Label17 = MakeLabel(page, "Label17", texts::kLabel17);
  // The caption spans all three columns and takes row 0, which is why the rows of controls below
  // begin at 1.
  colours->addWidget(Label17, 0, 0, 1, 3);
  pColText = MakeSwatch(page, "pColText", lblFontColor, "lblFontColor", texts::kLblFontColor);
  btnFontColor = MakeButton(page, "btnFontColor", texts::kFont);
  btnBackColor = MakeButton(page, "btnBackColor", texts::kGround);
  pColTitle = MakeSwatch(page, "pColTitle", lblTitleColor, "lblTitleColor", texts::kLblTitleColor);
  Button1 = MakeButton(page, "Button1", texts::kFont);
  Button2 = MakeButton(page, "Button2", texts::kGround);
  pColOther = MakeSwatch(page, "pColOther", lblOtherColor, "lblOtherColor", texts::kLblOtherColor);
  Button3 = MakeButton(page, "Button3", texts::kFont);
  Button4 = MakeButton(page, "Button4", texts::kGround);
  // Each row is one colour pair: the swatch, then the button for its text colour, then the button
  // for its background. Clicking the swatch's label or panel runs the same handlers as these two
  // buttons.
  const std::array<std::array<QWidget*, 3>, 3> rows = {{{pColText, btnFontColor, btnBackColor},
                                                        {pColTitle, Button1, Button2},
                                                        {pColOther, Button3, Button4}}};
  for (int r = 0; r < 3; ++r) {
    // The row is shifted by one to pass the caption: r = 2 and c = 1 puts Button3 in grid row 3,
    // column 1.
    for (int c = 0; c < 3; ++c) colours->addWidget(rows[r][c], r + 1, c);
  }
  // Row 4 is empty and takes the height left over beside the taller group of check boxes, so the
  // swatches stay together at the top.
  colours->setRowStretch(4, 1);
  columns->addLayout(colours, 1);
  layout->addLayout(columns);

  chkGIFasAnchor = MakeCheck(page, "chkGIFasAnchor", texts::kChkGIFasAnchor, false);
  chkNormColors = MakeCheck(page, "chkNormColors", texts::kChkNormColors, false);
  auto* options = new QHBoxLayout;
  options->setSpacing(24);
  options->addWidget(chkGIFasAnchor);
  options->addWidget(chkNormColors);
  options->addStretch(1);
  layout->addLayout(options);
  layout->addStretch(1);
  // The design colours; start-up shows the settings' colours instead.
  SetPanelColor(pColText, 0xFFFFFF);
  SetPanelColor(pColTitle, 0x00FFFF);
  SetPanelColor(pColOther, 0xC0C0C0);
  return page;
}

QWidget* TForm1::BuildOutputPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Output"));
  QVBoxLayout* layout = PageLayout(page);
  Label7 = MakeTitle(page, "Label7", texts::kLabel7);
  layout->addWidget(Label7);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(10);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  // The style of the site first, beside the options it decides about: the page grows no
  // taller, so the window keeps its smallest height.
  GroupBox4 = MakeGroup(page, "GroupBox4", texts::kGroupBox4);
  auto* sites = new QVBoxLayout(GroupBox4);
  // The two site styles exclude each other because both belong to GroupBox4. The check boxes added
  // to the same box further down are not affected by that.
  rbtnClassic = MakeRadio(GroupBox4, "rbtnClassic", texts::kRbtnClassic, true);
  rbtnModern = MakeRadio(GroupBox4, "rbtnModern", texts::kRbtnModern, false);
  sites->addWidget(rbtnClassic);
  sites->addWidget(rbtnModern);
  // What the modern site adds, under its choice; packed close, so the page grows no taller.
  sites->setSpacing(2);
  chkChecksums = MakeCheck(GroupBox4, "chkChecksums", texts::kChkChecksums, false);
  chkThumbnails = MakeCheck(GroupBox4, "chkThumbnails", texts::kChkThumbnails, true);
  auto* extras = new QVBoxLayout;
  // The left margin of 18 indents the two boxes, so they read as belonging to the modern choice
  // above them.
  extras->setContentsMargins(18, 0, 0, 0);
  extras->setSpacing(2);
  extras->addWidget(chkChecksums);
  extras->addWidget(chkThumbnails);
  sites->addLayout(extras);
  sites->addStretch(1);

  auto* left = new QVBoxLayout;
  chkFrame = MakeCheck(page, "chkFrame", texts::kChkFrame, true);
  GroupBox2 = MakeGroup(page, "GroupBox2", texts::kGroupBox2);
  auto* files = new QVBoxLayout(GroupBox2);
  rbtnOneFile = MakeRadio(GroupBox2, "rbtnOneFile", texts::kRbtnOneFile, true);
  rbtnSeparateFiles = MakeRadio(GroupBox2, "rbtnSeparateFiles", texts::kRbtnSeparateFiles, false);
  files->addWidget(rbtnOneFile);
  files->addWidget(rbtnSeparateFiles);
  left->addWidget(chkFrame);
  left->addSpacing(6);
  left->addWidget(GroupBox2);
  left->addStretch(1);
  auto* choices = new QHBoxLayout;
  choices->setSpacing(10);
  // Top alignment keeps the box at its own height. Without it the box would be stretched to the
  // height of the whole row.
  choices->addWidget(GroupBox4, 0, Qt::AlignTop);
  choices->addLayout(left, 1);
  grid->addLayout(choices, 0, 0);

  auto* framePictures = new QGridLayout;
  imgFrame = new PreviewPicture(QStringLiteral("imgFrame"), PreviewPicture::Kind::kFrame, page);
  imgNoFrame =
      new PreviewPicture(QStringLiteral("imgNoFrame"), PreviewPicture::Kind::kNoFrame, page);
  // The frame box starts ticked and the classic site starts chosen, so only imgFrame may be
  // visible at first. These hide calls must agree with those starting states.
  imgNoFrame->hide();
  imgModern = new PreviewPicture(QStringLiteral("imgModern"), PreviewPicture::Kind::kModern, page);
  imgModern->hide();
  for (PreviewPicture* picture : {imgFrame, imgNoFrame, imgModern}) {
    // All three pictures share cell 0, 0 and would be drawn over one another if shown together.
    // Whoever switches them has to hide the old picture when showing the new one. The alignment
    // stops the cell from stretching them.
    framePictures->addWidget(picture, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  }
  grid->addLayout(framePictures, 0, 1);

  GroupBox3 = MakeGroup(page, "GroupBox3", texts::kGroupBox3);
  auto* styles = new QVBoxLayout(GroupBox3);
  rbtnAsTable = MakeRadio(GroupBox3, "rbtnAsTable", texts::kRbtnAsTable, false);
  rbtnTitleTable = MakeRadio(GroupBox3, "rbtnTitleTable", texts::kRbtnTitleTable, true);
  rbtnAsList = MakeRadio(GroupBox3, "rbtnAsList", texts::kRbtnAsList, false);
  styles->addWidget(rbtnAsTable);
  styles->addWidget(rbtnTitleTable);
  styles->addWidget(rbtnAsList);
  auto* lower = new QVBoxLayout;
  lower->addWidget(GroupBox3);
  lower->addStretch(1);
  grid->addLayout(lower, 1, 0);

  auto* stylePictures = new QGridLayout;
  imgAsTable =
      new PreviewPicture(QStringLiteral("imgAsTable"), PreviewPicture::Kind::kAsTable, page);
  imgTitleTable =
      new PreviewPicture(QStringLiteral("imgTitleTable"), PreviewPicture::Kind::kTitleTable, page);
  imgAsList = new PreviewPicture(QStringLiteral("imgAsList"), PreviewPicture::Kind::kAsList, page);
  // The title table style starts checked, so its picture is the one left visible.
  imgAsTable->hide();
  imgAsList->hide();
  for (PreviewPicture* picture : {imgAsTable, imgTitleTable, imgAsList}) {
    // With the modern site all three are hidden; the options beside them stay where they were.
    QSizePolicy policy = picture->sizePolicy();
    // A hidden widget normally gives up its place in a layout. Here sizePolicy returned a copy, so
    // the changed policy has to be set back on the picture to take effect.
    policy.setRetainSizeWhenHidden(true);
    picture->setSizePolicy(policy);
    stylePictures->addWidget(picture, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  }
  grid->addLayout(stylePictures, 1, 1);
  // Rows keep their own heights; spare room of a larger window stays below them.
  layout->addLayout(grid);
  layout->addStretch(1);
  return page;
}

QWidget* TForm1::BuildFinishPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Finish"));
  QVBoxLayout* layout = PageLayout(page);
  Label8 = MakeTitle(page, "Label8", texts::kLabel8);
  layout->addWidget(Label8);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  // Columns 1 and 2 share the spare width equally, while the captions in column 0 and the buttons
  // in column 3 keep their natural widths.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  Label19 = MakeLabel(page, "Label19", texts::kLabel19);
  HTMLdir = new PathEdit(QStringLiteral("HTMLdir"), services_.browseDirectory, page);
  grid->addWidget(Label19, 0, 0);
  // The path edit spans columns 1 to 3 because this row has no generate button.
  grid->addWidget(HTMLdir, 0, 1, 1, 3);
  grid->setRowMinimumHeight(1, 6);
  Label3 = MakeLabel(page, "Label3", texts::kLabel3);
  QFont subheading = Label3->font();
  subheading.setBold(true);
  Label3->setFont(subheading);
  grid->addWidget(Label3, 2, 0, 1, 4);

  Label14 = MakeLabel(page, "Label14", texts::kLabel14);
  edtMainName = MakeEdit(page, "edtMainName", texts::kEdtMainName);
  edtTopName = MakeEdit(page, "edtTopName", texts::kEdtTopName);
  // One button serves both names in its row. Three buttons on this page share the same caption, so
  // they can be told apart in code only by object name and by the handler each is bound to.
  btnFrame = MakeButton(page, "btnFrame", texts::kGenerate);
  Label15 = MakeLabel(page, "Label15", texts::kLabel15);
  edtCatName = MakeEdit(page, "edtCatName", texts::kEdtCatName);
  btnCat = MakeButton(page, "btnCat", texts::kGenerate);
  Label16 = MakeLabel(page, "Label16", texts::kLabel16);
  edtListName = MakeEdit(page, "edtListName", texts::kEdtListName);
  btnGenerate = MakeButton(page, "btnGenerate", texts::kGenerate);
  Label12 = MakeLabel(page, "Label12", texts::kLabel12);
  edtTopTitle = MakeEdit(page, "edtTopTitle", texts::kEdtTopTitle);
  Label14->setBuddy(edtMainName);
  Label15->setBuddy(edtCatName);
  Label16->setBuddy(edtListName);
  Label12->setBuddy(edtTopTitle);
  grid->addWidget(Label14, 3, 0);
  grid->addWidget(edtMainName, 3, 1);
  grid->addWidget(edtTopName, 3, 2);
  grid->addWidget(btnFrame, 3, 3);
  grid->addWidget(Label15, 4, 0);
  grid->addWidget(edtCatName, 4, 1);
  grid->addWidget(btnCat, 4, 3);
  grid->addWidget(Label16, 5, 0);
  grid->addWidget(edtListName, 5, 1);
  grid->addWidget(btnGenerate, 5, 3);
  grid->addWidget(Label12, 6, 0);
  // The title spans the two field columns and leaves column 3 empty, so its right edge lines up
  // with edtTopName.
  grid->addWidget(edtTopTitle, 6, 1, 1, 2);
  layout->addLayout(grid);

  auto* actions = new QHBoxLayout;
  // Made in reading order, which is the order of the Tab key.
  btnCheck = MakeButton(page, "btnCheck", texts::kBtnCheck);
  btnGenAllHTM = MakeButton(page, "btnGenAllHTM", texts::kBtnGenAllHTM);
  btnView = MakeButton(page, "btnView", texts::kBtnView);
  actions->addWidget(btnCheck);
  actions->addStretch(1);
  actions->addWidget(btnGenAllHTM);
  actions->addWidget(btnView);
  layout->addSpacing(4);
  layout->addLayout(actions);
  layout->addStretch(1);
  return page;
}

QFrame* TForm1::BuildBottomStrip() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setAutoFillBackground(true);
  QPalette palette = Panel1->palette();
  // A factor of 106 divides the brightness by 1.06, so 240 becomes about 226. Starting from the
  // current palette keeps the strip slightly darker than the window under whatever theme is in use
  // at this moment.
  palette.setColor(QPalette::Window, palette.color(QPalette::Window).darker(106));
  Panel1->setPalette(palette);
  auto* layout = new QHBoxLayout(Panel1);
  layout->setContentsMargins(12, 6, 12, 6);
  lblStatus = MakeLabel(Panel1, "lblStatus", texts::kLblStatus);
  // A long path must not widen the window.
  lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // With the Ignored policy the text's width no longer counts, so the label could shrink to
  // nothing; this keeps 40 pixels of it. The stretch given below lets it take all the width the
  // buttons leave.
  lblStatus->setMinimumWidth(40);
  btnPrev = MakeButton(Panel1, "btnPrev", texts::kBtnPrev);
  // The window opens on the first page, which has nothing before it.
  btnPrev->setEnabled(false);
  btnNext = MakeButton(Panel1, "btnNext", texts::kBtnNext);
  // In a dialog, Enter presses the default button, so the pages can be walked through from the
  // keyboard.
  btnNext->setDefault(true);
  btnClose = MakeButton(Panel1, "btnClose", texts::kBtnClose);
  layout->addWidget(lblStatus, 1);
  layout->addWidget(btnPrev);
  layout->addWidget(btnNext);
  layout->addSpacing(12);
  layout->addWidget(btnClose);
  return Panel1;
}

}  // namespace zentrova::gui
