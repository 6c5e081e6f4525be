#include "html/site_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "base/directory_files.h"
#include "base/encoding.h"
#include "base/folder.h"
#include "base/paths.h"
#include "base/text_lines.h"
#include "filelist/description_import.h"
#include "filelist/scanner.h"
#include "html/site_pages.h"

namespace zentrova {
namespace {

constexpr std::array<const char*, kFindingKindCount> kKindNames = {
    "no-description", "orphan-description", "orphan-picture", "shared-page",
    "title-text",     "windows-name",       "replaces-page"};

// At most this many characters are named in a title-text finding.
constexpr size_t kCharsShown = 8;

// Findings gathered per kind, handed out in the order of the kinds.
class Findings {
 public:
  void Add(FindingKind kind, std::string path, std::string detail) {
    byKind_[static_cast<size_t>(kind)].push_back({kind, std::move(path), std::move(detail)});
  }
  std::vector<Finding> Take() {
    std::vector<Finding> all;
    for (auto& list : byKind_) {
      for (Finding& f : list) all.push_back(std::move(f));
    }
    return all;
  }

 private:
  std::array<std::vector<Finding>, kFindingKindCount> byKind_;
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
std::vector<std::string> UnusedFiles(DirectoryFiles& dir,
                                     const std::unordered_set<std::string_view>& used,
                                     Candidate candidate) {
  std::vector<std::string> names;
  if (!dir.FileNames(names)) return {};
  std::sort(names.begin(), names.end());
  std::vector<std::string> unused;
  std::unordered_map<std::string, std::vector<std::string_view>> usedByKey;
  std::unordered_set<std::string_view> listed;
  bool keyed = false;
  for (const std::string& name : names) {
    if (!candidate(name) || used.count(name) > 0) continue;
    if (!keyed) {
      keyed = true;
      for (const std::string_view u : used) usedByKey[NameCaseKey(u)].push_back(u);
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

void CheckDescriptions(const FileGrid& grid, const PageOptions& o, FileCache* cache,
                       Findings& findings) {
  DirectoryFiles texts(o.textsDir, o.style.separator, cache);
  std::string contents;
  std::vector<char32_t> chars, inLine;
  std::string lineNumbers;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string& relPath = grid.Cell(kColPath, r);
    const std::string& descName = grid.Cell(kColDescription, r);

    chars.clear();
    AddCharsOutside1251(grid.Cell(kColTitle, r), chars);
    if (!chars.empty()) {
      findings.Add(FindingKind::kTitleText, ListedPath(o, relPath), "title: " + CharList(chars));
    }

    // As the page writers read it: a description that cannot be opened gives the fallback.
    if (!texts.Read(descName, contents)) {
      findings.Add(FindingKind::kNoDescription, ListedPath(o, relPath),
                   o.textsDir.empty() ? "no descriptions directory"
                                      : "no description file " + texts.PathOf(descName));
      continue;
    }
    // The lines after the title; a file that is not UTF-8 as a whole goes as it is.
    if (!IsValidUtf8(contents)) continue;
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

  // Where the descriptions lie among the listed files, those files are the list's business.
  if (o.textsDir.empty() || SameFolder(o.textsDir, o.filesDir)) return;
  std::unordered_set<std::string_view> used;
  used.reserve(static_cast<size_t>(grid.RowCount()));
  for (int r = 1; r < grid.RowCount(); ++r) used.insert(grid.Cell(kColDescription, r));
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
  std::unordered_set<std::string_view> used;
  used.reserve(static_cast<size_t>(grid.RowCount()));
  for (int r = 1; r < grid.RowCount(); ++r) used.insert(grid.Cell(kColPicture, r));
  // A picture that is itself a listed file has its own row.
  if (SameFolder(o.imagesDir, o.filesDir)) {
    for (int r = 1; r < grid.RowCount(); ++r) {
      const std::string& relPath = grid.Cell(kColPath, r);
      if (relPath.find('/') == std::string::npos) used.insert(relPath);
    }
  }
  // The writers look pictures up with "/" whatever the platform.
  DirectoryFiles images(o.imagesDir, '/', cache);
  for (const std::string& name : UnusedFiles(images, used, isPicture)) {
    findings.Add(FindingKind::kOrphanPicture, images.PathOf(name), "used by no listed file");
  }
}

// Names that must not clash by case within one folder: the first of each folded spelling.
class CaseClashes {
 public:
  // The name met first with the same folded spelling but other bytes, or empty.
  std::string Clash(std::string_view folder, std::string_view name) {
    std::string key(folder);
    key += '\0';
    key += NameCaseKey(name);
    const auto [it, added] = first_.emplace(std::move(key), std::string(name));
    if (added || it->second == name) return {};
    return it->second;
  }

 private:
  std::unordered_map<std::string, std::string> first_;
};

void CheckName(Findings& findings, CaseClashes& clashes, std::string_view folder,
               std::string_view name, const std::string& path) {
  std::string problem = WindowsNameProblem(name);
  const std::string other = clashes.Clash(folder, name);
  if (!other.empty()) {
    problem += (problem.empty() ? "" : "; ") + std::string("differs only in letter case from ") +
               ToDisplayUtf8(other);
  }
  if (!problem.empty()) findings.Add(FindingKind::kWindowsName, path, std::move(problem));
}

void CheckListedNames(const FileGrid& grid, const PageOptions& o, Findings& findings) {
  CaseClashes clashes;
  std::unordered_set<std::string> folders;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string& relPath = grid.Cell(kColPath, r);
    // Each folder of the path, once, as a name in its parent.
    for (size_t slash = relPath.find('/'); slash != std::string::npos;
         slash = relPath.find('/', slash + 1)) {
      const std::string folder = relPath.substr(0, slash);
      if (!folders.insert(folder).second) continue;
      const size_t cut = folder.rfind('/');
      const std::string parent = cut == std::string::npos ? std::string() : folder.substr(0, cut);
      const std::string_view name =
          std::string_view(folder).substr(cut == std::string::npos ? 0 : cut + 1);
      CheckName(findings, clashes, parent, name, ListedPath(o, folder));
    }
    const size_t cut = relPath.rfind('/');
    const std::string_view parent =
        std::string_view(relPath).substr(0, cut == std::string::npos ? 0 : cut);
    const std::string_view name =
        std::string_view(relPath).substr(cut == std::string::npos ? 0 : cut + 1);
    CheckName(findings, clashes, parent, name, ListedPath(o, relPath));
  }
}

void CheckPages(const FileGrid& grid, const SiteCheckOptions& options, FileCache* cache,
                Findings& findings) {
  const PageOptions& o = options.page;
  const std::vector<PlannedPage> pages = PlanPages(grid, o, options.frame);

  // The pages of each path, paths in the order of their first page.
  std::unordered_map<std::string_view, size_t> groupOf;
  groupOf.reserve(pages.size());
  std::vector<std::vector<size_t>> groups;
  for (size_t i = 0; i < pages.size(); ++i) {
    const auto [it, added] = groupOf.emplace(pages[i].path, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }

  CaseClashes clashes;
  DirectoryFiles htmlDir(o.htmlDir, o.style.separator, cache);
  for (const std::vector<size_t>& group : groups) {
    const PlannedPage& page = pages[group.front()];
    if (group.size() > 1) {
      std::string who;
      for (const size_t i : group) {
        who += who.empty() ? "" : ", ";
        who += pages[i].row > 0 ? RowName(grid, pages[i].row) : pages[i].what;
      }
      findings.Add(FindingKind::kSharedPage, page.path,
                   "written by " + who + "; the last one stays");
    }
    CheckName(findings, clashes, {}, page.name, page.path);
    if (!options.replacing && htmlDir.Exists(page.name)) {
      findings.Add(FindingKind::kReplacesPage, page.path, "exists; a run with --force replaces it");
    }
  }
}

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

std::string NameCaseKey(std::string_view name) { return FoldNameCase(ToDisplayUtf8(name)); }

std::string WindowsNameProblem(std::string_view name) {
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

std::vector<Finding> CheckSite(const FileGrid& grid, const SiteCheckOptions& options,
                               FileCache* cache) {
  Findings findings;
  CheckDescriptions(grid, options.page, cache, findings);
  CheckPictures(grid, options, cache, findings);
  CheckListedNames(grid, options.page, findings);
  CheckPages(grid, options, cache, findings);
  return findings.Take();
}

}  // namespace zentrova
