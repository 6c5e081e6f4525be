// The real zentrova-cli on a collection whose names, imported texts and list paths are made
// to run script or to send readers elsewhere, through both site styles: every page holds
// them as text, and every link stays inside the site or the collection. (File names with
// < > : " exist only where names are bytes.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "cli_test_support.h"

namespace zentrova::cli::testing {
namespace {

using Args = std::vector<std::string>;

// Every page, script and feed file of a site folder.
std::vector<fs::path> SiteFiles(const fs::path& html) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(html)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".htm" || ext == ".html")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string PercentDecoded(const std::string& url) {
  std::string out;
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size() &&
        std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
      out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += url[i];
    }
  }
  return out;
}

// What is wrong with the markup of a page: an element or attribute that runs script, or an
// address that leaves root (the folder of the site and the collection). Empty when nothing.
std::string MarkupProblems(const std::string& page, const fs::path& pagePath,
                           const fs::path& root) {
  std::string problems;
  size_t i = 0;
  while ((i = page.find('<', i)) != std::string::npos) {
    ++i;
    if (i >= page.size() || !std::isalpha(static_cast<unsigned char>(page[i]))) continue;
    size_t end = i;
    while (end < page.size() && std::isalnum(static_cast<unsigned char>(page[end]))) ++end;
    const std::string tag = Lower(page.substr(i, end - i));
    std::string src;
    // The attributes up to the end of the tag.
    size_t p = end;
    while (p < page.size() && page[p] != '>') {
      if (std::isspace(static_cast<unsigned char>(page[p])) || page[p] == '/') {
        ++p;
        continue;
      }
      size_t nameEnd = p;
      while (nameEnd < page.size() && !std::isspace(static_cast<unsigned char>(page[nameEnd])) &&
             page[nameEnd] != '=' && page[nameEnd] != '>') {
        ++nameEnd;
      }
      const std::string name = Lower(page.substr(p, nameEnd - p));
      p = nameEnd;
      std::string value;
      if (p < page.size() && page[p] == '=') {
        ++p;
        if (p < page.size() && (page[p] == '"' || page[p] == '\'')) {
          const char quote = page[p];
          const size_t close = page.find(quote, p + 1);
          value = page.substr(p + 1, close - p - 1);
          p = close + 1;
        } else {
          const size_t start = p;
          while (p < page.size() && !std::isspace(static_cast<unsigned char>(page[p])) &&
                 page[p] != '>') {
            ++p;
          }
          value = page.substr(start, p - start);
        }
      }
      if (name.rfind("on", 0) == 0) problems += "<" + tag + "> has " + name + "\n";
      if (name == "href" || name == "src") {
        if (name == "src") src = value;
        std::string url = value.substr(0, value.find_first_of("#?"));
        if (url.empty()) continue;
        const size_t colon = url.find(':');
        if (colon != std::string::npos && colon < url.find('/')) {
          problems += "<" + tag + "> links to scheme " + value + "\n";
        } else if (url[0] == '/' || url[0] == '\\') {
          problems += "<" + tag + "> links to absolute " + value + "\n";
        } else {
          const fs::path target = (pagePath.parent_path() / PercentDecoded(url)).lexically_normal();
          const fs::path rel = target.lexically_relative(root);
          if (rel.empty() || *rel.begin() == "..") {
            problems += "<" + tag + "> leaves the tree: " + value + "\n";
          }
        }
      }
    }
    if (tag == "script" && !src.ends_with("assets/site.js")) problems += "a script element\n";
  }
  return problems;
}

// A collection in a folder named to run script, with files named so, one with a descript.ion
// entry holding a script, and a DIRINFO list whose paths point out of the collection.
struct HostileTree {
  TempDir dir;
  fs::path root = fs::canonical(dir.Path());
  const std::string source = "<b onmouseover=alert(5)>";
  HostileTree() {
    const fs::path files = root / source;
    fs::create_directories(root / "texts");
    WriteBytes(files / "<img src=x onerror=alert(1)>.zip", "1");
    WriteBytes(files / "javascript:alert(3)", "3");
    WriteBytes(files / "q\"u'o&te.zip", "q");
    WriteBytes(files / "plain.zip", "p");
    WriteBytes(files / "descript.ion", "plain.zip <script>alert(6)</script> imported\r\n");
    WriteBytes(root / "files/list.dir",
               "\"Passwd\",\"/etc/passwd\",\"1\",\"01.01.2024\",\"\",\"passwd.txt\"\r\n"
               "\"Host\",\"//host/y.zip\",\"1\",\"01.01.2024\",\"\",\"y.txt\"\r\n"
               "\"Up\",\"../up.zip\",\"1\",\"01.01.2024\",\"\",\"up.txt\"\r\n"
               "\r\n"
               "\"Scheme\",\"https://host/x.zip\",\"1\",\"01.01.2024\",\"\",\"x.txt\"\r\n"
               "\"Script\",\"javascript:alert(8)\",\"1\",\"01.01.2024\",\"\",\"s.txt\"\r\n");
  }
  RunResult Scan(const Args& extra) const {
    Args args = {"--source", source, "--texts", "texts", "--html", "html", "--import-descriptions"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args, root);
  }
  RunResult List(const Args& extra) const {
    Args args = {"--dirinfo", "files/list.dir", "--texts", "texts", "--html", "html"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args, root);
  }
};

