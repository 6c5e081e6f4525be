#include "html/output_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "html/page_parts.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zentrova {
namespace {

// An existing file is one that opens for reading; a directory does not count.
bool OpensForReading(const std::string& path) {
#ifdef _WIN32
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
#else
  // Opening first walks the path once; a page not yet written costs one failed open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  const bool directory = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  ::close(fd);
  return !directory;
#endif
}

}  // namespace

namespace {

OpenResult Open(Prompts& prompts, const std::string& proposedPath, DirectoryFiles* dir,
                std::string_view name) {
  OpenResult result;
  std::optional<std::string> chosen = prompts.SaveFileName(proposedPath);
  if (!chosen) {
    result.status = OpenResult::kCancelled;
    return result;
  }
  result.path = std::move(*chosen);
  // A name the directory does not hold cannot be opened; one it holds is tried.
  const bool absent = dir != nullptr && result.path == proposedPath && !dir->Exists(name);
  if (!absent && OpensForReading(result.path) &&
      !prompts.Confirm(kRewriteFilePrompt + result.path + "?")) {
    result.status = OpenResult::kDeclined;
    return result;
  }
  result.file = std::make_unique<AtomicFile>(result.path);
  result.status = OpenResult::kOpened;
  return result;
}

}  // namespace

OpenResult OpenOutputFile(Prompts& prompts, const std::string& proposedPath) {
  return Open(prompts, proposedPath, nullptr, {});
}

namespace page {

OpenResult OpenPageFile(Prompts& prompts, const std::string& proposedPath, DirectoryFiles& dir,
                        std::string_view name) {
  return Open(prompts, proposedPath, &dir, name);
}

}  // namespace page

}  // namespace zentrova
