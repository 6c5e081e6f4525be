// A list of either kind loaded by content (a list file or a DIRINFO file): records of any
// shape, quotes left open, line ends of every kind, records over the bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/disk.h"
#include "base/errors.h"
#include "filelist/file_grid.h"
#include "filelist/list_file.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zentrova::fuzz::MemoryFile file;
  const zentrova::Disk disk;
  zentrova::FileGrid grid;
  try {
    zentrova::LoadList(grid, file.Hold(data, size), disk);
  } catch (const zentrova::IoError&) {
    return 0;
  }
  if (grid.RowCount() < 1) std::abort();
  return 0;
}