struct Style {
  const char* name;
  Args args;
};

const Style kStyles[] = {
    {"classic", {}},
    {"classic separate", {"--separate"}},
    {"classic table of pictures", {"--style", "table", "--picture-links"}},
    {"modern", {"--site", "modern"}},
    {"modern separate", {"--site", "modern", "--separate"}},
};

// Every page of the site checked for markup that runs or leads out; their bytes together.
std::string CheckedPages(const fs::path& root, const char* styleName) {
  std::string all;
  for (const fs::path& page : SiteFiles(root / "html")) {
    const std::string bytes = ReadBytes(page);
    EXPECT_EQ(MarkupProblems(bytes, page, root), "") << styleName << ": " << page;
    all += bytes;
  }
  return all;
}

TEST(HostileNames, ScannedNamesAndImportedTextsAreTextInEveryPage) {
  for (const Style& style : kStyles) {
    HostileTree t;
    const RunResult r = t.Scan(style.args);
    ASSERT_EQ(r.status, 0) << style.name << r.err;
    const std::string all = CheckedPages(t.root, style.name);
    // The names and the imported line show as they are.
    for (const char* shown : {"&lt;img src=x onerror=alert(1)&gt;", "q&quot;u'o&amp;te",
                              "&lt;b onmouseover=alert(5)&gt;", "&lt;script&gt;alert(6)"}) {
      EXPECT_TRUE(Contains(all, shown)) << style.name << ": " << shown;
    }
  }
  // The description file import made holds the text escaped, for its author to edit.
  HostileTree t;
  ASSERT_EQ(t.Scan({}).status, 0);
  EXPECT_EQ(ReadBytes(t.root / "texts/plain.txt"),
            "&lt;script&gt;alert(6)&lt;/script&gt; imported\r\n");
}

TEST(HostileNames, ListPathsOutsideTheCollectionGiveNoLink) {
  for (const Style& style : kStyles) {
    HostileTree t;
    const RunResult r = t.List(style.args);
    ASSERT_EQ(r.status, 0) << style.name << r.err;
    const std::string all = CheckedPages(t.root, style.name);
    // The rows stay, showing their names.
    for (const char* name : {"passwd", "y.zip", "up.zip", "x.zip"}) {
      EXPECT_TRUE(Contains(all, name)) << style.name << ": " << name;
    }
  }
}

TEST(HostileNames, CheckNamesEveryPathOutsideTheCollection) {
  HostileTree t;
  const RunResult r = t.List({"--check"});
  EXPECT_EQ(r.status, 1);
  std::vector<std::string> outside;
  for (const std::string& line : Lines(r.out)) {
    if (line.starts_with("outside-link\t")) outside.push_back(line.substr(0, line.find('\t', 13)));
  }
  // In the order of the rows, sorted by title: Host, Passwd, Up.
  EXPECT_EQ(outside,
            (std::vector<std::string>{"outside-link\t//host/y.zip", "outside-link\t/etc/passwd",
                                      "outside-link\t../up.zip"}))
      << r.out;
  EXPECT_TRUE(Contains(r.err, "3 outside-link")) << r.err;
  // The blank line among the records is no row, but is told of.
  EXPECT_TRUE(Contains(
      r.out, "blank-record\t" + (t.root / "files/list.dir").string() + "\t1 record holds no field"))
      << r.out;
}

// The first raw control character of a page: C0 but tab and line ends, DEL, and in UTF-8
// pages the C1 controls; empty when there is none.
std::string FirstRawControl(const std::string& bytes, bool utf8) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const bool c0 = b < 0x20 && b != '\t' && b != '\n' && b != '\r';
    const bool c1 = utf8 && b == 0xC2 && i + 1 < bytes.size() &&
                    static_cast<unsigned char>(bytes[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
    if (c0 || b == 0x7F || c1) {
      return "at " + std::to_string(i) + ": ..." + bytes.substr(i > 40 ? i - 40 : 0, 60) + "...";
    }
  }
  return {};
}

// Whether text holds a character that would turn a terminal line around or end it.
bool HoldsLayoutCharacter(const std::string& text) {
  for (const char* c : {"\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAE", "\xE2\x81\xA6"}) {
    if (Contains(text, c)) return true;
  }
  return false;
}

