#include "html/site_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "base/directory_files.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "base/folder.h"
#include "base/name_rules.h"
#include "base/name_table.h"
#include "base/paths.h"
#include "base/text_lines.h"
#include "base/write_target.h"
#include "filelist/description_import.h"
#include "filelist/dirinfo.h"
#include "filelist/scanner.h"
#include "html/htmlutil.h"
#include "html/site_plan.h"

namespace zentrova {
namespace {

constexpr std::array<const char*, kFindingKindCount> kKindNames = {
    "no-description",     "outside-description", "outside-link", "long-description",
    "orphan-description", "orphan-picture",      "shared-page",  "title-text",
    "windows-name",       "long-name",           "not-a-file",   "dirinfo-loss",
    "replaces-page",      "blank-record",        "no-thumbnail"};

// At most this many characters are named in a title-text finding.
constexpr size_t kCharsShown = 8;

// Hands findings on in the order of their kinds as they are made: those of the open kind go
// out at once, those of a later kind are held until their kind is opened. The checks run in
// the order of the kinds, so only the few findings made ahead of their turn are held.
class Findings {
 public:
  Findings(const std::function<void(const Finding&)>& sink, Language language)
      : sink_(sink), language_(language) {}

  Language language() const { return language_; }
  std::string Say(const Said& said) const { return std::string(said.In(language_)); }
  std::string Say(const Said& said, std::initializer_list<std::string_view> args) const {
    return Fill(said, language_, args);
  }

  void Add(FindingKind kind, std::string path, std::string detail) {
    Finding f{kind, std::move(path), std::move(detail)};
    if (kind == open_) {
      sink_(f);
    } else {
      held_[static_cast<size_t>(kind)].push_back(std::move(f));
    }
  }
  // Hands on what is held up to kind, which is open from now on.
  void Open(FindingKind kind) {
    for (size_t k = 0; k <= static_cast<size_t>(kind); ++k) {
      for (const Finding& f : held_[k]) sink_(f);
      held_[k] = {};
    }
    open_ = kind;
  }
  void Finish() { Open(FindingKind::kReplacesPage); }

 private:
  const std::function<void(const Finding&)>& sink_;
  Language language_;
  FindingKind open_ = FindingKind::kNoDescription;
  std::array<std::vector<Finding>, kFindingKindCount> held_;
};

constexpr Said kUnused{"used by no listed file", "не нужен ни одному файлу списка"};

// The path of a listed file as a person would type it.
std::string ListedPath(const PageOptions& o, std::string_view relPath) {
  std::string rel(relPath);
  if (o.style.separator != '/') std::replace(rel.begin(), rel.end(), '/', o.style.separator);
  return JoinPath(o.filesDir, rel, o.style);
}

std::string RowName(const FileGrid& grid, int row, Language language) {
  return Fill({"row %1 (%2)", "строка %1 (%2)"}, language,
              {std::to_string(row), ToDisplayUtf8(grid.Cell(kColPath, row))});
}

// Characters of page text that Windows-1251 lacks, each once, in order of appearance. Text
// that is not UTF-8 goes into the pages byte by byte as Windows-1251 and has none.
void AddCharsOutside1251(std::string_view text, std::vector<char32_t>& found) {
  if (IsAscii(text) || !IsValidUtf8(text)) return;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8At(text, i, cp);
    if (len == 0) break;
    i += len;
    if (UnicodeToCp1251(cp) < 0 && std::find(found.begin(), found.end(), cp) == found.end()) {
      found.push_back(cp);
    }
  }
}

std::string CharList(const std::vector<char32_t>& chars) {
  std::string out;
  for (size_t i = 0; i < chars.size() && i < kCharsShown; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(chars[i]));
    if (!out.empty()) out += ", ";
    out += code;
    // Control and format characters are named only by their code.
    if (chars[i] >= 0xA0) {
      out += " (";
      AppendUtf8Char(out, chars[i]);
      out += ')';
    }
  }
  if (chars.size() > kCharsShown) out += ", ...";
  return out;
}

// A name the scan gives as a description: a base name without "." and ".txt".
bool IsDescriptionName(std::string_view name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0 &&
         name.find('.') == name.size() - 4;
}

