/*
 * Derives a folder tree from the rows' paths and lays it out as pages of a site plan. FolderTree
 * numbers folders as they are met; PlanFolders then sorts siblings, renumbers everything depth
 * first and moves the folders into the plan. Rows are attached only after that, and counts, sizes
 * and newest dates are added up from the leaves to the root. Two numberings exist along the way,
 * and newIndex is the bridge from the first to the second.
 */
#include "modern/site_folders.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "base/name_rules.h"
#include "base/strconv.h"

namespace zentrova {
namespace {

// The folders as they are met, before they are put in page order.
class FolderTree {
 public:
  // Folder 0 is the root, made up front: it takes the rows whose path has no separator.
  explicit FolderTree(char separator) : separator_(separator) { folders_.emplace_back(); }

  // The folder of a row's path, made with its parents when new.
  int FolderOf(std::string_view relPath) {
    const size_t cut = LastSeparator(relPath);
    if (cut == std::string_view::npos) return 0;
    return Find(relPath.substr(0, cut));
  }

  std::vector<SiteFolder>& Folders() { return folders_; }

 private:
  // A slash always separates, besides the given separator, and the later of the two wins: with a
  // backslash as separator, a\b/c.txt is cut at position 3, leaving a\b.
  size_t LastSeparator(std::string_view path) const {
    const size_t slash = path.rfind('/');
    const size_t own = separator_ == '/' ? std::string_view::npos : path.rfind(separator_);
    if (slash == std::string_view::npos) return own;
    if (own == std::string_view::npos) return slash;
    return std::max(slash, own);
  }

  // Gives the number of the folder at path, making it and any missing parents first. Paths are
  // compared byte for byte, so spellings that differ in case or separator are different folders.
  int Find(std::string_view path) {
    // Rows of one folder mostly come together: the last answer is asked first.
    if (last_ > 0 && folders_[static_cast<size_t>(last_)].path == path) return last_;
    if (const auto it = index_.find(std::string(path)); it != index_.end()) {
      last_ = it->second;
      return last_;
    }
    const size_t cut = LastSeparator(path);
    // The parent must exist before the folder is appended: the recursive call may grow folders_,
    // which would leave a reference taken earlier dangling.
    const int parent = cut == std::string_view::npos ? 0 : Find(path.substr(0, cut));
    const int f = static_cast<int>(folders_.size());
    SiteFolder& folder = folders_.emplace_back();
    folder.path = std::string(path);
    folder.parent = parent;
    folders_[static_cast<size_t>(parent)].folders.push_back(f);
    index_.emplace(folders_[static_cast<size_t>(f)].path, f);
    last_ = f;
    return f;
  }