// A collection whose names and descriptions hold what no page or feed may hold raw: the
// control characters of both ranges, bytes that are not UTF-8, characters XML forbids
// (raw and as references), the line separators and the bidirectional overrides.
struct HostileTexts {
  TempDir dir;
  fs::path root = fs::canonical(dir.Path());
  HostileTexts() {
    struct Entry {
      std::string file;
      std::string description;  // "" for none: the name is the title
    };
    const Entry entries[] = {
        {"c0\x01\x1b[31m\x7f.zip", ""},
        {"nl\nname\r.zip", ""},
        {"tab\there.zip", "Tab\r\nline\twith\ttabs\r\n"},
        {"c1\xC2\x85\xC2\x9B.zip",
         "C1 title \xC2\x85\r\nnext\xC2\x85line\xC2\x9B &#133;&#x9b;\r\n"},
        {"\xCF\xF0\xE8\x98.zip", ""},  // Windows-1251, with its one C1 control (0x98)
        {"\xCF\xF0\xE8\x98-desc.zip",
         "\xD2\xE8\xF2\xF3\xEB \x98\r\n\xF1\xF2\xF0\xEE\xEA\xE0\x98\r\n"},
        {"nc\xEF\xBF\xBE\xEF\xBF\xBF.zip",
         "Nonchar \xEF\xBF\xBF\r\n&#xFFFE;&#xFFFF;&#xD800;&#0;&#1;&#x1b;&#127; "
         "\x02\x1b[2J\x7f\r\n"},
        {"sur\xED\xA0\x80.zip", "Half \xED\xB0\x80 pair\r\n\xED\xA0\x80 line\r\n"},
        {"rlo\xE2\x80\xAEpiz.exe",
         "Bidi\r\nls\xE2\x80\xA8ps\xE2\x80\xA9 \xE2\x80\xAE \xE2\x81\xA6\r\n"},
        {"]]>&amp;.zip", "CDATA ]]> end\r\n<![CDATA[ x ]]>\r\n"},
    };
    fs::create_directories(root / "texts");
    for (const Entry& e : entries) {
      WriteBytes(root / "files" / e.file, "x");
      if (!e.description.empty()) {
        WriteBytes(root / "texts" / fs::path(e.file).replace_extension(".txt"), e.description);
      }
    }
  }
  RunResult Run(const Args& extra) const {
    Args args = {"--source", "files", "--texts", "texts", "--html", "html"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args, root);
  }
};

TEST(HostileTexts, NoPageHoldsARawControlAndTheFeedIsWellFormed) {
  ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0)
      << "xmllint is not installed (Debian package libxml2-utils)";
  for (const Style& style : kStyles) {
    HostileTexts t;
    const RunResult r = t.Run(style.args);
    ASSERT_EQ(r.status, 0) << style.name << r.err;
    const bool modern = Contains(style.name, "modern");
    const std::vector<fs::path> pages = SiteFiles(t.root / "html");
    ASSERT_GE(pages.size(), 1u);
    for (const fs::path& page : pages) {
      const std::string bytes = ReadBytes(page);
      EXPECT_EQ(FirstRawControl(bytes, modern), "") << style.name << ": " << page;
      EXPECT_EQ(MarkupProblems(bytes, page, t.root), "") << style.name << ": " << page;
      // The modern pages are UTF-8 whatever the names were.
      if (modern) {
        EXPECT_TRUE(IsValidUtf8(bytes)) << style.name << ": " << page;
      }
    }
    if (!modern) continue;
    const fs::path feed = t.root / "html/feed.xml";
    const std::string xml = ReadBytes(feed);
    EXPECT_EQ(FirstRawControl(xml, true), "") << style.name;
    // Every row is among the feed's entries.
    size_t entries = 0;
    for (size_t at = 0; (at = xml.find("<entry>", at)) != std::string::npos; ++at) ++entries;
    EXPECT_EQ(entries, 10u) << style.name;
    EXPECT_EQ(std::system(("xmllint --noout '" + feed.string() + "'").c_str()), 0)
        << style.name << "\n"
        << xml;
  }
}

TEST(HostileTexts, CheckAndErrorsShowControlsAndOverridesAsEscapes) {
  HostileTexts t;
  const RunResult check = t.Run({"--check"});
  EXPECT_EQ(check.status, 1) << check.err;
  const std::vector<std::string> lines = Lines(check.out);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    EXPECT_EQ(FirstRawControl(line, true), "") << line;
    EXPECT_FALSE(HoldsLayoutCharacter(line)) << line;
  }
  // The names are there, escaped.
  for (const char* shown : {"c0\\x01\\x1B[31m\\x7F.zip", "c1\\u{0085}\\u{009B}.zip",
                            "rlo\\u{202E}piz.exe", "nl\\x0Aname\\x0D.zip"}) {
    EXPECT_TRUE(Contains(check.out, shown)) << shown << "\n" << check.out;
  }
  // An error naming such a file: one line, escaped.
  const RunResult error = RunProgram(
      {"--dirinfo", "list\xE2\x80\xAEtxt.dir\x1b[2J\xE2\x80\xA8", "--html", "html"}, t.root);
  EXPECT_EQ(error.status, 1) << error.err;
  EXPECT_EQ(FirstRawControl(error.err, true), "") << error.err;
  EXPECT_FALSE(HoldsLayoutCharacter(error.err)) << error.err;
  EXPECT_TRUE(Contains(error.err, "list\\u{202E}txt.dir\\x1B[2J\\u{2028}")) << error.err;
}

}  // namespace
}  // namespace zentrova::cli::testing
