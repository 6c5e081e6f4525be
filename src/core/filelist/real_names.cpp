#include "filelist/real_names.h"

#include <algorithm>
#include <memory>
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

  // The real spelling of rel ("/" between its parts), or nothing when it stays as written.
  std::optional<std::string> Resolve(std::string_view rel) {
    if (base_.empty() || rel.empty()) return std::nullopt;
    const size_t slash = rel.rfind('/');
    const std::string folder(rel.substr(0, slash == std::string_view::npos ? 0 : slash));
    const std::string_view name = slash == std::string_view::npos ? rel : rel.substr(slash + 1);
    const std::optional<std::string> realFolder = Folder(folder);
    if (!realFolder) return std::nullopt;
    const DirectoryFiles& dir = Listing(*realFolder);
    std::string realName;
    if (!dir.Exists(name)) {
      realName = dir.OnlyEntryInOtherCase(name);
      if (realName.empty()) return std::nullopt;
    } else if (*realFolder == folder) {
      return std::nullopt;  // there as written
    } else {
      realName = name;
    }
    return realFolder->empty() ? realName : *realFolder + "/" + realName;
  }

 private:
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

  // The lookup of a real folder; the one of the last folder asked for is kept.
  const DirectoryFiles& Listing(const std::string& realFolder) {
    if (!current_ || currentFolder_ != realFolder) {
      current_.reset();
      current_ = std::make_unique<DirectoryFiles>(PathOf(realFolder), kSeparator, &disk_);
      currentFolder_ = realFolder;
    }
    return *current_;
  }

  std::string PathOf(const std::string& realFolder) const {
    if (realFolder.empty()) return base_;
    std::string rel = realFolder;
    std::replace(rel.begin(), rel.end(), '/', kSeparator);
    return JoinPath(base_, rel);
  }

  std::string base_;
  Disk& disk_;
  std::unordered_map<std::string, std::optional<std::string>> folders_;
  std::unique_ptr<DirectoryFiles> current_;
  std::string currentFolder_;
};

std::string_view FolderPart(std::string_view rel) {
  const size_t slash = rel.rfind('/');
  return rel.substr(0, slash == std::string_view::npos ? 0 : slash);
}

// Takes the real names of one column, its rows taken folder by folder so that each folder
// is listed once.
int TakeColumn(FileGrid& grid, int col, const std::string& base, Disk& disk) {
  if (base.empty()) return 0;
  // Each row's folder cut out once, not at every comparison of the sort.
  std::vector<std::pair<std::string_view, int>> rows;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string_view cell = grid.Cell(col, r);
    if (!cell.empty()) rows.emplace_back(FolderPart(cell), r);
  }
  const auto byFolder = [](const auto& a, const auto& b) { return a.first < b.first; };
  // Often in order already: a column of names without folders, a list written folder by
  // folder.
  if (!std::is_sorted(rows.begin(), rows.end(), byFolder)) {
    std::stable_sort(rows.begin(), rows.end(), byFolder);
  }
  RealPaths paths(base, disk);
  int changed = 0;
  // A row changed below is never looked at again: the views of the others stay good.
  for (const auto& [folder, r] : rows) {
    if (std::optional<std::string> real = paths.Resolve(grid.Cell(col, r))) {
      grid.SetCell(col, r, std::move(*real));
      ++changed;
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