  char separator_;
  std::vector<SiteFolder> folders_;
  std::unordered_map<std::string, int> index_;
  int last_ = 0;
};

// The name a folder is sorted and shown by: its last part.
std::string_view LastPart(std::string_view path, char separator) {
  size_t start = path.size();
  while (start > 0 && path[start - 1] != '/' && path[start - 1] != separator) --start;
  return path.substr(start);
}

}  // namespace

// Needs plan.rows and a positive plan.pageRows set beforehand. Grid rows count from 1, while
// rowFolder and rowEntry are indexed from 0, hence the r - 1 throughout.
void PlanFolders(const FileGrid& grid, char separator, const DateOrder& order,
                 ModernSitePlan& plan) {
  FolderTree tree(separator);
  std::vector<int32_t> folderOf(static_cast<size_t>(plan.rows));
  for (int r = 1; r <= plan.rows; ++r) {
    folderOf[static_cast<size_t>(r - 1)] = tree.FolderOf(grid.Cell(kColPath, r));
  }
  std::vector<SiteFolder>& met = tree.Folders();

  // Subfolders by name (letter case folded, then bytes), then page order: each folder
  // before its subfolders, depth first, without recursion (a tree may be deep).
  for (SiteFolder& folder : met) {
    if (folder.folders.size() < 2) continue;
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(folder.folders.size());
    for (const int f : folder.folders) {
      // The folded key is made once per subfolder, not at each comparison of the sort.
      keyed.emplace_back(NameCaseKey(LastPart(met[static_cast<size_t>(f)].path, separator)), f);
    }
    std::sort(keyed.begin(), keyed.end(), [&met](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      // Names such as "Docs" and "docs" may fold alike; the full paths are distinct, so the order
      // never depends on the order of the rows.
      return met[static_cast<size_t>(a.second)].path < met[static_cast<size_t>(b.second)].path;
    });
    for (size_t i = 0; i < keyed.size(); ++i) folder.folders[i] = keyed[i].second;
  }
  std::vector<int> newIndex(met.size());
  std::vector<int> pageOrder;
  pageOrder.reserve(met.size());
  std::vector<int> stack = {0};
  while (!stack.empty()) {
    const int f = stack.back();
    stack.pop_back();
    newIndex[static_cast<size_t>(f)] = static_cast<int>(pageOrder.size());
    pageOrder.push_back(f);
    const std::vector<int>& subs = met[static_cast<size_t>(f)].folders;
    // Pushed last to first, so that the first subfolder is popped next and its whole subtree is
    // numbered before its next sibling.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) stack.push_back(*it);
  }
  plan.folders.clear();
  plan.folders.reserve(met.size());
  for (const int f : pageOrder) {
    SiteFolder& folder = plan.folders.emplace_back(std::move(met[static_cast<size_t>(f)]));
    // Parent and subfolder numbers still refer to the order of meeting; they can be translated
    // only now that newIndex is filled for all folders.
    if (folder.parent >= 0) folder.parent = newIndex[static_cast<size_t>(folder.parent)];
    for (int& sub : folder.folders) sub = newIndex[static_cast<size_t>(sub)];
  }

  // Each row in its folder; then the totals, deepest folders first (page order reversed
  // puts every folder after its subfolders).
  plan.rowFolder.resize(static_cast<size_t>(plan.rows));
  plan.rowEntry.resize(static_cast<size_t>(plan.rows));
  for (int r = 1; r <= plan.rows; ++r) {
    const int f = newIndex[static_cast<size_t>(folderOf[static_cast<size_t>(r - 1)])];
    SiteFolder& folder = plan.folders[static_cast<size_t>(f)];
    plan.rowFolder[static_cast<size_t>(r - 1)] = f;
    folder.rows.push_back(r);
    ++folder.filesBelow;
    int64_t size = 0;
    // A size that does not parse, or is zero or less, adds nothing, though the row still counts as
    // a file.
    if (TryStrToInt64(grid.Cell(kColSize, r), size) && size > 0) folder.sizeBelow += size;
    folder.newestBelow = std::max(folder.newestBelow, DateSortKey(grid.Cell(kColDate, r), order));
  }
  for (auto it = plan.folders.rbegin(); it != plan.folders.rend(); ++it) {
    SiteFolder& folder = *it;
    const size_t entries = folder.Entries();
    // Rounded up, and at least one page even for a folder without entries: 5 entries at 2 a page
    // give (5 + 2 - 1) / 2 = 3.
    folder.pages =
        std::max<int>(1, static_cast<int>((entries + static_cast<size_t>(plan.pageRows) - 1) /
                                          static_cast<size_t>(plan.pageRows)));
    // A folder lists its subfolders first, then its rows: with 3 subfolders, its first row is
    // entry 3, counting from 0.
    for (size_t i = 0; i < folder.rows.size(); ++i) {
      plan.rowEntry[static_cast<size_t>(folder.rows[i] - 1)] =
          static_cast<int32_t>(folder.folders.size() + i);
    }
    // The root has no parent to add to. For the others the totals are already final here, as their
    // own subfolders came earlier in this loop.
    if (folder.parent < 0) continue;
    SiteFolder& parent = plan.folders[static_cast<size_t>(folder.parent)];
    parent.filesBelow += folder.filesBelow;
    parent.sizeBelow += folder.sizeBelow;
    parent.newestBelow = std::max(parent.newestBelow, folder.newestBelow);
  }
}

}  // namespace zentrova
