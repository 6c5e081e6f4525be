#pragma once

#include <string>
#include <vector>

#include "base/file_cache.h"
#include "filelist/file_grid.h"
#include "html/page_options.h"
#include "prompts.h"

namespace zentrova {

// Each writer proposes its file names through the prompts and returns the paths it wrote.
// IoError ends a writer; a page is only ever replaced whole. cache: what the run has learnt of
// the disk (the scan's), or null.
std::vector<std::string> WriteListPage(const FileGrid& grid, const PageOptions& options,
                                       Prompts& prompts, FileCache* cache = nullptr);
std::vector<std::string> WriteFilePages(const FileGrid& grid, const PageOptions& options,
                                        Prompts& prompts, FileCache* cache = nullptr);
std::vector<std::string> WriteCatalogPage(const FileGrid& grid, const PageOptions& options,
                                          Prompts& prompts, FileCache* cache = nullptr);
// The list frame opens the list page, or with one page per file the page of the first row.
std::vector<std::string> WriteFramePages(const FileGrid& grid, const PageOptions& options,
                                         Prompts& prompts, FileCache* cache = nullptr);

}  // namespace zentrova
