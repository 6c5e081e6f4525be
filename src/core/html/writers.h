#pragma once

#include <string>
#include <vector>

#include "base/disk.h"
#include "filelist/file_grid.h"
#include "html/page_options.h"
#include "prompts.h"

namespace zentrova {

// Each writer proposes its file names through the prompts and returns the paths it wrote.
// IoError ends a writer; a page is only ever replaced whole. disk: the run's (the scan's), which
// knows what the run has learnt and hears of every page written; without one the writer
// reuses nothing.
std::vector<std::string> WriteListPage(const FileGrid& grid, const PageOptions& options,
                                       Prompts& prompts, Disk* disk = nullptr);
std::vector<std::string> WriteFilePages(const FileGrid& grid, const PageOptions& options,
                                        Prompts& prompts, Disk* disk = nullptr);
std::vector<std::string> WriteCatalogPage(const FileGrid& grid, const PageOptions& options,
                                          Prompts& prompts, Disk* disk = nullptr);
// The list frame opens the list page, or with one page per file the page of the first row.
std::vector<std::string> WriteFramePages(const FileGrid& grid, const PageOptions& options,
                                         Prompts& prompts, Disk* disk = nullptr);

}  // namespace zentrova
