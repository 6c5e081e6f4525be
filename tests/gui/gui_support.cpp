/*
 * Builds the form under test with its dialogs and outside services replaced, and turns test steps
 * into Qt events. SetUp fills services_, MakeForm hands them to a new TForm1, and the page and
 * grid helpers then work on that form, so MakeForm or Ready has to run before them. What the form
 * asks for or reports ends up in the fixture's members, where a test queues answers beforehand and
 * reads the records afterwards.
 */
#include "gui_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include "grid_view.h"
#include "path_edit.h"
#include "support/grid_helpers.h"

namespace zentrova::gui::testing {

void EnsureApplication() {
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
  // static like the application itself.
  static int argc = 1;
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // Qt picks the platform while the application is being constructed, so the variable is set
    // first; a value already given is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  (void)app;
}

void FormTest::SetUp() {
  EnsureApplication();
  prompts_ = std::make_shared<ScriptedPrompts>();
  services_.prompts = prompts_;
  services_.pickColor = [this](QWidget*, uint32_t current) -> std::optional<uint32_t> {
    colorDialogOpenedWith_.push_back(current);
    // An empty queue is a failure, while a queued nullopt is an ordinary answer and is returned
    // without one.
    if (colorAnswers_.empty()) {
      ADD_FAILURE() << "unexpected colour dialog";
      return std::nullopt;
    }
    const std::optional<uint32_t> answer = colorAnswers_.front();
    colorAnswers_.pop_front();
    return answer;
  };
  services_.browseDirectory = [](QWidget*, const QString&) -> std::optional<QString> {
    ADD_FAILURE() << "unexpected folder dialog";
    return std::nullopt;
  };
  services_.browseFile = services_.browseDirectory;
  services_.showError = [this](QWidget*, const std::string& message) {
    errors_.push_back(message);
  };
  services_.openDocument = [this](const std::string& path) { opened_.push_back(path); };
  services_.shortDateFormat = "%d.%m.%y";
  services_.generatorDate = [] { return std::string("17/12/26 - 10:30"); };
  services_.appDir = AppDir();
  // The settings file beside the program, as a portable copy keeps it, whether or not it is
  // there yet; the installed case has tests of its own.
  services_.locateSettings = [](const std::string& appDir) {
    return PortableSettingsPlace(appDir);
  };
}

void FormTest::TearDown() {
  form_.reset();
  // An answer left over means that a colour dialog the test counted on never opened.
  EXPECT_TRUE(colorAnswers_.empty()) << "scripted colours left unused";
}

TForm1& FormTest::MakeForm() {
  // On a second call the new form is built while the old one still exists, and the assignment then
  // destroys the old one. References from the earlier call are dead after that.
  form_ = std::make_unique<TForm1>(services_);
  form_->show();
  QApplication::processEvents();
  return *form_;
}

std::string FormTest::AppDir() const { return appDir_.Str() + "/"; }

std::string FormTest::TempPath(const std::string& name) const { return workDir_ / name; }

bool FormTest::Exists(const std::string& path) {
  return QFile::exists(QFile::decodeName(path.c_str()));
}

void FormTest::Click(QWidget* widget) {
  // A check box or radio button reacts on its indicator and text, not on the empty rest of
  // its row.
  const bool indicator = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
  const QPoint pos = indicator ? QPoint(6, widget->height() / 2) : widget->rect().center();
  QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
}

void FormTest::TypeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

void FormTest::ShowPage(int page) { Form().Notebook1->setCurrentIndex(page); }

int FormTest::Page() { return Form().Notebook1->currentIndex(); }

void FormTest::ClickCell(int column, int row) {
  const auto [widget, pos] = Form().StringGrid1->CellTarget(column, row);
  QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
}

// A person's double click: press and release, then the double-click press and its release.
void FormTest::DoubleClickCell(int column, int row) {
  const auto [widget, pos] = Form().StringGrid1->CellTarget(column, row);
  QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

void FormTest::PressKeyOnGrid(int key) {
  Form().StringGrid1->setFocus();
  QTest::keyClick(Form().StringGrid1, static_cast<Qt::Key>(key));
}

std::vector<std::string> FormTest::Column(int column) {
  return ColumnTexts(Form().FileList(), column);
}

TForm1& FormTest::Ready() {
  TForm1& form = MakeForm();
  WriteFiles(TempPath("files"), {{"one.zip", "1"}, {"two.zip", "22"}});
  // An empty list of files just makes the directory.
  WriteFiles(Html(), {});
  form.DirectoryEdit1->setText(QString::fromStdString(TempPath("files")));
  form.DirTexts->setText(QString::fromStdString(TempPath("files")));
  form.DirImages->setText(QString::fromStdString(TempPath("files")));
  ShowPage(1);
  Click(form.btnNext);
  form.HTMLdir->setText(QString::fromStdString(Html()));
  // Page 5 is shown directly, so what Next does on the pages between, such as saving the settings
  // when page 4 is left, does not happen.
  ShowPage(5);
  return form;
}

}  // namespace zentrova::gui::testing
