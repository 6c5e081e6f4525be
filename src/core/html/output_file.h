#pragma once

#include <memory>
#include <string>

#include "base/atomic_file.h"
#include "base/disk.h"
#include "prompts.h"

namespace zentrova {

// The question asked before an existing page is replaced: kRewriteFilePrompt + path + "?".
inline constexpr const char* kRewriteFilePrompt = "Rewrite file ";

struct OpenResult {
  enum Status { kOpened, kCancelled, kDeclined };
  Status status = kCancelled;
  std::unique_ptr<AtomicFile> file;  // set when opened; Commit() makes the page appear
  std::string path;                  // the path chosen in the save dialog
};

// Offers proposedPath in the save dialog; for an existing file asks "Rewrite file <F>?".
// The page is written beside F and replaces it only on Commit(), so a failed write leaves
// the earlier file as it was. Throws IoError when the chosen file cannot be written.
// disk: the run's, which hears of the page once it is written (may be null). title: what the
// save dialog says it saves, or null for an untitled dialog.
OpenResult OpenOutputFile(Prompts& prompts, const std::string& proposedPath, Disk* disk = nullptr,
                          const char* title = nullptr);

// Makes the HTML directory, and the folders above it, when it is missing, so that a save
// dialog can open in it. Nothing happens for an empty name or a directory that is there.
// Throws IoError naming the directory when it cannot be made (or a file stands there).
// disk: the run's, which makes the folders.
void MakeHtmlDirectory(const std::string& dir, Disk& disk);

}  // namespace zentrova
