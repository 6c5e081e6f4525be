// zentrova-cli --site modern: the modern site from the batch program, its second run and
// its check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "modern/picture_thumbnail.h"
#include "modern/thumbnails.h"
#include "support/picture_fixtures.h"

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

// files/ with three described files (one Cyrillic name) and a picture; the site goes to html/.
struct ModernTree {
  TempDir dir;
  // Resolved through symbolic links, so that the paths the tests expect in the output match where
  // the temporary folder is itself reached by a link. The folder must exist by then, which is why
  // dir comes first.
  fs::path root = fs::canonical(dir.Path());
  ModernTree() {
    WriteBytes(root / "files/readme.doc", "r");
    WriteBytes(root / "files/tool.zip", "tool");
    WriteBytes(root / FsPath("files/архив.rar"), "archive");
    WriteBytes(root / "texts/readme.txt", "Readme\r\nAbout the collection.\r\n");
    // The markup in the title is deliberate: the heading is to keep it, while the picture's alt
    // text must drop it.
    WriteBytes(root / "texts/tool.txt", "Tool <b>kit</b>\r\nПакует файлы.\r\n");
    WriteBytes(root / FsPath("texts/архив.txt"), "Архив\r\nСтарые программы.\r\n");
    // Belongs to tool.zip by its stem; the other two files have no picture.
    WriteBytes(root / "pics/tool.gif", zentrova::testing::TinyGif());
  }
  RunResult Run(const Args& extra) const {
    // The shared part of every command line. All its paths are relative to root, and --columns
    // asks for the picture and description, which the page tests look for.
    Args args = {"--site",  "modern", "--source",  "files",
                 "--texts", "texts",  "--images",  "pics",
                 "--html",  "html",   "--columns", "title,file,size,date,picture,description"};
    // A test's own options follow the shared ones, so the same tree can be run again and again
    // with different additions.
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args, root);
  }
};

TEST(Modern, WritesTheWholeSiteAndListsItsFiles) {
  ModernTree t;
  // The site's pages; its thumbnails are tried below.
  const RunResult r = t.Run({"--page-rows", "2", "--separate", "--no-thumbnails"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The tree holds 24 entries. Without the folders assets, data and files, and without
  // .zentrova-site, 20 are left, which is the number of lines the program must print.
  EXPECT_EQ(ListTree(t.root / "html"), (std::vector<std::string>{".zentrova-site",
                                                                 "assets",
                                                                 "assets/site.css",
                                                                 "assets/site.js",
                                                                 "data",
                                                                 "data/grams-0.js",
                                                                 "data/index.js",
                                                                 "data/more-0.js",
                                                                 "data/order-date-asc-0.js",
                                                                 "data/order-date-desc-0.js",
                                                                 "data/order-file-asc-0.js",
                                                                 "data/order-file-desc-0.js",
                                                                 "data/order-size-asc-0.js",
                                                                 "data/order-size-desc-0.js",
                                                                 "data/order-title-asc-0.js",
                                                                 "data/order-title-desc-0.js",
                                                                 "data/rows-0.js",
                                                                 "feed.xml",
                                                                 "files",
                                                                 "files/readme.html",
                                                                 "files/tool.html",
                                                                 "files/архив.html",
                                                                 "index-2.html",
                                                                 "index.html"}));
  // Every file but the manifest, one a line.
  EXPECT_EQ(Lines(r.out).size(), 20u);
  EXPECT_TRUE(Contains(r.out, (t.root / Native("html/index.html")).string() + "\n"));
  // Sorted by title as the wizard sorts: Readme, Tool, Архив; the top folder's files are on
  // the entry page, two a page.
  const std::string index = ReadBytes(t.root / "html/index.html");
  // With no title given, the name of the source folder serves. Three rows at two a page make two
  // pages.
  EXPECT_TRUE(Contains(index, "<title>files — страница 1 из 2</title>"));
  EXPECT_TRUE(Contains(index, "<h2 class=\"zt-title\">Tool <b>kit</b></h2>"));
  // The alt text is plain: "Tool <b>kit</b>" becomes "Tool kit". The picture itself stays in its
  // own folder and is linked from there.
  EXPECT_TRUE(Contains(index, "<img src=\"../pics/tool.gif\" alt=\"Tool kit\""));
  EXPECT_TRUE(Contains(index, "<a href=\"files/tool.html\">"));
  EXPECT_TRUE(Contains(index, "<a rel=\"next\" href=\"index-2.html\">"));
  // The third row falls on the second page. Its link holds the name as percent-encoded UTF-8
  // bytes, %D0%B0 for the first letter, while the visible text keeps the letters.
  EXPECT_TRUE(Contains(ReadBytes(t.root / "html/index-2.html"),
                       "<a href=\"../files/%D0%B0%D1%80%D1%85%D0%B8%D0%B2.rar\">архив.rar</a>"));
  // No classic page is written.
  EXPECT_FALSE(fs::exists(t.root / "html/index.htm"));
}

TEST(Modern, SecondRunNeedsNoForceButForeignPagesDo) {
  ModernTree t;
  ASSERT_EQ(t.Run({}).status, 0);
  const std::string list = ReadBytes(t.root / "html/index.html");
  // No --force here: pages left by the program's own earlier run may be replaced, and unchanged
  // input has to give the same bytes again.
  const RunResult again = t.Run({});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadBytes(t.root / "html/index.html"), list);

  // A page of the person's own where the site would write one.
  ModernTree other;
  WriteBytes(other.root / "html/index.html", "mine");
  // One foreign page stops the whole run. The person's file stays as it was, and data/index.js is
  // absent because nothing is written before the refusal.
  const RunResult refused = other.Run({});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Contains(refused.err, "give --force"));
  EXPECT_TRUE(Contains(refused.err, (other.root / Native("html/index.html")).string()));
  EXPECT_EQ(ReadBytes(other.root / "html/index.html"), "mine");
  EXPECT_FALSE(fs::exists(other.root / "html/data/index.js"));
  // With --force the foreign page is replaced along with the rest.
  EXPECT_EQ(other.Run({"--force"}).status, 0);
  EXPECT_NE(ReadBytes(other.root / "html/index.html"), "mine");
}

