#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form_services.h"
#include "support/file_helpers.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "tform1.h"

namespace zentrova::gui::testing {

using namespace zentrova::testing;

// The one QApplication of the test program (offscreen unless told otherwise).
void EnsureApplication();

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
  static bool Exists(const std::string& path);
  // A list of two scanned files (one.zip, two.zip) and an empty HTML directory, on the
  // finish page.
  TForm1& Ready();
  // The HTML directory Ready sets, or a page in it.
  std::string Html(const std::string& name = "") const {
    return name.empty() ? TempPath("html") : TempPath("html/" + name);
  }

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
  TempDir appDir_;
  TempDir workDir_;
  FormServices services_;

 private:
  std::unique_ptr<TForm1> form_;
};

}  // namespace zentrova::gui::testing
