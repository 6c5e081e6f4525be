// A tree deeper than the system's limit on the length of a path: every file is listed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

constexpr int kLevels = 30;
const std::string kFolderName(200, 'd');  // 30 levels: some 6,000 bytes of path

// Makes files/ddd.../ddd.../... kLevels deep with one file per level, each step relative to
// the folder above it: the whole path is too long for one call.
void MakeDeepTree(const fs::path& root) {
  fs::create_directories(root / "files");
  int dir = ::open((root / "files").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  for (int level = 0; level < kLevels; ++level) {
    const std::string file = "f" + std::to_string(level) + ".zip";
    const int fd = ::openat(dir, file.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "z", 1), 1);
    ::close(fd);
    ASSERT_EQ(::mkdirat(dir, kFolderName.c_str(), 0755), 0);
    const int next = ::openat(dir, kFolderName.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(dir);
    ASSERT_GE(next, 0);
    dir = next;
  }
  ::close(dir);
}

TEST(DeepTree, EveryFileBelowTheLimitIsListed) {
  TempDir dir;
  struct RemoveDeep {  // the folder's own clean-up walks by path, which cannot reach so deep
    const TempDir& dir;
    ~RemoveDeep() { std::system(("rm -rf '" + dir.Str() + "/files'").c_str()); }
  } removeDeep{dir};
  MakeDeepTree(dir.Path());
  const RunResult r =
      RunProgram({"--source", "files", "--subdirs", "--html", "html", "--save-dirinfo", "list.txt"},
                 dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string list = ReadBytes(dir.Path() / "list.txt");
  // Each file's title (its base name) is in the list; its path, cut to a DIRINFO field's
  // 253 characters, is not what tells.
  for (int level = 0; level < kLevels; ++level) {
    EXPECT_TRUE(Contains(list, "\"f" + std::to_string(level) + "\"")) << level;
  }
  const std::string page = ReadBytes(dir.Path() / "html/list.htm");
  EXPECT_TRUE(Contains(page, "f" + std::to_string(kLevels - 1) + ".zip"));
}

}  // namespace
}  // namespace zentrova::cli::testing
