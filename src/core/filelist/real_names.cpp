#include "filelist/real_names.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/directory_files.h"
#include "base/paths.h"

namespace zentrova {
namespace {

constexpr char kSeparator = PathStyle::Native().separator;

// The real spelling of the names below one folder.
class RealPaths {
 public:
  RealPaths(std::string base, Disk& disk) : base_(std::move(base)), disk_(disk) {}

  // The real spelling of a folder below the base ("" for the base), or nothing when it is not
  // there in any spelling that can be told.
  std::optional<std::string> Folder(const std::string& folder) {
    if (folder.empty()) return std::string();
    if (const auto it = folders_.find(folder); it != folders_.end()) return it->second;
    const size_t slash = folder.rfind('/');
    const std::string parent = folder.substr(0, slash == std::string::npos ? 0 : slash);
    const std::string name = folder.substr(slash == std::string::npos ? 0 : slash + 1);
    std::optional<std::string> real = Folder(parent);
    if (real) {
      // The parent's listing serves only this question: the rows go folder by folder.
      const DirectoryFiles parentDir(PathOf(*real), kSeparator, &disk_);
      std::string realName = name;
      if (!parentDir.Exists(name)) realName = parentDir.OnlyEntryInOtherCase(name);
      if (realName.empty() || realName == "." || realName == "..") {
        real.reset();
      } else {
        real = real->empty() ? realName : *real + "/" + realName;
      }
    }
    folders_.emplace(folder, real);
    return real;
  }

  // Where a real folder below the base is on this machine.
  std::string PathOf(const std::string& realFolder) const {
    if (realFolder.empty()) return base_;
    std::string rel = realFolder;
    std::replace(rel.begin(), rel.end(), '/', kSeparator);
    return JoinPath(base_, rel);
  }

 private:
  std::string base_;
  Disk& disk_;
  std::unordered_map<std::string, std::optional<std::string>> folders_;
};

// The real spelling of a path whose folder is folder, really realFolder, listed in dir; or
// nothing when it stays as written.
std::optional<std::string> RealPath(const std::string& folder, const std::string& realFolder,
                                    const DirectoryFiles& dir, std::string_view name) {
  std::string realName;
  if (!dir.Exists(name)) {
    realName = dir.OnlyEntryInOtherCase(name);
    if (realName.empty()) return std::nullopt;
  } else if (realFolder == folder) {
    return std::nullopt;  // there as written
  } else {
    realName = name;
  }
  return realFolder.empty() ? realName : realFolder + "/" + realName;
}

std::string_view FolderPart(std::string_view rel) {
  const size_t slash = rel.rfind('/');
  return rel.substr(0, slash == std::string_view::npos ? 0 : slash);
}

std::string_view NamePart(std::string_view rel) {
  const size_t slash = rel.rfind('/');
  return slash == std::string_view::npos ? rel : rel.substr(slash + 1);
}

// Takes the real names of one column, its rows taken folder by folder so that each folder
// is looked up and listed once, however its rows lie in the list.
int TakeColumn(FileGrid& grid, int col, const std::string& base, Disk& disk) {
  if (base.empty()) return 0;
  // Each row's folder cut out once and numbered in the order folders first appear; the
  // rows then put in groups by that number (a counting sort: no text compared).
  std::unordered_map<std::string_view, int> numbers;
  std::vector<std::string> folders;
  std::vector<std::pair<int, int>> rows;  // the folder's number, the row
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string_view cell = grid.Cell(col, r);
    if (cell.empty()) continue;
    const auto [it, added] =
        numbers.try_emplace(FolderPart(cell), static_cast<int>(folders.size()));
    if (added) folders.emplace_back(it->first);
    rows.emplace_back(it->second, r);
  }
  numbers = {};
  std::vector<size_t> ends(folders.size() + 1, 0);
  for (const auto& row : rows) ++ends[static_cast<size_t>(row.first) + 1];
  for (size_t f = 1; f < ends.size(); ++f) ends[f] += ends[f - 1];
  std::vector<int> grouped(rows.size());
  {
    std::vector<size_t> next(ends.begin(), ends.end() - 1);
    for (const auto& [f, r] : rows) grouped[next[static_cast<size_t>(f)]++] = r;
  }
  std::vector<std::pair<int, int>>().swap(rows);

  RealPaths paths(base, disk);
  int changed = 0;
  for (size_t f = 0; f < folders.size(); ++f) {
    const std::optional<std::string> realFolder = paths.Folder(folders[f]);
    if (!realFolder) continue;
    // Listed once for all its rows.
    const DirectoryFiles dir(paths.PathOf(*realFolder), kSeparator, &disk);
    // A row changed here is never looked at again: the views of the others stay good.
    for (size_t i = ends[f]; i < ends[f + 1]; ++i) {
      const int r = grouped[i];
      const std::string_view name = NamePart(grid.Cell(col, r));
      if (std::optional<std::string> real = RealPath(folders[f], *realFolder, dir, name)) {
        grid.SetCell(col, r, std::move(*real));
        ++changed;
      }
    }
  }
  return changed;
}

}  // namespace

int TakeRealNames(FileGrid& grid, const ListFolders& folders, Disk& disk) {
  return TakeColumn(grid, kColPath, folders.files, disk) +
         TakeColumn(grid, kColPicture, folders.images, disk) +
         TakeColumn(grid, kColDescription, folders.texts, disk);
}

}  // namespace zentrova
