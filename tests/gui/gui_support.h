#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form_services.h"
#include "prompts.h"
#include "tform1.h"

namespace zentrova::gui::testing {

// The one QApplication of the test program (offscreen unless told otherwise).
void EnsureApplication();

// Answers the program's questions from a script and records every question asked. A
// question the script does not expect fails the test.
class ScriptedPrompts : public Prompts {
 public:
  enum class Kind { kMessage, kConfirm, kSave };
  struct Question {
    Kind kind;
    std::string text;  // the message, the question, or the proposed path
  };

  // An expected text of std::nullopt accepts any text.
  void ExpectMessage(std::optional<std::string> text);
  void ExpectConfirm(std::optional<std::string> text, bool yes);
  // The save dialog: the path to answer with, or std::nullopt to cancel.
  void ExpectSave(std::optional<std::string> answer);
  // The save dialog accepted on the path it proposes.
  void ExpectSaveAsProposed();

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  std::optional<std::string> SaveFileName(const std::string& proposedPath) override;

  const std::vector<Question>& Asked() const { return asked_; }
  size_t Pending() const { return script_.size(); }

 private:
  struct Answer {
    Kind kind = Kind::kMessage;
    std::optional<std::string> text;
    bool yes = false;
    std::optional<std::string> path;
    bool asProposed = false;
  };
  const Answer* Next(Kind kind, const std::string& text);

  std::deque<Answer> script_;
  std::vector<Question> asked_;
  Answer current_;
};

// A temporary app directory, fake services and the form under test.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes and shows the form; a settings file may be written before.
  TForm1& MakeForm();
  TForm1& Form() { return *form_; }

  std::string AppDir() const;  // ends in "/"
  std::string IniPath() const { return AppDir() + "zentrova.ini"; }
  std::string TempPath(const std::string& name) const;  // inside a second temporary dir
  static void WriteFile(const std::string& path, const std::string& bytes);
  static std::string ReadFile(const std::string& path);
  static bool Exists(const std::string& path);

  // Clicks a button (or any widget) with the mouse, as a person would.
  static void Click(QWidget* widget);
  // Types text key by key, any letters (QTest's key clicks know only ASCII).
  static void TypeText(QWidget* widget, const QString& text);
  // Shows a page without running page actions (for the option pages' own tests).
  void ShowPage(int page);
  int Page();
  // Grid helpers: clicks on the centre of cell (column, row), where it is shown.
  void ClickCell(int column, int row);
  void DoubleClickCell(int column, int row);
  void PressKeyOnGrid(int key);
  std::vector<std::string> Column(int column);

  std::shared_ptr<ScriptedPrompts> prompts_;
  std::deque<std::optional<uint32_t>> colorAnswers_;
  std::vector<uint32_t> colorDialogOpenedWith_;
  std::vector<std::string> errors_;
  std::vector<std::string> opened_;
  std::unique_ptr<QTemporaryDir> appDir_;
  std::unique_ptr<QTemporaryDir> workDir_;
  FormServices services_;

 private:
  std::unique_ptr<TForm1> form_;
};

}  // namespace zentrova::gui::testing
