#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zentrova {

// Reads the whole file into `contents`. Returns false when the file cannot be opened
// (missing, a directory, no permission); throws IoError when reading an opened file fails.
bool TryReadFile(const std::string& path, std::string& contents);

// Splits text into lines by the house rules: a line ends at CR, an LF right after the CR
// belongs to the line end, a lone LF is an ordinary character, and Ctrl-Z ends the text.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text);
  // No line left: the text is used up or the next character is Ctrl-Z.
  bool AtEnd() const;
  // The next line without its end; an empty view at the end.
  std::string_view ReadLine();

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Writes a file through a temporary file beside it, renamed over the target by Commit();
// if Commit() is never reached the temporary is removed and the target stays as it was.
class AtomicFile {
 public:
  explicit AtomicFile(std::string target);  // throws IoError when the temporary cannot be made
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  void Write(std::string_view bytes);
  void WriteLine(std::string_view bytes);  // bytes + CR LF
  void Commit();                           // throws IoError; the target then holds the text
  const std::string& Target() const { return target_; }

 private:
  void Flush();
  void Discard() noexcept;

  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool committed_ = false;
};

// Creates `path` with `contents` only when no file of that name exists (exclusive create).
// Returns false when it exists or cannot be created.
bool CreateNewFile(const std::string& path, std::string_view contents);

bool FileExists(const std::string& path);  // a regular file (or a link to one)

}  // namespace zentrova
