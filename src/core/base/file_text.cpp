/*
 * Reads a regular file, whole or up to a limit, returning a failed open as a value.
 */
#include "base/file_text.h"

#include "base/unique_file.h"

namespace zentrova {

WholeFile ReadWholeFile(const std::string& path, size_t maxBytes) {
  WholeFile result;
  const UniqueFile file = OpenRegularFile(path, result.notOpened);
  if (!file.Valid()) return result;
  // The default limit means no limit, so whole stays true.
  if (maxBytes == std::numeric_limits<size_t>::max()) {
    ReadAll(file, path, result.text);
  } else {
    result.whole = ReadUpTo(file, path, maxBytes, result.text);
  }
  return result;
}

}  // namespace zentrova
