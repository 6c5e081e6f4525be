#pragma once

// The check before publication: what a run with the same options would show or do that its
// author may want to mend first. It reads the list and the folders and writes nothing.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/disk.h"
#include "base/name_rules.h"
#include "base/said.h"
#include "filelist/file_grid.h"
#include "html/page_options.h"
#include "html/site_plan.h"

namespace zentrova {

// In the order the findings are reported.
enum class FindingKind {
  kNoDescription,       // a listed file has no description: its page shows the fallback line
  kOutsideDescription,  // a description name leaves the descriptions folder: fallback line too
  kOutsideLink,         // a listed path leads outside the collection: its name shows, no link
  kLongDescription,     // a description larger than the pages show: cut at a line end
  kOrphanDescription,   // a description no listed file uses
  kOrphanPicture,       // a picture no listed file uses
  kSharedPage,          // several pages go to one file
  kTitleText,           // a title or description line the pages hold as numeric references
  kWindowsName,         // a name Windows or a FAT file system cannot hold
  kLongName,            // a page or description name longer than a file name may be
  kNotAFile,            // a folder, FIFO or device stands where the run would write a file
  kDirInfoLoss,         // a row the DIRINFO file the run saves will not give back as it is
  kReplacesPage,        // a page of the run exists already
  kBlankRecord,         // a DIRINFO file holds records without a field: they give no row
  kNoThumbnail,         // a picture the modern site makes no thumbnail of: it shows it whole
};
inline constexpr int kFindingKindCount = 15;

// "no-description", "orphan-description", ... as the batch program prints them.
const char* FindingKindName(FindingKind kind);

struct Finding {
  FindingKind kind;
  std::string path;    // the listed file, description, picture or page concerned
  std::string detail;  // what was found, in a few words, in the options' language
  bool operator==(const Finding&) const = default;
};

struct SiteCheckOptions {
  PageOptions page;                           // as the page writers would get them
  bool frame = true;                          // the frameset and title pages are written
  std::string imageMask = ".gif .jpg .jpeg";  // the picture extensions of the scan
  bool replacing = false;  // pages that exist are to be replaced (not reported then)
  // Pages in UTF-8 (the modern site's), which hold every character: no title-text finding.
  bool utf8Pages = false;
  std::string dirInfoTarget;               // the DIRINFO file the run saves, or empty
  std::string listTarget;                  // the list file the run saves, or empty
  Language language = Language::kEnglish;  // of the findings' details
};

// Looks at the listed rows, the descriptions and pictures folders and the pages of the site
// (as planned for the run). Findings come grouped by kind in FindingKind's order; within a
// kind, in the order of the rows (names of a folder first met with their first row), folder
// entries in byte order of their names, pages in writing order. Each finding is handed to
// report as soon as its turn has come, so that a list of 100,000 files with no descriptions
// is not held twice. Throws IoError when a description that opened cannot be read, as the
// page writers would. disk: the run's (the scan's).
void CheckSite(const FileGrid& grid, const SiteCheckOptions& options, const SitePlan& site,
               Disk& disk, const std::function<void(const Finding&)>& report);
// The same with a plan of its own (the wizard's check: no run follows).
void CheckSite(const FileGrid& grid, const SiteCheckOptions& options, Disk* disk,
               const std::function<void(const Finding&)>& report);
// The same, all findings at once.
std::vector<Finding> CheckSite(const FileGrid& grid, const SiteCheckOptions& options,
                               Disk* disk = nullptr);

}  // namespace zentrova
