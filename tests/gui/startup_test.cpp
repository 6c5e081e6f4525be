// The window as it starts: every control, the fields, the settings defaults.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "grid_view.h"
#include "gui_support.h"
#include "path_edit.h"
#include "preview_picture.h"
#include "settings/ini_file.h"

namespace zentrova::gui::testing {
namespace {

// Names the widget class a control should have and, with it, the property its caption is read
// from. HasKind and TextOf both switch over these values, so a new one needs a case in each;
// without it HasKind returns false and TextOf an empty string.
enum class Kind { kLabel, kRadio, kCheck, kButton, kGroup, kEdit, kPathEdit };

// One expected control. name is looked up as the object name, and text is compared exactly, so
// outer spaces count, as in the captions of btnNext and GroupBox1. For a check box or radio
// button, checked is 1 or 0.
struct ControlCase {
  const char* name;
  Kind kind;
  const char* text;
  // Compared with isEnabled, which in Qt is also false when a parent widget is disabled.
  bool enabled;
  int checked;  // -1: not a check box or radio button
};

// Built-in captions and design states; directory boxes are checked separately.
const ControlCase kControls[] = {
    {"btnPrev", Kind::kButton, "<< Назад", false, -1},
    {"btnNext", Kind::kButton, "Далее >> ", true, -1},
    {"btnClose", Kind::kButton, "Закрыть", true, -1},
    {"lblStatus", Kind::kLabel, "Статус", true, -1},
    {"Label1", Kind::kLabel, "Выберите  список программ из каталога или файла", true, -1},
    {"rbtnDirectory", Kind::kRadio, "Каталог", true, 1},
    {"rbtnFile", Kind::kRadio, "Файл DIRINFO", true, 0},
    {"RadioGroup1", Kind::kGroup, "Каталог или файл", true, -1},
    {"FilenameEdit1", Kind::kPathEdit, "dirinfo.txt", false, -1},
    {"chkSubDirectory", Kind::kCheck, "с подкаталогами", true, 0},
    {"Label2", Kind::kLabel, "Маска выбора файлов", true, -1},
    {"edtFileMask", Kind::kEdit, "*.*", true, -1},
    {"chkExceptMask", Kind::kCheck, "Маска исключения файлов", true, 1},
    {"edtExcludeMask", Kind::kEdit, "*.txt;*.htm*;*.gif", true, -1},
    {"btnLanguage", Kind::kButton, "English", true, -1},
    {"lblVersion", Kind::kLabel, "V 26.06.02", true, -1},
    {"Label4", Kind::kLabel, "Откуда взять составляющие описания каждого из файлов", true, -1},
    {"Label9", Kind::kLabel, "Каталог с одноименными файлами описаний (*.txt)", true, -1},
    {"Label10", Kind::kLabel, "Каталог с одноименными файлами картинок", true, -1},
    {"Label11", Kind::kLabel, "Список типов файлов с картинками", true, -1},
    {"chkCreateText", Kind::kCheck, "Создать отсутствующие описания", true, 0},
    {"edtImageMask", Kind::kEdit, ".gif .jpg .jpeg", true, -1},
    {"chkRussian", Kind::kCheck, "Русские надписи", true, 1},
    {"Label5", Kind::kLabel, "Просмотр и редактирование списка программ", true, -1},
    {"Label13", Kind::kLabel, "F8 или Delete: удалить строку", true, -1},
    {"Label18", Kind::kLabel, "Двойной щелчок: сортировка", true, -1},
    {"btnSaveAs", Kind::kButton, "Сохранить как", true, -1},
    {"Label6", Kind::kLabel, "Параметры выходного файла", true, -1},
    {"Label17", Kind::kLabel, "Нажмите на элемент для смены цвета", true, -1},
    {"GroupBox1", Kind::kGroup, " Столбцы таблицы", true, -1},
    {"chkTitle", Kind::kCheck, "Заголовок/название", true, 1},
    {"chkFileName", Kind::kCheck, "Файл", true, 1},
    {"chkSize", Kind::kCheck, "Размер в отд. столбце", true, 1},
    {"chkFileDate", Kind::kCheck, "Дата файла", true, 1},
    {"chkPicture", Kind::kCheck, "Картинка", true, 0},
    {"chkDescription", Kind::kCheck, "Описание", true, 1},
    {"lblFontColor", Kind::kLabel, "Цвет текста", true, -1},
    {"btnFontColor", Kind::kButton, "Текст", true, -1},
    {"btnBackColor", Kind::kButton, "Фон", true, -1},
    {"lblTitleColor", Kind::kLabel, "Заголовок", true, -1},
    {"Button1", Kind::kButton, "Текст", true, -1},
    {"Button2", Kind::kButton, "Фон", true, -1},
    {"lblOtherColor", Kind::kLabel, "Прочее", true, -1},
    {"Button3", Kind::kButton, "Текст", true, -1},
    {"Button4", Kind::kButton, "Фон", true, -1},
    {"chkGIFasAnchor", Kind::kCheck, "Картинки вместо имен файлов", true, 0},
    {"chkNormColors", Kind::kCheck, "Нормализация цветов", true, 0},
    {"Label7", Kind::kLabel, "Формат выходного файла", true, -1},
    {"chkFrame", Kind::kCheck, "Генерировать фрейм", true, 1},
    {"GroupBox2", Kind::kGroup, "Формат описаний элементов", true, -1},
    {"rbtnOneFile", Kind::kRadio, "Общий список", true, 1},
    {"rbtnSeparateFiles", Kind::kRadio, "В отдельном файле", true, 0},
    {"GroupBox3", Kind::kGroup, "Варианты оформления", true, -1},
    {"rbtnAsTable", Kind::kRadio, "В виде таблицы", true, 0},
    {"rbtnTitleTable", Kind::kRadio, "Таблица с заголовками", true, 1},
    {"rbtnAsList", Kind::kRadio, "Список значений", true, 0},
    {"Label8", Kind::kLabel, "Генерация странички", true, -1},
    {"Label19", Kind::kLabel, "Каталог с файлами HTML", true, -1},
    {"Label3", Kind::kLabel, "Задайте имена файлов:", true, -1},
    {"Label14", Kind::kLabel, "Фрейм", true, -1},
    {"Label15", Kind::kLabel, "Каталог", true, -1},
    {"Label16", Kind::kLabel, "Описания файлов", true, -1},
    {"Label12", Kind::kLabel, "Заголовок сайта", true, -1},
    {"edtMainName", Kind::kEdit, "index.htm", true, -1},
    {"edtTopName", Kind::kEdit, "top.htm", true, -1},
    {"edtCatName", Kind::kEdit, "cat.htm", true, -1},
    {"edtListName", Kind::kEdit, "list.htm", true, -1},
    {"btnFrame", Kind::kButton, "Создать", true, -1},
    {"btnCat", Kind::kButton, "Создать", true, -1},
    {"btnGenerate", Kind::kButton, "Создать", true, -1},
    {"btnView", Kind::kButton, "Просмотр", true, -1},
    {"btnGenAllHTM", Kind::kButton, "Создать все файлы", true, -1},
};

// Reads the caption through the class that holds it: title for a group box, text for the rest. The
// casts are not tested for null, so w has to be of the given kind; the caller checks that with
// HasKind first.
QString TextOf(QWidget* w, Kind kind) {
  switch (kind) {
    case Kind::kLabel:
      return qobject_cast<QLabel*>(w)->text();
    case Kind::kRadio:
    // These three share the text property of QAbstractButton.
    case Kind::kCheck:
    case Kind::kButton:
      return qobject_cast<QAbstractButton*>(w)->text();
    case Kind::kGroup:
      return qobject_cast<QGroupBox*>(w)->title();
    case Kind::kEdit:
      return qobject_cast<QLineEdit*>(w)->text();
    case Kind::kPathEdit:
      return qobject_cast<PathEdit*>(w)->text();
  }
  // Reached only for a value outside the enumeration.
  return {};
}

// Checks the class by qobject_cast, which also accepts derived classes and gives null for anything
// unrelated. Radio buttons, check boxes and push buttons are told apart here, since TextOf treats
// them alike.
bool HasKind(QWidget* w, Kind kind) {
  switch (kind) {
    case Kind::kLabel:
      return qobject_cast<QLabel*>(w) != nullptr;
    case Kind::kRadio:
      return qobject_cast<QRadioButton*>(w) != nullptr;
    case Kind::kCheck:
      return qobject_cast<QCheckBox*>(w) != nullptr;
    case Kind::kButton:
      return qobject_cast<QPushButton*>(w) != nullptr;
    case Kind::kGroup:
      return qobject_cast<QGroupBox*>(w) != nullptr;
    case Kind::kEdit:
      return qobject_cast<QLineEdit*>(w) != nullptr;
    case Kind::kPathEdit:
      return qobject_cast<PathEdit*>(w) != nullptr;
  }
  return false;
}

using StartupTest = FormTest;

// For each row of kControls the order of the checks matters: the widget must exist and have the
// right class before its caption is read. A failed ASSERT ends the whole test, so the rows after
// it stay unchecked, while a failed EXPECT goes on to the next check.
TEST_F(StartupTest, EveryControlHasItsNameKindCaptionAndDesignState) {
  TForm1& form = MakeForm();
  for (const ControlCase& c : kControls) {
    // Adds the control's name to each failure message from this pass of the loop.
    SCOPED_TRACE(c.name);
    auto* w = form.findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(HasKind(w, c.kind));
    EXPECT_EQ(TextOf(w, c.kind).toStdString(), c.text);
    EXPECT_EQ(w->isEnabled(), c.enabled);
    // Rows with -1 are skipped: labels, edits and groups are no QAbstractButton, so the cast would
    // give null for them.
    if (c.checked >= 0) {
      EXPECT_EQ(qobject_cast<QAbstractButton*>(w)->isChecked(), c.checked == 1);
    }
  }
}

// Covers widgets that kControls leaves out: the panels, the pages, the grid, four path fields and
// the preview pictures.
TEST_F(StartupTest, PanelsPicturesGridAndPagesAreThereWithTheirKinds) {
  TForm1& form = MakeForm();
  for (const char* name : {"Panel1", "pColText", "pColTitle", "pColOther"}) {
    auto* panel = form.findChild<QFrame*>(QString::fromLatin1(name));
    ASSERT_NE(panel, nullptr) << name;
    // Without its own background fill a panel would not paint the colour set in its palette.
    EXPECT_TRUE(panel->autoFillBackground()) << name;
  }
  ASSERT_NE(form.findChild<QStackedWidget*>("Notebook1"), nullptr);
  // The pages are numbered 0 to 5.
  EXPECT_EQ(form.Notebook1->count(), 6);
  ASSERT_NE(form.findChild<GridView*>("StringGrid1"), nullptr);
  for (const char* name : {"DirectoryEdit1", "DirTexts", "DirImages", "HTMLdir"}) {
    EXPECT_NE(form.findChild<PathEdit*>(QString::fromLatin1(name)), nullptr) << name;
  }
  // Labels lie on their colour panels.
  EXPECT_EQ(form.lblFontColor->parentWidget(), form.pColText);
  EXPECT_EQ(form.lblTitleColor->parentWidget(), form.pColTitle);
  EXPECT_EQ(form.lblOtherColor->parentWidget(), form.pColOther);
  // Pictures: the frameset and the titled table show, the others are hidden.
  const std::pair<const char*, bool> pictures[] = {{"imgFrame", true},
                                                   {"imgNoFrame", false},
                                                   {"imgAsTable", false},
                                                   {"imgTitleTable", true},
                                                   {"imgAsList", false}};
  for (const auto& [name, shown] : pictures) {
    auto* picture = form.findChild<PreviewPicture*>(QString::fromLatin1(name));
    ASSERT_NE(picture, nullptr) << name;
    // isHidden asks about the widget's own state. isVisible would also be false for a picture on a
    // page that is not in front.
    EXPECT_EQ(!picture->isHidden(), shown) << name;
  }
}

// With no settings file the four path fields fall back to the program directory, and the top title
// is built from the source directory. The colour fields are checked first, then the palettes, so
// that a value held but not shown is caught too.
TEST_F(StartupTest, WithoutSettingsTheDirectoriesAreTheAppDirAndColoursBlackOnWhite) {
  TForm1& form = MakeForm();
  const QString dir = QString::fromStdString(AppDir());
  EXPECT_EQ(form.DirectoryEdit1->text(), dir);
  EXPECT_EQ(form.DirTexts->text(), dir);
  EXPECT_EQ(form.DirImages->text(), dir);
  EXPECT_EQ(form.HTMLdir->text(), dir);
  EXPECT_EQ(form.edtTopTitle->text(), QString::fromUtf8("Содержимое ") + dir);
  EXPECT_EQ(form.FColFont, 0u);
  EXPECT_EQ(form.FColFontBack, 0xFFFFFFu);
  EXPECT_EQ(form.FColTitle, 0u);
  EXPECT_EQ(form.FColTitleBack, 0xFFFFFFu);
  EXPECT_EQ(form.FColOther, 0u);
  EXPECT_EQ(form.FColOtherBack, 0xFFFFFFu);
  for (QFrame* panel : {form.pColText, form.pColTitle, form.pColOther}) {
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));
  }
  for (QLabel* label : {form.lblFontColor, form.lblTitleColor, form.lblOtherColor}) {
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  }
  EXPECT_EQ(form.Notebook1->currentIndex(), 0);
  EXPECT_FALSE(form.btnPrev->isEnabled());
  EXPECT_TRUE(form.DirectoryEdit1->isEnabled());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(StartupTest, FieldsStartAsTheFormDefinesThem) {
  TForm1& form = MakeForm();
  // Eight places for excluded extensions, three in use and the rest empty, with FExceptCount
  // giving the used length. They are held in upper case with the dot.
  const std::array<std::string, 8> exts = {".TXT", ".HTM", ".GIF", "", "", "", "", ""};
  EXPECT_EQ(form.FExceptExts, exts);
  EXPECT_EQ(form.FExceptCount, 3);
  EXPECT_EQ(form.FSortColumn, 0);
  EXPECT_EQ(form.FLastSortColumn, 0);
  EXPECT_FALSE(form.FGenerated);
  EXPECT_EQ(form.FAppDir, AppDir());
  // The file name is joined on directly, so AppDir() has to end with a separator.
  EXPECT_EQ(form.FIniFileName, AppDir() + "zentrova.ini");
}

// Row 0 holds the headers and column 0 the numbers, both as cells of the model, so five rows mean
// four entries.
TEST_F(StartupTest, GridStartsWithHeaderRowFourEmptyEntriesAndItsColumnWidths) {
  TForm1& form = MakeForm();
  const FileGrid& grid = form.FileList();
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.FixedRows(), 1);
  const char* headers[] = {"№",        "Название", "Файл",  "Размер", "Дата",
                           "Картинка", "Описание", "Прим.", ""};
  QAbstractItemModel* model = form.StringGrid1->model();
  // The loop below runs over nine columns, so the counts have to hold first.
  ASSERT_EQ(model->columnCount(), 9);
  ASSERT_EQ(model->rowCount(), 5);
  // At least the design widths, and never narrower than a header needs.
  const int widths[] = {0, 185, 79, 64, 64, 64, 64, 64, 64};
  const QFontMetrics metrics = form.StringGrid1->fontMetrics();
  for (int c = 0; c < 9; ++c) {
    const QString header = model->index(0, c).data().toString();
    EXPECT_EQ(header.toStdString(), headers[c]) << c;
    EXPECT_GE(form.StringGrid1->columnWidth(c), widths[c]) << c;
    // The comparison is strict, so even the last column, whose header is empty, must have some
    // width. For column 0 this is the real lower limit, as its design width is 0.
    EXPECT_GT(form.StringGrid1->columnWidth(c), metrics.horizontalAdvance(header)) << c;
  }
  // The number column fits its numbers, not more.
  EXPECT_LT(form.StringGrid1->columnWidth(0), 40);
  EXPECT_EQ(form.StringGrid1->rowHeight(3), 24);
  // Qt's own headers are hidden because row 0 and column 0 take their place.
  EXPECT_TRUE(form.StringGrid1->horizontalHeader()->isHidden());
  EXPECT_TRUE(form.StringGrid1->verticalHeader()->isHidden());
  // Header row and number column are neither editable nor selectable; entries are.
  EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->flags(model->index(2, 0)) & Qt::ItemIsSelectable);
  EXPECT_TRUE(model->flags(model->index(2, 2)) & Qt::ItemIsEditable);
}

