#include "cli_run.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/dates.h"
#include "base/directory_files.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "base/file_cache.h"
#include "base/fs_path.h"
#include "base/paths.h"
#include "base/shown_text.h"
#include "base/write_target.h"
#include "cli_prompts.h"
#include "filelist/dirinfo.h"
#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "html/page_options.h"
#include "html/site_check.h"
#include "html/site_pages.h"
#include "html/writers.h"
#include "modern/modern_site.h"
#include "page_plan.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "stop_signals.h"

namespace zentrova::cli {
namespace {

namespace fs = std::filesystem;

// Ends the run with a status and a message.
struct RunError {
  int status;
  std::string message;
};

// Long lists in messages stop after this many lines.
constexpr size_t kListLimit = 20;

std::string Quoted(const std::string& s) { return QuotedValue(s); }

// Links between the HTML, files and pictures directories are computed from their texts, so
// all of them are made absolute and plain: a relative --html next to an absolute --source
// still gives working links.
std::string PlainAbsolute(const std::string& text) {
  const fs::path p = fs::absolute(FsPath(text)).lexically_normal();
  std::string s = Utf8Path(p);
  if (p.has_relative_path()) {
    while (s.size() > 1 &&
           (s.back() == '/' || s.back() == static_cast<char>(fs::path::preferred_separator))) {
      s.pop_back();
    }
  }
  return s;
}

std::string ParentDir(const std::string& file) {
  return Utf8Path(fs::absolute(FsPath(file)).lexically_normal().parent_path());
}

void AppendList(std::string& message, const std::vector<std::string>& lines) {
  const size_t shown = std::min(lines.size(), kListLimit);
  for (size_t i = 0; i < shown; ++i) message += "\n  " + lines[i];
  if (lines.size() > shown) {
    message += "\n  ... and " + std::to_string(lines.size() - shown) + " more";
  }
}

// What the wizard's settings file gives: directories that are set, and the six colours.
struct SettingsValues {
  std::optional<std::string> files, texts, images, html;
  PageColors colors;
};

SettingsValues ReadSettings(const std::string& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(FsPath(file), ec);
  if (!fs::exists(status)) {
    throw RunError{kExitError, "settings file " + file + ": No such file or directory"};
  }
  if (!fs::is_regular_file(status)) {
    throw RunError{kExitError, "settings file " + file + ": not a regular file"};
  }
  // The wizard's own schema; a bad colour here ends the run instead of falling back.
  const LoadedSettings loaded = LoadStoredSettings(IniFile(file), "");
  if (loaded.fault) {
    throw RunError{kExitError, "settings file " + file + ": " + kColorSection + "/" +
                                   loaded.fault->key + ": " + loaded.fault->message};
  }
  SettingsValues v;
  // An empty directory box means nothing was chosen; the defaults then apply.
  const auto dir = [&loaded](StoredDir d) -> std::optional<std::string> {
    const std::string& text = loaded.values.directories[d];
    if (text.empty()) return std::nullopt;
    return text;
  };
  v.files = dir(kDirFiles);
  v.texts = dir(kDirTexts);
  v.images = dir(kDirImages);
  v.html = dir(kDirHtml);
  const auto& colors = loaded.values.colors;
  v.colors.font = colors[kColorFont];
  v.colors.fontBack = colors[kColorFontBack];
  v.colors.title = colors[kColorTitle];
  v.colors.titleBack = colors[kColorTitleBack];
  v.colors.other = colors[kColorOther];
  v.colors.otherBack = colors[kColorOtherBack];
  return v;
}

// Counters on stderr, only on a terminal; a line is redrawn at most every thousand items.
class Progress {
 public:
  Progress(std::ostream& err, bool on) : err_(err), on_(on) {}
  ~Progress() { Clear(); }

