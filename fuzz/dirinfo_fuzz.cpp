// The DIRINFO reader on a whole file: the grid it fills, then sorted by every column.
#include <cstddef>
#include <cstdint>

#include "base/errors.h"
#include "filelist/dirinfo.h"
#include "filelist/file_grid.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zentrova::fuzz::MemoryFile file;
  zentrova::FileGrid grid;
  try {
    zentrova::LoadDirInfo(grid, file.Hold(data, size));
  } catch (const zentrova::IoError&) {
    return 0;
  }
  for (int col = zentrova::kColTitle; col <= zentrova::kColSpare; ++col) {
    try {
      grid.SortGrid(col);
    } catch (const zentrova::ConvertError&) {
      // A size that is no number: the sort stops, as it does for a person.
    }
  }
  return 0;
}
