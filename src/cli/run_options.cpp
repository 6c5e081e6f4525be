/*
 * Merges the parsed command line, an optional settings file and the built-in defaults into one
 * RunOptions, with the command line winning over the settings file. ResolveRunOptions drives it in
 * a fixed order: the settings are read first, ResolveSource then fixes the files folder and
 * returns the fallback folder, and ResolvePage uses both for the remaining folders. The scan
 * options are filled last because they copy folders already resolved for the pages. Input that
 * cannot give a run leaves as a RunEnd carrying the exit status.
 */
#include "run_options.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/dates.h"
#include "base/fs_path.h"
#include "base/html_text.h"
#include "base/paths.h"
#include "run_end.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

namespace zentrova::cli {
namespace {

namespace fs = std::filesystem;

// What the wizard's settings file gives: directories that are set, and the six colours.
struct SettingsValues {
  // Left unset, a directory falls through to the default folder; the colours have no such state
  // and keep their PageColors defaults until something overwrites them.
  std::optional<std::string> files, texts, images, html;
  PageColors colors;
};

// Why a file named on the command line cannot be read as one, or empty when it can.
std::string FileProblem(const std::string& path, const Disk& disk) {
  switch (disk.KindOf(path)) {
    case EntryKind::kRegular:
      return {};
    case EntryKind::kMissing:
      return std::make_error_code(std::errc::no_such_file_or_directory).message();
    case EntryKind::kDirectory:
    case EntryKind::kOther:
      break;
  }
  return "not a regular file";
}

SettingsValues ReadSettings(const std::string& file, const Disk& disk) {
  // Checked before IniFile gets the path, so a missing file or a directory ends the run with its
  // reason.
  if (const std::string problem = FileProblem(file, disk); !problem.empty()) {
    throw RunEnd(kExitError, "settings file " + file + ": " + problem);
  }
  // The wizard's own schema; a bad colour here ends the run instead of falling back.
  const LoadedSettings loaded = LoadStoredSettings(IniFile(file), "");
  if (loaded.fault) {
    throw RunEnd(kExitError, "settings file " + file + ": " + kColorSection + "/" +
                                 loaded.fault->key + ": " + loaded.fault->message);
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

// Where the files come from; returns the folder the other folders default to.
std::string ResolveSource(const CliOptions& o, const SettingsValues& settings, RunOptions& run) {
  // A source given as an option wins outright: a list named beside it is ignored and fromDirInfo
  // stays false.
  if (o.source) {
    run.page.filesDir = PlainAbsolute(*o.source);
    return run.page.filesDir;
  }
  if (o.dirInfo || o.loadList) {
    run.fromDirInfo = true;
    // With both lists given, the load list wins, and only it is told apart by content.
    run.byContent = o.loadList.has_value();
    run.dirInfoPath = PlainAbsolute(o.loadList ? *o.loadList : *o.dirInfo);
    const std::string beside = FolderOfPath(run.dirInfoPath);
    // The two results can differ: with a list in /data and /srv/files in the settings, files are
    // taken from /srv/files while the other folders default to /data.
    run.page.filesDir = settings.files ? PlainAbsolute(*settings.files) : beside;
    return beside;
  }
  // Reached only with neither a source nor a list, so the message relies on the options having
  // named a settings file.
  if (!settings.files) {
    throw RunEnd(kExitUsage, "settings file " + *o.settingsFile +
                                 " names no source directory (INIT/Files); give --source "
                                 "DIR or --dirinfo FILE");
  }
  run.page.filesDir = PlainAbsolute(*settings.files);
  return run.page.filesDir;
}

void ResolvePage(const CliOptions& o, const SettingsValues& settings, const std::string& defaultDir,
                 PageOptions& page) {
  const auto pick = [&defaultDir](const std::optional<std::string>& option,
                                  const std::optional<std::string>& stored) {
    if (option) return PlainAbsolute(*option);
    if (stored) return PlainAbsolute(*stored);
    return defaultDir;
  };
  page.textsDir = pick(o.textsDir, settings.texts);
  page.imagesDir = pick(o.imagesDir, settings.images);
  page.htmlDir = pick(o.htmlDir, settings.html);
  page.mainName = o.mainName;
  page.topName = o.topName;
  page.catName = o.catName;
  page.listName = o.listName;
  page.russian = !o.english;
  // The title needs filesDir and russian set by now. Only the modern site looks at o.title, ahead
  // of topTitle.
  if (o.site == SiteStyle::kModern) {
    // A published site never names a path of the machine that made it.
    page.topTitle = o.title      ? *o.title
                    : o.topTitle ? *o.topTitle
                                 : DefaultSiteTitle(page.filesDir, page.russian);
  } else {
    // The title is markup; the folder's name in the default one is text.
    page.topTitle =
        o.topTitle ? *o.topTitle
                   : (page.russian ? "Содержимое " : "Directory of ") + HtmlEscape(page.filesDir);
  }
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
  // The order must match the kColor indexes of o.colors, since the loop pairs them by position; a
  // swapped entry would recolour the wrong part.
  Color PageColors::*const fields[kColorCount] = {&PageColors::font,  &PageColors::fontBack,
                                                  &PageColors::title, &PageColors::titleBack,
                                                  &PageColors::other, &PageColors::otherBack};
  for (int i = 0; i < kColorCount; ++i) {
    if (o.colors[i]) page.colors.*fields[i] = *o.colors[i];
  }
  page.dateText = GeneratorDateText(GeneratorNow(), LocaleDateSeparator(), LocaleTimeSeparator());
}

}  // namespace

// Works on the text alone, so links are not followed: from /home/u, "../site/" becomes /home/site/
// and then /home/site.
std::string PlainAbsolute(const std::string& text) {
  const fs::path p = fs::absolute(FsPath(text)).lexically_normal();
  std::string s = Utf8Path(p);
  // A bare root keeps its separator: "C:\" without it would mean the drive's current folder.
  if (p.has_relative_path()) {
    while (s.size() > 1 &&
           (s.back() == '/' || s.back() == static_cast<char>(fs::path::preferred_separator))) {
      s.pop_back();
    }
  }
  return s;
}

RunOptions ResolveRunOptions(const CliOptions& o, const Disk& disk) {
  SettingsValues settings;
  if (o.settingsFile) settings = ReadSettings(*o.settingsFile, disk);

  RunOptions run;
  const std::string defaultDir = ResolveSource(o, settings, run);
  ResolvePage(o, settings, defaultDir, run.page);

  ScanOptions& scan = run.scan;
  scan.root = run.page.filesDir;
  scan.subDirectories = o.subDirectories;
  scan.fileMask = o.fileMask;
  scan.exceptMask = o.exclude;
  scan.excludeMask = o.excludeMask;
  // Taken from the resolved page, not the raw options, so the scan and the pages use the same
  // folders.
  scan.imagesDir = run.page.imagesDir;
  scan.imageMask = o.imageExts;
  scan.textsDir = run.page.textsDir;
  scan.createTexts = o.createTexts;
  scan.importDescriptions = o.importDescriptions;
  run.frame = o.frame;
  run.modern = o.site == SiteStyle::kModern;
  run.modernOptions.pageRows = o.pageRows;
  // Not set in this function, so this is the pattern ScanOptions starts with.
  run.modernOptions.datePattern = run.scan.shortDateFormat;
  run.modernOptions.checksums = o.checksums;
  run.modernOptions.thumbnails = o.thumbnails;
  return run;
}

}  // namespace zentrova::cli
