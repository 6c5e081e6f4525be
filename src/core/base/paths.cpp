/*
 * Takes path texts apart and joins them without asking the file system. A PathStyle gives the
 * separator and says whether drives exist, in which case a colon ends a folder part too. The
 * functions that cut a path search backwards for the last delimiter, while LeavesFolder walks
 * forwards and counts depth.
 */
#include "base/paths.h"

#include "base/name_rules.h"

namespace zentrova {
namespace {

bool IsDelimiter(char c, const PathStyle& style) {
  return c == style.separator || (style.drives && c == ':');
}

// A part that climbs one folder up: "..", and where drives exist also what Windows trims to
// it or to nothing (trailing dots and blanks), as "... " or ". .".
bool ClimbsUp(std::string_view part, const PathStyle& style) {
  if (part == "..") return true;
  if (!style.drives || part.find("..") == std::string_view::npos) return false;
  // "..." climbs where drives exist, but "a.." is an ordinary name.
  return part.find_first_not_of(". ") == std::string_view::npos;
}

}  // namespace

bool LeavesFolder(std::string_view name, const PathStyle& style) {
  const auto isSeparator = [&style](char c) {
    return c == '/' || c == style.separator || (style.drives && c == '\\');
  };
  if (name.empty()) return false;
  if (isSeparator(name[0])) return true;
  // "C:x" counts as leaving too, since it is relative to a folder of the drive and not to this
  // one.
  if (style.drives && name.size() >= 2 && name[1] == ':') return true;
  // Depth below the starting folder: "a/../b" goes 1, 0, 1 and stays inside, while "a/../../b"
  // reaches -1 and leaves.
  int depth = 0;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    const std::string_view part = name.substr(start, end - start);
    if (ClimbsUp(part, style)) {
      // Decided at once, since a later part that goes down again does not undo the climb.
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
  }
  return true;
}

// The separator is added whatever dir ends in, so dir should come without one.
std::string JoinPath(std::string_view dir, std::string_view name, const PathStyle& style) {
  std::string out(dir);
  out += style.separator;
  out.append(name);
  return out;
}

// Keeps the delimiter, so a name can be appended directly; empty when the path has none.
std::string ExtractFilePath(std::string_view path, const PathStyle& style) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsDelimiter(path[i - 1], style)) return std::string(path.substr(0, i));
  }
  return {};
}

std::string FolderOfPath(std::string_view path, const PathStyle& style) {
  size_t cut = path.size();
  while (cut > 0 && !IsDelimiter(path[cut - 1], style) && !(style.drives && path[cut - 1] == '/')) {
    --cut;
  }
  if (cut == 0) return ".";
  const std::string_view head = path.substr(0, cut - 1);
  // A root keeps its delimiter, as "C:" names another place than "C:\". With drives, "C:\x" gives
  // "C:\", "C:x" gives "C:" and "a\b" gives "a".
  const bool root = head.empty() || (style.drives && (path[cut - 1] == ':' || head.back() == ':'));
  return std::string(root ? path.substr(0, cut) : head);
}

// Empty when the path ends in a delimiter.
std::string ExtractFileName(std::string_view path, const PathStyle& style) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsDelimiter(path[i - 1], style)) return std::string(path.substr(i));
  }
  return std::string(path);
}

std::string ChangeFileExt(std::string_view name, std::string_view ext, const PathStyle& style) {
  for (size_t i = name.size(); i > 0; --i) {
    const char c = name[i - 1];
    // Stops at the folder part, so a dot there is not taken for an extension: with "/" as
    // separator, "a.b/c" and ".txt" give "a.b/c.txt". ext brings its own dot.
    if (IsDelimiter(c, style)) break;
    if (c == '.') return std::string(name.substr(0, i - 1)) + std::string(ext);
  }
  return std::string(name) + std::string(ext);
}

// The result ends in its delimiter, and is empty when programPath is a bare name.
std::string GetAppDir(std::string_view programPath, const PathStyle& style) {
  return ExtractFilePath(programPath, style);
}

}  // namespace zentrova