  void Scanned(int files) {
    if (!on_ || files / 1000 == lastScanned_ / 1000) return;
    lastScanned_ = files;
    Show("scanning: " + std::to_string(files) + " files");
  }
  void Writing(int page, size_t total) {
    if (!on_ || (page != 1 && page % 1000 != 0)) return;
    Show("writing: page " + std::to_string(page) + " of " + std::to_string(total));
  }
  void Clear() {
    if (shownWidth_ == 0) return;
    err_ << '\r' << std::string(shownWidth_, ' ') << '\r' << std::flush;
    shownWidth_ = 0;
  }

 private:
  void Show(const std::string& text) {
    err_ << '\r' << text;
    if (text.size() < shownWidth_) err_ << std::string(shownWidth_ - text.size(), ' ');
    err_ << std::flush;
    shownWidth_ = std::max(shownWidth_, text.size());
  }

  std::ostream& err_;
  bool on_;
  int lastScanned_ = 0;
  size_t shownWidth_ = 0;
};

// Everything the run needs, resolved from the options, the settings file and the defaults.
struct Plan {
  bool fromDirInfo = false;
  std::string dirInfoPath;
  ScanOptions scan;
  PageOptions page;
  bool frame = true;
  bool modern = false;
  ModernOptions modernOptions;
};

Plan Resolve(const CliOptions& o) {
  SettingsValues settings;
  if (o.settingsFile) settings = ReadSettings(*o.settingsFile);

  Plan plan;
  std::string defaultDir;  // for texts, images and html when neither option nor settings
  if (o.source) {
    plan.page.filesDir = PlainAbsolute(*o.source);
    defaultDir = plan.page.filesDir;
  } else if (o.dirInfo) {
    plan.fromDirInfo = true;
    plan.dirInfoPath = PlainAbsolute(*o.dirInfo);
    defaultDir = ParentDir(*o.dirInfo);
    plan.page.filesDir = settings.files ? PlainAbsolute(*settings.files) : defaultDir;
  } else {
    if (!settings.files) {
      throw RunError{kExitUsage, "settings file " + *o.settingsFile +
                                     " names no source directory (INIT/Files); give --source "
                                     "DIR or --dirinfo FILE"};
    }
    plan.page.filesDir = PlainAbsolute(*settings.files);
    defaultDir = plan.page.filesDir;
  }
  const auto pick = [&defaultDir](const std::optional<std::string>& option,
                                  const std::optional<std::string>& stored) {
    if (option) return PlainAbsolute(*option);
    if (stored) return PlainAbsolute(*stored);
    return defaultDir;
  };
  PageOptions& page = plan.page;
  page.textsDir = pick(o.textsDir, settings.texts);
  page.imagesDir = pick(o.imagesDir, settings.images);
  page.htmlDir = pick(o.htmlDir, settings.html);
  page.mainName = o.mainName;
  page.topName = o.topName;
  page.catName = o.catName;
  page.listName = o.listName;
  page.russian = !o.english;
  page.topTitle =
      o.topTitle ? *o.topTitle : (page.russian ? "Содержимое " : "Directory of ") + page.filesDir;
  page.titleTable = o.style == ListStyle::kTitleTable;
  page.separateFiles = o.separate;
  page.title = o.columns.title;
  page.fileName = o.columns.fileName;
  page.size = o.columns.size;
  page.fileDate = o.columns.fileDate;
  page.picture = o.columns.picture;
  page.description = o.columns.description;
  page.gifAsAnchor = o.pictureLinks;
  page.colors = settings.colors;
  Color PageColors::*const fields[kColorCount] = {&PageColors::font,  &PageColors::fontBack,
                                                  &PageColors::title, &PageColors::titleBack,
                                                  &PageColors::other, &PageColors::otherBack};
  for (int i = 0; i < kColorCount; ++i) {
    if (o.colors[i]) page.colors.*fields[i] = *o.colors[i];
  }
  page.dateText = GeneratorDateText(GeneratorNow(), LocaleDateSeparator(), LocaleTimeSeparator());

  ScanOptions& scan = plan.scan;
  scan.root = page.filesDir;
  scan.subDirectories = o.subDirectories;
  scan.fileMask = o.fileMask;
  scan.exceptMask = o.exclude;
  scan.imagesDir = page.imagesDir;
  scan.imageMask = o.imageExts;
  scan.textsDir = page.textsDir;
  scan.createTexts = o.createTexts;
  scan.importDescriptions = o.importDescriptions;
  plan.frame = o.frame;
  plan.modern = o.site == SiteStyle::kModern;
  plan.modernOptions.pageRows = o.pageRows;
  plan.modernOptions.datePattern = scan.shortDateFormat;
  return plan;
}

void CheckSource(const Plan& plan) {
  std::error_code ec;
  if (plan.fromDirInfo) {
    const fs::file_status status = fs::status(FsPath(plan.dirInfoPath), ec);
    if (!fs::exists(status)) {
      throw RunError{kExitError,
                     "DIRINFO file " + plan.dirInfoPath + ": No such file or directory"};
    }
    if (!fs::is_regular_file(status)) {
      throw RunError{kExitError, "DIRINFO file " + plan.dirInfoPath + ": not a regular file"};
    }
    return;
  }
  // The scanner takes an unreadable root for an empty one; here that is a mistake.
  const fs::directory_iterator probe(FsPath(plan.scan.root), ec);
  if (ec) throw RunError{kExitError, "source directory " + plan.scan.root + ": " + ec.message()};
}

void CheckPageNames(const CliOptions& o) {
  const std::pair<const char*, const std::string*> names[] = {{"--main", &o.mainName},
                                                              {"--top", &o.topName},
                                                              {"--cat", &o.catName},
                                                              {"--list", &o.listName}};
  for (const auto& [option, name] : names) {
    if (const std::string problem = PageNameProblem(*name); !problem.empty()) {
      throw RunError{kExitError, std::string(option) + ": " + problem +
                                     "; a page name is a bare file name, the pages go into the "
                                     "HTML directory (--html)"};
    }
  }
}

// Fills the list; only with `create` may the scan create description files (as asked).
void FillList(FileGrid& grid, const Plan& plan, bool create, FileCache& cache, Progress& progress,
              std::ostream& err) {
  grid = FileGrid();
  if (plan.fromDirInfo) {
    LoadDirInfo(grid, plan.dirInfoPath);
    return;
  }
  ScanOptions scan = plan.scan;
  scan.createTexts = create && plan.scan.createTexts;
  scan.importDescriptions = create && plan.scan.importDescriptions;
  scan.progress = [&progress](int files) {
    StopIfAsked();
    progress.Scanned(files);
  };
  int notRead = 0;
  scan.archivesNotRead = [&notRead](int count) { notRead = count; };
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
  ScanDirectory(grid, scan, &cache);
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
}

// Refuses per-file page names that would leave the HTML directory.
void CheckPagesInside(const std::vector<PlannedPage>& pages, const FileGrid& grid,
                      const PageOptions& page) {
  std::vector<std::string> outside;
  for (const PlannedPage& p : pages) {
    if (p.row == 0) continue;
    if (const std::string problem = PageNameProblem(p.name); !problem.empty()) {
      outside.push_back("row " + std::to_string(p.row) + ": page name " + Quoted(p.name) +
                        " (description file " + Quoted(grid.Cell(kColDescription, p.row)) +
                        "): " + problem);
    }
  }
  if (!outside.empty()) {
    std::string message = "these pages would be written outside the HTML directory " +
                          page.htmlDir + "; nothing was written";
    AppendList(message, outside);
    throw RunError{kExitError, message};
  }
}

// Refuses, before anything is written, pages and a DIRINFO file that cannot be written where
// they go: a name longer than a file name may be, or a folder, FIFO or device standing there
// (a run would stop half way, or replace a device with a file).
void CheckTargets(const std::vector<PlannedPage>& pages, const FileGrid& grid,
                  const PageOptions& page, const std::optional<std::string>& dirInfoTarget,
                  FileCache& cache) {
  std::vector<std::string> refused;
  for (const PageTargetProblem& p : FindPageTargetProblems(pages, page, &cache)) {
    const PlannedPage& planned = pages[p.page];
    const std::string problem = WriteTargetProblemText(p.problem, planned.name, page.style);
    if (planned.row > 0) {
      refused.push_back("row " + std::to_string(planned.row) + ": page " + planned.path +
                        " (description file " + Quoted(grid.Cell(kColDescription, planned.row)) +
                        "): " + problem);
    } else {
      refused.push_back(planned.what + " " + planned.path + ": " + problem);
    }
  }
  if (dirInfoTarget) {
    if (const std::error_code problem = WriteTargetProblem(*dirInfoTarget, page.style)) {
      refused.push_back(
          "DIRINFO file " + *dirInfoTarget + ": " +
          WriteTargetProblemText(problem, ExtractFileName(*dirInfoTarget), page.style));
    }
  }
  if (!refused.empty()) {
    std::string message = "these files cannot be written where they go; nothing was written:";
    AppendList(message, refused);
    throw RunError{kExitError, message};
  }
}

// Refuses per-file page names that would leave the HTML directory, pages and a DIRINFO file
// that cannot be written and, without --force, pages that exist. Returns the paths that more than
// one page will be written to, and warns about them when asked.
std::unordered_set<std::string> CheckPages(const std::vector<PlannedPage>& pages,
                                           const FileGrid& grid, const PageOptions& page,
                                           const std::optional<std::string>& dirInfoTarget,
                                           bool force, bool warn, FileCache& cache,
                                           std::ostream& err) {
  CheckPagesInside(pages, grid, page);
  CheckTargets(pages, grid, page, dirInfoTarget, cache);

  // Pages by path, in the order of their first page; the pages of a path are chained.
  std::unordered_map<std::string_view, size_t> first;
  first.reserve(pages.size());
  std::vector<size_t> order;
  std::vector<size_t> next(pages.size(), pages.size());
  std::vector<size_t> last(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    const auto [it, added] = first.emplace(pages[i].path, i);
    if (added) {
      order.push_back(i);
    } else {
      next[last[it->second]] = i;
    }
    last[it->second] = i;
  }

  // One listing of the HTML directory answers for every page (there may be one per file).
  DirectoryFiles htmlDir(page.htmlDir, page.style.separator, &cache);
  std::unordered_set<std::string> repeated;
  std::vector<std::string> warnings;
  std::vector<std::string> existing;
  for (const size_t i : order) {
    const std::string& path = pages[i].path;
    if (next[i] != pages.size()) {
      repeated.insert(path);
      std::string who;
      for (size_t u = i; u != pages.size(); u = next[u]) {
        who += (who.empty() ? "" : ", ") + pages[u].what;
      }
      warnings.push_back(path + " (" + who + "; the last one stays)");
    }
    if (!force && htmlDir.Exists(pages[i].name)) existing.push_back(path);
  }
  if (!existing.empty()) {
    std::string message = "these pages exist; give --force to replace them (nothing was written):";
    AppendList(message, existing);
    throw RunError{kExitError, message};
  }
  if (warn && !warnings.empty()) {
    std::string message = "warning: more than one page goes to the same file:";
    AppendList(message, warnings);
    err << kProgramName << ": " << ShownMessage(message) << "\n";
  }
  return repeated;
}

void PrepareHtmlDir(const std::string& dir) {
  std::error_code ec;
  const fs::file_status status = fs::status(FsPath(dir), ec);
  if (fs::is_directory(status)) return;
  if (fs::exists(status)) {
    throw RunError{kExitError, "HTML directory " + dir + ": not a directory"};
  }
  fs::create_directories(FsPath(dir), ec);
  if (ec) throw RunError{kExitError, "HTML directory " + dir + ": " + ec.message()};
}

// A field of a finding's line: readable text (a name that is not UTF-8 read as
// Windows-1251), with control characters (a tab or line end in a file name) as \xHH so
// that every finding stays one line of three fields.
void AppendFindingField(std::string& out, std::string_view text) {
  const auto plain = [](std::string_view t) {
    for (const char c : t) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
  };
  if (plain(text) && IsValidUtf8(text)) {
    out.append(text);
    return;
  }
  for (const char c : ToDisplayUtf8(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
}

// Lists the files as the run would (nothing created), then reports what the run would meet.
int Check(const CliOptions& o, const Plan& plan, std::ostream& out, std::ostream& err,
          bool showProgress) {
  Progress progress(err, showProgress);
  FileCache cache;
  FileGrid grid;
  FillList(grid, plan, false, cache, progress, err);
  SiteCheckOptions options;
  options.page = plan.page;
  options.frame = plan.frame;
  options.imageMask = plan.scan.imageMask;
  options.replacing = o.force;
  std::vector<std::string> foreign;  // files of the modern site that it would replace
  if (plan.modern) {
    const ModernSitePlan site = PlanModernSite(grid, plan.page, plan.modernOptions.pageRows);
    options.pages = ModernPlannedPages(site, plan.page);
    options.utf8Pages = true;
    // Files an earlier run of the modern site wrote are its own to replace.
    options.replacing = true;
    if (!o.force) foreign = ForeignSiteFiles(site, plan.page, &cache);
  } else {
    CheckPagesInside(PlanPages(grid, plan.page, plan.frame), grid, plan.page);
  }
  if (o.saveDirInfo) options.dirInfoTarget = PlainAbsolute(*o.saveDirInfo);
  std::array<size_t, kFindingKindCount> counts{};
  size_t total = 0;
  std::string lines;
  const auto report = [&](const Finding& f) {
    ++counts[static_cast<size_t>(f.kind)];
    ++total;
    lines.append(FindingKindName(f.kind)).append("\t");
    AppendFindingField(lines, f.path);
    lines.append("\t");
    AppendFindingField(lines, f.detail);
    lines.append("\n");
    if (lines.size() >= (1 << 16)) {
      out << lines;
      lines.clear();
    }
  };
  CheckSite(grid, options, &cache, report);
  // Replaced pages are the last kind of finding.
  for (const std::string& path : foreign) {
    report({FindingKind::kReplacesPage, path, "exists; a run with --force replaces it"});
  }
  out << lines << std::flush;
  if (!out) err << kProgramName << ": standard output: the findings could not be printed\n";

  std::string summary = total == 0   ? std::string("no findings")
                        : total == 1 ? std::string("1 finding")
                                     : std::to_string(total) + " findings";
  std::string parts;
  for (int k = 0; k < kFindingKindCount; ++k) {
    if (counts[k] == 0) continue;
    parts += (parts.empty() ? "" : ", ") + std::to_string(counts[k]) + " " +
             FindingKindName(static_cast<FindingKind>(k));
  }
  if (!parts.empty()) summary += ": " + parts;
  err << kProgramName << ": " << summary << "\n";
  return total == 0 ? kExitOk : kExitFindings;
}

// The modern site: the list first (its length decides the pages), then the files an
// earlier run did not write are refused without --force, then the whole site is written.
int RunModern(const CliOptions& o, const Plan& plan, std::ostream& out, std::ostream& err,
              bool showProgress) {
  Progress progress(err, showProgress);
  FileCache cache;
  FileGrid grid;
  const bool creates = plan.scan.createTexts || plan.scan.importDescriptions;
  FillList(grid, plan, false, cache, progress, err);
  if (!o.force) {
    const ModernSitePlan site = PlanModernSite(grid, plan.page, plan.modernOptions.pageRows);
    const std::vector<std::string> foreign = ForeignSiteFiles(site, plan.page, &cache);
    if (!foreign.empty()) {
      std::string message =
          "these files exist and were not written by an earlier run of the modern site; give "
          "--force to replace them (nothing was written):";
      AppendList(message, foreign);
      throw RunError{kExitError, message};
    }
  }
  PrepareHtmlDir(plan.page.htmlDir);
  if (creates && !plan.fromDirInfo) FillList(grid, plan, true, cache, progress, err);
  if (o.saveDirInfo) SaveDirInfo(grid, PlainAbsolute(*o.saveDirInfo));

  const ModernSiteResult result = WriteModernSite(grid, plan.page, plan.modernOptions, &cache,
                                                  [&progress](size_t done, size_t total) {
                                                    progress.Writing(static_cast<int>(done), total);
                                                    return true;
                                                  });
  progress.Clear();
  std::string lines;
  for (const std::string& path : result.written) lines.append(path).append("\n");
  out << lines << std::flush;
  return kExitOk;
}

int Run(const CliOptions& o, std::ostream& out, std::ostream& err, bool showProgress) {
  const Plan plan = Resolve(o);
  CheckSource(plan);
  // The modern site names its own pages.
  if (!plan.modern) CheckPageNames(o);
  if (o.check) return Check(o, plan, out, err, showProgress);
  if (plan.modern) return RunModern(o, plan, out, err, showProgress);
  Progress progress(err, showProgress);
  // What the scan learns of the disk serves the page writers and a second listing.
  FileCache cache;

  // Per-file page names come from the list, so then the list is made before the pages are
  // checked; the other page names are known now, and the check can fail before a long scan.
  // Description files are created only once the check has passed, by listing again: what
  // the first listing read is kept in the cache.
  FileGrid grid;
  const bool namesFromList = plan.page.separateFiles;
  const bool creates = plan.scan.createTexts || plan.scan.importDescriptions;
  const bool listAfterCheck = !namesFromList || (creates && !plan.fromDirInfo);
  if (namesFromList) FillList(grid, plan, false, cache, progress, err);
  std::vector<PlannedPage> pages = PlanPages(grid, plan.page, plan.frame);
  std::optional<std::string> dirInfoTarget;
  if (o.saveDirInfo) dirInfoTarget = PlainAbsolute(*o.saveDirInfo);
  std::unordered_set<std::string> repeated =
      CheckPages(pages, grid, plan.page, dirInfoTarget, o.force, !(namesFromList && listAfterCheck),
                 cache, err);
  PrepareHtmlDir(plan.page.htmlDir);
  if (listAfterCheck) {
    FillList(grid, plan, true, cache, progress, err);
    if (namesFromList) {
      pages = PlanPages(grid, plan.page, plan.frame);
      repeated = CheckPages(pages, grid, plan.page, dirInfoTarget, o.force, true, cache, err);
    }
  }
  const size_t pageCount = pages.size();
  pages = {};

  StopIfAsked();
  if (dirInfoTarget) SaveDirInfo(grid, *dirInfoTarget);

  CliPrompts prompts(o.force, std::move(repeated), err);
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
  if (plan.frame) report(WriteFramePages(grid, plan.page, prompts, &cache));
  report(WriteCatalogPage(grid, plan.page, prompts, &cache));
  report(plan.page.separateFiles ? WriteFilePages(grid, plan.page, prompts, &cache)
                                 : WriteListPage(grid, plan.page, prompts, &cache));
  progress.Clear();

  if (!prompts.Declined().empty()) {
    std::string message =
        "these pages appeared while the site was written and were left as they are:";
    AppendList(message, prompts.Declined());
    throw RunError{kExitError, message};
  }
  if (listBroken) {
    throw RunError{kExitError,
                   "standard output: the list of pages written could not be printed (the "
                   "output was closed); every page was written"};
  }
  return kExitOk;
}

}  // namespace

int RunCli(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
  std::string message;
  int status = kExitError;
  try {
    return Run(options, out, err, showProgress);
  } catch (const Stopped& s) {
    // What was written is whole; the temporaries went as the writers unwound.
    message = "stopped by " + StopSignalName(s.signal) +
              "; the pages written so far are complete, no temporary file is left";
    status = 128 + s.signal;
  } catch (const RunError& e) {
    message = e.message;
    status = e.status;
  } catch (const IoError& e) {
    message = e.what();
  } catch (const ConvertError& e) {
    message = e.what();
  } catch (const fs::filesystem_error& e) {
    message = e.what();
  } catch (const std::exception& e) {
    message = e.what();
  }
  err << kProgramName << ": " << ShownMessage(message) << "\n";
  if (status == kExitUsage) err << "Try --help\n";
  return status;
}

}  // namespace zentrova::cli
