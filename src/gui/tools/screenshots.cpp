// Saves a picture of each wizard page, at the starting size and at a larger one, with a
// small scanned file list on the list page, then of the real dialogs of "Generate All Files"
// and of the Check in both languages: zentrova-screenshots OUTPUT_DIR
// Under a real display server (Xvfb) the dialog pictures are of the whole screen, so that
// what stands in front of what shows as a person sees it.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "path_edit.h"
#include "preview_picture.h"
#include "tform1.h"

namespace {

// Answers every question with No or Cancel: taking pictures changes nothing on disk.
class DeclinePrompts : public zentrova::Prompts {
 public:
  void ShowMessage(const std::string& text) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
  bool Confirm(const std::string&) override { return false; }
  std::optional<std::string> SaveFileName(const std::string&) override { return std::nullopt; }
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void MakeFixture(const QString& root) {
  QDir(root).mkpath(QStringLiteral("files/games"));
  QDir(root).mkpath(QStringLiteral("texts"));
  QDir(root).mkpath(QStringLiteral("images"));
  const char* files[] = {"arbolt.zip",      "chess.zip", "editor.exe", "games/tilefall.zip",
                         "games/lines.zip", "notes.doc", "player.zip"};
  for (const char* name : files) {
    WriteFile(root + QStringLiteral("/files/") + QString::fromUtf8(name), QByteArray(1234, 'x'));
  }
  WriteFile(root + QStringLiteral("/texts/chess.txt"), "Шахматы\r\nИгра с компьютером\r\n");
  WriteFile(root + QStringLiteral("/texts/tilefall.txt"), "Tilefall\r\nFalling blocks\r\n");
  WriteFile(root + QStringLiteral("/images/chess.gif"), "GIF89a");
}

// page<N>-<name>[-<variant>]-<size>.png
bool Grab(zentrova::gui::TForm1& form, const QString& dir, const QString& sizeName,
          const QString& variant = {}) {
  const int page = form.Notebook1->currentIndex();
  const QString name = QStringLiteral("%1/page%2-%3%4-%5.png")
                           .arg(dir)
                           .arg(page)
                           .arg(form.Notebook1->currentWidget()->objectName().toLower())
                           .arg(variant.isEmpty() ? QString() : QStringLiteral("-") + variant)
                           .arg(sizeName);
  QApplication::processEvents();
  return form.grab().save(name);
}

// The window's title tells the language it shows: Russian has Cyrillic letters in it.
bool ShowsEnglish(const zentrova::gui::TForm1& form) {
  const QString title = form.windowTitle();
  return std::none_of(title.begin(), title.end(),
                      [](QChar c) { return c.unicode() >= 0x400 && c.unicode() < 0x500; });
}

void ShowEnglish(zentrova::gui::TForm1& form, bool english) {
  if (ShowsEnglish(form) != english) form.btnLanguage->click();
}

// Takes a picture of each dialog that comes in front, then presses Escape on it, until it is
// told to stop: dialog-<language>-<N>.png.
class DialogCamera {
 public:
  DialogCamera(QString dir, QString prefix) : dir_(std::move(dir)), prefix_(std::move(prefix)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(100);
  }
  int Taken() const { return taken_; }

 private:
  void Look() {
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr || !front->isVisible()) {
      since_ = 0;
      return;
    }
    // A glance first, so that the dialog has painted.
    if (++since_ < 5) return;
    since_ = 0;
    const QString name = QStringLiteral("%1/dialog-%2-%3.png").arg(dir_, prefix_).arg(++taken_);
    const bool wholeScreen = QGuiApplication::platformName() == QStringLiteral("xcb");
    const QPixmap picture =
        wholeScreen ? QGuiApplication::primaryScreen()->grabWindow(0) : front->grab();
    if (!picture.save(name)) std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    if (auto* dialog = qobject_cast<QDialog*>(front)) dialog->reject();
  }

