// What the writers do with what they find on disk: pipes, long names, links, empty boxes,
// pages that did not change.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "base/errors.h"
#include "html/writers.h"
#include "site_fixture.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/platform_files.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using namespace testing;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

PageOptions OptionsInto(const TempDir& out, const TempDir& texts) {
  PageOptions o = SiteOptions();
  o.htmlDir = out.Str();
  o.textsDir = texts.Str();
  return o;
}

// A FIFO where a description is looked for counts as a file that cannot be opened: the page
// shows the fallback line and nothing waits for a writer at its other end.
TEST(FileSystemFaults, FifoAsADescriptionGivesTheFallbackLine) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no FIFOs";
  TempDir out, texts;
  ASSERT_TRUE(testing::MakeFifo(texts / "pipe.txt"));
  const FileGrid grid = MakeGrid({{"Piped", "pipe.zip", "10", "", "", "pipe.txt"}});
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm");
  WriteListPage(grid, OptionsInto(out, texts), prompts);
  EXPECT_TRUE(Contains(ReadBytes(out / "list.htm"), "pipe.zip\r\n</TD>"))
      << ReadBytes(out / "list.htm");

  PageOptions separate = OptionsInto(out, texts);
  separate.separateFiles = true;
  prompts.Save(out / "pipe.htm");
  EXPECT_EQ(WriteFilePages(grid, separate, prompts).size(), 1u);
  EXPECT_TRUE(Contains(ReadBytes(out / "pipe.htm"), "pipe.zip\r\n</TD>"));
}

// A FIFO in the place of a page is no page that exists (no question, no wait), nor one the
// writer may replace: it stays, and the page is refused.
TEST(FileSystemFaults, FifoInThePlaceOfAPageIsRefusedWithoutAQuestion) {
  if (!testing::HasPosixFiles()) GTEST_SKIP() << "Windows has no FIFOs";
  TempDir out, texts;
  ASSERT_TRUE(testing::MakeFifo(out / "list.htm"));
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm");
  EXPECT_THROW(WriteListPage(SiteGrid(), OptionsInto(out, texts), prompts), IoError);
  EXPECT_EQ(prompts.Asked(), std::vector<std::string>{"save: " + (out / "list.htm")});
  EXPECT_TRUE(std::filesystem::is_fifo(out / "list.htm"));
  EXPECT_EQ(Entries(out.Path()), std::set<std::string>{"list.htm"});
}

TEST(FileSystemFaults, PerFilePageWithTheLongestLegalName) {
  TempDir out, texts;
  const std::string base(251, 'n');  // the page name is 255 bytes, the most a name holds
  WriteBytes(texts / (base + ".txt"), "Long\r\nOne line\r\n");
  const FileGrid grid = MakeGrid({{"Long", base + ".zip", "10", "", "", base + ".txt"}});
  PageOptions o = OptionsInto(out, texts);
  o.separateFiles = true;
  ScriptedPrompts prompts;
  prompts.Save(out / (base + ".htm"));
  EXPECT_EQ(WriteFilePages(grid, o, prompts), std::vector<std::string>{out / (base + ".htm")});
  EXPECT_TRUE(Contains(ReadBytes(out / (base + ".htm")), "One line<BR>"));
  EXPECT_EQ(Entries(out.Path()), std::set<std::string>{base + ".htm"});
}

// An empty descriptions or pictures box names no folder, not the root one: a description
// name that would reach a file from "/" finds nothing.
TEST(FileSystemFaults, EmptyBoxesNameNoFolder) {
  TempDir out;
  const FileGrid grid =
      MakeGrid({{"Passwords", "passwd.zip", "10", "", "etc/passwd", "etc/passwd"}});
  PageOptions o = SiteOptions();
  o.htmlDir = out.Str();
  o.textsDir = "";
  o.imagesDir = "";
  o.picture = true;
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm");
  WriteListPage(grid, o, prompts);
  const std::string page = ReadBytes(out / "list.htm");
  EXPECT_FALSE(Contains(page, "root:")) << page;
  EXPECT_FALSE(Contains(page, "<IMG")) << page;
  EXPECT_TRUE(Contains(page, "passwd.zip\r\n</TD>")) << page;
}

TEST(FileSystemFaults, PageThatIsALinkKeepsTheLink) {
  if (!testing::HasPosixFiles())
    GTEST_SKIP() << "on Windows only administrators make symbolic links";
  TempDir out, texts, elsewhere;
  WriteBytes(elsewhere / "list.htm", "earlier");
  constexpr fs::perms kMode =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(elsewhere / "list.htm", kMode);
  fs::create_symlink(elsewhere / "list.htm", out / "list.htm");
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm").Answer(true);
  WriteListPage(SiteGrid(), OptionsInto(out, texts), prompts);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(out / "list.htm")));
  EXPECT_TRUE(Contains(ReadBytes(elsewhere / "list.htm"), "</HTML>"));
  EXPECT_EQ(fs::status(elsewhere / "list.htm").permissions() & fs::perms::all, kMode);
}

// Upload tools send what changed by its time stamp: a page written again with the same bytes
// keeps it. The question is still asked first.
TEST(FileSystemFaults, UnchangedPageKeepsItsTimeStamp) {
  TempDir out, texts;
  ScriptedPrompts prompts;
  prompts.Save(out / "list.htm");
  WriteListPage(SiteGrid(), OptionsInto(out, texts), prompts);
  const auto earlier = fs::last_write_time(out / "list.htm") - std::chrono::hours(2);
  fs::last_write_time(out / "list.htm", earlier);

  prompts.Save(out / "list.htm").Answer(true);
  EXPECT_EQ(WriteListPage(SiteGrid(), OptionsInto(out, texts), prompts).size(), 1u);
  EXPECT_EQ(prompts.Asked().back(), "confirm: Rewrite file " + (out / "list.htm") + "?");
  EXPECT_EQ(fs::last_write_time(out / "list.htm"), earlier);

  PageOptions other = OptionsInto(out, texts);
  other.russian = !other.russian;
  prompts.Save(out / "list.htm").Answer(true);
  WriteListPage(SiteGrid(), other, prompts);
  EXPECT_NE(fs::last_write_time(out / "list.htm"), earlier);
}

}  // namespace
}  // namespace zentrova
