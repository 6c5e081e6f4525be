/*
 * Works out which files a run will write, in writing order, and tests those targets before
 * anything is written. PlanPages builds the names and paths from the list and the options,
 * FindPageTargetProblems looks at each path once against one listing of the HTML folder, and
 * CheckPageTargets turns its first finding into an exception. Files sit in grid rows from 1 up, so
 * a row count below 2 means an empty list.
 */
#include "html/site_pages.h"

#include <unordered_set>

#include "base/directory_files.h"
#include "base/errors.h"
#include "base/write_target.h"

namespace zentrova {

std::string FilePageName(std::string_view descName, const PathStyle& style) {
  return ChangeFileExt(descName, ".htm", style);
}

std::string ListFramePage(const FileGrid& grid, const PageOptions& options) {
  if (!options.separateFiles || grid.RowCount() < 2) return options.listName;
  return FilePageName(grid.Cell(kColDescription, 1), options.style);
}

std::vector<PlannedPage> PlanPages(const FileGrid& grid, const PageOptions& options, bool frame) {
  std::vector<PlannedPage> pages;
  const auto add = [&](std::string name, std::string what, int row) {
    // The path is built while name still holds its text, since the next line moves it away.
    std::string path = JoinPath(options.htmlDir, name, options.style);
    pages.push_back({std::move(name), std::move(path), std::move(what), row});
  };
  if (frame) {
    add(options.mainName, "frameset page", 0);
    add(options.topName, "title page", 0);
  }
  add(options.catName, "catalogue page", 0);
  if (options.separateFiles) {
    pages.reserve(pages.size() + static_cast<size_t>(grid.RowCount()));
    for (int r = 1; r < grid.RowCount(); ++r) {
      add(FilePageName(grid.Cell(kColDescription, r), options.style),
          "page of row " + std::to_string(r), r);
    }
  } else {
    add(options.listName, "list page", 0);
  }
  return pages;
}

std::vector<PageTargetProblem> FindPageTargetProblems(const std::vector<PlannedPage>& pages,
                                                      const PageOptions& options,
                                                      FileCache* cache) {
  std::vector<PageTargetProblem> found;
  DirectoryFiles htmlDir(options.htmlDir, options.style.separator, cache);
  std::unordered_set<std::string_view> seen;
  for (size_t i = 0; i < pages.size(); ++i) {
    const PlannedPage& page = pages[i];
    // The set holds views into pages, which stays unchanged here. A later page with the same path
    // is skipped, so a problem carries the index of the first one.
    if (!seen.insert(page.path).second) continue;
    std::error_code problem;
    // The length is tested first, as it needs no look at the folder.
    if (NameTooLong(page.name, options.style)) {
      problem = std::make_error_code(std::errc::filename_too_long);
    } else if (htmlDir.Exists(page.name) && !htmlDir.IsFile(page.name)) {
      // The listing tells only that it is no regular file; a link that leads nowhere is free.
      problem = WriteTargetProblem(page.path, options.style);
    }
    if (problem) found.push_back({i, problem});
  }
  return found;
}

void CheckPageTargets(const std::vector<PlannedPage>& pages, const PageOptions& options,
                      FileCache* cache) {
  const std::vector<PageTargetProblem> found = FindPageTargetProblems(pages, options, cache);
  if (!found.empty()) {
    throw IoError("Unable to create", pages[found[0].page].path, found[0].problem);
  }
}

}  // namespace zentrova
