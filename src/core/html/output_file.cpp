#include "html/output_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zentrova {
namespace {

// An existing file is one that opens for reading; a directory does not count.
bool OpensForReading(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

}  // namespace

OpenResult OpenOutputFile(Prompts& prompts, const std::string& proposedPath) {
  OpenResult result;
  std::optional<std::string> chosen = prompts.SaveFileName(proposedPath);
  if (!chosen) {
    result.status = OpenResult::kCancelled;
    return result;
  }
  result.path = std::move(*chosen);
  if (OpensForReading(result.path) && !prompts.Confirm(kRewriteFilePrompt + result.path + "?")) {
    result.status = OpenResult::kDeclined;
    return result;
  }
  result.file = std::make_unique<AtomicFile>(result.path);
  result.status = OpenResult::kOpened;
  return result;
}

}  // namespace zentrova