TEST_F(StartupTest, WindowCaptionSizeAndIcon) {
  TForm1& form = MakeForm();
  EXPECT_EQ(form.windowTitle().toStdString(), "Генератор WEB страницы по списку файлов");
  EXPECT_FALSE(form.windowIcon().isNull());
  // size() leaves out the window frame.
  EXPECT_EQ(form.size(), QSize(640, 420));
  EXPECT_TRUE(form.btnNext->isDefault());
}

// Four different paths show that no field takes another's value. The top title follows the source
// directory, as it does with the default one.
TEST_F(StartupTest, StoredDirectoriesAreLoadedAndHtmlDirKeepsItsOwnValue) {
  WriteBytes(IniPath(),
             "[INIT]\r\nFiles=/data/files\r\nText=/data/texts\r\nImages=/data/img\r\n"
             "HTML=/data/html\r\n");
  TForm1& form = MakeForm();
  EXPECT_EQ(form.DirectoryEdit1->text(), "/data/files");
  EXPECT_EQ(form.DirTexts->text(), "/data/texts");
  EXPECT_EQ(form.DirImages->text(), "/data/img");
  EXPECT_EQ(form.HTMLdir->text(), "/data/html");
  EXPECT_EQ(form.edtTopTitle->text(), QString::fromUtf8("Содержимое /data/files"));
}

