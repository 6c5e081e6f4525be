#pragma once

#include <optional>
#include <string>

namespace zentrova {

// The questions the core may put to a person. The window answers with message boxes and
// the save dialog, tests with a script, the batch program without asking.
class Prompts {
 public:
  virtual ~Prompts() = default;

  // A plain message box.
  virtual void ShowMessage(const std::string& text) = 0;
  // A yes/no confirmation box; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // The save dialog opened on a proposed full path; the chosen path, or nothing on cancel.
  // It asks nothing about existing files: callers ask themselves.
  virtual std::optional<std::string> SaveFileName(const std::string& proposedPath) = 0;
};

}  // namespace zentrova
