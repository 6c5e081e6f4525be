#include "modern/site_manifest.h"

#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/directory_files.h"
#include "base/errors.h"
#include "base/text_lines.h"
#include "modern/search_data.h"

namespace zentrova {
namespace {

constexpr std::string_view kHeader = "# Files written by Zentrova's modern site; do not edit.";

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// One plain component: no separator, not "." or "..", no control character.
bool PlainComponent(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name[0] == '.') return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20) return false;
  }
  return true;
}

// A number as the program writes it: digits without a leading zero.
bool PlainNumber(std::string_view number) {
  if (number.empty() || number[0] == '0' || number.size() > 9) return false;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "<prefix>N.html" (with prefix "index-" or "list-"), or with numbered "N.html" and
// "N-K.html" both.
bool NumberedPage(std::string_view name, std::string_view prefix, bool pages) {
  if (!name.starts_with(prefix) || !EndsWith(name, ".html")) return false;
  const std::string_view number = name.substr(prefix.size(), name.size() - prefix.size() - 5);
  const size_t dash = pages ? number.find('-') : std::string_view::npos;
  if (dash == std::string_view::npos) return PlainNumber(number);
  return PlainNumber(number.substr(0, dash)) && PlainNumber(number.substr(dash + 1));
}

// "thumbs/" and 16 lower-case hex digits and ".jpg", as ThumbnailName makes them.
bool ThumbnailFileName(std::string_view name) {
  constexpr std::string_view kFolder = "thumbs/";
  if (!name.starts_with(kFolder) || !EndsWith(name, ".jpg")) return false;
  const std::string_view hex = name.substr(kFolder.size(), name.size() - kFolder.size() - 4);
  if (hex.size() != 16) return false;
  for (const char c : hex) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

bool IsSiteFileName(std::string_view name) {
  // rows.js: the row data of earlier versions, removed by the next run.
  if (name == "index.html" || name == "rows.js" || name == "feed.xml" || name == "SHA256SUMS") {
    return true;
  }
  // The list pages of earlier versions are still known, so that a run removes them.
  if (NumberedPage(name, "index-", false) || NumberedPage(name, "list-", false)) return true;
  if (NumberedPage(name, "folders/", true)) return true;
  if (modern::IsDataFileName(name) || ThumbnailFileName(name)) return true;
  if (name.starts_with("assets/")) return PlainComponent(name.substr(7));
  if (name.starts_with("files/") && EndsWith(name, ".html")) {
    return PlainComponent(name.substr(6));
  }
  return false;
}

std::string ReadSiteManifestText(const std::string& htmlDir, Disk& disk, const PathStyle& style) {
  std::string text;
  if (htmlDir.empty()) return text;
  DirectoryFiles dir(htmlDir, style.separator, &disk);
  if (!dir.Read(kSiteManifestName, text)) text.clear();
  return text;
}

std::vector<std::string> ReadSiteManifest(const std::string& htmlDir, Disk& disk,
                                          const PathStyle& style) {
  return SiteManifestNames(ReadSiteManifestText(htmlDir, disk, style));
}

std::vector<std::string> SiteManifestNames(std::string_view text) {
  std::vector<std::string> names;
  LineCursor lines(SkipUtf8Bom(text));
  while (!lines.AtEnd()) {
    const std::string_view line = lines.ReadLine();
    if (IsSiteFileName(line)) names.emplace_back(line);
  }
  return names;
}

std::string SiteManifestText(const std::vector<std::string>& names) {
  std::string text(kHeader);
  text += '\n';
  for (const std::string& name : names) {
    text += name;
    text += '\n';
  }
  return text;
}

std::string SiteFilePath(const std::string& htmlDir, std::string_view name,
                         const PathStyle& style) {
  std::string native(name);
  if (style.separator != '/') {
    for (char& c : native) {
      if (c == '/') c = style.separator;
    }
  }
  return JoinPath(htmlDir, native, style);
}

std::vector<std::string> SiteFilesInCollection(const std::string& htmlDir, const std::string& root,
                                               Disk& disk, const PathStyle& style) {
  std::vector<std::string> paths;
  if (htmlDir.empty() || root.empty()) return paths;
  // Up from the HTML folder until the root is met (one folder however it is spelt: links,
  // letter case), gathering the folders passed.
  std::vector<std::string> parts;
  std::string dir = htmlDir;
  while (!disk.SameFolder(dir, root)) {
    const std::string parent = FolderOfPath(dir, style);
    if (parent == dir || parent == "." || parts.size() > 256) return paths;
    parts.push_back(ExtractFileName(dir, style));
    dir = parent;
  }
  std::string below;  // the HTML folder below the root, with the style's separator
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!below.empty()) below += style.separator;
    below += *it;
  }
  std::vector<std::string> names = ReadSiteManifest(htmlDir, disk, style);
  names.emplace_back(kSiteManifestName);
  for (const std::string& name : names) {
    const size_t slash = name.rfind('/');
    std::string folder = below;
    if (slash != std::string::npos) {
      std::string sub = name.substr(0, slash);
      for (char& c : sub) {
        if (c == '/') c = style.separator;
      }
      if (!folder.empty()) folder += style.separator;
      folder += sub;
    }
    const std::string_view file = std::string_view(name).substr(slash + 1);
    paths.push_back(folder.empty() ? std::string(file) : folder + "/" + std::string(file));
  }
  return paths;
}

std::vector<std::string> RemoveStaleSiteFiles(const std::string& htmlDir,
                                              const std::vector<std::string>& earlier,
                                              const std::vector<std::string>& now, Disk& disk,
                                              const PathStyle& style) {
  std::vector<std::string> removed;
  const std::unordered_set<std::string_view> kept(now.begin(), now.end());
  bool filesTouched = false;
  bool foldersTouched = false;
  bool dataTouched = false;
  bool thumbsTouched = false;
  // Nothing is removed through a link: its files lie outside the HTML folder.
  std::unordered_map<std::string, bool> linkedFolders;
  const auto behindLink = [&](const std::string& name) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return false;
    const std::string folder = name.substr(0, slash);
    auto it = linkedFolders.find(folder);
    if (it == linkedFolders.end()) {
      it = linkedFolders.emplace(folder, disk.IsLink(SiteFilePath(htmlDir, folder, style))).first;
    }
    return it->second;
  };
  for (const std::string& name : earlier) {
    if (!IsSiteFileName(name) || kept.count(name) != 0 || behindLink(name)) continue;
    const std::string path = SiteFilePath(htmlDir, name, style);
    // Only a file (or a link, which goes alone); a folder put there is someone else's. A
    // file that cannot be removed stays, as a file of someone else's would.
    try {
      if (disk.RemoveFile(path)) {
        removed.push_back(path);
        filesTouched = filesTouched || name.starts_with("files/");
        foldersTouched = foldersTouched || name.starts_with("folders/");
        dataTouched = dataTouched || name.starts_with("data/");
        thumbsTouched = thumbsTouched || name.starts_with("thumbs/");
      }
    } catch (const IoError&) {
    }
  }
  for (const auto& [touched, folder] :
       {std::pair{filesTouched, "files"}, std::pair{foldersTouched, "folders"},
        std::pair{dataTouched, "data"}, std::pair{thumbsTouched, "thumbs"}}) {
    if (!touched) continue;
    try {
      disk.RemoveEmptyFolder(SiteFilePath(htmlDir, folder, style));
    } catch (const IoError&) {
    }
  }
  return removed;
}

}  // namespace zentrova
