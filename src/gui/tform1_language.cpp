// The caption sets: the window's texts in another language, stored in the settings file.
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <optional>

#include "qt_prompts.h"
#include "settings/captions.h"
#include "settings/ini_file.h"
#include "settings/settings_place.h"
#include "text_convert.h"
#include "tform1.h"
#include "window_texts.h"

namespace zentrova::gui {
namespace {

// The caption of a label, radio button, check box, button, radio group or group box, tested
// in that order; nothing for any other kind of component.
std::optional<QString> CaptionOf(QWidget* component) {
  if (auto* label = qobject_cast<QLabel*>(component)) return label->text();
  if (auto* radio = qobject_cast<QRadioButton*>(component)) return radio->text();
  if (auto* check = qobject_cast<QCheckBox*>(component)) return check->text();
  if (auto* button = qobject_cast<QPushButton*>(component)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(component)) return group->title();
  return std::nullopt;
}

bool SetCaption(QWidget* component, const QString& caption) {
  if (auto* label = qobject_cast<QLabel*>(component)) {
    label->setText(caption);
  } else if (auto* radio = qobject_cast<QRadioButton*>(component)) {
    radio->setText(caption);
  } else if (auto* check = qobject_cast<QCheckBox*>(component)) {
    check->setText(caption);
  } else if (auto* button = qobject_cast<QPushButton*>(component)) {
    button->setText(caption);
  } else if (auto* group = qobject_cast<QGroupBox*>(component)) {
    group->setTitle(caption);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void TForm1::SaveCaptions(const std::string& section) {
  MakeSettingsFolder(FSettingsPlace);
  IniFile ini(FIniFileName);
  for (QWidget* component : components_) {
    if (const std::optional<QString> caption = CaptionOf(component)) {
      ini.WriteString(section, Utf8(component->objectName()), Utf8(*caption));
    }
  }
}

void TForm1::LoadCaptions(const std::string& section) {
  const IniFile ini(FIniFileName);
  for (const auto& [key, value] : ini.ReadSectionValues(section)) {
    if (value.empty()) continue;
    const QString name = DisplayText(key);
    for (QWidget* component : components_) {
      if (component->objectName().compare(name, Qt::CaseInsensitive) == 0) {
        SetCaption(component, DisplayText(value));
        break;
      }
    }
  }
}

void TForm1::FollowCaptionLanguage(bool english) {
  // Qt's own dialogs (save, folder, colour, the buttons of a question) speak the language of
  // the captions shown: Russian from Debian's Qt translations, English as Qt is built.
  if (qtTranslator_ == nullptr) {
    qtTranslator_ = new QTranslator(this);
    if (!qtTranslator_->load(QStringLiteral("qtbase_ru"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      return;
    }
  }
  if (english) {
    QCoreApplication::removeTranslator(qtTranslator_);
  } else {
    QCoreApplication::installTranslator(qtTranslator_);
  }
}

void TForm1::btnLanguageClick() {
  if (btnLanguage->text() == QString::fromUtf8(texts::kLanguageEnglish)) {
    SaveCaptions(texts::kLanguageRussian);
    // The built-in English set first; what the file's English section names goes over it.
    for (QWidget* component : components_) {
      if (const char* english = captions::EnglishCaption(Utf8(component->objectName()))) {
        SetCaption(component, QString::fromUtf8(english));
      }
    }
    LoadCaptions(texts::kLanguageEnglish);
    SaveCaptions(texts::kLanguageEnglish);
    btnLanguage->setText(QString::fromUtf8(texts::kLanguageRussian));
    FollowCaptionLanguage(true);
  } else {
    btnLanguage->setText(QString::fromUtf8(texts::kLanguageEnglish));
    LoadCaptions(texts::kLanguageRussian);
    FollowCaptionLanguage(false);
  }
}

}  // namespace zentrova::gui
