#pragma once

#include <string>

#include "base/disk.h"
#include "filelist/file_grid.h"

namespace zentrova {

// The folders a loaded list's names are relative to.
struct ListFolders {
  std::string files;   // the file column's
  std::string images;  // the picture column's
  std::string texts;   // the description column's
};

// A list loaded from a file names its files as they were written down, a DIRINFO file with
// its Cyrillic letters in capitals. On a file system that tells letter case apart, a file,
// picture or description name that is not there as written, but that matches exactly one
// entry of its folder (each folder of the path likewise) once the case of Latin and Cyrillic
// letters is set aside, takes that entry's name; with none or several it stays as written.
// Each folder is listed once (through disk, which keeps the listings). Returns the number
// of cells changed.
int TakeRealNames(FileGrid& grid, const ListFolders& folders, Disk& disk);

}  // namespace zentrova
