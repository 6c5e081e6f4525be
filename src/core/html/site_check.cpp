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
#include "base/folder.h"
#include "base/name_table.h"
#include "base/paths.h"
#include "base/text_lines.h"
#include "base/write_target.h"
#include "filelist/description_import.h"
#include "filelist/scanner.h"
#include "html/site_pages.h"

namespace zentrova {
namespace {

constexpr std::array<const char*, kFindingKindCount> kKindNames = {
    "no-description", "outside-description", "long-description", "orphan-description",
    "orphan-picture", "shared-page",         "title-text",       "windows-name",
    "long-name",      "not-a-file",          "replaces-page"};

// At most this many characters are named in a title-text finding.
constexpr size_t kCharsShown = 8;

// Hands findings on in the order of their kinds as they are made: those of the open kind go
// out at once, those of a later kind are held until their kind is opened. The checks run in
// the order of the kinds, so only the few findings made ahead of their turn are held.
class Findings {
 public:
  explicit Findings(const std::function<void(const Finding&)>& sink) : sink_(sink) {}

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
  FindingKind open_ = FindingKind::kNoDescription;
  std::array<std::vector<Finding>, kFindingKindCount> held_;
};

// The path of a listed file as a person would type it.
std::string ListedPath(const PageOptions& o, std::string_view relPath) {
  std::string rel(relPath);
  if (o.style.separator != '/') std::replace(rel.begin(), rel.end(), '/', o.style.separator);
  return JoinPath(o.filesDir, rel, o.style);
}

std::string RowName(const FileGrid& grid, int row) {
  return "row " + std::to_string(row) + " (" + ToDisplayUtf8(grid.Cell(kColPath, row)) + ")";
}

// Two folder texts name one folder.
bool SameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  FileStamp x, y;
  return StampOfPath(a, x) && StampOfPath(b, y) && x.dev == y.dev && x.ino == y.ino;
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
  if (!dir.FileNames(names)) return {};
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

void CheckDescriptions(const FileGrid& grid, const PageOptions& o, bool utf8Pages, FileCache* cache,
                       Findings& findings) {
  DirectoryFiles texts(o.textsDir, o.style.separator, cache);
  std::string contents;
  std::vector<char32_t> chars, inLine;
  std::string lineNumbers;
  NameTable used;  // the descriptions the rows read
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string& relPath = grid.Cell(kColPath, r);
    const std::string& descName = grid.Cell(kColDescription, r);

    chars.clear();
    if (!utf8Pages) AddCharsOutside1251(grid.Cell(kColTitle, r), chars);
    if (!chars.empty()) {
      findings.Add(FindingKind::kTitleText, ListedPath(o, relPath), "title: " + CharList(chars));
    }

    // A name from a DIRINFO file or an edited cell may point anywhere; the writers read
    // nothing outside the descriptions folder.
    if (!o.textsDir.empty() && LeavesFolder(descName, o.style)) {
      findings.Add(FindingKind::kOutsideDescription, ListedPath(o, relPath),
                   "description name " + descName +
                       " leaves the descriptions directory; the page shows the fallback line");
      continue;
    }
    // No file system holds such a name: it cannot be read, nor made by --create-texts.
    if (!o.textsDir.empty() && NameTooLong(ExtractFileName(descName, o.style), o.style)) {
      findings.Add(FindingKind::kLongName, texts.PathOf(descName),
                   "description of " + ListedPath(o, relPath) + ": " +
                       WriteTargetProblemText(std::make_error_code(std::errc::filename_too_long),
                                              ExtractFileName(descName, o.style), o.style));
      continue;
    }
    // As the page writers read it: a description that cannot be opened gives the fallback.
    bool cut = false;
    if (!texts.ReadDescription(descName, contents, cut)) {
      findings.Add(FindingKind::kNoDescription, ListedPath(o, relPath),
                   o.textsDir.empty() ? "no descriptions directory"
                                      : "no description file " + texts.PathOf(descName));
      continue;
    }
    // Only a name that reaches a file can use one (also where the folder ignores case).
    used.Set(descName, 0);
    if (cut) {
      findings.Add(FindingKind::kLongDescription, texts.PathOf(descName),
                   "larger than " + std::to_string(DirectoryFiles::kDescriptionBytes >> 20) +
                       " MiB; the pages show its lines up to there");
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
      findings.Add(FindingKind::kTitleText, ListedPath(o, relPath),
                   "description " + texts.PathOf(descName) +
                       (lineNumbers.find(',') == std::string::npos ? " line " : " lines ") +
                       lineNumbers + ": " + CharList(chars));
    }
  }

