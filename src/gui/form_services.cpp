#include "form_services.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

#include "base/dates.h"
#include "colors.h"
#include "qt_prompts.h"

namespace zentrova::gui {

void CompleteWithDefaults(FormServices& services, QWidget* dialogParent) {
  if (!services.prompts) services.prompts = std::make_shared<QtPrompts>(dialogParent);
  if (!services.pickColor) {
    services.pickColor = [](QWidget* parent, uint32_t current) -> std::optional<uint32_t> {
      const QColor picked = QColorDialog::getColor(ToQColor(current), parent);
      if (!picked.isValid()) return std::nullopt;
      return FromQColor(picked);
    };
  }
  if (!services.browseDirectory) {
    services.browseDirectory = [](QWidget* parent,
                                  const QString& current) -> std::optional<QString> {
      const QString dir = QFileDialog::getExistingDirectory(parent, QString(), current);
      if (dir.isEmpty()) return std::nullopt;
      return dir;
    };
  }
  if (!services.browseFile) {
    services.browseFile = [](QWidget* parent, const QString& current) -> std::optional<QString> {
      const QString file = QFileDialog::getOpenFileName(parent, QString(), current);
      if (file.isEmpty()) return std::nullopt;
      return file;
    };
  }
  if (!services.showError) {
    services.showError = [](QWidget* parent, const std::string& message) {
      QMessageBox::critical(parent, parent ? parent->window()->windowTitle() : QString(),
                            DisplayText(message));
    };
  }
  if (!services.openDocument) {
    services.openDocument = [](const std::string& path) {
      // The whole path goes to the desktop; its answer is not looked at.
      QDesktopServices::openUrl(
          QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
    };
  }
  if (!services.locateSettings) {
    services.locateSettings = [](const std::string& appDir) {
      return LocateSettings(appDir, CurrentSettingsEnvironment());
    };
  }
  if (!services.generatorDate) {
    services.generatorDate = [] {
      return GeneratorDateText(GeneratorNow(), LocaleDateSeparator(), LocaleTimeSeparator());
    };
  }
}

}  // namespace zentrova::gui
