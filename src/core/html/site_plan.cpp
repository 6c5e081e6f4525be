/*
 * Plans the files of a run once and answers questions about them: which pages meet on one path,
 * which names leave the HTML folder, what stands there already and what cannot be written. Both
 * constructors fill pages_ and end with ChainPaths, which links pages of equal path through
 * indices. The queries then walk firsts_ to treat each path once, or next_ to reach its other
 * pages. Those that look at the disk share PageFolders, so that many pages cost one listing per
 * folder.
 */
#include "html/site_plan.h"

#include <map>
#include <memory>
#include <unordered_map>

#include "base/directory_files.h"
#include "base/disk.h"
#include "base/errors.h"
#include "base/write_target.h"

namespace zentrova {
namespace {

// Lookups in the HTML folder and the folders below it that pages go to, one listing each.
class PageFolders {
 public:
  PageFolders(const std::string& htmlDir, const PathStyle& style, Disk& disk)
      : htmlDir_(htmlDir), style_(style), disk_(disk) {}

  // The folder lookup of a page's name and the page's own name within that folder.
  std::pair<const DirectoryFiles*, std::string_view> Of(std::string_view name) {
    // Splits at the last slash: "css/site.css" gives folder "css" and name "site.css". A name
    // without a slash gets the empty folder, which stands for the HTML folder itself. The returned
    // view points into the caller's name, and the lookup belongs to this object, so neither may be
    // used after its owner is gone.
    const size_t slash = name.rfind('/');
    const std::string folder(slash == std::string_view::npos ? std::string_view()
                                                             : name.substr(0, slash));
    // A folder met for the first time leaves an empty pointer here, which is the sign to create
    // its lookup; later names in that folder reuse it.
    auto& lookup = folders_[folder];
    if (!lookup) {
      std::string path = htmlDir_;
      if (!folder.empty()) {
        std::string below = folder;
        // Page names part their folders with "/" under every style, but the disk path needs the
        // style's own separator.
        for (char& c : below) c = c == '/' ? style_.separator : c;
        path = JoinPath(htmlDir_, below, style_);
      }
      lookup = std::make_unique<DirectoryFiles>(path, style_.separator, &disk_);
    }
    return {lookup.get(), slash == std::string_view::npos ? name : name.substr(slash + 1)};
  }

 private:
  // References, not copies: the plan and the disk must outlive this object.
  const std::string& htmlDir_;
  const PathStyle& style_;
  Disk& disk_;
  std::map<std::string, std::unique_ptr<DirectoryFiles>> folders_;
};

}  // namespace

std::string ListFramePage(const FileGrid& grid, const PageOptions& options) {
  // Row 0 counts too, so with fewer than two rows there is no row 1 to take a name from.
  if (!options.separateFiles || grid.RowCount() < 2) return options.listName;
  return FilePageName(grid.Cell(kColDescription, 1), options.style);
}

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
  ChainPaths();
}

// The paths are taken as the caller built them; options gives only the folder and style that later
// queries use.
SitePlan::SitePlan(std::vector<PlannedPage> pages, const PageOptions& options)
    : htmlDir_(options.htmlDir), style_(options.style), pages_(std::move(pages)) {
  ChainPaths();
}

// Pages with paths A, B, A, A give firsts_ = {0, 1} and next_ = {2, kNone, 3, kNone}. It runs
// once, after pages_ is complete: firsts_ is only appended to, and the indices and the views in
// last rely on pages_ staying as it is.
void SitePlan::ChainPaths() {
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
      // Moves on to the newest page, so that a third one is linked behind the second and not over
      // it.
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

// The walk only goes forward, so starting from a later page of the path would leave out the
// earlier ones.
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
    // Only row pages are tested: other kinds may rightly be named "folder/name", which
    // PageNameProblem turns down. Pages that share a path are each reported.
    if (pages_[i].kind != PlannedPage::Kind::kRow) continue;
    std::string problem = PageNameProblem(pages_[i].name, style_);
    if (!problem.empty()) outside.emplace_back(i, std::move(problem));
  }
  return outside;
}

std::vector<size_t> SitePlan::ExistingPages(Disk& disk) const {
  std::vector<size_t> existing;
  // One listing of each folder answers for every page (there may be one per file).
  PageFolders folders(htmlDir_, style_, disk);
  for (const size_t first : firsts_) {
    const auto [folder, name] = folders.Of(pages_[first].name);
    if (folder->Exists(name)) existing.push_back(first);
  }
  return existing;
}

std::vector<std::pair<size_t, std::error_code>> SitePlan::RefusedPages(Disk& disk) const {
  std::vector<std::pair<size_t, std::error_code>> refused;
  PageFolders folders(htmlDir_, style_, disk);
  for (const size_t first : firsts_) {
    const PlannedPage& page = pages_[first];
    const auto [folder, name] = folders.Of(page.name);
    std::error_code problem;
    // Only the last part is measured, since the length limit holds for one file name and not for
    // the folder before it.
    if (NameTooLong(name, style_)) {
      problem = std::make_error_code(std::errc::filename_too_long);
    } else if (folder->Exists(name) && !folder->IsFile(name)) {
      // The listing tells only that it is no regular file; a link that leads nowhere is free.
      problem = WriteTargetProblem(page.path, style_);
    }
    if (problem) refused.emplace_back(first, problem);
  }
  return refused;
}

void SitePlan::RefuseBadTargets(Disk& disk) const {
  const auto refused = RefusedPages(disk);
  if (!refused.empty()) {
    throw IoError("Unable to create", pages_[refused[0].first].path, refused[0].second);
  }
}

std::string SitePlan::WhatIn(const PlannedPage& page, Language language) {
  const auto say = [language](const Said& said) { return std::string(said.In(language)); };
  switch (page.kind) {
    case PlannedPage::Kind::kFrameset:
      return say({"frameset page", "страница фреймов"});
    case PlannedPage::Kind::kTitle:
      return say({"title page", "титульная страница"});
    case PlannedPage::Kind::kCatalogue:
      return say({"catalogue page", "страница каталога"});
    case PlannedPage::Kind::kList:
      return say({"list page", "страница списка"});
    case PlannedPage::Kind::kEntry:
      return say({"entry page", "входная страница"});
    case PlannedPage::Kind::kRowData:
      return say({"row data", "данные строк"});
    case PlannedPage::Kind::kFeed:
      return say({"feed", "лента"});
    case PlannedPage::Kind::kAsset:
      return say({"style or script", "стиль или сценарий"});
    // The one kind whose text needs a number, so it leaves the switch to be filled in below: row 3
    // gives "page of row 3".
    case PlannedPage::Kind::kRow:
      break;
  }
  return Fill({"page of row %1", "страница строки %1"}, language, {std::to_string(page.row)});
}

// Names that differ only in their extension meet here: "a.txt" and "a.doc" both give "a.htm", and
// the plan then chains the two pages on one path.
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
    // "/" is refused under every style, a colon only where the style has drives: there "c:a.htm"
    // is turned down, elsewhere it is an ordinary name.
    if (c == '/' || c == style.separator || (style.drives && c == ':')) {
      return quoted("has a directory part");
    }
  }
  return {};
}

}  // namespace zentrova