// The files of dir that pass `candidate` and that no name in `used` reaches. A used name
// spelled in another case reaches a file only where the folder finds names in any case:
// the folder is asked for it.
template <typename Candidate>
std::vector<std::string> UnusedFiles(DirectoryFiles& dir, const NameTable& used,
                                     Candidate candidate) {
  std::vector<std::string> names;
  try {
    dir.FileNames(names);
  } catch (const IoError&) {
    return {};  // what cannot be listed has no orphans to tell of, and the run needs no list
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> unused;
  std::unordered_map<std::string, std::vector<std::string_view>> usedByKey;
  std::unordered_set<std::string_view> listed;
  bool keyed = false;
  for (const std::string& name : names) {
    if (!candidate(name) || used.Find(name) != NameTable::kNone) continue;
    if (!keyed) {
      keyed = true;
      for (int i = 0; i < used.Size(); ++i)
        usedByKey[NameCaseKey(used.Name(i))].push_back(used.Name(i));
      listed.insert(names.begin(), names.end());
    }
    bool reached = false;
    if (const auto it = usedByKey.find(NameCaseKey(name)); it != usedByKey.end()) {
      for (const std::string_view u : it->second) {
        if (listed.count(u) == 0 && dir.IsFile(u)) reached = true;
      }
    }
    if (!reached) unused.push_back(name);
  }
  return unused;
}

void CheckDescriptions(const FileGrid& grid, const PageOptions& o, bool utf8Pages, Disk& disk,
                       Findings& findings) {
  DirectoryFiles texts(o.textsDir, o.style.separator, &disk);
  std::string contents;
  std::vector<char32_t> chars, inLine;
  std::string lineNumbers;
  NameTable used;  // the descriptions the rows read
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string relPath(grid.Cell(kColPath, r));
    const std::string descName(grid.Cell(kColDescription, r));

    // A path from a DIRINFO file or an edited cell may name anything; the pages link only
    // to files inside the collection.
    if (!LinksInside(relPath, o.style)) {
      findings.Add(FindingKind::kOutsideLink, ToDisplayUtf8(relPath),
                   findings.Say({"the listed path leads outside the collection; the page shows "
                                 "its name without a link",
                                 "путь из списка ведёт за пределы коллекции; страница "
                                 "показывает его имя без ссылки"}));
    }

    chars.clear();
    if (!utf8Pages) AddCharsOutside1251(grid.Cell(kColTitle, r), chars);
    if (!chars.empty()) {
      findings.Add(FindingKind::kTitleText, ListedPath(o, relPath),
                   findings.Say({"title: %1", "заголовок: %1"}, {CharList(chars)}));
    }

    // A name from a DIRINFO file or an edited cell may point anywhere; the writers read
    // nothing outside the descriptions folder.
    if (!o.textsDir.empty() && LeavesFolder(descName, o.style)) {
      findings.Add(FindingKind::kOutsideDescription, ListedPath(o, relPath),
                   findings.Say({"description name %1 leaves the descriptions directory; the "
                                 "page shows the fallback line",
                                 "имя описания %1 ведёт из папки описаний; страница "
                                 "показывает запасную строку"},
                                {descName}));
      continue;
    }
    // No file system holds such a name: it cannot be read, nor made by --create-texts.
    if (!o.textsDir.empty() && NameTooLong(ExtractFileName(descName, o.style), o.style)) {
      findings.Add(
          FindingKind::kLongName, texts.PathOf(descName),
          findings.Say({"description of %1: %2", "описание %1: %2"},
                       {ListedPath(o, relPath),
                        WriteTargetProblemText(std::make_error_code(std::errc::filename_too_long),
                                               ExtractFileName(descName, o.style), o.style,
                                               findings.language())}));
      continue;
    }
    // As the page writers read it: a description that cannot be opened gives the fallback.
    bool cut = false;
    if (!texts.ReadDescription(descName, contents, cut)) {
      findings.Add(FindingKind::kNoDescription, ListedPath(o, relPath),
                   o.textsDir.empty()
                       ? findings.Say({"no descriptions directory", "папка описаний не задана"})
                       : findings.Say({"no description file %1", "нет файла описания %1"},
                                      {texts.PathOf(descName)}));
      continue;
    }
    // Only a name that reaches a file can use one (also where the folder ignores case).
    used.Set(descName, 0);
    if (cut) {
      findings.Add(FindingKind::kLongDescription, texts.PathOf(descName),
                   findings.Say({"larger than %1 MiB; the pages show its lines up to there",
                                 "больше %1 МиБ; страницы показывают его строки до этого места"},
                                {std::to_string(DirectoryFiles::kDescriptionBytes >> 20)}));
    }
    // The lines after the title; a file that is not UTF-8 as a whole goes as it is.
    if (utf8Pages || !IsValidUtf8(contents)) continue;
    chars.clear();
    lineNumbers.clear();
    LineCursor lines(SkipUtf8Bom(contents));
    if (!lines.AtEnd()) lines.ReadLine();
    for (int number = 2; !lines.AtEnd(); ++number) {
      inLine.clear();
      AddCharsOutside1251(lines.ReadLine(), inLine);
      if (inLine.empty()) continue;
      for (const char32_t c : inLine) {
        if (std::find(chars.begin(), chars.end(), c) == chars.end()) chars.push_back(c);
      }
      lineNumbers += (lineNumbers.empty() ? "" : ", ") + std::to_string(number);
    }
    if (!chars.empty()) {
      findings.Add(
          FindingKind::kTitleText, ListedPath(o, relPath),
          findings.Say(lineNumbers.find(',') == std::string::npos
                           ? Said{"description %1 line %2: %3", "описание %1, строка %2: %3"}
                           : Said{"description %1 lines %2: %3", "описание %1, строки %2: %3"},
                       {texts.PathOf(descName), lineNumbers, CharList(chars)}));
    }
  }

  findings.Open(FindingKind::kOrphanDescription);
  // Where the descriptions lie among the listed files, those files are the list's business.
  if (o.textsDir.empty() || disk.SameFolder(o.textsDir, o.filesDir)) return;
  for (const std::string& name : UnusedFiles(texts, used, IsDescriptionName)) {
    findings.Add(FindingKind::kOrphanDescription, texts.PathOf(name), findings.Say(kUnused));
  }
}

