#pragma once

// The modern site: UTF-8 HTML5 pages of bounded size written from the same list, texts,
// pictures, colours and column choices as the classic pages, with the row data the
// browser's search and sorting read, an Atom feed of the newest files and the styles and
// scripts built into the program.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/dates.h"
#include "base/disk.h"
#include "filelist/file_grid.h"
#include "html/page_options.h"
#include "html/site_plan.h"

namespace zentrova {

inline constexpr int kDefaultPageRows = 500;
// Rows the feed names: the newest by date.
inline constexpr int kFeedEntries = 50;

struct ModernOptions {
  int pageRows = kDefaultPageRows;  // rows of one list page (at least 1)
  // The pattern the list's dates were written in, to read them back for sorting by date.
  std::string datePattern = kLocaleShortDate;
};

// "list-K.html"
std::string ListPageName(int k);

// Every file of one site, worked out once from the list: the writer, the check and both
// programs use it.
struct ModernSitePlan {
  int rows = 0;  // rows of the list
  int pageRows = kDefaultPageRows;
  int listPages = 0;
  // With one page per file: the page of row r at ownPages[r - 1], "files/<name>.html".
  std::vector<std::string> ownPages;
  // Every file, relative to the HTML folder with "/" between parts, in writing order.
  std::vector<std::string> files;

  int ListPageOf(int row) const { return (row - 1) / pageRows + 1; }
};

ModernSitePlan PlanModernSite(const FileGrid& grid, const PageOptions& options, int pageRows);

// The files of the plan as the site plan the check and the batch program use (names relative
// to the HTML folder).
SitePlan ModernPagePlan(const ModernSitePlan& plan, const PageOptions& options);

// The files of the plan that exist in the HTML folder though no earlier run of the modern
// site wrote them (its manifest does not name them): replacing them needs the person's word.
std::vector<std::string> ForeignSiteFiles(const ModernSitePlan& plan, const PageOptions& options,
                                          Disk& disk);

struct ModernSiteResult {
  std::vector<std::string> written;  // every file of the site written, unchanged ones too
  size_t pages = 0;                  // HTML pages among them
  std::vector<std::string> removed;  // files of an earlier run this one no longer writes
  bool cancelled = false;
};

// Called after each file with the files done and the total; returning false stops the run
// after that file (what was written stays, and the manifest names it).
using ModernProgress = std::function<bool(size_t done, size_t total)>;

// Writes the whole site into options.htmlDir (which must exist): assets, pages, row data,
// feed, entry page, then the manifest; files of an earlier run no longer written are
// removed. Every file is replaced whole, and one whose bytes are unchanged is left alone.
// Throws IoError when a file cannot be written.
ModernSiteResult WriteModernSite(const FileGrid& grid, const PageOptions& options,
                                 const ModernOptions& modern, Disk* disk = nullptr,
                                 const ModernProgress& progress = {});

}  // namespace zentrova