  QString dir_;
  QString prefix_;
  QTimer timer_;
  int since_ = 0;
  int taken_ = 0;
};

// The real dialogs of "Generate All Files" and of the Check, each declined after its picture.
bool GrabDialogs(const QString& root, const QString& out) {
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  zentrova::gui::FormServices services;
  services.appDir = QFile::encodeName(root).toStdString();
  services.locateSettings = [](const std::string& appDir) {
    return zentrova::PortableSettingsPlace(appDir);
  };
  services.shortDateFormat = "%d.%m.%y";
  services.generatorDate = [] { return std::string("01/01/26 - 12:00"); };
  zentrova::gui::TForm1 form(services);
  form.resize(900, 600);
  form.show();
  form.DirectoryEdit1->setText(root + QStringLiteral("/files"));
  form.DirTexts->setText(root + QStringLiteral("/texts"));
  form.DirImages->setText(root + QStringLiteral("/images"));
  form.btnNext->click();
  form.btnNext->click();
  form.Notebook1->setCurrentIndex(5);
  QDir(root).mkpath(QStringLiteral("html"));
  form.HTMLdir->setText(root + QStringLiteral("/html"));
  int taken = 0;
  for (const bool english : {false, true}) {
    ShowEnglish(form, english);
    DialogCamera camera(out, english ? QStringLiteral("english") : QStringLiteral("russian"));
    form.btnGenAllHTM->click();
    form.btnCheck->click();
    taken += camera.Taken();
  }
  ShowEnglish(form, false);
  form.FGenerated = true;  // closing asks nothing
  return taken > 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zentrova-screenshots OUTPUT_DIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  QTemporaryDir temp;
  MakeFixture(temp.path());

  for (const QSize size : {QSize(640, 420), QSize(900, 600)}) {
    zentrova::gui::FormServices services;
    services.prompts = std::make_shared<DeclinePrompts>();
    services.appDir = QFile::encodeName(temp.path()).toStdString();
    // The settings go into the temporary folder, never into the user's own file.
    services.locateSettings = [](const std::string& appDir) {
      return zentrova::PortableSettingsPlace(appDir);
    };
    services.shortDateFormat = "%d.%m.%y";
    services.generatorDate = [] { return std::string("01/01/26 - 12:00"); };
    zentrova::gui::TForm1 form(services);
    form.resize(size);
    form.show();
    // The choice of language is kept between runs: each pass begins in Russian.
    ShowEnglish(form, false);
    form.DirectoryEdit1->setText(temp.path() + QStringLiteral("/files"));
    form.DirTexts->setText(temp.path() + QStringLiteral("/texts"));
    form.DirImages->setText(temp.path() + QStringLiteral("/images"));
    form.findChild<QWidget*>(QStringLiteral("chkSubDirectory"))->setProperty("checked", true);
    const QString sizeName = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    for (int page = 0; page < 6; ++page) {
      if (!Grab(form, out, sizeName)) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 1;
      }
      form.btnNext->click();
    }
    // The Output and Finish pages with the modern site chosen, then both styles in English.
    bool grabbed = true;
    form.Notebook1->setCurrentIndex(4);
    form.rbtnModern->click();
    grabbed &= Grab(form, out, sizeName, QStringLiteral("modern"));
    form.Notebook1->setCurrentIndex(5);
    grabbed &= Grab(form, out, sizeName, QStringLiteral("modern"));
    ShowEnglish(form, true);
    form.Notebook1->setCurrentIndex(4);
    grabbed &= Grab(form, out, sizeName, QStringLiteral("modern-english"));
    form.rbtnClassic->click();
    grabbed &= Grab(form, out, sizeName, QStringLiteral("english"));
    form.Notebook1->setCurrentIndex(5);
    grabbed &= Grab(form, out, sizeName, QStringLiteral("english"));
    if (!grabbed) {
      std::fprintf(stderr, "cannot write into %s\n", argv[1]);
      return 1;
    }
    form.FGenerated = true;  // closing asks nothing
    if (size.width() == 640) {
      // Every preview picture on its own, the hidden ones too.
      for (auto* picture : form.findChildren<zentrova::gui::PreviewPicture*>()) {
        picture->resize(picture->sizeHint());
        picture->grab().save(out + QStringLiteral("/preview-") + picture->objectName() +
                             QStringLiteral(".png"));
      }
    }
  }
  if (!GrabDialogs(temp.path(), out)) {
    std::fprintf(stderr, "no dialog came to take a picture of\n");
    return 1;
  }
  return 0;
}
