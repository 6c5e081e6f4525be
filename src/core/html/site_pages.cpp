#include "html/site_pages.h"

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

}  // namespace zentrova