TEST(Modern, TheTitleIsNeverAPathOfThisMachine) {
  ModernTree t;
  // A file in a subfolder, so that the site also gets a folder page, folders/1.html, to search for
  // the path.
  WriteBytes(t.root / "files/sub/deep.zip", "d");
  struct Case {
    Args extra;
    std::string title;
  };
  // In order: the source folder's name when nothing is given, a given title stripped of its tags,
  // and the top title when it stands alone.
  const std::vector<Case> cases = {
      {{}, "<title>files</title>"},
      {{"--title", "Old <i>programs</i>"}, "<title>Old programs</title>"},
      {{"--top-title", "Top"}, "<title>Top</title>"},
  };
  for (const Case& c : cases) {
    Args args = c.extra;
    // The cases share one tree, so each run writes over the site of the one before.
    args.insert(args.end(), {"--subdirs", "--force"});
    const RunResult r = t.Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string index = ReadBytes(t.root / "html/index.html");
    EXPECT_TRUE(Contains(index, c.title)) << c.title;
    // The full path of the temporary folder must appear neither on the entry page nor on the
    // folder page.
    EXPECT_FALSE(Contains(index, t.root.string())) << c.title;
    EXPECT_FALSE(Contains(ReadBytes(t.root / "html/folders/1.html"), t.root.string()));
  }
  const RunResult classic =
      RunProgram({"--source", "files", "--html", "html", "--title", "x"}, t.root);
  // Status 2 marks an option that does not fit the command line, as against 1 for a refused run or
  // a check with findings.
  EXPECT_EQ(classic.status, 2);
  EXPECT_TRUE(Contains(classic.err, "--title applies to --site modern only"));
}

