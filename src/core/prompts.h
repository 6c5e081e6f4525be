#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zentrova {

// The questions the core may put to a person. The window answers with message boxes and
// the save dialog, tests with a script, the batch program without asking.
class Prompts {
 public:
  enum class Reply { kYes, kNo, kCancel };

  virtual ~Prompts() = default;

  // A plain message box.
  virtual void ShowMessage(const std::string& text) = 0;
  // A yes/no confirmation box; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // A yes/no question whose Yes loses the person's work: No is the default answer.
  virtual bool ConfirmDefaultNo(const std::string& text) { return Confirm(text); }
  // The save dialog opened on a proposed full path; the chosen path, or nothing on cancel.
  // It asks nothing about existing files: callers ask themselves.
  virtual std::optional<std::string> SaveFileName(const std::string& proposedPath) = 0;

  // The save dialog titled with what it saves ("Save the list page"). Whoever shows no
  // title answers as SaveFileName.
  virtual std::optional<std::string> SavePage(const std::string& title,
                                              const std::string& proposedPath) {
    (void)title;
    return SaveFileName(proposedPath);
  }
  // A file type a save dialog offers: its name and the extension its files end in.
  struct FileType {
    std::string name;
    std::string ext;
  };
  // The save dialog offering types, the first proposed; the chosen path and the index of
  // the type chosen, or nothing on cancel. Whoever offers no types answers as SavePage, the
  // type then told by the chosen name's extension (the first type when none matches).
  struct ChosenFile {
    std::string path;
    size_t type = 0;
  };
  virtual std::optional<ChosenFile> SaveTyped(const std::string& title,
                                              const std::string& proposedPath,
                                              const std::vector<FileType>& types) {
    std::optional<std::string> path = SavePage(title, proposedPath);
    if (!path) return std::nullopt;
    ChosenFile chosen{std::move(*path), 0};
    for (size_t i = 0; i < types.size(); ++i) {
      const std::string& ext = types[i].ext;
      if (chosen.path.size() >= ext.size() &&
          chosen.path.compare(chosen.path.size() - ext.size(), ext.size(), ext) == 0) {
        chosen.type = i;
        break;
      }
    }
    return chosen;
  }
  // A question about several files at once, with Yes, No and Cancel; names are the files
  // it is about. Whoever has no such box asks a yes/no question naming them.
  virtual Reply ConfirmFiles(const std::string& question, const std::vector<std::string>& names) {
    std::string text = question;
    for (const std::string& name : names) text += "\n" + name;
    return Confirm(text) ? Reply::kYes : Reply::kNo;
  }
};

// Thrown out of a progress callback when the person stops a long run; whatever the run
// finished before stays.
struct RunCancelled {};

}  // namespace zentrova