void CheckPictures(const FileGrid& grid, const SiteCheckOptions& options, Disk& disk,
                   Findings& findings) {
  const PageOptions& o = options.page;
  std::vector<std::string> exts = ParseImageExts(options.imageMask);
  if (o.imagesDir.empty() || exts.empty()) return;
  for (std::string& ext : exts) ext = NameCaseKey(ext);
  // A picture whose extension differs in case from the list is still one nobody shows.
  const auto isPicture = [&exts](std::string_view name) {
    const std::string key = NameCaseKey(name);
    for (const std::string& ext : exts) {
      if (key.size() >= ext.size() && key.compare(key.size() - ext.size(), ext.size(), ext) == 0) {
        return true;
      }
    }
    return false;
  };
  NameTable used;
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (!grid.Cell(kColPicture, r).empty()) used.Set(grid.Cell(kColPicture, r), 0);
  }
  // A picture that is itself a listed file has its own row.
  if (disk.SameFolder(o.imagesDir, o.filesDir)) {
    for (int r = 1; r < grid.RowCount(); ++r) {
      const std::string_view relPath = grid.Cell(kColPath, r);
      if (relPath.find('/') == std::string::npos) used.Set(relPath, 0);
    }
  }
  // The writers look pictures up with "/" whatever the platform.
  DirectoryFiles images(o.imagesDir, '/', &disk);
  for (const std::string& name : UnusedFiles(images, used, isPicture)) {
    // Shown with the native separator, as every other path of a finding.
    findings.Add(FindingKind::kOrphanPicture, JoinPath(o.imagesDir, name, o.style),
                 findings.Say(kUnused));
  }
}

// Names that must not clash by case within one folder: the first of each folded spelling.
// The names live in the grid or the page plan for the whole check; the folded spellings go
// into one name table.
class CaseClashes {
 public:
  // A first pass over the names: two names clash only where folding changes one of them,
  // so only the folded spellings of such names are kept, and most names need no table.
  void Note(std::string_view folder, std::string_view name) {
    bool mayFold = false;
    for (const char c : name) {
      const auto u = static_cast<unsigned char>(c);
      if ((u >= 'A' && u <= 'Z') || u >= 0x80) mayFold = true;
    }
    if (!mayFold) return;
    KeyOf(folder, name);
    if (std::string_view(key_).substr(folder.size() + 1) != name) folding_.Set(key_, 0);
  }

  // The name met first with the same folded spelling but other bytes, or empty.
  std::string_view Clash(std::string_view folder, std::string_view name) {
    if (folding_.Size() == 0) return {};
    KeyOf(folder, name);
    if (folding_.Find(key_) == NameTable::kNone) return {};
    const int before = keys_.Size();
    const int i = keys_.Set(key_, 0);
    if (keys_.Size() > before) {
      firsts_.push_back(name);
      return {};
    }
    return firsts_[static_cast<size_t>(i)] == name ? std::string_view() : firsts_[i];
  }