#ifndef _WIN32
// The Windows build is made without the checksum library.
TEST(Modern, ChecksumsAreShownAndSha256sumAcceptsThem) {
  ModernTree t;
  // The content "abc" is a well-known SHA-256 test value, so the sum below can be written out. The
  // blanks in the folder and file names try the path handling of the sums file too.
  WriteBytes(t.root / "files/sub dir/a b.bin", "abc");
  const RunResult r = t.Run({"--checksums", "--subdirs"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string sums = ReadBytes(t.root / "html/SHA256SUMS");
  // The layout sha256sum reads: the sum, two blanks, then the path. The path is relative to the
  // source folder, with forward slashes.
  EXPECT_TRUE(Contains(
      sums, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  sub dir/a b.bin\n"));
  // One line for each listed file: the three of the tree and a b.bin.
  EXPECT_EQ(Lines(sums).size(), 4u);
  EXPECT_TRUE(Contains(ReadBytes(t.root / "html/folders/1.html"),
                       "<p class=\"zt-sum\">SHA-256 "
                       "<code>ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad</"
                       "code></p>"));
  // The sums hold relative paths, so sha256sum has to start in the source folder. The single
  // quotes keep each path one word for the shell.
  const std::string check = "cd '" + (t.root / "files").string() + "' && sha256sum --quiet -c '" +
                            (t.root / "html/SHA256SUMS").string() + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
  // A file changed since: sha256sum finds it, and the next run sums it anew.
  WriteBytes(t.root / "files/tool.zip", "changed");
  // This failure is expected, so its messages are thrown away to keep the test log readable.
  EXPECT_NE(std::system((check + " 2>/dev/null >/dev/null").c_str()), 0);
  // A sum kept from the first run would let the next sha256sum call fail again.
  ASSERT_EQ(t.Run({"--checksums", "--subdirs"}).status, 0);
  EXPECT_EQ(std::system(check.c_str()), 0);

  const RunResult classic =
      RunProgram({"--source", "files", "--html", "classic", "--checksums"}, t.root);
  EXPECT_EQ(classic.status, 2);
}

TEST(Modern, ASiteInsideItsCollectionNeverListsItself) {
  ModernTree t;
  // The person's own file in the site's folder stays listed; the site's files do not.
  WriteBytes(t.root / "files/site/notes.zip", "n");
  // The site goes into a subfolder of the very folder that is scanned with --subdirs, so its own
  // files lie in the way of the next scan.
  const Args args = {"--site", "modern", "--source",   "files",     "--texts",
                     "texts",  "--html", "files/site", "--subdirs", "--checksums"};
  ASSERT_EQ(RunProgram(args, t.root).status, 0);
  // The second run is the one that counts: at the first scan the site had not been written, so
  // there was nothing of its own to list.
  const RunResult again = RunProgram(args, t.root);
  ASSERT_EQ(again.status, 0) << again.err;
  // Every listed row is in the search data's row pieces and in the sums.
  std::string rows;
  for (const auto& entry : fs::directory_iterator(t.root / "files/site/data")) {
    // rfind with position 0 tests only the start of the name. The rows may be spread over several
    // numbered pieces; the order they are joined in does not matter, as only single paths are
    // looked for.
    if (entry.path().filename().string().rfind("rows-", 0) == 0) rows += ReadBytes(entry.path());
  }
  const std::string sums = ReadBytes(t.root / "files/site/SHA256SUMS");
  // notes.zip shows that the site's folder is not simply skipped: only the files the program wrote
  // there are left out.
  EXPECT_TRUE(Contains(rows, "site/notes.zip"));
  EXPECT_TRUE(Contains(sums, "site/notes.zip"));
  // "site/data/" covers everything in the data folder; the others name single files, the manifest
  // and the sums among them.
  for (const char* own : {"site/index.html", "site/data/", "site/assets/site.css",
                          "site/.zentrova-site", "site/SHA256SUMS", "site/feed.xml"}) {
    EXPECT_FALSE(Contains(rows, own)) << own;
    EXPECT_FALSE(Contains(sums, own)) << own;
  }
}

#endif

TEST(Modern, PicturesShowAsThumbnailsUnlessTurnedOff) {
  ModernTree t;
  // Has to come before the checks, which all expect thumbnails in the output.
  if (!ThumbnailsAvailable()) GTEST_SKIP() << "this build makes no thumbnails";
  WriteBytes(t.root / "files/photo.zip", "p");
  WriteBytes(t.root / "texts/photo.txt", "Photo\r\n");
  // Claims 50000 by 50000, or 2.5 billion pixels, which is over the limit for making a thumbnail.
  WriteBytes(t.root / "pics/photo.gif", zentrova::testing::PngClaiming(50000, 50000));
  // Asked of the program's own naming function, so the test does not depend on how the name is
  // formed.
  const std::string thumb = ThumbnailName("tool.gif");

  // The check names the picture that gets none; the pictures folder's path as given.
  RunResult r = t.Run({"--check"});
  // tool.gif gives no finding; the oversized picture alone makes the status 1.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "no-thumbnail\t" + (t.root / Native("pics/photo.gif")).string() +
                       "\tmore pixels than a thumbnail is made of; the page shows the picture "
                       "itself\n");

  // What the check reports as a finding is only a warning in a real run, which still writes the
  // site.
  r = t.Run({});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "zentrova-cli: warning: no thumbnail for photo.gif: more pixels than a "
            "thumbnail is made of\n");
  EXPECT_TRUE(Contains(r.out, Native("html/" + thumb)));
  const std::string page = ReadBytes(t.root / "html/index.html");
  // The thumbnail is shown, but its link leads to the full picture. Width and height are those of
  // the tiny source, 1 by 1, so it is not enlarged.
  EXPECT_TRUE(Contains(page, "<a href=\"../pics/tool.gif\"><img src=\"" + thumb +
                                 "\" alt=\"Tool kit\" loading=\"lazy\" width=\"1\" height=\"1\">"))
      << page;
  // Without a thumbnail the page falls back on the original picture.
  EXPECT_TRUE(Contains(page, "<img src=\"../pics/photo.gif\""));

  r = t.Run({"--no-thumbnails"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The run before left a thumbs folder here, so its absence shows that a run also removes what
  // the site no longer uses.
  EXPECT_FALSE(fs::exists(t.root / "html/thumbs"));
  EXPECT_TRUE(Contains(ReadBytes(t.root / "html/index.html"), "<img src=\"../pics/tool.gif\""));
  // With thumbnails off, the oversized picture is no longer a finding.
  EXPECT_EQ(t.Run({"--check", "--no-thumbnails"}).status, 0);

  EXPECT_EQ(
      RunProgram({"--source", "files", "--html", "classic", "--no-thumbnails"}, t.root).status, 2);
}

TEST(Modern, ASiteInsideItsCollectionNeverListsItsThumbnails) {
  ModernTree t;
  if (!ThumbnailsAvailable()) GTEST_SKIP() << "this build makes no thumbnails";
  // The pictures beside the files, the site among them.
  WriteBytes(t.root / "files/tool.gif", zentrova::testing::TinyGif());
  // Source, pictures and site all share one folder, so thumbnails from the first run could come
  // back in the second as files or as pictures.
  const Args args = {"--site",
                     "modern",
                     "--source",
                     "files",
                     "--texts",
                     "texts",
                     "--images",
                     "files",
                     "--html",
                     "files/site",
                     "--subdirs",
                     "--columns",
                     "title,file,picture"};
  ASSERT_EQ(RunProgram(args, t.root).status, 0);
  // Makes sure the first run did make a thumbnail; otherwise the checks at the end would pass with
  // nothing to find.
  ASSERT_TRUE(fs::exists(t.root / "files/site" / fs::path(ThumbnailName("tool.gif"))));
  const RunResult again = RunProgram(args, t.root);
  ASSERT_EQ(again.status, 0) << again.err;
  std::string rows;
  for (const auto& entry : fs::directory_iterator(t.root / "files/site/data")) {
    if (entry.path().filename().string().rfind("rows-", 0) == 0) rows += ReadBytes(entry.path());
  }
  // Proves that row data was collected at all before two absences are tested.
  EXPECT_TRUE(Contains(rows, "tool.zip"));
  EXPECT_FALSE(Contains(rows, "thumbs/"));
  // The tree's one picture is a .gif, so a .jpg in the rows could come only from the site's own
  // output.
  EXPECT_FALSE(Contains(rows, ".jpg"));
}

TEST(Modern, ClassicStaysTheDefault) {
  ModernTree t;
  const RunResult r = RunProgram({"--source", "files", "--html", "html"}, t.root);
  ASSERT_EQ(r.status, 0) << r.err;
  // The exact list also rules out modern files such as the manifest or the data folder.
  EXPECT_EQ(ListTree(t.root / "html"),
            (std::vector<std::string>{"cat.htm", "index.htm", "list.htm", "top.htm"}));
}

TEST(Modern, CheckUsesTheModernPagesAndKnowsNoTitleText) {
  ModernTree t;
  // A title outside Windows-1251 is a finding of the classic pages only.
  WriteBytes(t.root / "texts/readme.txt", "Readme ✓\r\nAbout the collection ★.\r\n");
  // No --site is given, so this check judges the classic pages, whose Windows-1251 text has no
  // place for the check mark.
  const RunResult classic = RunProgram(
      {"--check", "--source", "files", "--texts", "texts", "--images", "pics", "--html", "html"},
      t.root);
  EXPECT_TRUE(Contains(classic.out, "title-text\t"));

  // The same texts give the modern site no finding, and the check leaves no html folder behind.
  RunResult r = t.Run({"--check"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(t.root / "html"));

  fs::create_directories(t.root / "html/data");
  // Stands where the site would write its search data, and no earlier run has marked it as the
  // site's own.
  WriteBytes(t.root / "html/data/index.js", "mine");
  r = t.Run({"--check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "replaces-page\t" + (t.root / Native("html/data/index.js")).string() +
                       "\texists; a run with --force replaces it\n");
  // With --force the replacement is agreed to, so it is no longer a finding.
  EXPECT_EQ(t.Run({"--check", "--force"}).status, 0);

  // Once the site is written, its own files are no findings.
  ASSERT_EQ(t.Run({"--force"}).status, 0);
  // Now index.js comes from the program itself, so the check passes without --force.
  r = t.Run({"--check"});
  EXPECT_EQ(r.status, 0) << r.out;
}

// The modern site names its own pages: a name as long as a file system takes gives a page
// name that fits, and two such names that share their start give two pages.
TEST(Modern, LongNamesGiveOwnPagesThatFit) {
  TempDir dir;
  const fs::path root = fs::canonical(dir.Path());
  // With ".html" added, 254 characters would become 259, past the 255 that common file systems
  // allow for a name. The second name shares the first 252, so merely cutting both short would
  // give the same page name.
  const std::string longName(254, 'n');
  WriteBytes(root / "files" / longName, "1");
  WriteBytes(root / "files" / (std::string(252, 'n') + ".z"), "2");
  WriteBytes(root / "files/short.zip", "3");
  const RunResult r =
      RunProgram({"--site", "modern", "--separate", "--source", "files", "--html", "html"}, root);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> own;
  for (const auto& e : fs::directory_iterator(root / "html/files")) {
    own.push_back(e.path().filename().string());
  }
  // Three pages for three files: had the two long names ended up alike, one page would have
  // overwritten the other and left two.
  ASSERT_EQ(own.size(), 3u);
  for (const std::string& name : own) {
    EXPECT_LE(name.size(), 255u) << name;
    // The folder page links to each of them.
    EXPECT_TRUE(Contains(ReadBytes(root / "html/index.html"), "files/" + name)) << name;
  }
}

// An English site is English through and through: a description that cannot be read says so
// in English.
TEST(Modern, EnglishSiteHoldsNoRussianText) {
  ModernTree t;
  // Leaves readme.doc without a description, so the program has to supply its own sentence, which
  // must be the English one.
  fs::remove(t.root / "texts/readme.txt");
  const RunResult r = t.Run({"--english", "--separate"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string index = ReadBytes(t.root / "html/index.html");
  EXPECT_TRUE(Contains(index, "No description of readme.doc")) << index;
  for (const auto& e : fs::recursive_directory_iterator(t.root / "html")) {
    const std::string ext = e.path().extension().string();
    // Only the pages and the feed are searched; scripts, the style sheet and the manifest are
    // passed over.
    if (ext != ".html" && ext != ".xml") continue;
    std::string bytes = ReadBytes(e.path());
    // The collection's own Cyrillic name and its description are the author's, not ours.
    for (const std::string& own :
         {std::string("архив"), std::string("Архив"), std::string("Старые программы."),
          std::string("Пакует файлы.")}) {
      // Searches again from the start after each removal until the phrase is gone, since one page
      // may hold it several times.
      for (size_t at; (at = bytes.find(own)) != std::string::npos;) bytes.erase(at, own.size());
    }
    // Russian letters in UTF-8 begin with byte D0 or D1, so either one left over means Russian
    // text of the program's own. Percent-encoded links are plain ASCII and do not trip this.
    EXPECT_EQ(bytes.find_first_of("\xD0\xD1"), std::string::npos)
        << e.path() << ": " << bytes.substr(bytes.find_first_of("\xD0\xD1") - 40, 80);
  }
}

}  // namespace
}  // namespace zentrova::cli::testing
