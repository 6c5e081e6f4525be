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

}  // namespace

bool IsArchiveName(std::string_view name) {
  for (const std::string_view ext : kArchiveExts) {
    if (name.size() > ext.size() && SameTextAscii(name.substr(name.size() - ext.size()), ext)) {
      return true;
    }
  }
  return false;
}

}  // namespace zentrova