 private:
  void KeyOf(std::string_view folder, std::string_view name) {
    key_.assign(folder);
    key_ += '\0';
    AppendNameCaseKey(key_, name);
  }

  NameTable folding_;  // folded spellings that differ from their name
  NameTable keys_;
  std::vector<std::string_view> firsts_;  // by the index of the key
  std::string key_;
};

// The path is formed only for a finding: there is one name per listed file.
template <typename Path>
void CheckName(Findings& findings, CaseClashes& clashes, std::string_view folder,
               std::string_view name, const Path& path) {
  std::string problem = WindowsNameProblem(name, findings.language());
  const std::string_view other = clashes.Clash(folder, name);
  if (!other.empty()) {
    problem +=
        (problem.empty() ? "" : "; ") + findings.Say({"differs only in letter case from %1",
                                                      "отличается от %1 только регистром букв"},
                                                     {ToDisplayUtf8(other)});
  }
  if (!problem.empty()) findings.Add(FindingKind::kWindowsName, path(), std::move(problem));
}

void CheckName(Findings& findings, CaseClashes& clashes, std::string_view folder,
               std::string_view name, std::string_view relPath, const PageOptions& o) {
  CheckName(findings, clashes, folder, name, [&] { return ListedPath(o, relPath); });
}

void CheckListedNames(const FileGrid& grid, const PageOptions& o, Findings& findings) {
  CaseClashes clashes;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string_view relPath = grid.Cell(kColPath, r);
    size_t start = 0;
    for (size_t slash = relPath.find('/'); slash != std::string::npos;
         slash = relPath.find('/', slash + 1)) {
      clashes.Note(relPath.substr(0, start == 0 ? 0 : start - 1),
                   relPath.substr(start, slash - start));
      start = slash + 1;
    }
    clashes.Note(relPath.substr(0, start == 0 ? 0 : start - 1), relPath.substr(start));
  }
  std::unordered_set<std::string_view> folders;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string_view relPath = grid.Cell(kColPath, r);
    // Each folder of the path, once, as a name in its parent.
    for (size_t slash = relPath.find('/'); slash != std::string::npos;
         slash = relPath.find('/', slash + 1)) {
      const std::string_view folder = std::string_view(relPath).substr(0, slash);
      if (!folders.insert(folder).second) continue;
      const size_t cut = folder.rfind('/');
      const std::string_view parent = folder.substr(0, cut == std::string::npos ? 0 : cut);
      const std::string_view name = folder.substr(cut == std::string::npos ? 0 : cut + 1);
      CheckName(findings, clashes, parent, name, folder, o);
    }
    const size_t cut = relPath.rfind('/');
    const std::string_view parent =
        std::string_view(relPath).substr(0, cut == std::string::npos ? 0 : cut);
    const std::string_view name =
        std::string_view(relPath).substr(cut == std::string::npos ? 0 : cut + 1);
    CheckName(findings, clashes, parent, name, relPath, o);
  }
}

void CheckSharedPages(const FileGrid& grid, const SitePlan& site, Findings& findings) {
  for (const size_t first : site.FirstPages()) {
    if (!site.IsShared(first)) continue;
    const std::string who = site.PagesOfPath(first, [&grid, &findings](const PlannedPage& page) {
      return page.row > 0 ? RowName(grid, page.row, findings.language())
                          : SitePlan::WhatIn(page, findings.language());
    });
    findings.Add(
        FindingKind::kSharedPage, site.Pages()[first].path,
        findings.Say({"written by %1; the last one stays", "его пишут %1; остаётся последний"},
                     {who}));
  }
}

void CheckPageNames(const SitePlan& site, Findings& findings) {
  CaseClashes clashes;
  // A page in a folder below the HTML directory (the modern site's files/) is judged by
  // its own name, against the names of its folder.
  const auto split = [](const std::string& name) {
    const size_t slash = name.rfind('/');
    const std::string_view all(name);
    return slash == std::string::npos ? std::pair<std::string_view, std::string_view>{{}, all}
                                      : std::pair<std::string_view, std::string_view>{
                                            all.substr(0, slash), all.substr(slash + 1)};
  };
  for (const size_t first : site.FirstPages()) {
    const auto [folder, own] = split(site.Pages()[first].name);
    clashes.Note(folder, own);
  }
  for (const size_t first : site.FirstPages()) {
    const PlannedPage& page = site.Pages()[first];
    const auto [folder, own] = split(page.name);
    CheckName(findings, clashes, folder, own, [&page] { return page.path; });
  }
}

