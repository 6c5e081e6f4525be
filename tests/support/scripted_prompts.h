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
  // The question about several files, of the text given, answered Yes, No or Cancel.
  ScriptedPrompts& AnswerFiles(std::string question, Reply reply) {
    Step step{Kind::kConfirmFiles, std::move(question)};
    step.reply = reply;
    return Add(std::move(step));
  }
  // A message, of any text or of the text given.
  ScriptedPrompts& Message(std::optional<std::string> text = std::nullopt) {
    return Add({Kind::kMessage, std::move(text)});
  }

  // Every question so far: "save: <proposed path>", "confirm: <text>", "message: <text>" or
  // "files: <question>".
  const std::vector<std::string>& Asked() const { return asked_; }
  // The title of every save dialog so far ("" for one without).
  const std::vector<std::string>& SaveTitles() const { return titles_; }
  // The names the last question about several files named.
  const std::vector<std::string>& FilesNamed() const { return named_; }
  size_t Pending() const { return script_.size(); }

  void ShowMessage(const std::string& text) override { Next(Kind::kMessage, text); }

  bool Confirm(const std::string& text) override {
    const std::optional<Step> step = Next(Kind::kConfirm, text);
    return step && step->yes;
  }

  Reply ConfirmFiles(const std::string& question, const std::vector<std::string>& names) override {
    named_ = names;
    const std::optional<Step> step = Next(Kind::kConfirmFiles, question);
    return step ? step->reply : Reply::kCancel;
  }

  std::optional<std::string> SaveFileName(const std::string& proposedPath) override {
    return SavePage({}, proposedPath);
  }

  std::optional<std::string> SavePage(const std::string& title,
                                      const std::string& proposedPath) override {
    titles_.push_back(title);
    const std::optional<Step> step = Next(Kind::kSave, proposedPath);
    if (!step) return std::nullopt;
    if (step->asProposed) return proposedPath;
    return step->path;
  }

 private:
  enum class Kind { kMessage, kConfirm, kSave, kConfirmFiles };
  struct Step {
    Kind kind = Kind::kMessage;
    std::optional<std::string> text = std::nullopt;  // the expected text; none accepts any
    bool yes = false;
    std::optional<std::string> path = std::nullopt;  // the save dialog's answer; none cancels
    bool asProposed = false;
    Reply reply = Reply::kCancel;
  };

  ScriptedPrompts& Add(Step step) {
    script_.push_back(std::move(step));
    return *this;
  }

  std::optional<Step> Next(Kind kind, const std::string& text) {
    static constexpr const char* kPrefix[] = {"message: ", "confirm: ", "save: ", "files: "};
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
  std::vector<std::string> titles_;
  std::vector<std::string> named_;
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