// A key that is present but empty counts as stored: the source field stays empty and does not fall
// back to the program directory. The top title is then not built and still shows the control's own
// name.
TEST_F(StartupTest, AnEmptyStoredSourceDirectoryLeavesTheTopTitleAsBuilt) {
  WriteBytes(IniPath(), "[INIT]\r\nFiles=\r\nHTML=/out\r\n");
  TForm1& form = MakeForm();
  EXPECT_EQ(form.DirectoryEdit1->text(), "");
  EXPECT_EQ(form.edtTopTitle->text(), "edtTopTitle");
  EXPECT_EQ(form.HTMLdir->text(), "/out");
}

// Stored colours are hexadecimal in the order blue, green, red. 0000FF therefore shows as
// QColor(255, 0, 0), red, and FF0000 as blue. Lower case and short values are read too: ff means
// 0000FF.
TEST_F(StartupTest, StoredColoursAreShownOnPanelsAndLabels) {
  WriteBytes(IniPath(),
             "[COLOR]\r\nFont=0000FF\r\nFontBack=00ff00\r\nTitle=FF0000\r\nTitleBack=ff\r\n"
             "Other=808080\r\nOtherBack=C0C0C0\r\n");
  TForm1& form = MakeForm();
  EXPECT_EQ(form.FColFont, 0x0000FFu);
  EXPECT_EQ(form.FColTitleBack, 0xFFu);
  EXPECT_EQ(form.lblFontColor->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(form.pColText->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(form.lblTitleColor->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(form.pColTitle->palette().color(QPalette::Window), QColor(255, 0, 0));
  // Equal parts look the same in either byte order, so the greys test only that the value arrives.
  EXPECT_EQ(form.lblOtherColor->palette().color(QPalette::WindowText), QColor(128, 128, 128));
  EXPECT_EQ(form.pColOther->palette().color(QPalette::Window), QColor(192, 192, 192));
}

// Two values are bad, 12G for FontBack and zz for Title. Both keep their defaults, the four others
// load, and only the first bad one is reported.
TEST_F(StartupTest, ABadColourKeepsItsDefaultTheOthersLoadAndTheErrorShowsOnce) {
  WriteBytes(IniPath(),
             "[COLOR]\r\nFont=0000FF\r\nFontBack=12G\r\nTitle=zz\r\nTitleBack=00FFFF\r\n"
             "Other=808080\r\nOtherBack=C0C0C0\r\n");
  // The message names the file and the key, and comes once the window can be seen.
  std::vector<bool> shownOverVisibleWindow;
  // Replaces the fixture's handler and so has to fill errors_ itself. It is set before MakeForm
  // because the error arises while the window starts.
  services_.showError = [&](QWidget* parent, const std::string& message) {
    // The null check comes first, so a message without a parent is recorded as false.
    shownOverVisibleWindow.push_back(parent != nullptr && parent->isVisible());
    errors_.push_back(message);
  };
  TForm1& form = MakeForm();
  ASSERT_EQ(errors_.size(), 1u);
  // In the window's language, the value as typed, and what a colour looks like.
  EXPECT_EQ(errors_[0], "Файл настроек " + IniPath() +
                            ", раздел [COLOR], ключ FontBack: «12G» — не цвет. Цвет записывается "
                            "шестью шестнадцатеричными цифрами: синий, зелёный, красный "
                            "(например, 0000FF — красный).");
  // One entry, and true: the message came a single time, with the window already visible.
  EXPECT_EQ(shownOverVisibleWindow, std::vector<bool>{true});
  EXPECT_EQ(form.FColFont, 0x0000FFu);
  EXPECT_EQ(form.FColFontBack, 0xFFFFFFu);
  EXPECT_EQ(form.FColTitle, 0u);
  EXPECT_EQ(form.FColTitleBack, 0x00FFFFu);
  EXPECT_EQ(form.FColOther, 0x808080u);
  EXPECT_EQ(form.FColOtherBack, 0xC0C0C0u);
  // The panels and labels show what the fields hold.
  EXPECT_EQ(form.pColText->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(form.lblFontColor->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(form.lblTitleColor->palette().color(QPalette::WindowText), QColor(Qt::black));
  // 0x00FFFF has no blue and full green and red, which is yellow.
  EXPECT_EQ(form.pColTitle->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_EQ(form.lblOtherColor->palette().color(QPalette::WindowText), QColor(128, 128, 128));
  EXPECT_EQ(form.pColOther->palette().color(QPalette::Window), QColor(192, 192, 192));
  // Start-up went on to its end, and the program goes on normally.
  EXPECT_EQ(form.lblVersion->text(), "V 26.06.02");
  EXPECT_FALSE(form.imgTitleTable->isHidden());
  EXPECT_TRUE(form.imgAsTable->isHidden());
  EXPECT_EQ(form.DirectoryEdit1->text().toStdString(), AppDir());
  EXPECT_EQ(form.Notebook1->currentIndex(), 0);
  EXPECT_FALSE(form.btnPrev->isEnabled());

  // Leaving the Output page writes all six colours: the good ones as they were stored.
  ShowPage(4);
  Click(form.btnNext);
  EXPECT_EQ(Page(), 5);
  const IniFile ini(IniPath());
  const std::pair<const char*, const char*> stored[] = {
      {"Font", "0000FF"},      {"FontBack", "FFFFFF"}, {"Title", "000000"},
      {"TitleBack", "00FFFF"}, {"Other", "808080"},    {"OtherBack", "C0C0C0"}};
  // The defaults replace both bad texts in the file: FontBack becomes FFFFFF and Title 000000.
  for (const auto& [key, value] : stored) {
    EXPECT_EQ(ini.ReadString("COLOR", key, "-"), value) << key;
  }
  // Saving raised no second error.
  EXPECT_EQ(errors_.size(), 1u);
}

// An empty value is a bad colour, unlike a missing key, which gives the default without a message.
// WindowLanguage from the same file already decides the language of this message, so it has to be
// read before the error is shown.
TEST_F(StartupTest, AnEmptyColourValueIsNamedAsTypedInTheWindowsLanguage) {
  WriteBytes(IniPath(), "[WIZARD]\r\nWindowLanguage=English\r\n[COLOR]\r\nFont=\r\n");
  MakeForm();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Settings file " + IniPath() +
                            ", section [COLOR], key Font: '' is not a colour. A colour is six "
                            "hexadecimal digits, blue-green-red (for example, 0000FF is red).");
}

// The first 64 entries of Components() must come in exactly this order; the edit and path fields
// are not among them. Further components may follow, hence the check for at least that many, which
// also keeps the indexing below in range.
TEST_F(StartupTest, ComponentOrderListsTheSixtyFourCaptionedControlsFirst) {
  TForm1& form = MakeForm();
  const char* order[] = {
      "lblStatus",       "btnNext",           "btnPrev",       "btnClose",      "Label1",
      "Label2",          "lblVersion",        "RadioGroup1",   "rbtnDirectory", "rbtnFile",
      "chkSubDirectory", "btnLanguage",       "chkExceptMask", "Label4",        "Label9",
      "Label10",         "Label11",           "chkCreateText", "chkRussian",    "Label5",
      "Label13",         "Label18",           "btnSaveAs",     "Label6",        "Label17",
      "GroupBox1",       "chkTitle",          "chkFileName",   "chkSize",       "chkPicture",
      "chkDescription",  "chkFileDate",       "btnFontColor",  "lblFontColor",  "lblTitleColor",
      "btnBackColor",    "lblOtherColor",     "Button1",       "Button2",       "Button3",
      "Button4",         "chkGIFasAnchor",    "chkNormColors", "Label7",        "chkFrame",
      "GroupBox2",       "rbtnSeparateFiles", "rbtnOneFile",   "GroupBox3",     "rbtnAsTable",
      "rbtnTitleTable",  "rbtnAsList",        "Label8",        "Label14",       "Label15",
      "Label16",         "Label19",           "Label3",        "Label12",       "btnGenerate",
      "btnCat",          "btnFrame",          "btnView",       "btnGenAllHTM"};
  ASSERT_GE(form.Components().size(), std::size(order));
  for (size_t i = 0; i < std::size(order); ++i) {
    // One misplaced control shifts those after it, so the lowest index reported is the place to
    // look.
    EXPECT_EQ(form.Components()[i]->objectName().toStdString(), order[i]) << i;
  }
}

}  // namespace
}  // namespace zentrova::gui::testing
