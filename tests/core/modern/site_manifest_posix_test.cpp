// Stale files of the modern site are removed only inside the HTML folder: never through a
// folder of the site that has become a link leading out of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/disk.h"
#include "base/errors.h"
#include "modern/modern_site.h"
#include "modern/site_manifest.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(StaleSiteFiles, AreNeverRemovedThroughALink) {
  TempDir dir;
  const fs::path html = dir.Path() / "html";
  const fs::path outside = dir.Path() / "outside";
  WriteBytes(outside / "a.html", "the user's own");
  WriteBytes(html / "folders/1.html", "stale");
  fs::create_directory_symlink(outside, html / "files");
  Disk disk;
  const std::vector<std::string> removed =
      RemoveStaleSiteFiles(html.string(), {"files/a.html", "folders/1.html"}, {"index.html"}, disk);
  EXPECT_EQ(removed, (std::vector<std::string>{(html / "folders/1.html").string()}));
  EXPECT_EQ(ReadBytes(outside / "a.html"), "the user's own");
  EXPECT_TRUE(fs::is_symlink(html / "files"));
}

// The writer itself refuses, whoever calls it: nothing goes through a folder of the site that
// is a link.
TEST(StaleSiteFiles, TheWriterWritesNothingThroughALinkedFolder) {
  TempDir dir;
  const fs::path html = dir.Path() / "html";
  const fs::path outside = dir.Path() / "outside";
  fs::create_directories(outside);
  fs::create_directories(html);
  fs::create_directory_symlink(outside, html / "assets");
  PageOptions options;
  options.htmlDir = html.string();
  options.filesDir = (dir.Path() / "files").string();
  options.textsDir = (dir.Path() / "texts").string();
  ModernOptions modern;
  modern.datePattern = "%d.%m.%y";
  EXPECT_THROW(WriteModernSite(testing::MakeGrid({{"A", "a.zip", "1", "01.01.24", "", "a.txt"}}),
                               options, modern),
               IoError);
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_EQ(testing::ListTree(html), (std::vector<std::string>{"assets"}));
}

}  // namespace
}  // namespace zentrova
