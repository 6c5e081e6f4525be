/*
 * Tells whether a file can be written at a path, judging the length of its name first and then
 * what stands there. WriteTargetProblem gives an error code, empty when nothing is in the way, and
 * WriteTargetProblemText turns that code into words in the asked language. Both count the name
 * through NameLength, so the number shown is the one that was judged.
 */
#include "base/write_target.h"

#include "base/encoding.h"
#include "base/errors.h"
#include "base/folder.h"

namespace zentrova {

size_t NameLength(std::string_view name, const PathStyle& style) {
  if (!style.drives) return name.size();
  size_t units = 0;
  for (size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8At(name, i, cp);
    // Counts UTF-16 units: a Cyrillic letter of two bytes is 1, an emoji of four bytes is 2, and a
    // byte that does not decode is 1 and is stepped over alone.
    units += len != 0 && cp >= 0x10000 ? 2 : 1;
    i += len != 0 ? len : 1;
  }
  return units;
}

bool NameTooLong(std::string_view name, const PathStyle& style) {
  // Nearly every name is far shorter than the limit in any count.
  return name.size() > kMaxNameLength && NameLength(name, style) > kMaxNameLength;
}

std::error_code WriteTargetProblem(const std::string& path, const PathStyle& style) {
  if (NameTooLong(ExtractFileName(path, style), style)) {
    return std::make_error_code(std::errc::filename_too_long);
  }
  switch (KindOfPath(path)) {
    case EntryKind::kRegular:
    // A missing file is no problem, since writing can create it.
    case EntryKind::kMissing:
      return {};
    case EntryKind::kDirectory:
      return std::make_error_code(std::errc::is_a_directory);
    case EntryKind::kOther:
      break;
  }
  return NotRegularFileError();
}

std::string WriteTargetProblemText(std::error_code problem, std::string_view name,
                                   const PathStyle& style, Language language) {
  if (problem == std::errc::filename_too_long) {
    static constexpr Said kCharacters{
        "the name is %1 characters long; a file name holds at most %2",
        "длина имени %1 (в символах), а имя файла вмещает не больше %2"};
    static constexpr Said kBytes{"the name is %1 bytes long; a file name holds at most %2",
                                 "длина имени %1 (в байтах), а имя файла вмещает не больше %2"};
    return Fill(style.drives ? kCharacters : kBytes, language,
                {std::to_string(NameLength(name, style)), std::to_string(kMaxNameLength)});
  }
  static constexpr Said kFolder{"a folder stands there, not a file", "там папка, а не файл"};
  static constexpr Said kOther{
      "something that is not a regular file (a FIFO, a device, a socket) stands there",
      "там не обычный файл (канал, устройство или сокет)"};
  if (problem == std::errc::is_a_directory) return std::string(kFolder.In(language));
  if (problem == NotRegularFileError()) return std::string(kOther.In(language));
  // Other codes get the library's own message, whatever language was asked for.
  return problem.message();
}

}  // namespace zentrova
