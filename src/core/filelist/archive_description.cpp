/*
 * Judges by name alone, never by content, which files count as archives and which member paths
 * count as their descriptions.
 */
#include "filelist/archive_description.h"

#include <array>

#include "base/paths.h"

namespace zentrova {
namespace {

// Extensions in upper case; the compound ones first.
constexpr std::array<std::string_view, 22> kArchiveExts = {
    ".TAR.GZ", ".TAR.BZ2", ".TAR.XZ", ".TAR.ZST", ".TAR.LZ", ".TAR.LZMA", ".TAR.Z", ".ZIP",
    ".7Z",     ".RAR",     ".TAR",    ".TGZ",     ".TBZ",    ".TBZ2",     ".TXZ",   ".TZST",
    ".TLZ",    ".TAZ",     ".CAB",    ".LHA",     ".LZH",    ".CPIO"};

constexpr std::array<std::string_view, 2> kMemberNames = {"FILE_ID.DIZ", "DESC.SDI"};

}  // namespace

bool IsArchiveName(std::string_view name) {
  for (const std::string_view ext : kArchiveExts) {
    // The name must be strictly longer, so the subtraction cannot wrap and a bare ".zip" is no
    // archive; "a.zip" (5 > 4) is compared from index 1.
    if (name.size() > ext.size() && SameTextAscii(name.substr(name.size() - ext.size()), ext)) {
      return true;
    }
  }
  return false;
}

bool IsDescriptionMemberName(std::string_view path) {
  // Repeated prefixes go too, so "././DESC.SDI" matches, while "docs/DESC.SDI" keeps its folder
  // and fails the whole-path comparison below.
  while (path.size() >= 2 && path[0] == '.' && (path[1] == '/' || path[1] == '\\')) {
    path.remove_prefix(2);
  }
  for (const std::string_view wanted : kMemberNames) {
    if (SameTextAscii(path, wanted)) return true;
  }
  return false;
}

}  // namespace zentrova
