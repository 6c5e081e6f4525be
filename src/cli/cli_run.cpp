#include "cli_run.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/disk.h"
#include "base/errors.h"
#include "base/paths.h"
#include "base/shown_text.h"
#include "base/write_target.h"
#include "check_report.h"
#include "cli_prompts.h"
#include "filelist/dirinfo.h"
#include "filelist/file_grid.h"
#include "filelist/list_file.h"
#include "filelist/real_names.h"
#include "filelist/scanner.h"
#include "html/output_file.h"
#include "html/site_check.h"
#include "html/site_plan.h"
#include "html/writers.h"
#include "modern/modern_site.h"
#include "modern/sha256.h"
#include "modern/site_manifest.h"
#include "progress.h"
#include "run_options.h"
#include "stop_signals.h"

namespace zentrova::cli {
namespace {

// Long lists in messages stop after this many lines.
constexpr size_t kListLimit = 20;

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

// The files a run saves its list into besides the pages.
struct ListTargets {
  std::optional<std::string> dirInfo;  // --save-dirinfo
  std::optional<std::string> list;     // --save-list
};

ListTargets ListTargetsOf(const CliOptions& o) {
  ListTargets targets;
  if (o.saveDirInfo) targets.dirInfo = PlainAbsolute(*o.saveDirInfo);
  if (o.saveList) targets.list = PlainAbsolute(*o.saveList);
  return targets;
}

void CheckSource(const RunOptions& run, const Disk& disk) {
  if (run.fromDirInfo) {
    const std::string what = run.byContent ? "list file " : "DIRINFO file ";
    switch (disk.KindOf(run.dirInfoPath)) {
      case EntryKind::kRegular:
        return;
      case EntryKind::kMissing:
        throw RunEnd(kExitError,
                     what + run.dirInfoPath + ": " +
                         std::make_error_code(std::errc::no_such_file_or_directory).message());
      default:
        throw RunEnd(kExitError, what + run.dirInfoPath + ": not a regular file");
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
// Returns the records of a DIRINFO file that held no field (and gave no row).
int FillList(FileGrid& grid, const RunOptions& run, bool create, Disk& disk, Progress& progress,
             std::ostream& err, int* excluded = nullptr) {
  grid = FileGrid();
  if (run.fromDirInfo) {
    int blank = 0;
    if (!run.byContent) {
      LoadDirInfo(grid, run.dirInfoPath, disk, &blank);
    } else {
      const LoadedList loaded = LoadList(grid, run.dirInfoPath, disk);
      if (!loaded.warnings.empty()) {
        std::string message = "warning: list file " + run.dirInfoPath + ":";
        AppendList(message, loaded.warnings);
        err << kProgramName << ": " << ShownMessage(message) << "\n";
      }
    }
    // Names written down elsewhere (in capitals, say) find the files as they are named here.
    TakeRealNames(grid, {run.page.filesDir, run.page.imagesDir, run.page.textsDir}, disk);
    return blank;
  }
  ScanOptions scan = run.scan;
  scan.createTexts = create && run.scan.createTexts;
  scan.importDescriptions = create && run.scan.importDescriptions;
  scan.progress = [&progress](int files) {
    StopIfAsked();
    progress.Scanned(files);
  };
  int notRead = 0;
  scan.archivesNotRead = [&notRead](int count) { notRead = count; };
  if (excluded != nullptr) {
    *excluded = 0;
    scan.excludedFiles = [excluded](int count) { *excluded = count; };
  }
  std::vector<std::string> notCreated;
  scan.notCreated = [&notCreated](const std::string& path) {
    const std::string name = ExtractFileName(path);
    notCreated.push_back(
        NameTooLong(name)
            ? path + ": " +
                  WriteTargetProblemText(std::make_error_code(std::errc::filename_too_long), name)
            : path);
  };
  std::vector<std::string> notListed;
  scan.folderNotListed = [&notListed](const std::string& path) { notListed.push_back(path); };
  // A site written inside the collection is never listed with it.
  for (std::string& path : SiteFilesInCollection(run.page.htmlDir, scan.root, disk)) {
    scan.skipPaths.insert(std::move(path));
  }
  ScanDirectory(grid, scan, &disk);
  progress.Clear();
  if (!notListed.empty()) {
    std::string message = "warning: these folders could not be listed; their files are missing:";
    AppendList(message, notListed);
    err << kProgramName << ": " << ShownMessage(message) << "\n";
  }
  if (!notCreated.empty()) {
    std::string message =
        "warning: these description files could not be created (their pages show the "
        "fallback line):";
    AppendList(message, notCreated);
    err << kProgramName << ": " << ShownMessage(message) << "\n";
  }
  if (notRead > 0) {
    err << kProgramName << ": warning: " << notRead << (notRead == 1 ? " archive" : " archives")
        << " could not be read (damaged, encrypted, not an archive or too long to search); "
           "no description was taken from "
        << (notRead == 1 ? "it" : "them") << "\n";
  }
  return 0;
}

// Refuses per-file page names that would leave the HTML directory.
void RefusePagesOutside(const SitePlan& site, const FileGrid& grid, const PageOptions& page) {
  std::vector<std::string> outside;
  for (const auto& [i, problem] : site.PagesOutside()) {
    const PlannedPage& p = site.Pages()[i];
    outside.push_back("row " + std::to_string(p.row) + ": page name " + QuotedValue(p.name) +
                      " (description file " + QuotedValue(grid.Cell(kColDescription, p.row)) +
                      "): " + problem);
  }
  if (!outside.empty()) {
    EndWithList("these pages would be written outside the HTML directory " + page.htmlDir +
                    "; nothing was written",
                outside);
  }
}

// Refuses, before anything is written, pages and a DIRINFO file that cannot be written where
// they go: a name longer than a file name may be, or a folder, FIFO or device standing there
// (a run would stop half way, or replace a device with a file).
void RefuseBadTargets(const SitePlan& site, const FileGrid& grid, const PageOptions& page,
                      const ListTargets& lists, Disk& disk) {
  std::vector<std::string> refused;
  for (const auto& [first, problem] : site.RefusedPages(disk)) {
    const PlannedPage& planned = site.Pages()[first];
    const std::string text = WriteTargetProblemText(problem, planned.name, page.style);
    if (planned.row > 0) {
      refused.push_back("row " + std::to_string(planned.row) + ": page " + planned.path +
                        " (description file " +
                        QuotedValue(grid.Cell(kColDescription, planned.row)) + "): " + text);
    } else {
      refused.push_back(SitePlan::What(planned) + " " + planned.path + ": " + text);
    }
  }
  for (const auto& [what, target] :
       {std::pair{"DIRINFO file ", &lists.dirInfo}, std::pair{"list file ", &lists.list}}) {
    if (!*target) continue;
    if (const std::error_code problem = WriteTargetProblem(**target, page.style)) {
      refused.push_back(std::string(what) + **target + ": " +
                        WriteTargetProblemText(problem, ExtractFileName(**target), page.style));
    }
  }
  if (!refused.empty()) {
    EndWithList("these files cannot be written where they go; nothing was written:", refused);
  }
}

// Without --force, a DIRINFO file that exists is not replaced: the list it holds may be the
// only copy of a collection's titles.
void RefuseExistingDirInfo(const ListTargets& lists, bool force, Disk& disk) {
  if (force || !lists.dirInfo) return;
  if (disk.KindOf(*lists.dirInfo) == EntryKind::kRegular) {
    EndWithList("this DIRINFO file exists; give --force to replace it (nothing was written):",
                {*lists.dirInfo});
  }
}

// Refuses pages outside the HTML directory, pages and list files that cannot be written
// and, without --force, pages that exist; warns about paths that more than one page goes to
// when asked.
void RefuseUnsafePages(const SitePlan& site, const FileGrid& grid, const RunOptions& run,
                       const ListTargets& lists, bool force, bool warn, Disk& disk,
                       std::ostream& err) {
  RefusePagesOutside(site, grid, run.page);
  RefuseBadTargets(site, grid, run.page, lists, disk);
  if (!force) {
    std::vector<std::string> existing;
    for (const size_t first : site.ExistingPages(disk))
      existing.push_back(site.Pages()[first].path);
    if (!existing.empty()) {
      EndWithList("these pages exist; give --force to replace them (nothing was written):",
                  existing);
    }
  }
  RefuseExistingDirInfo(lists, force, disk);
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
    err << kProgramName << ": " << ShownMessage(message) << "\n";
  }
}

// Names on stderr the rows that the DIRINFO file will not give back as they are.
void WarnDirInfoLosses(const FileGrid& grid, const std::string& target, std::ostream& err) {
  std::vector<std::string> lines;
  const int rows = FindDirInfoLosses(grid, [&](const DirInfoLoss& loss) {
    if (lines.size() < kListLimit) {
      lines.push_back("row " + std::to_string(loss.row) + " (" +
                      std::string(grid.Cell(kColPath, loss.row)) + "): " + DirInfoLossText(loss));
    }
  });
  if (rows == 0) return;
  std::string message = "warning: " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                        " of the list will not read back from " + "the DIRINFO file " + target +
                        " as they are (a list file, --save-list, keeps every cell):";
  for (const std::string& line : lines) message += "\n  " + line;
  if (static_cast<size_t>(rows) > lines.size()) {
    message += "\n  ... and " + std::to_string(rows - lines.size()) + " more";
  }
  err << kProgramName << ": " << ShownMessage(message) << "\n";
}

// Saves the list into the files asked for, the DIRINFO file after saying what it loses.
void SaveLists(const FileGrid& grid, const ListTargets& lists, Disk& disk, std::ostream& err) {
  if (lists.list) SaveListFile(grid, *lists.list, &disk);
  if (lists.dirInfo) {
    WarnDirInfoLosses(grid, *lists.dirInfo, err);
    SaveDirInfo(grid, *lists.dirInfo, &disk);
  }
}

void PrepareHtmlDir(const std::string& dir, Disk& disk) {
  try {
    MakeHtmlDirectory(dir, disk);
  } catch (const IoError& e) {
    // Whatever stands there that is no folder is named as such.
    const std::string why =
        e.code() == std::errc::file_exists ? "not a directory" : e.code().message();
    throw RunEnd(kExitError, "HTML directory " + dir + ": " + why);
  }
}

// Lists the files as the run would (nothing created), then reports what the run would meet.
int Check(const CliOptions& o, const RunOptions& run, Disk& disk, std::ostream& out,
          std::ostream& err, bool showProgress) {
  Progress progress(err, showProgress);
  FileGrid grid;
  int excluded = 0;
  const int blankRecords = FillList(grid, run, false, disk, progress, err, &excluded);
  // Not a finding (nothing to mend), but what the list leaves out is never silent.
  if (excluded > 0) {
    err << kProgramName << ": the exclusion mask " << QuotedValue(run.scan.excludeMask)
        << " skipped " << excluded << (excluded == 1 ? " file" : " files")
        << " (--exclude MASKS chooses the masks, --no-exclude lists them)\n";
  }

  SiteCheckOptions options;
  options.page = run.page;
  options.frame = run.frame;
  options.imageMask = run.scan.imageMask;
  options.replacing = o.force;
  const ListTargets lists = ListTargetsOf(o);
  if (lists.dirInfo) options.dirInfoTarget = *lists.dirInfo;
  if (lists.list) options.listTarget = *lists.list;
  CheckReport report(out);
  const auto add = [&report](const Finding& f) { report.Add(f); };
  // The DIRINFO file is replaced only as the pages are, with --force.
  const auto addDirInfo = [&] {
    if (o.force || !lists.dirInfo || disk.KindOf(*lists.dirInfo) != EntryKind::kRegular) return;
    add({FindingKind::kReplacesPage, *lists.dirInfo, "exists"});
  };
  const auto addBlank = [&] {
    if (blankRecords == 0) return;
    add({FindingKind::kBlankRecord, run.dirInfoPath,
         std::to_string(blankRecords) + (blankRecords == 1 ? " record holds" : " records hold") +
             " no field; a blank record names no file and gives no row"});
  };
  if (!run.modern) {
    const SitePlan site(grid, run.page, run.frame);
    RefusePagesOutside(site, grid, run.page);
    CheckSite(grid, options, site, disk, add);
    addDirInfo();
    addBlank();
    return report.Finish(err);
  }
  const ModernSitePlan modern = PlanModernSite(grid, run.page, run.modernOptions);
  options.utf8Pages = true;
  // Files an earlier run of the modern site wrote are its own to replace; others are
  // reported, the last kind of finding.
  options.replacing = true;
  const std::vector<std::string> foreign =
      o.force ? std::vector<std::string>() : ForeignSiteFiles(modern, run.page, disk);
  CheckSite(grid, options, ModernPagePlan(modern, run.page), disk, add);
  for (const SiteProblem& p : SiteFolderProblems(modern, run.page, disk)) {
    add({FindingKind::kNotAFile, p.path, p.why + "; the run refuses"});
  }
  for (const std::string& path : foreign) add({FindingKind::kReplacesPage, path, "exists"});
  addDirInfo();
  addBlank();
  for (const ThumbnailProblem& p :
       PicturesWithoutThumbnails(grid, run.page, run.modernOptions, disk)) {
    add({FindingKind::kNoThumbnail, JoinPath(run.page.imagesDir, p.picture, run.page.style),
         p.why + "; the page shows the picture itself"});
  }
  return report.Finish(err);
}

// The modern site: the list first (its length decides the pages), then the files an
// earlier run did not write are refused without --force, then the whole site is written.
int RunModern(const CliOptions& o, const RunOptions& run, Disk& disk, std::ostream& out,
              std::ostream& err, bool showProgress) {
  Progress progress(err, showProgress);
  FileGrid grid;
  const bool creates = run.scan.createTexts || run.scan.importDescriptions;
  FillList(grid, run, false, disk, progress, err);
  const ListTargets lists = ListTargetsOf(o);
  ModernSitePlan modern = PlanModernSite(grid, run.page, run.modernOptions);
  {
    RefuseBadTargets(ModernPagePlan(modern, run.page), grid, run.page, lists, disk);
    // Refused even with --force: the way they lead may be out of the HTML folder.
    std::vector<std::string> problems;
    for (const SiteProblem& p : SiteFolderProblems(modern, run.page, disk)) {
      problems.push_back(p.path + ": " + p.why);
    }
    if (!problems.empty()) {
      EndWithList("the site's own files and folders are not its own here; nothing was written:",
                  problems);
    }
    if (!o.force) {
      const std::vector<std::string> foreign = ForeignSiteFiles(modern, run.page, disk);
      if (!foreign.empty()) {
        EndWithList(
            "these files exist and were not written by an earlier run of the modern site; give "
            "--force to replace them (nothing was written):",
            foreign);
      }
    }
    RefuseExistingDirInfo(lists, o.force, disk);
  }
  PrepareHtmlDir(run.page.htmlDir, disk);
  if (creates && !run.fromDirInfo) {
    // The list made again, with the descriptions it created: planned again too.
    FillList(grid, run, true, disk, progress, err);
    modern = PlanModernSite(grid, run.page, run.modernOptions);
  }
  StopIfAsked();
  SaveLists(grid, lists, disk, err);

  const ModernSiteResult result =
      WriteModernSite(grid, run.page, run.modernOptions, std::move(modern), &disk,
                      [&progress](size_t done, size_t total) {
                        progress.Writing(static_cast<int>(done), total);
                        // A stop request ends the site after the file in hand; the
                        // manifest names what is there.
                        return StopSignal() == 0;
                      });
  progress.Clear();
  // A file without its checksum is said, never hidden: SHA256SUMS leaves it out.
  for (const std::string& problem : result.unsummed) {
    err << kProgramName << ": warning: no checksum for " << ShownMessage(problem) << "\n";
  }
  for (const std::string& problem : result.unthumbed) {
    err << kProgramName << ": warning: no thumbnail for " << ShownMessage(problem) << "\n";
  }
  StopIfAsked();
  std::string lines;
  for (const std::string& path : result.written) lines.append(path).append("\n");
  out << lines << std::flush;
  if (!out) {
    throw RunEnd(kExitError,
                 "standard output: the list of files written could not be printed (the output "
                 "was closed); every file was written");
  }
  return kExitOk;
}

// Writes the pages; the paths written go to out as they are done. shared: the paths more
// than one page goes to; pageCount: the pages of the plan.
void WritePages(const FileGrid& grid, const RunOptions& run, std::unordered_set<std::string> shared,
                size_t pageCount, bool force, Disk& disk, Progress& progress, std::ostream& out,
                std::ostream& err) {
  CliPrompts prompts(force, std::move(shared), err);
  prompts.SetPageCallback([&progress, pageCount](int n) { progress.Writing(n, pageCount); });
  // The page list on stdout is a courtesy: a reader that went away (a closed pipe) stops
  // the list, never the site.
  bool listBroken = false;
  const auto report = [&out, &listBroken](const std::vector<std::string>& written) {
    if (listBroken) return;
    for (const std::string& path : written) {
      if (!(out << path << '\n')) break;
    }
    if (!out.flush()) listBroken = true;
  };
  if (run.frame) report(WriteFramePages(grid, run.page, prompts, &disk));
  report(WriteCatalogPage(grid, run.page, prompts, &disk));
  report(run.page.separateFiles ? WriteFilePages(grid, run.page, prompts, &disk)
                                : WriteListPage(grid, run.page, prompts, &disk));
  progress.Clear();
  if (!prompts.Declined().empty()) {
    EndWithList("these pages appeared while the site was written and were left as they are:",
                prompts.Declined());
  }
  if (listBroken) {
    throw RunEnd(kExitError,
                 "standard output: the list of pages written could not be printed (the output "
                 "was closed); every page was written");
  }
}

int Run(const CliOptions& o, std::ostream& out, std::ostream& err, bool showProgress) {
  // What the run learns of the disk serves every step after it.
  Disk disk;
  const RunOptions run = ResolveRunOptions(o, disk);
  CheckSource(run, disk);
  if (run.modernOptions.checksums && !Sha256Available()) {
    throw RunEnd(kExitUsage, "--checksums: this build makes no checksums (no libcrypto)");
  }
  // The modern site names its own pages.
  if (!run.modern) CheckPageNames(o);
  if (o.check) return Check(o, run, disk, out, err, showProgress);
  if (run.modern) return RunModern(o, run, disk, out, err, showProgress);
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
  const ListTargets lists = ListTargetsOf(o);
  std::optional<SitePlan> site(std::in_place, grid, run.page, run.frame);
  RefuseUnsafePages(*site, grid, run, lists, o.force, !(namesFromList && listAfterCheck), disk,
                    err);
  PrepareHtmlDir(run.page.htmlDir, disk);
  if (listAfterCheck) {
    FillList(grid, run, true, disk, progress, err);
    if (namesFromList) {
      site.emplace(grid, run.page, run.frame);
      RefuseUnsafePages(*site, grid, run, lists, o.force, true, disk, err);
    }
  }
  std::unordered_set<std::string> shared = site->SharedPaths();
  const size_t pageCount = site->Pages().size();
  site.reset();  // a plan of 100,000 pages is not kept while they are written

  StopIfAsked();
  SaveLists(grid, lists, disk, err);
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
    err << kProgramName << ": " << ShownMessage(e.what()) << "\n";
    if (status == kExitUsage) err << "Try --help\n";
    return status;
  }
}

}  // namespace zentrova::cli
