// One language at a time: the built-in Russian and English caption sets, what the settings
// file's sections of each name over them, and the texts that are no captions.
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

#include "grid_model.h"
#include "qt_prompts.h"
#include "settings/captions.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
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
    if (!HasLanguageCaption(component)) continue;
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
        if (HasLanguageCaption(component)) SetCaption(component, DisplayText(value));
        break;
      }
    }
  }
}

bool TForm1::HasLanguageCaption(const QWidget* component) const {
  // The status line shows messages and the version label data, both the program's own.
  return component != lblStatus && component != lblVersion;
}

void TForm1::FollowCaptionLanguage(bool english) {
  // Qt's own dialogs (save, folder, colour, the buttons of a question) speak the language of
  // the captions shown: Russian from Debian's Qt translations, English as Qt is built.
  if (auto* qt = dynamic_cast<QtPrompts*>(services_.prompts.get())) qt->SetRussian(!english);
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

void TForm1::ShowLanguage(bool english) {
  if (russianCaptions_.empty()) {
    // The captions as built are the Russian set.
    for (QWidget* component : components_) russianCaptions_.push_back(CaptionOf(component));
  }
  english_ = english;
  // The built-in set first; what the file's section of the language names goes over it.
  for (size_t i = 0; i < components_.size(); ++i) {
    QWidget* component = components_[i];
    if (!HasLanguageCaption(component)) continue;
    if (!english) {
      if (russianCaptions_[i]) SetCaption(component, *russianCaptions_[i]);
    } else if (const char* caption = captions::EnglishCaption(Utf8(component->objectName()))) {
      SetCaption(component, QString::fromUtf8(caption));
    }
  }
  // The button names the language it switches to.
  btnLanguage->setText(
      QString::fromUtf8(english ? texts::kLanguageRussian : texts::kLanguageEnglish));
  LoadCaptions(english ? texts::kLanguageEnglish : texts::kLanguageRussian);
  setWindowTitle(Say(texts::kFormCaption, texts::kFormCaptionEnglish));
  {
    GridModel::Reset reset(*gridModel_);
    for (int c = 0; c < kColumnCount; ++c) {
      fileGrid_.SetCell(c, 0, english ? texts::kGridHeadersEnglish[c] : kGridHeaders[c]);
    }
  }
  lblStatus->setText(status_ ? status_() : QString());
  FollowCaptionLanguage(english);
}

void TForm1::ShowStatus(std::function<QString()> text) {
  status_ = std::move(text);
  lblStatus->setText(status_());
}

void TForm1::ClearStatus() {
  ShowStatus([] { return QString(); });
}

QString TForm1::ErrorText(const std::exception& error) const {
  const QString message = DisplayText(error.what());
  if (english_) return message;
  for (const auto& [english, russian] : texts::kFileErrorsRussian) {
    const QString start = QString::fromUtf8(english);
    if (message.startsWith(start)) return QString::fromUtf8(russian) + message.mid(start.size());
  }
  const QString end = QString::fromUtf8(texts::kNotIntegerEnglishEnd);
  if (message.endsWith(end)) {
    return QString::fromUtf8(texts::kNotIntegerRussian).arg(message.chopped(end.size()));
  }
  return message;
}

void TForm1::btnLanguageClick() {
  const bool english = !english_;
  // Kept for the next start, written first: a file that cannot be written stops the switch.
  MakeSettingsFolder(FSettingsPlace);
  {
    IniFile ini(FIniFileName);
    ini.WriteString(kWizardSection, kWindowLanguageKey,
                    kWindowLanguageNames[static_cast<size_t>(english ? WindowLanguage::kEnglish
                                                                     : WindowLanguage::kRussian)]);
  }
  ShowLanguage(english);
  // The first switch leaves the English set in the file for a translator to edit.
  if (english && IniFile(FIniFileName).ReadSectionValues(texts::kLanguageEnglish).empty()) {
    SaveCaptions(texts::kLanguageEnglish);
  }
}

}  // namespace zentrova::gui