// Pages and the DIRINFO file the run would refuse to write; returns the refused pages.
std::unordered_set<size_t> CheckTargets(const SitePlan& site, const SiteCheckOptions& options,
                                        Disk& disk, Findings& findings) {
  const PathStyle& style = options.page.style;
  std::unordered_set<size_t> refused;
  const auto add = [&](const std::string& path, std::string_view name, std::error_code problem) {
    findings.Add(
        problem == std::errc::filename_too_long ? FindingKind::kLongName : FindingKind::kNotAFile,
        path,
        findings.Say({"%1; the run refuses", "%1; запись отменяется"},
                     {WriteTargetProblemText(problem, name, style, findings.language())}));
  };
  for (const auto& [first, problem] : site.RefusedPages(disk)) {
    refused.insert(first);
    const PlannedPage& page = site.Pages()[first];
    add(page.path, ExtractFileName(page.name, PathStyle::Posix()), problem);
  }
  for (const std::string* target : {&options.dirInfoTarget, &options.listTarget}) {
    if (target->empty()) continue;
    if (const std::error_code problem = WriteTargetProblem(*target, style)) {
      add(*target, ExtractFileName(*target, style), problem);
    }
  }
  return refused;
}

void CheckDirInfoLosses(const FileGrid& grid, const SiteCheckOptions& options, Findings& findings) {
  if (options.dirInfoTarget.empty()) return;
  FindDirInfoLosses(grid, [&](const DirInfoLoss& loss) {
    findings.Add(FindingKind::kDirInfoLoss, ListedPath(options.page, grid.Cell(kColPath, loss.row)),
                 findings.Say({"row %1 will not read back from %2 as it is: %3",
                               "строка %1 не прочтётся из %2 такой, как есть: %3"},
                              {std::to_string(loss.row), options.dirInfoTarget,
                               DirInfoLossText(loss, findings.language())}));
  });
}

void CheckReplacedPages(const SitePlan& site, const SiteCheckOptions& options, Disk& disk,
                        const std::unordered_set<size_t>& refused, Findings& findings) {
  if (options.replacing) return;
  for (const size_t first : site.ExistingPages(disk)) {
    if (refused.count(first) == 0) {
      findings.Add(FindingKind::kReplacesPage, site.Pages()[first].path,
                   findings.Say({"exists", "уже есть"}));
    }
  }
}

}  // namespace

const char* FindingKindName(FindingKind kind) { return kKindNames[static_cast<size_t>(kind)]; }

void CheckSite(const FileGrid& grid, const SiteCheckOptions& options, const SitePlan& site,
               Disk& disk, const std::function<void(const Finding&)>& report) {
  Findings findings(report, options.language);
  CheckDescriptions(grid, options.page, options.utf8Pages, disk, findings);
  findings.Open(FindingKind::kOrphanPicture);
  CheckPictures(grid, options, disk, findings);
  findings.Open(FindingKind::kSharedPage);
  CheckSharedPages(grid, site, findings);
  findings.Open(FindingKind::kWindowsName);
  CheckListedNames(grid, options.page, findings);
  CheckPageNames(site, findings);
  findings.Open(FindingKind::kLongName);
  const std::unordered_set<size_t> refused = CheckTargets(site, options, disk, findings);
  findings.Open(FindingKind::kDirInfoLoss);
  CheckDirInfoLosses(grid, options, findings);
  findings.Open(FindingKind::kReplacesPage);
  CheckReplacedPages(site, options, disk, refused, findings);
  findings.Finish();
}

void CheckSite(const FileGrid& grid, const SiteCheckOptions& options, Disk* disk,
               const std::function<void(const Finding&)>& report) {
  Disk own;
  const SitePlan site(grid, options.page, options.frame);
  CheckSite(grid, options, site, disk != nullptr ? *disk : own, report);
}

std::vector<Finding> CheckSite(const FileGrid& grid, const SiteCheckOptions& options, Disk* disk) {
  std::vector<Finding> all;
  CheckSite(grid, options, disk, [&all](const Finding& f) { all.push_back(f); });
  return all;
}

}  // namespace zentrova
