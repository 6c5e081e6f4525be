#include "page_plan.h"

namespace zentrova::cli {

std::string PageNameProblem(std::string_view name, const PathStyle& style) {
  const auto quoted = [name](const char* what) {
    std::string text = "'";
    text.append(name).append("' ").append(what);
    return text;
  };
  if (name.empty()) return "the name is empty";
  if (name == "." || name == "..") return quoted("names a directory");
  for (const char c : name) {
    if (c == '/' || c == style.separator || (style.drives && c == ':')) {
      return quoted("has a directory part");
    }
  }
  return {};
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
      add(ChangeFileExt(grid.Cell(kColDescription, r), ".htm", options.style),
          "page of row " + std::to_string(r), r);
    }
  } else {
    add(options.listName, "list page", 0);
  }
  return pages;
}

}  // namespace zentrova::cli
