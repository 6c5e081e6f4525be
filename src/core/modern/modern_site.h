#pragma once

// The modern site: UTF-8 HTML5 pages of bounded size written from the same list, texts,
// pictures, colours and column choices as the classic pages, with the row data the
// browser's search and sorting read, an Atom feed of the newest files and the styles and
// scripts built into the program.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/dates.h"
#include "base/disk.h"
#include "filelist/file_grid.h"
#include "html/page_options.h"
#include "html/site_plan.h"
#include "modern/thumbnails.h"

namespace zentrova {

inline constexpr int kDefaultPageRows = 500;
// Rows the feed names: the newest by date.
inline constexpr int kFeedEntries = 50;

struct ModernOptions {
  int pageRows = kDefaultPageRows;  // rows of one list page (at least 1)
  // The pattern the list's dates were written in, to read them back for sorting by date.
  std::string datePattern = kLocaleShortDate;
  // SHA-256 of every listed file, on its row and in SHA256SUMS (where the build can).
  bool checksums = false;
  // A thumbnail of every row's picture, linking the picture (where the build can).
  bool thumbnails = true;
  unsigned threads = 0;  // for the checksums and thumbnails; 0: one per core
};

// One folder of the collection as the site shows it: a page (or pages) listing its
// subfolders first, then its own files.
struct SiteFolder {
  std::string path;          // below the collection folder as the list writes it; "" at the top
  int parent = -1;           // -1 for the top
  std::vector<int> folders;  // its subfolders, by name
  std::vector<int> rows;     // its own files, in list order
  int64_t filesBelow = 0;    // files in it and in every folder below it
  int64_t sizeBelow = 0;     // their bytes (a size that cannot be read counts nothing)
  int32_t newestBelow = 0;   // date key of the newest of them; 0 when none has a date
  int pages = 1;             // pages of its entries (subfolders, then files)

  size_t Entries() const { return folders.size() + rows.size(); }
};

// Every file of one site, worked out once from the list: the writer, the check and both
// programs use it.
struct ModernSitePlan {
  int rows = 0;  // rows of the list
  int pageRows = kDefaultPageRows;
  // The top folder first, then every folder below it in page order (each before its
  // subfolders, subfolders by name).
  std::vector<SiteFolder> folders;
  // Of row r, at [r - 1]: its folder, and its place among that folder's entries.
  std::vector<int32_t> rowFolder;
  std::vector<int32_t> rowEntry;
  // With one page per file: the page of row r at ownPages[r - 1], "files/<name>.html".
  std::vector<std::string> ownPages;
  // Every file, relative to the HTML folder with "/" between parts, in writing order.
  std::vector<std::string> files;

  // Page k (from 1) of folder f: "index.html", "index-2.html" for the top (the entry page
  // is the top folder), "folders/<f>.html", "folders/<f>-2.html" below it.
  static std::string FolderPageName(int f, int k);
  // The page of folder f that holds entry e (from 0).
  int PageOfEntry(int e) const { return e / pageRows + 1; }
  // Where row r is shown: its folder page and the row's anchor, "folders/3-2.html#r57",
  // relative to the HTML folder. Every link to a row (search results, the feed, a file's
  // own page) is made from this.
  std::string RowPlace(int r) const;
};

// The site's title when none is given: the collection folder's own name (never a path of the
// generating machine); for a folder without a name (a drive or file system root) the word
// "Contents" of the language. Markup, as every title: the name is escaped.
std::string DefaultSiteTitle(const std::string& filesDir, bool russian,
                             const PathStyle& style = PathStyle::Native());

ModernSitePlan PlanModernSite(const FileGrid& grid, const PageOptions& options,
                              const ModernOptions& modern);

// The files of the plan as the site plan the check and the batch program use (names relative
// to the HTML folder).
SitePlan ModernPagePlan(const ModernSitePlan& plan, const PageOptions& options);

// What stands where the modern site writes and is not the site's to write into or through:
// a symbolic link, or anything but a folder, at assets/, files/, folders/, data/ or thumbs/; a
// link, or anything but a regular file, at the manifest; a link at a file of the plan. (A folder or
// a device at a file of the plan is refused as for any page.) Each as its path and why; none when
// the way is clear. Nothing is ever written through such a link, which may lead out of the HTML
// folder.
struct SiteProblem {
  std::string path;
  std::string why;
};
std::vector<SiteProblem> SiteFolderProblems(const ModernSitePlan& plan, const PageOptions& options,
                                            Disk& disk);

// The files of the plan that exist in the HTML folder though no earlier run of the modern
// site wrote them (its manifest does not name them): replacing them needs the person's word.
std::vector<std::string> ForeignSiteFiles(const ModernSitePlan& plan, const PageOptions& options,
                                          Disk& disk);

struct ModernSiteResult {
  std::vector<std::string> written;  // every file of the site written, unchanged ones too
  size_t pages = 0;                  // HTML pages among them
  std::vector<std::string> removed;  // files of an earlier run this one no longer writes
  bool cancelled = false;
  // With checksums: "path: why" of each listed file left without one, and the files read
  // (the others were unchanged since the checksum the manifest keeps).
  std::vector<std::string> unsummed;
  size_t filesRead = 0;
  // With thumbnails: "picture: why" of each picture left without one (the page shows the
  // picture itself), and the pictures read.
  std::vector<std::string> unthumbed;
  size_t picturesRead = 0;
};

// The pictures the rows show, each once, in the order of the rows: names below the pictures
// folder that are files there.
std::vector<std::string> ShownPictures(const FileGrid& grid, const PageOptions& options,
                                       Disk& disk);

// Each picture of the rows that the run would leave without a thumbnail, and why (none when
// the options or the build make no thumbnails). Pictures whose thumbnails the
// site in options.htmlDir keeps unchanged are not read.
std::vector<ThumbnailProblem> PicturesWithoutThumbnails(const FileGrid& grid,
                                                        const PageOptions& options,
                                                        const ModernOptions& modern, Disk& disk);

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
// The same with the plan PlanModernSite made of this grid and these options already (a
// caller that checked the site first), which a million rows take a tenth of a second to make.
ModernSiteResult WriteModernSite(const FileGrid& grid, const PageOptions& options,
                                 const ModernOptions& modern, ModernSitePlan plan,
                                 Disk* disk = nullptr, const ModernProgress& progress = {});

}  // namespace zentrova
