#pragma once

#include <string>

#include "filelist/file_grid.h"

namespace zentrova {

// Fills the grid from a DIRINFO file (code page 866); throws IoError when it cannot be read,
// leaving the grid as it was. Returns the number of records.
int LoadDirInfo(FileGrid& grid, const std::string& path);

// Writes the title to the description column of every entry to `path` (through a temporary file);
// throws IoError.
void SaveDirInfo(const FileGrid& grid, const std::string& path);

}  // namespace zentrova
