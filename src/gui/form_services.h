#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "prompts.h"
#include "settings/settings_place.h"

class QWidget;

namespace zentrova::gui {

// A long run's progress as the person sees it. Step is called now and then with the work
// done and its total (0 when the total is not known); it returns false once the person has
// asked to stop.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  virtual bool Step(int done, int total, const QString& label) = 0;
  // A question or dialog of the run opens (Pause) and is answered (Resume): no progress
  // window may stand over it, and the wait before one shows starts again after it.
  virtual void Pause() {}
  virtual void Resume() {}
};

// How long work runs before its progress window shows.
inline constexpr int kProgressDelayMs = 1000;

// The progress window of the desktop: shown only once work has run kProgressDelayMs without
// a question, window-modal over parent, with a Cancel button.
std::unique_ptr<RunProgress> StartProgressWindow(QWidget* parent);

// The questions of a run, each asked with the run's progress paused.
class PausingPrompts : public Prompts {
 public:
  PausingPrompts(Prompts& inner, RunProgress& progress) : inner_(inner), progress_(progress) {}

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ConfirmDefaultNo(const std::string& text) override;
  std::optional<std::string> SaveFileName(const std::string& proposedPath) override;
  std::optional<std::string> SavePage(const std::string& title,
                                      const std::string& proposedPath) override;
  Reply ConfirmFiles(const std::string& question, const std::vector<std::string>& names) override;

 private:
  Prompts& inner_;
  RunProgress& progress_;
};

// Everything through which the form reaches a person or the desktop. An empty member gets
// the Qt default when the form is made; tests fill them with fakes so that no modal window
// ever opens.
struct FormServices {
  // Messages, yes/no questions and the save dialog (QMessageBox / QFileDialog by default).
  std::shared_ptr<Prompts> prompts;
  // The colour dialog opened on the colour in force (0x00BBGGRR); nothing on cancel.
  std::function<std::optional<uint32_t>(QWidget* parent, uint32_t current)> pickColor;
  // The browse buttons of the directory and file-name boxes; nothing on cancel.
  std::function<std::optional<QString>(QWidget* parent, const QString& current)> browseDirectory;
  std::function<std::optional<QString>(QWidget* parent, const QString& current)> browseFile;
  // The standard error box.
  std::function<void(QWidget* parent, const std::string& message)> showError;
  // Opens a document (full path, local 8-bit) with the desktop's program for its type.
  std::function<void(const std::string& path)> openDocument;
  // strftime pattern of the date column of a scan.
  std::string shortDateFormat = "%x";
  // The date text of the GENERATOR lines.
  std::function<std::string()> generatorDate;
  // The program's directory, ending in a separator; empty: where the program file is.
  std::string appDir;
  // Where the settings file is and what the directory boxes default to, given the program's
  // directory; empty: LocateSettings over the process's environment.
  std::function<SettingsPlace(const std::string& appDir)> locateSettings;
  // The progress of a scan or a generation: by default StartProgressWindow, which also keeps
  // the window painted meanwhile.
  std::function<std::unique_ptr<RunProgress>(QWidget* parent)> startProgress;
  // Shows the findings of the check as a text the person can read and copy.
  std::function<void(QWidget* parent, const QString& title, const QString& text)> showFindings;
};

// Fills every empty member with the Qt default.
void CompleteWithDefaults(FormServices& services, QWidget* dialogParent);

}  // namespace zentrova::gui
