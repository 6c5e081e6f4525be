#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/paths.h"
#include "filelist/file_grid.h"
#include "html/page_options.h"

namespace zentrova {

// The page of one row when each file has a page of its own: its description file's name
// with ".htm" in place of the extension.
std::string FilePageName(std::string_view descName, const PathStyle& style = PathStyle::Native());

// What the frameset's list frame opens: the list page, or with one page per file the page of
// the first row (the list page is not written then); an empty list keeps the list page name.
std::string ListFramePage(const FileGrid& grid, const PageOptions& options);

// One page that "Generate All Files" will write.
struct PlannedPage {
  std::string name;  // the file name inside the HTML directory
  std::string path;  // HTML directory + separator + name
  std::string what;  // for messages: "catalogue page", "page of row 3", ...
  int row = 0;       // grid row of a per-file page, else 0
};

// The pages in writing order: frameset and title page (when frame), catalogue page, then
// the list page or one page per row. Paths are built as the writers build them.
std::vector<PlannedPage> PlanPages(const FileGrid& grid, const PageOptions& options, bool frame);

}  // namespace zentrova
