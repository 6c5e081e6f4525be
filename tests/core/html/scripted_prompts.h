#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "prompts.h"

namespace zentrova::testing {

// Prompts for tests: records every question and answers from queues. A question with no
// answer queued fails the test and is answered with a cancel (or No).
class ScriptedPrompts : public Prompts {
 public:
  std::deque<std::optional<std::string>> saveAnswers;  // nullopt: the dialog is cancelled
  std::deque<bool> confirmAnswers;
  std::vector<std::string> asked;  // "save: <proposed>", "confirm: <text>", "message: <text>"

  // Queues the same chosen path as a save answer.
  ScriptedPrompts& Save(std::string chosen) {
    saveAnswers.emplace_back(std::move(chosen));
    return *this;
  }
  ScriptedPrompts& Cancel() {
    saveAnswers.emplace_back(std::nullopt);
    return *this;
  }
  ScriptedPrompts& Answer(bool yes) {
    confirmAnswers.push_back(yes);
    return *this;
  }

  void ShowMessage(const std::string& text) override { asked.push_back("message: " + text); }

  bool Confirm(const std::string& text) override {
    asked.push_back("confirm: " + text);
    if (confirmAnswers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return false;
    }
    const bool yes = confirmAnswers.front();
    confirmAnswers.pop_front();
    return yes;
  }

  std::optional<std::string> SaveFileName(const std::string& proposedPath) override {
    asked.push_back("save: " + proposedPath);
    if (saveAnswers.empty()) {
      ADD_FAILURE() << "unexpected save dialog for " << proposedPath;
      return std::nullopt;
    }
    std::optional<std::string> answer = std::move(saveAnswers.front());
    saveAnswers.pop_front();
    return answer;
  }
};

}  // namespace zentrova::testing
