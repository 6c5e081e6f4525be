#pragma once

// The answers a person would give, for the tests of every part that asks questions.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "prompts.h"

namespace zentrova::testing {

// Answers the questions from a script, in the order they are expected, and records every
// question asked. A question the script does not expect, or of another kind than the next
// scripted answer, fails the test; so does an answer left unused when the prompts go.
class ScriptedPrompts : public Prompts {
 public:
  ScriptedPrompts() = default;
  ScriptedPrompts(const ScriptedPrompts&) = delete;
  ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;
  ~ScriptedPrompts() override {
    if (!script_.empty()) ADD_FAILURE() << script_.size() << " scripted answers left unused";
  }

  // The save dialog: answered with the path, accepted as proposed, or cancelled.
  ScriptedPrompts& Save(std::string chosen) {
    return Add({Kind::kSave, std::nullopt, false, std::move(chosen)});
  }
  ScriptedPrompts& SaveAsProposed() { return Add({Kind::kSave, std::nullopt, false, {}, true}); }
  ScriptedPrompts& Cancel() { return Add({Kind::kSave, std::nullopt, false, std::nullopt}); }
  // A yes/no question, of any text or of the text given.
  ScriptedPrompts& Answer(bool yes) { return Add({Kind::kConfirm, std::nullopt, yes}); }
  ScriptedPrompts& Answer(std::string question, bool yes) {
    return Add({Kind::kConfirm, std::move(question), yes});
  }
  // A message, of any text or of the text given.
  ScriptedPrompts& Message(std::optional<std::string> text = std::nullopt) {
    return Add({Kind::kMessage, std::move(text)});
  }

  // Every question so far: "save: <proposed path>", "confirm: <text>" or "message: <text>".
  const std::vector<std::string>& Asked() const { return asked_; }
  size_t Pending() const { return script_.size(); }

  void ShowMessage(const std::string& text) override { Next(Kind::kMessage, text); }

  bool Confirm(const std::string& text) override {
    const std::optional<Step> step = Next(Kind::kConfirm, text);
    return step && step->yes;
  }

  std::optional<std::string> SaveFileName(const std::string& proposedPath) override {
    const std::optional<Step> step = Next(Kind::kSave, proposedPath);
    if (!step) return std::nullopt;
    if (step->asProposed) return proposedPath;
    return step->path;
  }

 private:
  enum class Kind { kMessage, kConfirm, kSave };
  struct Step {
    Kind kind = Kind::kMessage;
    std::optional<std::string> text = std::nullopt;  // the expected text; none accepts any
    bool yes = false;
    std::optional<std::string> path = std::nullopt;  // the save dialog's answer; none cancels
    bool asProposed = false;
  };

  ScriptedPrompts& Add(Step step) {
    script_.push_back(std::move(step));
    return *this;
  }

  std::optional<Step> Next(Kind kind, const std::string& text) {
    static constexpr const char* kPrefix[] = {"message: ", "confirm: ", "save: "};
    asked_.push_back(kPrefix[static_cast<int>(kind)] + text);
    if (script_.empty()) {
      ADD_FAILURE() << "unexpected question: " << asked_.back();
      return std::nullopt;
    }
    Step step = std::move(script_.front());
    script_.pop_front();
    if (step.kind != kind) {
      ADD_FAILURE() << "question of another kind than scripted: " << asked_.back();
      return std::nullopt;
    }
    if (step.text && *step.text != text) {
      ADD_FAILURE() << "question \"" << text << "\", scripted \"" << *step.text << "\"";
    }
    return step;
  }

  std::deque<Step> script_;
  std::vector<std::string> asked_;
};

// A person who answers yes to everything and saves every page where it is offered; a
// message fails the test.
class YesPrompts : public Prompts {
 public:
  void ShowMessage(const std::string& text) override { ADD_FAILURE() << "message: " << text; }
  bool Confirm(const std::string&) override { return true; }
  std::optional<std::string> SaveFileName(const std::string& proposed) override { return proposed; }
};

}  // namespace zentrova::testing
