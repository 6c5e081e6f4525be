// The scan lists the whole tree before it looks at the files; what it lists must still be
// what a folder holds when the scan reaches it, descriptions it created on the way included.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::ColumnTexts;
using testing::WriteBytes;

// The descriptions folder inside the tree, its texts not excluded: descriptions created for
// the files of earlier folders are in it when the scan gets there, and are listed as files.
TEST(ScanTreeOrder, DescriptionsCreatedBeforeTheirFolderIsReachedAreListed) {
  testing::TempDir t;
  WriteBytes(t.Path() / "a.zip");
  WriteBytes(t.Path() / "m/b.zip");
  WriteBytes(t.Path() / "z/old.txt", "Old\r\n");
  ScanOptions o;
  o.root = t.Str();
  o.subDirectories = true;
  o.textsDir = (t.Path() / "z").string();
  o.createTexts = true;
  o.exceptMask = false;
  FileGrid grid;
  ASSERT_EQ(ScanDirectory(grid, o), 5);
  grid.SortGrid(kColPath);
  EXPECT_EQ(ColumnTexts(grid, kColPath),
            (std::vector<std::string>{"a.zip", "m/b.zip", "z/a.txt", "z/b.txt", "z/old.txt"}));
  // The created ones describe themselves, made when their own turn came.
  EXPECT_TRUE(fs::exists(t.Path() / "z" / "a.txt"));
  EXPECT_TRUE(fs::exists(t.Path() / "z" / "old.txt"));
}

#ifndef _WIN32

// Folders stay open from their listing up to a part of the descriptor limit; the rest are
// opened again. With a low limit both happen in one scan, and neither changes the list.
TEST(ScanTreeOrder, FoldersKeptOpenOrOpenedAgainGiveTheSameList) {
  testing::TempDir t;
  std::vector<std::string> expected;
  std::string folder;
  for (int level = 0; level < 40; ++level) {
    folder += (folder.empty() ? "" : "/") + std::string("d") + std::to_string(level);
    WriteBytes(t.Path() / (folder + "/x.zip"));
    WriteBytes(t.Path() / (folder + "/side" + std::to_string(level) + "/x.zip"));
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
    o.root = t.Str();
    o.subDirectories = true;
    FileGrid grid;
    // All titles are "x": the sort by title leaves the rows in the order of the scan.
    if (ScanDirectory(grid, o) != 80) _exit(3);
    _exit(ColumnTexts(grid, kColPath) == order ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

#endif

}  // namespace
}  // namespace zentrova
