#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/disk.h"
#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "form_services.h"
#include "html/page_options.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTranslator;

namespace zentrova::gui {

class GridModel;
class GridView;
class PathEdit;
class PreviewPicture;

// The wizard window: six pages over a bottom strip with the navigation buttons. The
// controls carry their names as objectName; the form owns the one file list.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(FormServices services = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  FileGrid& FileList() { return fileGrid_; }
  const FormServices& Services() const { return services_; }
  // The form's components in creation order (the order of the caption sets).
  const std::vector<QWidget*>& Components() const { return components_; }

  // The form's own fields.
  std::array<std::string, 8> FExceptExts;
  int32_t FExceptCount = 0;
  // Files the exclusion mask left out of the last scan (none for a loaded list).
  int FExcludedFiles = 0;
  int32_t FSortColumn = 0;
  int32_t FLastSortColumn = 0;
  uint32_t FColFont = 0;
  uint32_t FColFontBack = 0;
  uint32_t FColTitle = 0;
  uint32_t FColTitleBack = 0;
  uint32_t FColOther = 0;
  uint32_t FColOtherBack = 0;
  bool FGenerated = false;
  std::string FAppDir;
  std::string FIniFileName;
  // Where the settings file is, and what a directory box shows when it names no directory:
  // the program's directory for a portable copy, else the home folder.
  SettingsPlace FSettingsPlace;

  // Controls. Bottom strip.
  QStackedWidget* Notebook1 = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* lblStatus = nullptr;
  QPushButton* btnPrev = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnClose = nullptr;
  // Page 0, Directory.
  QLabel* Label1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* rbtnDirectory = nullptr;
  QRadioButton* rbtnFile = nullptr;
  PathEdit* DirectoryEdit1 = nullptr;
  PathEdit* FilenameEdit1 = nullptr;
  QCheckBox* chkSubDirectory = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* edtFileMask = nullptr;
  QCheckBox* chkExceptMask = nullptr;
  QLineEdit* edtExcludeMask = nullptr;
  QPushButton* btnLanguage = nullptr;
  QLabel* lblVersion = nullptr;
  // Page 1, Text.
  QLabel* Label4 = nullptr;
  QLabel* Label9 = nullptr;
  PathEdit* DirTexts = nullptr;
  QCheckBox* chkCreateText = nullptr;
  QCheckBox* chkImportDescriptions = nullptr;
  QLabel* Label10 = nullptr;
  PathEdit* DirImages = nullptr;
  QLabel* Label11 = nullptr;
  QLineEdit* edtImageMask = nullptr;
  QCheckBox* chkRussian = nullptr;
  // Page 2, List.
  QLabel* Label5 = nullptr;
  GridView* StringGrid1 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label18 = nullptr;
  QPushButton* btnSaveAs = nullptr;
  // Page 3, Color.
  QLabel* Label6 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* chkTitle = nullptr;
  QCheckBox* chkFileName = nullptr;
  QCheckBox* chkSize = nullptr;
  QCheckBox* chkFileDate = nullptr;
  QCheckBox* chkPicture = nullptr;
  QCheckBox* chkDescription = nullptr;
  QLabel* Label17 = nullptr;
  QFrame* pColText = nullptr;
  QLabel* lblFontColor = nullptr;
  QPushButton* btnFontColor = nullptr;
  QPushButton* btnBackColor = nullptr;
  QFrame* pColTitle = nullptr;
  QLabel* lblTitleColor = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QFrame* pColOther = nullptr;
  QLabel* lblOtherColor = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QCheckBox* chkGIFasAnchor = nullptr;
  QCheckBox* chkNormColors = nullptr;
  // Page 4, Output.
  QLabel* Label7 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QRadioButton* rbtnClassic = nullptr;
  QRadioButton* rbtnModern = nullptr;
  QCheckBox* chkChecksums = nullptr;  // the modern site's options
  QCheckBox* chkThumbnails = nullptr;
  QCheckBox* chkFrame = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QRadioButton* rbtnOneFile = nullptr;
  QRadioButton* rbtnSeparateFiles = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QRadioButton* rbtnAsTable = nullptr;
  QRadioButton* rbtnTitleTable = nullptr;
  QRadioButton* rbtnAsList = nullptr;
  PreviewPicture* imgFrame = nullptr;
  PreviewPicture* imgNoFrame = nullptr;
  PreviewPicture* imgAsTable = nullptr;
  PreviewPicture* imgTitleTable = nullptr;
  PreviewPicture* imgAsList = nullptr;
  PreviewPicture* imgModern = nullptr;
  // Page 5, Finish.
  QLabel* Label8 = nullptr;
  QLabel* Label19 = nullptr;
  PathEdit* HTMLdir = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* Label15 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label12 = nullptr;
  QLineEdit* edtMainName = nullptr;
  QLineEdit* edtTopName = nullptr;
  QLineEdit* edtTopTitle = nullptr;
  QLineEdit* edtCatName = nullptr;
  QLineEdit* edtListName = nullptr;
  QPushButton* btnFrame = nullptr;
  QPushButton* btnCat = nullptr;
  QPushButton* btnGenerate = nullptr;
  QPushButton* btnView = nullptr;
  QPushButton* btnGenAllHTM = nullptr;
  QPushButton* btnCheck = nullptr;

