// The modern site's own files and folders (the manifest, assets/, files/, folders/, data/,
// its pages): a link, a FIFO or a file where the site writes is refused before anything is
// written, even with --force, and --check names it; nothing is written or removed through a
// link that may lead out of the HTML folder. (Links and FIFOs are made where names are POSIX.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "support/platform_files.h"

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

struct SiteTree {
  TempDir dir;
  fs::path root = fs::canonical(dir.Path());
  fs::path html = root / "html";
  fs::path outside = root / "outside";
  SiteTree() {
    WriteBytes(root / "files/a.zip", "a");
    WriteBytes(root / "files/b.zip", "b");
    WriteBytes(outside / "index.html", "the user's own");
    WriteBytes(outside / "site.css", "the user's own");
    WriteBytes(outside / "a.html", "the user's own");
    fs::create_directories(html);
  }
  RunResult Run(const Args& extra) const {
    Args args = {"--site", "modern", "--source", "files", "--html", "html", "--separate"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args, root);
  }
  std::vector<std::string> Outside() const { return ListTree(outside); }
};

struct FolderCase {
  const char* what;
  std::function<fs::path(const SiteTree&)> place;  // returns the path refused
};

TEST(SiteFolders, WhatIsNotTheSitesOwnIsRefusedBeforeAnythingIsWritten) {
  const FolderCase cases[] = {
      {"assets/ a link out",
       [](const SiteTree& t) {
         fs::create_directory_symlink(t.outside, t.html / "assets");
         return t.html / "assets";
       }},
      {"files/ a link out",
       [](const SiteTree& t) {
         fs::create_directory_symlink(t.outside, t.html / "files");
         return t.html / "files";
       }},
      {"data/ a file",
       [](const SiteTree& t) {
         WriteBytes(t.html / "data", "a file");
         return t.html / "data";
       }},
      {"the manifest a link out",
       [](const SiteTree& t) {
         fs::create_symlink(t.outside / "index.html", t.html / ".zentrova-site");
         return t.html / ".zentrova-site";
       }},
      {"the manifest a FIFO",
       [](const SiteTree& t) {
         MakeFifo(t.html / ".zentrova-site");
         return t.html / ".zentrova-site";
       }},
      {"the manifest a folder",
       [](const SiteTree& t) {
         fs::create_directories(t.html / ".zentrova-site");
         return t.html / ".zentrova-site";
       }},
      {"the entry page a link out",
       [](const SiteTree& t) {
         fs::create_symlink(t.outside / "index.html", t.html / "index.html");
         return t.html / "index.html";
       }},
      {"a file's page a link out",
       [](const SiteTree& t) {
         fs::create_directories(t.html / "files");
         fs::create_symlink(t.outside / "a.html", t.html / "files/a.html");
         return t.html / "files/a.html";
       }},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    SiteTree t;
    const fs::path refused = c.place(t);
    const std::vector<std::string> before = ListTree(t.html);
    // --check names it as a finding of its own, and writes nothing.
    const RunResult check = t.Run({"--check", "--force"});
    EXPECT_EQ(check.status, 1) << check.out << check.err;
    EXPECT_TRUE(Contains(check.out, "not-a-file\t" + refused.string() + "\t")) << check.out;
    // The run refuses it, with --force too, and writes nothing anywhere.
    const RunResult r = t.Run({"--force"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(Contains(r.err, "the site's own files and folders are not its own here")) << r.err;
    EXPECT_TRUE(Contains(r.err, refused.string() + ": ")) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ListTree(t.html), before);
    EXPECT_EQ(t.Outside(), (std::vector<std::string>{"a.html", "index.html", "site.css"}));
    for (const char* name : {"a.html", "index.html", "site.css"}) {
      EXPECT_EQ(ReadBytes(t.outside / name), "the user's own") << name;
    }
  }
}

// A link to a folder that the HTML folder itself is stays the person's choice.
TEST(SiteFolders, AnHtmlFolderThatIsALinkIsWrittenAsAnyOther) {
  SiteTree t;
  fs::remove(t.html);
  fs::create_directories(t.root / "real");
  fs::create_directory_symlink(t.root / "real", t.html);
  const RunResult r = t.Run({});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(t.root / "real/index.html"));
}

}  // namespace
}  // namespace zentrova::cli::testing
