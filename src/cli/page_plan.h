#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/paths.h"
#include "filelist/file_grid.h"
#include "html/page_options.h"

namespace zentrova::cli {

// One page that "Generate All Files" will write.
struct PlannedPage {
  std::string name;  // the file name inside the HTML directory
  std::string path;  // HTML directory + separator + name
  std::string what;  // for messages: "catalogue page", "page of row 3", ...
  int row = 0;       // grid row of a per-file page, else 0
};

// Why a page name cannot be used: it must be a bare file name so that the page lands in
// the HTML directory. Empty text when the name is fine.
std::string PageNameProblem(std::string_view name, const PathStyle& style = PathStyle::Native());

// The pages in writing order: frameset and title page (when frame), catalogue page, then
// the list page or one page per row. Paths are built as the writers build them.
std::vector<PlannedPage> PlanPages(const FileGrid& grid, const PageOptions& options, bool frame);

}  // namespace zentrova::cli
