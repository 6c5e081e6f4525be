#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/paths.h"
#include "base/said.h"
#include "filelist/file_grid.h"
#include "html/page_options.h"

namespace zentrova {

class Disk;

// The page of one row when each file has a page of its own: its description file's name
// with ".htm" in place of the extension.
std::string FilePageName(std::string_view descName, const PathStyle& style = PathStyle::Native());

// Why a page name cannot be used: it must be a bare file name so that the page lands in the
// HTML folder. Empty when the name is fine.
std::string PageNameProblem(std::string_view name, const PathStyle& style = PathStyle::Native());

// What the frameset's list frame opens: the list page, or with one page per file the page of
// the first row (the list page is not written then); an empty list keeps the list page name.
std::string ListFramePage(const FileGrid& grid, const PageOptions& options);

// One file the run writes: a page of the classic site, or a file of the modern one.
struct PlannedPage {
  enum class Kind {
    kFrameset,
    kTitle,
    kCatalogue,
    kList,
    kRow,
    kEntry,    // the modern site's entry page
    kRowData,  // its rows for the browser's search and sorting
    kFeed,
    kAsset,  // a style sheet or script
  };
  Kind kind = Kind::kCatalogue;
  std::string name;  // inside the HTML folder: a file name, or "folder/name" below it
  std::string path;  // HTML folder + separator + name, as the system reads it
  int row = 0;       // the grid row of a per-file page, else 0
};

// The pages of one run, worked out once from the list and the page options: which pages
// there are, where each goes, which rows write which page, which paths more than one page
// goes to, and which exist already. The writers take their page names from the same rules,
// and the check and the batch program take the whole plan, so none of them can disagree
// about a path.
class SitePlan {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // The pages in writing order: frameset and title page (with frame), catalogue page, then
  // the list page or one page per row.
  SitePlan(const FileGrid& grid, const PageOptions& options, bool frame);
  // A plan of the given files in writing order (the modern site's, which names its own).
  SitePlan(std::vector<PlannedPage> pages, const PageOptions& options);

  const std::vector<PlannedPage>& Pages() const { return pages_; }
  // Each path once, in the order of its first page: the index of that page.
  const std::vector<size_t>& FirstPages() const { return firsts_; }
  // The page written next to the same path as page i (the later one stays), or kNone.
  size_t NextOnPath(size_t i) const { return next_[i]; }
  bool IsShared(size_t first) const { return next_[first] != kNone; }
  // The paths more than one page goes to.
  std::unordered_set<std::string> SharedPaths() const;
  // The pages of the path of first, each named by name, parted by ", ".
  std::string PagesOfPath(size_t first,
                          const std::function<std::string(const PlannedPage&)>& name) const;
  // The per-file pages whose names would leave the HTML folder, with the reason.
  std::vector<std::pair<size_t, std::string>> PagesOutside() const;
  // The first pages of the paths where something stands already (one listing of the HTML
  // folder answers for all of them).
  std::vector<size_t> ExistingPages(Disk& disk) const;
  // The first pages of the paths the run could not write, with why (WriteTargetProblem: a
  // name too long for a file system, or a folder, FIFO or device standing there).
  std::vector<std::pair<size_t, std::error_code>> RefusedPages(Disk& disk) const;
  // Throws IoError("Unable to create", path, problem) for the first refused page, so that a
  // run stops before it writes anything.
  void RefuseBadTargets(Disk& disk) const;

  // "frameset page", "catalogue page", "page of row 3", "entry page" ...
  static std::string What(const PlannedPage& page) { return WhatIn(page, Language::kEnglish); }
  static std::string WhatIn(const PlannedPage& page, Language language);

 private:
  void ChainPaths();

  std::string htmlDir_;
  PathStyle style_;
  std::vector<PlannedPage> pages_;
  std::vector<size_t> firsts_;
  std::vector<size_t> next_;
};

}  // namespace zentrova
