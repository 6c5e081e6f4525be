// A tree deeper than the system's limit on the length of a path: every file is listed.
#include "deep_tree.h"

#include <string>

#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

const std::string kFolderName(200, 'd');

TEST(DeepTree, EveryFileBelowTheLimitIsListed) {
  const int levels = DeepTreeLevels();
  TempDir dir;
  struct RemoveDeep {  // the temporary folder's own clean-up cannot reach so deep
    const TempDir& dir;
    ~RemoveDeep() { RemoveDeepTree(dir.Path()); }
  } removeDeep{dir};
  ASSERT_NO_THROW(MakeDeepTree(dir.Path(), levels, kFolderName));
  const RunResult r =
      RunProgram({"--source", "files", "--subdirs", "--html", "html", "--save-dirinfo", "list.txt"},
                 dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The DIRINFO file cuts the deep paths, and says so first; nothing else is amiss.
  EXPECT_EQ(r.err.rfind("zentrova-cli: warning: ", 0), 0u) << r.err;
  for (const std::string& line : Lines(r.err)) {
    if (line.rfind("  row ", 0) != 0) continue;
    EXPECT_EQ(line.substr(line.size() - 27), "cells cut to 253 characters") << line;
  }
  const std::string list = ReadBytes(dir.Path() / "list.txt");
  // Each file's title (its base name) is in the list; its path, cut to a DIRINFO field's
  // 253 characters, is not what tells.
  for (int level = 0; level < levels; ++level) {
    EXPECT_TRUE(Contains(list, "\"f" + std::to_string(level) + "\"")) << level;
  }
  const std::string page = ReadBytes(dir.Path() / "html/list.htm");
  EXPECT_TRUE(Contains(page, "f" + std::to_string(levels - 1) + ".zip"));
}

}  // namespace
}  // namespace zentrova::cli::testing
