#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "prompts.h"

namespace zentrova::cli {

// Answers the writers' questions without asking anybody: every page goes where it is
// proposed, and an existing file is replaced only under --force or when this same run
// wrote it a moment ago (two rows that share a page name).
class CliPrompts : public Prompts {
 public:
  // repeated: the paths planned more than once in this run.
  CliPrompts(bool force, std::unordered_set<std::string> repeated, std::ostream& err);

  // Called with the number of pages offered so far, before each page is written.
  void SetPageCallback(std::function<void(int)> onPage) { onPage_ = std::move(onPage); }

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  std::optional<std::string> SaveFileName(const std::string& proposedPath) override;

  // Pages left unwritten because a file of that name turned up after the check.
  const std::vector<std::string>& Declined() const { return declined_; }

 private:
  bool force_;
  std::unordered_set<std::string> repeated_;
  std::unordered_set<std::string> offered_;
  std::ostream& err_;
  std::function<void(int)> onPage_;
  std::string last_;
  bool lastIsOwn_ = false;
  int pagesOffered_ = 0;
  std::vector<std::string> declined_;
};

}  // namespace zentrova::cli
