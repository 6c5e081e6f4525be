#pragma once

#include <string>

#include "base/disk.h"
#include "cli_options.h"
#include "filelist/scanner.h"
#include "html/page_options.h"
#include "modern/modern_site.h"

namespace zentrova::cli {

// Everything a run does, resolved from the options, the settings file and the defaults.
struct RunOptions {
  // The list comes from a file: a DIRINFO file (--dirinfo), or a list file or DIRINFO file
  // told apart by content (--load-list, byContent).
  bool fromDirInfo = false;
  bool byContent = false;
  std::string dirInfoPath;
  ScanOptions scan;
  PageOptions page;
  bool frame = true;
  bool modern = false;  // the modern site in place of the classic pages
  ModernOptions modernOptions;
};

// Reads the settings file when one is named (through disk), then resolves every setting.
// Throws RunEnd when the settings file or the options cannot give a run.
RunOptions ResolveRunOptions(const CliOptions& options, const Disk& disk);

// Links between the HTML, files and pictures directories are computed from their texts, so
// all of them are made absolute and plain: a relative --html next to an absolute --source
// still gives working links.
std::string PlainAbsolute(const std::string& text);

}  // namespace zentrova::cli