  findings.Open(FindingKind::kOrphanDescription);
  // Where the descriptions lie among the listed files, those files are the list's business.
  if (o.textsDir.empty() || SameFolder(o.textsDir, o.filesDir)) return;
  for (const std::string& name : UnusedFiles(texts, used, IsDescriptionName)) {
    findings.Add(FindingKind::kOrphanDescription, texts.PathOf(name), "used by no listed file");
  }
}

void CheckPictures(const FileGrid& grid, const SiteCheckOptions& options, FileCache* cache,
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
  if (SameFolder(o.imagesDir, o.filesDir)) {
    for (int r = 1; r < grid.RowCount(); ++r) {
      const std::string& relPath = grid.Cell(kColPath, r);
      if (relPath.find('/') == std::string::npos) used.Set(relPath, 0);
    }
  }
  // The writers look pictures up with "/" whatever the platform.
  DirectoryFiles images(o.imagesDir, '/', cache);
  for (const std::string& name : UnusedFiles(images, used, isPicture)) {
    // Shown with the native separator, as every other path of a finding.
    findings.Add(FindingKind::kOrphanPicture, JoinPath(o.imagesDir, name, o.style),
                 "used by no listed file");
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
  std::string problem = WindowsNameProblem(name);
  const std::string_view other = clashes.Clash(folder, name);
  if (!other.empty()) {
    problem += (problem.empty() ? "" : "; ") + std::string("differs only in letter case from ") +
               ToDisplayUtf8(other);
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
    const std::string& relPath = grid.Cell(kColPath, r);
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

// The pages of the run, those of one path chained, paths in the order of their first page.
struct SitePages {
  std::vector<PlannedPage> pages;
  std::vector<size_t> firsts;  // the first page of each path
  std::vector<size_t> next;    // the next page of the same path, or pages.size()
};

SitePages PlanSitePages(const FileGrid& grid, const SiteCheckOptions& options) {
  SitePages site;
  site.pages = options.pages ? *options.pages : PlanPages(grid, options.page, options.frame);
  const size_t n = site.pages.size();
  site.next.assign(n, n);
  std::unordered_map<std::string_view, size_t> last;  // the last page of each path so far
  last.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const auto [it, added] = last.emplace(site.pages[i].path, i);
    if (added) {
      site.firsts.push_back(i);
    } else {
      site.next[it->second] = i;
      it->second = i;
    }
  }
  return site;
}

void CheckSharedPages(const FileGrid& grid, const SitePages& site, Findings& findings) {
  const size_t end = site.pages.size();
  for (const size_t first : site.firsts) {
    if (site.next[first] == end) continue;
    std::string who;
    for (size_t i = first; i != end; i = site.next[i]) {
      const PlannedPage& page = site.pages[i];
      who += who.empty() ? "" : ", ";
      who += page.row > 0 ? RowName(grid, page.row) : page.what;
    }
    findings.Add(FindingKind::kSharedPage, site.pages[first].path,
                 "written by " + who + "; the last one stays");
  }
}

void CheckPageNames(const SitePages& site, Findings& findings) {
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
  for (const size_t first : site.firsts) {
    const auto [folder, own] = split(site.pages[first].name);
    clashes.Note(folder, own);
  }
  for (const size_t first : site.firsts) {
    const PlannedPage& page = site.pages[first];
    const auto [folder, own] = split(page.name);
    CheckName(findings, clashes, folder, own, [&page] { return page.path; });
  }
}

// Pages and the DIRINFO file the run would refuse to write; returns the refused pages.
std::unordered_set<size_t> CheckTargets(const SitePages& site, const SiteCheckOptions& options,
                                        FileCache* cache, Findings& findings) {
  const PathStyle& style = options.page.style;
  std::unordered_set<size_t> refused;
  const auto add = [&](const std::string& path, std::string_view name, std::error_code problem) {
    findings.Add(
        problem == std::errc::filename_too_long ? FindingKind::kLongName : FindingKind::kNotAFile,
        path, WriteTargetProblemText(problem, name, style) + "; the run refuses");
  };
  for (const PageTargetProblem& p : FindPageTargetProblems(site.pages, options.page, cache)) {
    refused.insert(p.page);
    add(site.pages[p.page].path, site.pages[p.page].name, p.problem);
  }
  if (!options.dirInfoTarget.empty()) {
    if (const std::error_code problem = WriteTargetProblem(options.dirInfoTarget, style)) {
      add(options.dirInfoTarget, ExtractFileName(options.dirInfoTarget, style), problem);
    }
  }
  return refused;
}

void CheckReplacedPages(const SitePages& site, const SiteCheckOptions& options, FileCache* cache,
                        const std::unordered_set<size_t>& refused, Findings& findings) {
  if (options.replacing) return;
  // One listing of the HTML folder answers for every page.
  DirectoryFiles htmlDir(options.page.htmlDir, options.page.style.separator, cache);
  for (const size_t first : site.firsts) {
    const PlannedPage& page = site.pages[first];
    if (refused.count(first) == 0 && htmlDir.Exists(page.name)) {
      findings.Add(FindingKind::kReplacesPage, page.path, "exists; a run with --force replaces it");
    }
  }
}

// Bytes that Windows refuses in a name: the reserved characters and the control characters.
constexpr std::array<bool, 256> kSuspectBytes = [] {
  std::array<bool, 256> suspect{};
  for (int c = 0; c < 0x20; ++c) suspect[c] = true;
  for (const char c : std::string_view("<>:\"/\\|?*"))
    suspect[static_cast<unsigned char>(c)] = true;
  return suspect;
}();

bool IsDeviceName(const std::string& upper) {
  static constexpr const char* kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* d : kDevices) {
    if (upper == d) return true;
  }
  return upper.size() == 4 &&
         (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) && upper[3] >= '1' &&
         upper[3] <= '9';
}

}  // namespace

const char* FindingKindName(FindingKind kind) { return kKindNames[static_cast<size_t>(kind)]; }

void AppendNameCaseKey(std::string& out, std::string_view name) {
  if (IsValidUtf8(name)) {
    AppendFoldedNameCase(out, name);
  } else {
    AppendFoldedNameCase(out, Cp1251ToUtf8(name));
  }
}

std::string NameCaseKey(std::string_view name) {
  std::string key;
  AppendNameCaseKey(key, name);
  return key;
}

std::string WindowsNameProblem(std::string_view name) {
  // Nearly every name is fine: told by one pass over its bytes.
  bool suspect = !name.empty() && (name.back() == '.' || name.back() == ' ');
  for (size_t i = 0; i < name.size() && !suspect; ++i) {
    suspect = kSuspectBytes[static_cast<unsigned char>(name[i])];
  }
  const size_t baseEnd = std::min(name.find('.'), name.size());
  if (!suspect && baseEnd != 3 && baseEnd != 4 && name.find(' ') == std::string_view::npos) {
    return {};
  }
  std::vector<std::string> problems;
  std::string reserved;
  int control = -1;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20) {
      if (control < 0) control = u;
    } else if (std::strchr("<>:\"/\\|?*", c) != nullptr && reserved.find(c) == std::string::npos) {
      reserved += c;
    }
  }
  if (!reserved.empty()) {
    std::string text = "reserved character";
    if (reserved.size() > 1) text += 's';
    for (size_t i = 0; i < reserved.size(); ++i) {
      text += i == 0 ? " '" : ", '";
      text += reserved[i];
      text += '\'';
    }
    problems.push_back(std::move(text));
  }
  if (control >= 0) {
    char text[32];
    std::snprintf(text, sizeof text, "control character 0x%02X", static_cast<unsigned>(control));
    problems.emplace_back(text);
  }
  if (!name.empty() && name.back() == '.') problems.emplace_back("ends in a dot");
  if (!name.empty() && name.back() == ' ') problems.emplace_back("ends in a blank");
  // "con.txt" and "LPT1 .tar.gz" name the devices too.
  std::string_view base = name.substr(0, std::min(name.find('.'), name.size()));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string upper = UpperAscii(base);
  if (IsDeviceName(upper)) problems.push_back("reserved device name " + upper);

  std::string all;
  for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
  return all;
}

void CheckSite(const FileGrid& grid, const SiteCheckOptions& options, FileCache* cache,
               const std::function<void(const Finding&)>& report) {
  Findings findings(report);
  CheckDescriptions(grid, options.page, options.utf8Pages, cache, findings);
  findings.Open(FindingKind::kOrphanPicture);
  CheckPictures(grid, options, cache, findings);
  const SitePages site = PlanSitePages(grid, options);
  findings.Open(FindingKind::kSharedPage);
  CheckSharedPages(grid, site, findings);
  findings.Open(FindingKind::kWindowsName);
  CheckListedNames(grid, options.page, findings);
  CheckPageNames(site, findings);
  findings.Open(FindingKind::kLongName);
  const std::unordered_set<size_t> refused = CheckTargets(site, options, cache, findings);
  findings.Open(FindingKind::kReplacesPage);
  CheckReplacedPages(site, options, cache, refused, findings);
  findings.Finish();
}

std::vector<Finding> CheckSite(const FileGrid& grid, const SiteCheckOptions& options,
                               FileCache* cache) {
  std::vector<Finding> all;
  CheckSite(grid, options, cache, [&all](const Finding& f) { all.push_back(f); });
  return all;
}

}  // namespace zentrova
