#include "html/site_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "filelist/file_grid.h"
#include "support/file_helpers.h"
#include "support/grid_helpers.h"
#include "support/temp_dir.h"

namespace zentrova {
namespace {

using testing::MakeGrid;
using testing::TempDir;
using testing::WriteBytes;

// A collection under root: files/, texts/ with a.txt and unused.txt, pics/ with b.jpg, and
// the site in html/; the options name those folders.
SiteCheckOptions Collection(const TempDir& d) {
  WriteBytes(d.Path() / "texts/a.txt", "A\r\n");
  WriteBytes(d.Path() / "texts/unused.txt", "U\r\n");
  WriteBytes(d.Path() / "pics/b.jpg", "j");
  const std::string root = d.Str();
  SiteCheckOptions options;
  options.page.filesDir = root + "/files";
  options.page.textsDir = root + "/texts";
  options.page.imagesDir = root + "/pics";
  options.page.htmlDir = root + "/html";
  options.page.style = PathStyle::Posix();
  return options;
}

// The check in the core, without the batch program: a grid as a DIRINFO file would give it.
TEST(CheckSite, FindsOnAGridGivenAsItStands) {
  TempDir d;
  const std::string root = d.Str();
  const SiteCheckOptions options = Collection(d);
  // title, file, size, date, picture, description
  const FileGrid grid = MakeGrid({{"A ∑", "a.zip", "", "", "", "a.txt"},  //
                                  {"b", "b.zip", "", "", "", "b.txt"}});
  const std::vector<Finding> findings = CheckSite(grid, options);
  const std::vector<Finding> expected = {
      {FindingKind::kNoDescription, root + "/files/b.zip",
       "no description file " + root + "/texts/b.txt"},
      {FindingKind::kOrphanDescription, root + "/texts/unused.txt", "used by no listed file"},
      {FindingKind::kOrphanPicture, root + "/pics/b.jpg", "used by no listed file"},
      {FindingKind::kTitleText, root + "/files/a.zip", "title: U+2211 (∑)"},
  };
  EXPECT_EQ(findings, expected);
  EXPECT_STREQ(FindingKindName(FindingKind::kReplacesPage), "replaces-page");
}

}  // namespace
}  // namespace zentrova

namespace zentrova {
namespace {

// Words of three Latin letters or more, as a template left in English would show them.
std::vector<std::string> LatinWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text + ' ') {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      word += c;
      continue;
    }
    if (word.size() >= 3) words.push_back(word);
    word.clear();
  }
  return words;
}

// The wizard's check in Russian says every finding in Russian; only names stay as they are.
TEST(CheckSite, DetailsComeInTheLanguageAsked) {
  TempDir d;
  const std::string root = d.Str();
  SiteCheckOptions options = Collection(d);
  WriteBytes(d.Path() / "html/index.htm", "old");
  std::filesystem::create_directories(d.Path() / "list.dirinfo");
  const std::string longName(300, 'n');
  // title, file, size, date, picture, description
  const FileGrid grid = MakeGrid({{"A ∑", "a.zip", "", "", "", "a.txt"},
                                  {"b", "b.zip", "", "", "", "b.txt"},
                                  {"c", "../c.zip", "", "", "", "a.txt"},
                                  {"d", "d.zip", "", "", "", "../d.txt"},
                                  {"e", "con.zip", "", "", "", "a.txt"},
                                  {"f", "f?.zip", "", "", "", "a.txt"},
                                  {"g", "A.zip", "", "", "", "a.txt"},
                                  {"h", "h.zip", "", "", "", longName + ".txt"}});
  options.dirInfoTarget = root + "/list.dirinfo";
  const std::vector<Finding> english = CheckSite(grid, options);
  options.language = Language::kRussian;
  const std::vector<Finding> russian = CheckSite(grid, options);

  ASSERT_EQ(russian.size(), english.size());
  std::set<FindingKind> kinds;
  // Names of the fixture, which no language changes.
  const std::set<std::string> names = {"zip",     "txt",  "jpg",   "con",   "CON", "unused",
                                       "dirinfo", "list", "index", "htm",   "UTF", "files",
                                       "texts",   "pics", "html",  longName};
  for (size_t i = 0; i < english.size(); ++i) {
    SCOPED_TRACE(english[i].detail);
    EXPECT_EQ(russian[i].kind, english[i].kind);
    EXPECT_EQ(russian[i].path, english[i].path);
    EXPECT_NE(russian[i].detail, english[i].detail);
    std::string detail = russian[i].detail;
    for (size_t at; (at = detail.find(root)) != std::string::npos;) detail.erase(at, root.size());
    for (const std::string& word : LatinWords(detail)) {
      EXPECT_TRUE(names.count(word) > 0 || word.find_first_not_of('n') == std::string::npos)
          << "'" << word << "' in " << russian[i].detail;
    }
    kinds.insert(english[i].kind);
  }
  // The fixture reaches the kinds whose details are put together from several parts.
  for (const FindingKind kind :
       {FindingKind::kNoDescription, FindingKind::kOutsideLink, FindingKind::kOutsideDescription,
        FindingKind::kWindowsName, FindingKind::kLongName, FindingKind::kNotAFile,
        FindingKind::kDirInfoLoss, FindingKind::kReplacesPage, FindingKind::kOrphanDescription,
        FindingKind::kTitleText}) {
    EXPECT_EQ(kinds.count(kind), 1u) << FindingKindName(kind);
  }
  const auto detailOf = [&russian](const std::string& path, FindingKind kind) {
    for (const Finding& f : russian) {
      if (f.path == path && f.kind == kind) return f.detail;
    }
    return std::string("(none)");
  };
  EXPECT_EQ(detailOf(root + "/files/b.zip", FindingKind::kNoDescription),
            "нет файла описания " + root + "/texts/b.txt");
  EXPECT_EQ(detailOf(root + "/files/f?.zip", FindingKind::kWindowsName), "недопустимый символ '?'");
  EXPECT_EQ(detailOf(root + "/files/a.zip", FindingKind::kDirInfoLoss),
            "строка 1 не прочтётся из " + root +
                "/list.dirinfo такой, как есть: символы вне кодовой страницы 866 (∑)");
}

}  // namespace
}  // namespace zentrova
