#include "cli_run.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/disk.h"
#include "base/errors.h"
#include "check_report.h"
#include "cli_prompts.h"
#include "filelist/dirinfo.h"
#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "html/site_check.h"
#include "html/site_plan.h"
#include "html/writers.h"
#include "progress.h"
#include "run_options.h"

namespace zentrova::cli {
namespace {

// Long lists in messages stop after this many lines.
constexpr size_t kListLimit = 20;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

void AppendList(std::string& message, const std::vector<std::string>& lines) {
  const size_t shown = std::min(lines.size(), kListLimit);
  for (size_t i = 0; i < shown; ++i) message += "\n  " + lines[i];
  if (lines.size() > shown) {
    message += "\n  ... and " + std::to_string(lines.size() - shown) + " more";
  }
}

// Ends the run with message and the list below it.
[[noreturn]] void EndWithList(std::string message, const std::vector<std::string>& lines) {
  AppendList(message, lines);
  throw RunEnd(kExitError, message);
}

void CheckSource(const RunOptions& run, const Disk& disk) {
  if (run.fromDirInfo) {
    switch (disk.KindOf(run.dirInfoPath)) {
      case EntryKind::kRegular:
        return;
      case EntryKind::kMissing:
        throw RunEnd(kExitError,
                     "DIRINFO file " + run.dirInfoPath + ": " +
                         std::make_error_code(std::errc::no_such_file_or_directory).message());
      default:
        throw RunEnd(kExitError, "DIRINFO file " + run.dirInfoPath + ": not a regular file");
    }
  }
  // The scanner takes an unreadable root for an empty one; here that is a mistake.
  try {
    disk.CheckListable(run.scan.root);
  } catch (const IoError& e) {
    throw RunEnd(kExitError, "source directory " + run.scan.root + ": " + e.code().message());
  }
}

void CheckPageNames(const CliOptions& o) {
  const std::pair<const char*, const std::string*> names[] = {{"--main", &o.mainName},
                                                              {"--top", &o.topName},
                                                              {"--cat", &o.catName},
                                                              {"--list", &o.listName}};
  for (const auto& [option, name] : names) {
    if (const std::string problem = PageNameProblem(*name); !problem.empty()) {
      throw RunEnd(kExitError, std::string(option) + ": " + problem +
                                   "; a page name is a bare file name, the pages go into the "
                                   "HTML directory (--html)");
    }
  }
}

// Fills the list; only with `create` may the scan create description files (as asked).
void FillList(FileGrid& grid, const RunOptions& run, bool create, Disk& disk, Progress& progress,
              std::ostream& err) {
  grid = FileGrid();
  if (run.fromDirInfo) {
    LoadDirInfo(grid, run.dirInfoPath);
    return;
  }
  ScanOptions scan = run.scan;
  scan.createTexts = create && run.scan.createTexts;
  scan.importDescriptions = create && run.scan.importDescriptions;
  scan.progress = [&progress](int files) { progress.Scanned(files); };
  int notRead = 0;
  scan.archivesNotRead = [&notRead](int count) { notRead = count; };
  ScanDirectory(grid, scan, &disk);
  progress.Clear();
  if (notRead > 0) {
    err << kProgramName << ": warning: " << notRead << (notRead == 1 ? " archive" : " archives")
        << " could not be read (damaged, encrypted, not an archive or too long to search); "
           "no description was taken from "
        << (notRead == 1 ? "it" : "them") << "\n";
  }
}

// Refuses per-file page names that would leave the HTML directory.
void RefusePagesOutside(const SitePlan& site, const FileGrid& grid, const PageOptions& page) {
  std::vector<std::string> outside;
  for (const auto& [i, problem] : site.PagesOutside()) {
    const PlannedPage& p = site.Pages()[i];
    outside.push_back("row " + std::to_string(p.row) + ": page name " + Quoted(p.name) +
                      " (description file " + Quoted(grid.Cell(kColDescription, p.row)) +
                      "): " + problem);
  }
  if (!outside.empty()) {
    EndWithList("these pages would be written outside the HTML directory " + page.htmlDir +
                    "; nothing was written",
                outside);
  }
}

// Refuses pages outside the HTML directory and, without --force, pages that exist; warns
// about paths that more than one page goes to when asked.
void RefuseUnsafePages(const SitePlan& site, const FileGrid& grid, const RunOptions& run,
                       bool force, bool warn, Disk& disk, std::ostream& err) {
  RefusePagesOutside(site, grid, run.page);
  if (!force) {
    std::vector<std::string> existing;
    for (const size_t first : site.ExistingPages(disk))
      existing.push_back(site.Pages()[first].path);
    if (!existing.empty()) {
      EndWithList("these pages exist; give --force to replace them (nothing was written):",
                  existing);
    }
  }
  if (!warn) return;
  std::vector<std::string> shared;
  for (const size_t first : site.FirstPages()) {
    if (!site.IsShared(first)) continue;
    shared.push_back(site.Pages()[first].path + " (" + site.PagesOfPath(first, SitePlan::What) +
                     "; the last one stays)");
  }
  if (!shared.empty()) {
    std::string message = "warning: more than one page goes to the same file:";
    AppendList(message, shared);
    err << kProgramName << ": " << message << "\n";
  }
}

void PrepareHtmlDir(const std::string& dir, Disk& disk) {
  const EntryKind kind = disk.KindOf(dir);
  if (kind == EntryKind::kDirectory) return;
  if (kind != EntryKind::kMissing)
    throw RunEnd(kExitError, "HTML directory " + dir + ": not a directory");
  try {
    disk.MakeFolders(dir);
  } catch (const IoError& e) {
    throw RunEnd(kExitError, "HTML directory " + dir + ": " + e.code().message());
  }
}

// Lists the files as the run would (nothing created), then reports what the run would meet.
int Check(const CliOptions& o, const RunOptions& run, Disk& disk, std::ostream& out,
          std::ostream& err, bool showProgress) {
  Progress progress(err, showProgress);
  FileGrid grid;
  FillList(grid, run, false, disk, progress, err);
  const SitePlan site(grid, run.page, run.frame);
  RefusePagesOutside(site, grid, run.page);

  SiteCheckOptions options;
  options.page = run.page;
  options.frame = run.frame;
  options.imageMask = run.scan.imageMask;
  options.replacing = o.force;
  CheckReport report(out);
  CheckSite(grid, options, site, disk, [&report](const Finding& f) { report.Add(f); });
  return report.Finish(err);
}

// Writes the pages; the paths written go to out as they are done. shared: the paths more
// than one page goes to; pageCount: the pages of the plan.
void WritePages(const FileGrid& grid, const RunOptions& run, std::unordered_set<std::string> shared,
                size_t pageCount, bool force, Disk& disk, Progress& progress, std::ostream& out,
                std::ostream& err) {
  CliPrompts prompts(force, std::move(shared), err);
  prompts.SetPageCallback([&progress, pageCount](int n) { progress.Writing(n, pageCount); });
  const auto report = [&out](const std::vector<std::string>& written) {
    for (const std::string& path : written) out << path << '\n';
    out.flush();
  };
  if (run.frame) report(WriteFramePages(run.page, prompts, &disk));
  report(WriteCatalogPage(grid, run.page, prompts, &disk));
  report(run.page.separateFiles ? WriteFilePages(grid, run.page, prompts, &disk)
                                : WriteListPage(grid, run.page, prompts, &disk));
  progress.Clear();
  if (!prompts.Declined().empty()) {
    EndWithList("these pages appeared while the site was written and were left as they are:",
                prompts.Declined());
  }
}

int Run(const CliOptions& o, std::ostream& out, std::ostream& err, bool showProgress) {
  // What the run learns of the disk serves every step after it.
  Disk disk;
  const RunOptions run = ResolveRunOptions(o, disk);
  CheckSource(run, disk);
  CheckPageNames(o);
  if (o.check) return Check(o, run, disk, out, err, showProgress);
  Progress progress(err, showProgress);

  // Per-file page names come from the list, so then the list is made before the pages are
  // checked; the other page names are known now, and the check can fail before a long scan.
  // Description files are created only once the check has passed, by listing again: what
  // the first listing read is kept by the disk.
  FileGrid grid;
  const bool namesFromList = run.page.separateFiles;
  const bool creates = run.scan.createTexts || run.scan.importDescriptions;
  const bool listAfterCheck = !namesFromList || (creates && !run.fromDirInfo);
  if (namesFromList) FillList(grid, run, false, disk, progress, err);
  std::optional<SitePlan> site(std::in_place, grid, run.page, run.frame);
  RefuseUnsafePages(*site, grid, run, o.force, !(namesFromList && listAfterCheck), disk, err);
  PrepareHtmlDir(run.page.htmlDir, disk);
  if (listAfterCheck) {
    FillList(grid, run, true, disk, progress, err);
    if (namesFromList) {
      site.emplace(grid, run.page, run.frame);
      RefuseUnsafePages(*site, grid, run, o.force, true, disk, err);
    }
  }
  std::unordered_set<std::string> shared = site->SharedPaths();
  const size_t pageCount = site->Pages().size();
  site.reset();  // a plan of 100,000 pages is not kept while they are written

  if (o.saveDirInfo) SaveDirInfo(grid, PlainAbsolute(*o.saveDirInfo));
  WritePages(grid, run, std::move(shared), pageCount, o.force, disk, progress, out, err);
  return kExitOk;
}

}  // namespace

int RunCli(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
  try {
    return Run(options, out, err, showProgress);
  } catch (const std::exception& e) {
    const RunEnd* end = dynamic_cast<const RunEnd*>(&e);
    const int status = end != nullptr ? end->Status() : kExitError;
    err << kProgramName << ": " << e.what() << "\n";
    if (status == kExitUsage) err << "Try --help\n";
    return status;
  }
}

}  // namespace zentrova::cli
