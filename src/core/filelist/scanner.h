#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/dates.h"
#include "base/disk.h"
#include "base/file_masks.h"
#include "filelist/file_grid.h"

namespace zentrova {

inline constexpr const char* kDefaultExcludeMask = "*.txt;*.htm*;*.gif";

// What a directory scan reads from the wizard, as a snapshot. An empty imagesDir or textsDir
// names no directory: no pictures, no descriptions read or created. shortDateFormat is a
// date pattern (its text is computed once per day).
struct ScanOptions {
  std::string root;              // DirectoryEdit1
  bool subDirectories = false;   // chkSubDirectory
  std::string fileMask = "*.*";  // edtFileMask
  // While exceptMask is set, names matching any ";"-separated mask of excludeMask are not
  // listed (matched as the file mask is); excludedFiles then hears, once at the end, how
  // many files that skipped when there were any.
  bool exceptMask = true;                         // chkExceptMask
  std::string excludeMask = kDefaultExcludeMask;  // edtExcludeMask
  std::function<void(int)> excludedFiles;
  std::string imagesDir;                      // DirImages
  std::string imageMask = ".gif .jpg .jpeg";  // edtImageMask
  std::string textsDir;                       // DirTexts
  bool createTexts = false;                   // chkCreateText
  // Where a description file is missing, make it from the folder's descript.ion or from a
  // FILE_ID.DIZ inside the archive (chkImportDescriptions); archivesNotRead then hears, once
  // at the end, how many archives could not be read when there were any.
  bool importDescriptions = false;
  std::function<void(int)> archivesNotRead;
  // Hears the path of each description file that was to be created and could not be (a name
  // too long, a full or read-only folder); may be empty.
  std::function<void(const std::string&)> notCreated;
  // Hears the path of each folder below the root that could not be opened or listed (no
  // permission, say), and of each folder whose files' size and date could not all be read
  // (one that may be listed but not searched): its files, or some, are missing from the
  // list. May be empty.
  std::function<void(const std::string&)> folderNotListed;
  std::string shortDateFormat = kLocaleShortDate;  // strftime pattern of column 4
  // Files never listed, by their path below the root as the list writes it: those of a
  // site written inside the collection (SiteFilesInCollection).
  std::unordered_set<std::string> skipPaths;
  // Called now and then with the number of files listed so far (may be empty).
  std::function<void(int)> progress;
};

// Refills the grid from the tree under options.root; returns the number of files listed.
// Rows listed before an IoError stay in the grid (row count set, no sort). A root that is
// empty, missing or not a listable directory lists nothing. A missing description is
// created only when no file of its name exists.
// disk: the run's (the page writers use the same one), or null to reuse nothing.
int ScanDirectory(FileGrid& grid, const ScanOptions& options, Disk* disk = nullptr);

// Picture extensions from the blank-separated words of the mask (at most 8, each with a
// leading "." and cut to 5 characters).
std::vector<std::string> ParseImageExts(std::string_view mask);
// The name up to its first ".".
std::string BaseName(std::string_view name);
// The text of a description file made for a file that has none: its base name, then
// "Нет описания " and the base name, each line ended by CR LF, in UTF-8.
std::string NewDescriptionText(std::string_view base);

}  // namespace zentrova
