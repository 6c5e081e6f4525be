#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/file_cache.h"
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

// A planned page the writers would refuse: pages[page] and why (WriteTargetProblem: a name
// too long for a file system, or a folder, FIFO or device standing at its path).
struct PageTargetProblem {
  size_t page;
  std::error_code problem;
};
// Each such page once per path, in writing order; one listing of the HTML folder answers.
std::vector<PageTargetProblem> FindPageTargetProblems(const std::vector<PlannedPage>& pages,
                                                      const PageOptions& options,
                                                      FileCache* cache = nullptr);
// Throws IoError("Unable to create", path, problem) for the first such page, so that a run
// stops before it writes anything.
void CheckPageTargets(const std::vector<PlannedPage>& pages, const PageOptions& options,
                      FileCache* cache = nullptr);

}  // namespace zentrova
