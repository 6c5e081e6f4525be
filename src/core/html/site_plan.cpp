#include "html/site_plan.h"

#include <unordered_map>

#include "base/directory_files.h"
#include "base/disk.h"

namespace zentrova {

SitePlan::SitePlan(const FileGrid& grid, const PageOptions& options, bool frame)
    : htmlDir_(options.htmlDir), style_(options.style) {
  const auto add = [&](PlannedPage::Kind kind, std::string name, int row) {
    std::string path = JoinPath(options.htmlDir, name, options.style);
    pages_.push_back({kind, std::move(name), std::move(path), row});
  };
  if (frame) {
    add(PlannedPage::Kind::kFrameset, options.mainName, 0);
    add(PlannedPage::Kind::kTitle, options.topName, 0);
  }
  add(PlannedPage::Kind::kCatalogue, options.catName, 0);
  if (options.separateFiles) {
    pages_.reserve(pages_.size() + static_cast<size_t>(grid.RowCount()));
    for (int r = 1; r < grid.RowCount(); ++r) {
      add(PlannedPage::Kind::kRow, FilePageName(grid.Cell(kColDescription, r), options.style), r);
    }
  } else {
    add(PlannedPage::Kind::kList, options.listName, 0);
  }

  // The pages of one path chained, paths in the order of their first page.
  const size_t n = pages_.size();
  next_.assign(n, kNone);
  std::unordered_map<std::string_view, size_t> last;  // the last page of each path so far
  last.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const auto [it, added] = last.emplace(pages_[i].path, i);
    if (added) {
      firsts_.push_back(i);
    } else {
      next_[it->second] = i;
      it->second = i;
    }
  }
}

std::unordered_set<std::string> SitePlan::SharedPaths() const {
  std::unordered_set<std::string> shared;
  for (const size_t first : firsts_) {
    if (IsShared(first)) shared.insert(pages_[first].path);
  }
  return shared;
}

std::string SitePlan::PagesOfPath(
    size_t first, const std::function<std::string(const PlannedPage&)>& name) const {
  std::string who;
  for (size_t i = first; i != kNone; i = next_[i]) {
    who += who.empty() ? "" : ", ";
    who += name(pages_[i]);
  }
  return who;
}

std::vector<std::pair<size_t, std::string>> SitePlan::PagesOutside() const {
  std::vector<std::pair<size_t, std::string>> outside;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].kind != PlannedPage::Kind::kRow) continue;
    std::string problem = PageNameProblem(pages_[i].name, style_);
    if (!problem.empty()) outside.emplace_back(i, std::move(problem));
  }
  return outside;
}

std::vector<size_t> SitePlan::ExistingPages(Disk& disk) const {
  std::vector<size_t> existing;
  // One listing of the HTML folder answers for every page (there may be one per file).
  DirectoryFiles htmlDir(htmlDir_, style_.separator, &disk);
  for (const size_t first : firsts_) {
    if (htmlDir.Exists(pages_[first].name)) existing.push_back(first);
  }
  return existing;
}

std::string SitePlan::What(const PlannedPage& page) {
  switch (page.kind) {
    case PlannedPage::Kind::kFrameset:
      return "frameset page";
    case PlannedPage::Kind::kTitle:
      return "title page";
    case PlannedPage::Kind::kCatalogue:
      return "catalogue page";
    case PlannedPage::Kind::kList:
      return "list page";
    case PlannedPage::Kind::kRow:
      break;
  }
  return "page of row " + std::to_string(page.row);
}

std::string FilePageName(std::string_view descName, const PathStyle& style) {
  return ChangeFileExt(descName, ".htm", style);
}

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

}  // namespace zentrova
