/*
 * Turns a proposed page path into an AtomicFile ready for writing, asking the person for the path
 * and, where a page exists, for leave to replace it. Both public openers go through Open():
 * OpenOutputFile for single pages, OpenPageFile for pages that share a batch and a directory
 * listing. MakeHtmlDirectory prepares the folder beforehand.
 */
#include "html/output_file.h"

#include <optional>
#include <system_error>

#include "base/errors.h"
#include "base/folder.h"

#include "base/unique_file.h"

#include "html/page_parts.h"
#include "html/page_texts.h"

namespace zentrova {
namespace {

// An existing page is one that opens for reading: a folder, a FIFO or a device does not
// count (and nothing waits on a FIFO).
bool OpensForReading(const std::string& path) {
  // The error code is dropped on purpose: whatever the reason, a file that does not open counts as
  // not existing, and no question is asked.
  std::error_code ec;
  return OpenRegularFile(path, ec).Valid();
}

OpenResult Open(Prompts& prompts, const std::string& proposedPath, DirectoryFiles* dir,
                std::string_view name, Disk* disk, AtomicBatch* batch, const char* title) {
  OpenResult result;
  std::optional<std::string> chosen =
      title != nullptr ? prompts.SavePage(title, proposedPath) : prompts.SaveFileName(proposedPath);
  if (!chosen) {
    result.status = OpenResult::kCancelled;
    return result;
  }
  result.path = std::move(*chosen);
  // A page still waiting in the batch is finished first, so that the test below can find it on
  // disk.
  if (batch != nullptr && batch->Holds(result.path)) batch->Finish();
  // A name the directory does not hold cannot be opened; one it holds is tried.
  const bool absent = dir != nullptr && result.path == proposedPath && !dir->Exists(name);
  // The listing can rule a file out just when the proposed path was kept; a path changed in the
  // dialog may lie in another folder and is tried directly.
  if (!absent && OpensForReading(result.path) &&
      !prompts.Confirm(kRewriteFilePrompt + result.path + "?")) {
    result.status = OpenResult::kDeclined;
    return result;
  }
  result.file = std::make_unique<AtomicFile>(result.path, disk, batch);
  result.status = OpenResult::kOpened;
  return result;
}

}  // namespace

OpenResult OpenOutputFile(Prompts& prompts, const std::string& proposedPath, Disk* disk,
                          const char* title) {
  return Open(prompts, proposedPath, nullptr, {}, disk, nullptr, title);
}

void MakeHtmlDirectory(const std::string& dir, Disk& disk) {
  if (dir.empty()) return;
  const EntryKind kind = disk.KindOf(dir);
  if (kind == EntryKind::kDirectory) return;
  // A path reported missing that still has an entry is refused too, as no folder can be made over
  // it.
  if (kind != EntryKind::kMissing || PathHasEntry(dir)) {
    throw IoError("Cannot make the HTML directory", dir,
                  std::make_error_code(std::errc::file_exists));
  }
  try {
    disk.MakeFolders(dir);
  } catch (const IoError& e) {
    // Rethrown so that the message names the requested directory; the original error code is kept.
    throw IoError("Cannot make the HTML directory", dir, e.code());
  }
}

namespace page {

OpenResult OpenPageFile(Prompts& prompts, const std::string& proposedPath, DirectoryFiles* dir,
                        std::string_view name, Disk& disk, AtomicBatch& batch) {
  return Open(prompts, proposedPath, dir, name, &disk, &batch, page_texts::kSaveFilePage);
}

}  // namespace page

}  // namespace zentrova
