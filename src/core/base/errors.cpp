/*
 * Builds the messages and codes by which file failures are reported and judged. IoError keeps path
 * and code beside the text, so callers can decide without parsing it.
 */
#include "base/errors.h"

#include "base/shown_text.h"

namespace zentrova {
namespace {

std::string Message(const std::string& what, const std::string& path, std::error_code code) {
  std::string msg = what;
  msg += ' ';
  msg += ShownText(path);
  if (code) {
    msg += ": ";
    msg += code.message();
  }
  return msg;
}

class FileErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "zentrova.file"; }
  std::string message(int) const override { return "Not a regular file"; }
};

}  // namespace

IoError::IoError(const std::string& what, const std::string& path, std::error_code code)
    : std::runtime_error(Message(what, path, code)), path_(path), code_(code) {}

// Permission errors are not in this list, so callers such as KindOfPath throw on them.
bool MeansNothingThere(std::error_code code) {
  return code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory ||
         code == std::errc::too_many_symbolic_link_levels || code == std::errc::filename_too_long ||
         code == std::errc::invalid_argument;
}

std::error_code NotRegularFileError() {
  // An error_code only points to its category, so the category must outlive every code made here.
  static const FileErrorCategory category;  // immutable: the category's identity only
  return {1, category};
}

}  // namespace zentrova
