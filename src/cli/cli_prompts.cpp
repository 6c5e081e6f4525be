#include "cli_prompts.h"

#include "base/shown_text.h"
#include "cli_options.h"
#include "stop_signals.h"

namespace zentrova::cli {

CliPrompts::CliPrompts(bool force, std::unordered_set<std::string> repeated, std::ostream& err)
    : force_(force), repeated_(std::move(repeated)), err_(err) {}

void CliPrompts::ShowMessage(const std::string& text) {
  err_ << kProgramName << ": " << ShownMessage(text) << "\n";
}

bool CliPrompts::Confirm(const std::string& /*text*/) {
  // The only question the writers ask is "Rewrite file <F>?" right after offering F.
  if (force_ || lastIsOwn_) return true;
  declined_.push_back(last_);
  return false;
}

std::optional<std::string> CliPrompts::SaveFileName(const std::string& proposedPath) {
  // Between two pages: a stop request ends the run here, with every page whole.
  StopIfAsked();
  last_ = proposedPath;
  lastIsOwn_ = repeated_.count(proposedPath) > 0 && !offered_.insert(proposedPath).second;
  ++pagesOffered_;
  if (onPage_) onPage_(pagesOffered_);
  return proposedPath;
}

}  // namespace zentrova::cli
