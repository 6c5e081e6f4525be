// Every link and picture address of the pages must name an existing file, whatever the
// file names hold.

#include <gtest/gtest.h>

#include <filesystem>

#include "html/writers.h"
#include "site_fixture.h"
#include "support/file_helpers.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using namespace testing;

// Turns each %XX into the byte it stands for and copies the rest as it is. In "a%23b" the '%' at
// index 1 gives 0x23, which is '#', and i moves on to 3 so that the loop goes on at 'b'. A '%'
// with fewer than two characters after it is kept.
std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The values of every HREF="..." and SRC="..." of a page.
std::vector<std::string> Addresses(const std::string& page) {
  std::vector<std::string> found;
  for (const std::string key : {"HREF=\"", "SRC=\""}) {
    // An address ends at the first quote after the key, so a quote left bare in a file name would
    // cut the address short and the cut path would name no file.
    for (size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + 1)) {
      const size_t start = at + key.size();
      found.push_back(page.substr(start, page.find('"', start) - start));
    }
  }
  return found;
}

// A blank, a double quote, '<', '>', '&' and bytes above 127 must come escaped. '%' passes because
// escapes start with it, '#' because it leads to an anchor.
bool IsUrlCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~!$'()*+,;=:@/%#").find(c) != std::string_view::npos;
}

class AwkwardNames : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names hold < > " ? and bytes that are not UTF-8, which Windows refuses in a name.
    if (!kNamesAreBytes) GTEST_SKIP() << "Windows cannot make files with these names";
    files = root.Path() / "файлы #1";
    images = root.Path() / "картинки 100%";
    texts = root.Path() / "texts";
    html = root.Path() / "html <&>";
    pages = root.Path() / "pages";
    for (const auto& d : {files, images, texts, html, pages}) fs::create_directories(d);
    fs::create_directories(files / "под папка");
    for (const std::string& base : kBases) {
      // The last base goes one folder down, so its address also has a separator and a blank in the
      // folder name; its picture and description stay at the top level.
      const std::string rel = base == kBases.back() ? "под папка/" + base + ".zip" : base + ".zip";
      WriteBytes((files / rel).string(), "data");
      WriteBytes((images / (base + ".gif")).string(), "GIF89a");
      WriteBytes((texts / (base + ".txt")).string(), "title\r\nline\r\n");
      // Rows follow the order of kBases, so "l<t>", the sixth base, gets "Title 6".
      rows.push_back({"Title " + std::to_string(rows.size() + 1), rel, "100", "01.01.24",
                      base + ".gif", base + ".txt"});
    }
  }

  PageOptions Options(const fs::path& htmlDir) const {
    PageOptions o;
    o.htmlDir = htmlDir.string();
    o.filesDir = files.string();
    o.imagesDir = images.string();
    o.textsDir = texts.string();
    o.mainName = "index #1.htm";
    // The percent sign is part of the name: left unescaped in an address, it would decode to "t
    // op.htm", which does not exist.
    o.topName = "t%20op.htm";
    o.catName = "c&t \"x\".htm";
    o.listName = "спи сок#1.htm";
    o.picture = true;
    o.gifAsAnchor = true;
    o.dateText = "01.01.24 - 00:00";
    o.style = PathStyle::Posix();
    return o;
  }

  // Follows every address of every page in dir.
  void CheckAddresses(const fs::path& dir, size_t expectedPages) {
    size_t pageCount = 0;
    size_t checked = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      ++pageCount;
      const std::string page = ReadBytes(e.path().string());
      for (const std::string& url : Addresses(page)) {
        SCOPED_TRACE(e.path().string() + ": " + url);
        for (const char c : url) EXPECT_TRUE(IsUrlCharacter(c)) << "character " << int(c);
        std::string path = url;
        std::string anchor;
        // The cut is made before decoding, so a '#' belonging to a file name has to arrive as %23;
        // a bare one would end the path early and the target would be missing.
        if (const size_t hash = url.find('#'); hash != std::string::npos) {
          path = url.substr(0, hash);
          anchor = url.substr(hash + 1);
        }
        const fs::path target = dir / PercentDecode(path);
        EXPECT_TRUE(fs::is_regular_file(target)) << target;
        // The anchor is compared undecoded with the NAME in the target page.
        if (!anchor.empty()) {
          EXPECT_NE(ReadBytes(target.string()).find("<A NAME=\"" + anchor + "\">"),
                    std::string::npos);
        }
        ++checked;
      }
    }
    EXPECT_EQ(pageCount, expectedPages);
    // Keeps the test from passing on pages with hardly any addresses: nine bases require at least
    // 27.
    EXPECT_GE(checked, 3 * kBases.size());
  }

  // The order matters: SetUp puts the last base in the subdirectory, and a test looks for the
  // sixth by its title.
  const std::vector<std::string> kBases = {
      "Файл с пробелом", "a#b", "x%28y", "q\"uote", "a&b", "l<t>", "what?",
      "\xCF\xF0\xE8",  // Windows-1251 bytes, not UTF-8
      "вложенный #1",  // in a subdirectory with a blank
  };
  TempDir root;
  fs::path files, images, texts, html, pages;
  std::vector<std::vector<std::string>> rows;
};

TEST_F(AwkwardNames, ListSiteLinksResolve) {
  const FileGrid grid = MakeGrid(rows);
  const PageOptions options = Options(html);
  ScriptedPrompts prompts;
  // Queued in the order the writers below need them: the two frame pages, the catalog, the list.
  for (const std::string& name :
       {options.mainName, options.topName, options.catName, options.listName}) {
    prompts.Save((html / name).string());
  }
  WriteFramePages(grid, options, prompts);
  WriteCatalogPage(grid, options, prompts);
  WriteListPage(grid, options, prompts);
  CheckAddresses(html, 4);
  // Names shown as text cannot open markup.
  const std::string list = ReadBytes((html / options.listName).string());
  // Shows that the row of "l<t>" was written, so the absence of the raw name below means
  // something.
  EXPECT_NE(list.find("<B>Title 6</B></FONT></TD>"), std::string::npos);
  EXPECT_EQ(list.find("l<t>"), std::string::npos);
  EXPECT_EQ(list.find("q\"uote"), std::string::npos);
}

TEST_F(AwkwardNames, SeparatePagesLinksResolve) {
  const FileGrid grid = MakeGrid(rows);
  PageOptions options = Options(pages);
  options.separateFiles = true;
  options.gifAsAnchor = false;
  ScriptedPrompts prompts;
  prompts.Save((pages / options.catName).string());
  // One page per row, in row order and all directly in the pages folder, even for the file from
  // the subdirectory. With the catalog that makes ten pages.
  for (const std::string& base : kBases) prompts.Save((pages / (base + ".htm")).string());
  WriteCatalogPage(grid, options, prompts);
  const auto written = WriteFilePages(grid, options, prompts);
  EXPECT_EQ(written.size(), kBases.size());
  CheckAddresses(pages, kBases.size() + 1);
  const std::string page = ReadBytes((pages / "l<t>.htm").string());
  EXPECT_NE(page.find(">l&lt;t&gt;.zip</A>"), std::string::npos);
  EXPECT_NE(page.find("<TITLE>l&lt;t&gt;.txt</TITLE>"), std::string::npos);
}

}  // namespace
}  // namespace zentrova
