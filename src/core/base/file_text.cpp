#include "base/file_text.h"

#include "base/unique_fd.h"

namespace zentrova {

WholeFile ReadWholeFile(const std::string& path, size_t maxBytes) {
  WholeFile result;
  const UniqueFd file = OpenRegularFile(path, result.notOpened);
  if (!file.Valid()) return result;
  if (maxBytes == std::numeric_limits<size_t>::max()) {
    ReadAll(file, path, result.text);
  } else {
    result.whole = ReadUpTo(file, path, maxBytes, result.text);
  }
  return result;
}

}  // namespace zentrova
