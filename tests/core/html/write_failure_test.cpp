// A write that fails part way leaves the earlier page as it was and no temporary file.

#include <gtest/gtest.h>

#include "base/errors.h"
#include "html/writers.h"
#include "site_fixture.h"
#include "support/file_helpers.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using namespace testing;

#ifdef __linux__
// /proc/self/mem opens for reading but its first bytes cannot be read, so the description
// read fails after the page has begun.
constexpr const char* kUnreadableDir = "/proc/self";
constexpr const char* kUnreadableName = "mem";

TEST(WriteFailure, ListPageKeepsTheEarlierPage) {
  TempDir out;
  WriteBytes(out / "list.htm", "earlier");
  PageOptions options = SiteOptions();
  options.textsDir = kUnreadableDir;
  // Enough rows before the failing one that part of the page has reached the disk.
  std::vector<std::vector<std::string>> rows(3000, {"T", "f.zip", "1", "", "", "none.txt"});
  rows.push_back({"T", "f.zip", "1", "", "", kUnreadableName});
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm").Answer(true);
  EXPECT_THROW(WriteListPage(MakeGrid(rows), options, prompts), IoError);
  EXPECT_EQ(ReadBytes(out / "list.htm"), "earlier");
  EXPECT_EQ(Entries(out.Path()), std::set<std::string>{"list.htm"});
}

TEST(WriteFailure, FilePagesStopAtTheFailingRow) {
  TempDir out;
  WriteBytes(out / "mem.htm", "earlier");
  PageOptions options = SiteOptions();
  options.textsDir = kUnreadableDir;
  const FileGrid grid = MakeGrid({{"A", "a.zip", "1", "", "", "first.txt"},
                                  {"B", "b.zip", "1", "", "", kUnreadableName},
                                  {"C", "c.zip", "1", "", "", "third.txt"}});
  ScriptedPrompts prompts;
  prompts.Save(out / "first.htm").Save(out / "mem.htm").Answer(true);
  EXPECT_THROW(WriteFilePages(grid, options, prompts), IoError);
  EXPECT_EQ(ReadBytes(out / "mem.htm"), "earlier");
  EXPECT_EQ(Entries(out.Path()), (std::set<std::string>{"first.htm", "mem.htm"}));
  EXPECT_EQ(prompts.Asked().size(), 3u);  // the third row is not offered
}
#endif

}  // namespace
}  // namespace zentrova
