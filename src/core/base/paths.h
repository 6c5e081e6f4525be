#pragma once

#include <string>
#include <string_view>

namespace zentrova {

// How paths are spelled: the separator, whether "X:" drives exist, and whether path
// components compare without regard to the case of a to z.
struct PathStyle {
  char separator = '/';
  bool drives = false;
  bool caseInsensitive = false;

  static constexpr PathStyle Windows() { return {'\\', true, true}; }
  static constexpr PathStyle Posix() { return {'/', false, false}; }
  static constexpr PathStyle Native() {
#ifdef _WIN32
    return Windows();
#else
    return Posix();
#endif
  }
};

// Upper case of the letters a to z only (device names, fixed ASCII texts).
std::string UpperAscii(std::string_view s);
// Equal but for the case of a to z: the ASCII part of FoldLetterCase, for texts that are
// ASCII by nature (settings keys, fixed extensions).
bool SameTextAscii(std::string_view a, std::string_view b);

// dir + separator + name, exactly as typed (no separator is dropped or doubled-checked).
std::string JoinPath(std::string_view dir, std::string_view name,
                     const PathStyle& style = PathStyle::Native());

// Whether name, joined below a folder, names something outside it: an absolute name (or one
// on a drive, where drives exist), or one whose ".." parts climb above the folder. "/" parts
// a name everywhere; where drives exist "\\" does too, and a part that Windows reads as
// ".." (dots and trailing blanks) counts as one.
bool LeavesFolder(std::string_view name, const PathStyle& style = PathStyle::Native());

// Characters up to and including the last separator (or ":" where drives exist).
std::string ExtractFilePath(std::string_view path, const PathStyle& style = PathStyle::Native());
// The folder that holds path, as the system reads the path: the text before the last
// separator ("/" too where drives exist), the separator kept for a root ("/", "C:\\") and
// for a drive ("C:"), "." for a bare name.
std::string FolderOfPath(std::string_view path, const PathStyle& style = PathStyle::Native());
// Characters after the last separator (or ":").
std::string ExtractFileName(std::string_view path, const PathStyle& style = PathStyle::Native());

// Replaces the part from the last "." that no separator (or ":") follows; appends ext when
// there is no such dot.
std::string ChangeFileExt(std::string_view name, std::string_view ext,
                          const PathStyle& style = PathStyle::Native());

// The directory of the program file, ending in a separator.
std::string GetAppDir(std::string_view programPath, const PathStyle& style = PathStyle::Native());

}  // namespace zentrova
