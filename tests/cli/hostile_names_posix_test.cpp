// The real zentrova-cli on a collection whose names, imported texts and list paths are made
// to run script or to send readers elsewhere, through both site styles: every page holds
// them as text, and every link stays inside the site or the collection. (File names with
// < > : " exist only where names are bytes.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace zentrova::cli::testing
