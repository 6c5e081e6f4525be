// The archive reader on archives held in memory, with the limits a scan uses but a shorter
// clock, so that one input never takes long.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "filelist/archive_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zentrova::ArchiveReadLimits limits;
  limits.time = std::chrono::milliseconds(500);
  std::string text;
  const zentrova::ArchiveLookup found = zentrova::ReadArchiveDescriptionBytes(
      std::string_view(reinterpret_cast<const char*>(data), size), text, limits);
  if (found != zentrova::ArchiveLookup::kFound && !text.empty()) __builtin_trap();
  if (text.size() > limits.memberBytes) __builtin_trap();
  return 0;
}
