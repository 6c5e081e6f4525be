#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

namespace zentrova {

// The text of a file read whole, or why it could not be opened. Callers differ on what a
// file that does not open means (a description falls back to its line, a DIRINFO file is
// an error, a missing settings file gives the defaults), so that is a value here.
struct WholeFile {
  std::string text;
  // Set when the file did not open: no_such_file_or_directory when nothing is there,
  // is_a_directory for a folder, NotRegularFileError() for a FIFO or device, else the system's
  // reason.
  std::error_code notOpened;
  // False when the file held more than the bytes asked for.
  bool whole = true;

  bool Opened() const { return !notOpened; }
};

// Reads the regular file at path (links followed) from its start, at most maxBytes of it.
// Nothing ever waits on a FIFO. Throws IoError("Unable to read", path, code) when a file
// that opened cannot be read.
WholeFile ReadWholeFile(const std::string& path,
                        size_t maxBytes = std::numeric_limits<size_t>::max());

}  // namespace zentrova
