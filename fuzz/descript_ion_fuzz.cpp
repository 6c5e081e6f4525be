// A folder's descript.ion: parsed, then looked up by names taken from its own lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filelist/description_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zentrova::DescriptIonTable table(bytes);
  size_t start = 0;
  // At most 64 lines are looked up, which bounds the work on a long input.
  for (int i = 0; i < 64 && start < bytes.size(); ++i) {
    // The name ends at the first space or line end: "a.zip Tool" looks up "a.zip".
    const size_t end = bytes.find_first_of(" \r\n", start);
    const std::string_view name =
        bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (const auto* lines = table.Find(name)) {
      // A name that is found must have at least one line of description.
      if (lines->empty()) __builtin_trap();
    }
    if (end == std::string_view::npos) break;
    start = bytes.find('\n', end);
    if (start == std::string_view::npos) break;
    ++start;
  }
  return 0;
}
