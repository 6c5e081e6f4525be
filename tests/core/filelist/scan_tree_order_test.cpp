// The scan lists the whole tree before it looks at the files; what it lists must still be
// what a folder holds when the scan reaches it, descriptions it created on the way included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "filelist/file_grid.h"
#include "filelist/scanner.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zentrova {
namespace {

namespace fs = std::filesystem;

struct Tree {
  fs::path dir;
  Tree() {
    std::random_device rd;
    dir = fs::temp_directory_path() /
          ("zentrova-order-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  ~Tree() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& name, const std::string& text = "") const {
    const fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
};

std::vector<std::string> Paths(const FileGrid& grid) {
  std::vector<std::string> out;
  for (int r = 1; r < grid.RowCount(); ++r) out.push_back(grid.Cell(2, r));
  return out;
}

// The descriptions folder inside the tree, its texts not excluded: descriptions created for
// the files of earlier folders are in it when the scan gets there, and are listed as files.
TEST(ScanTreeOrder, DescriptionsCreatedBeforeTheirFolderIsReachedAreListed) {
  Tree t;
  t.Write("a.zip");
  t.Write("m/b.zip");
  t.Write("z/old.txt", "Old\r\n");
  ScanOptions o;
  o.root = t.dir.string();
  o.subDirectories = true;
  o.textsDir = (t.dir / "z").string();
  o.createTexts = true;
  o.exceptMask = false;
  FileGrid grid;
  ASSERT_EQ(ScanDirectory(grid, o), 5);
  grid.SortGrid(2);
  EXPECT_EQ(Paths(grid),
            (std::vector<std::string>{"a.zip", "m/b.zip", "z/a.txt", "z/b.txt", "z/old.txt"}));
  // The created ones describe themselves, made when their own turn came.
  EXPECT_TRUE(fs::exists(t.dir / "z" / "a.txt"));
  EXPECT_TRUE(fs::exists(t.dir / "z" / "old.txt"));
}

#ifndef _WIN32

// Folders stay open from their listing up to a part of the descriptor limit; the rest are
// opened again. With a low limit both happen in one scan, and neither changes the list.
TEST(ScanTreeOrder, FoldersKeptOpenOrOpenedAgainGiveTheSameList) {
  Tree t;
  std::vector<std::string> expected;
  std::string folder;
  for (int level = 0; level < 40; ++level) {
    folder += (folder.empty() ? "" : "/") + std::string("d") + std::to_string(level);
    t.Write(folder + "/x.zip");
    t.Write(folder + "/side" + std::to_string(level) + "/x.zip");
    expected.push_back(folder + "/x.zip");
  }
  // Depth first: a folder's own file, then its subfolders in name order (d... before side...).
  std::vector<std::string> order;
  for (int level = 0; level < 40; ++level) order.push_back(expected[level]);
  for (int level = 39; level >= 0; --level) {
    const std::string side = expected[level].substr(0, expected[level].size() - 6) + "/side" +
                             std::to_string(level) + "/x.zip";
    order.push_back(side);
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit low{32, 32};
    if (setrlimit(RLIMIT_NOFILE, &low) != 0) _exit(2);
    ScanOptions o;
    o.root = t.dir.string();
    o.subDirectories = true;
    FileGrid grid;
    // All titles are "x": the sort by title leaves the rows in the order of the scan.
    if (ScanDirectory(grid, o) != 80) _exit(3);
    _exit(Paths(grid) == order ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

#endif

}  // namespace
}  // namespace zentrova