 public slots:
  void FormCreate();
  void FormClose(QCloseEvent* event);
  void FormResize();
  void btnNextClick();
  void btnPrevClick();
  void btnCloseClick();
  void rbtnDirectoryClick();
  void chkExceptMaskClick();
  void DirectoryEdit1Change();
  // The title the wizard proposes for the chosen folder, for the classic or the modern site.
  QString DefaultTitle(bool modern) const;
  void StringGrid1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void StringGrid1DblClick();
  void StringGrid1KeyDown(int key, Qt::KeyboardModifiers shift);
  void btnFontColorClick();
  void btnBackColorClick();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void chkFrameClick();
  void rbtnAsTableClick();
  void rbtnSiteClick();
  void btnFrameClick();
  void btnCatClick();
  void btnGenerateClick();
  void btnGenAllHTMClick();
  void btnViewClick();
  void btnSaveAsClick();
  void btnLanguageClick();
  void btnCheckClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Runs a handler: an IoError or ConvertError ends it and shows the error box; whatever
  // it changed before stays changed, and the program goes on.
  void RunHandler(const std::function<void()>& handler);
  void Bind(QObject* sender, void (TForm1::*handler)());

  // Building the window.
  void BuildWindow();
  QWidget* BuildDirectoryPage();
  QWidget* BuildTextPage();
  QWidget* BuildListPage();
  QWidget* BuildColorPage();
  QWidget* BuildOutputPage();
  QWidget* BuildFinishPage();
  QFrame* BuildBottomStrip();
  void ConnectHandlers();
  void CollectComponents();

  // Routines.
  void ScanDirectory();
  void LoadDirInfo();
  void SaveDirInfo(const std::string& path);
  // Each click is one run: what it learns of the disk (listings, texts) is kept in run for
  // the writers it calls, and forgotten after it.
  void WriteListPage(Disk& run);
  void WriteFilePages(Disk& run);
  void WriteCatalogPage(Disk& run);
  void WriteFramePages(Disk& run);
  void WriteMainPages(Disk& run);
  // The modern site, whole, into a folder asked for once.
  void WriteModernSite();
  // Returns the message of a stored colour that was no number (that colour kept its default).
  std::optional<std::string> LoadSettings();
  void SaveSettings();
  void SaveCaptions(const std::string& section);
  void LoadCaptions(const std::string& section);
  // Shows every text of the window in one language: the built-in set, then the settings
  // file's section of that language over it.
  void ShowLanguage(bool english);
  bool HasLanguageCaption(const QWidget* component) const;
  // The status line, made again in the other language when the language changes.
  void ShowStatus(std::function<QString()> text);
  void ClearStatus();
  // An error's message in the window's language.
  QString ErrorText(const std::exception& error) const;
  std::string GetAppDir() const;

  // The standard dialogs' language follows the caption set shown.
  void FollowCaptionLanguage(bool english);
  bool EnglishShown() const;
  // The text of the language shown.
  QString Say(const char* russian, const char* english) const;

  // One generation run of the chosen writers: the HTML directory is made first, a long run
  // shows its progress, and the status line tells what was written.
  struct PageRun;
  void GeneratePages(bool frame, bool catalog, bool main);
  // The prompts of the generation run under way, else the form's own.
  Prompts& RunPrompts();

  // Snapshots of the controls for the core.
  ScanOptions CurrentScanOptions() const;
  PageOptions CurrentPageOptions() const;

  void ShowColors();
  void PickColor(uint32_t& field, const std::function<void(uint32_t)>& show);

  FormServices services_;
  FileGrid fileGrid_;
  GridModel* gridModel_ = nullptr;
  std::vector<QWidget*> components_;
  // The list was edited, sorted or had rows deleted since it was filled.
  bool listChanged_ = false;
  // A bad stored setting, said once the window is visible.
  std::optional<std::string> settingsFault_;
  PageRun* pageRun_ = nullptr;
  QTranslator* qtTranslator_ = nullptr;
  bool english_ = false;         // the window's language
  bool settingsStored_ = false;  // the options were stored in this session
  // The built Russian captions of the components (none for one without a caption).
  std::vector<std::optional<QString>> russianCaptions_;
  std::function<QString()> status_;
};

// Colour shown by a panel and as a label's text.
void SetPanelColor(QFrame* panel, uint32_t color);
void SetLabelFontColor(QLabel* label, uint32_t color);

}  // namespace zentrova::gui
