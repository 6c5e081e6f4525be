#include "filelist/archive_description.h"

namespace zentrova {

// A build without an archive library: every archive counts as one that cannot be read, so
// the import goes on exactly as for a damaged archive.
ArchiveLookup ReadArchiveDescription(const std::string&, std::string& text,
                                     const ArchiveReadLimits&, ArchiveReadCost* cost) {
  text.clear();
  if (cost != nullptr) *cost = ArchiveReadCost{};
  return ArchiveLookup::kUnreadable;
}

ArchiveLookup ReadArchiveDescriptionBytes(std::string_view, std::string& text,
                                          const ArchiveReadLimits&, ArchiveReadCost* cost) {
  text.clear();
  if (cost != nullptr) *cost = ArchiveReadCost{};
  return ArchiveLookup::kUnreadable;
}

}  // namespace zentrova
