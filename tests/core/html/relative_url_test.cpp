/*
 * Builds relative links between directories and checks them against tables for Windows and POSIX
 * path rules. Leading parts shared by base and target drop out, each base part left over becomes
 * one "../", and the rest of the target follows with "/" between its parts. A target on another
 * Windows drive can't be reached that way and comes back whole. The remaining tests cover the
 * first part of a path and the form of the link to which a file name can be appended.
 */
#include "html/relative_url.h"

#include <gtest/gtest.h>

namespace zentrova {
namespace {

struct UrlCase {
  const char* base;
  const char* target;
  const char* expected;
};

// From C:\a\b to C:\c\d the drive is shared, a and b give "../../", and "c/d" follows. Between two
// drives the target keeps its backslashes, while an empty base still turns them into "/".
TEST(RelativeURL, WindowsPaths) {
  const UrlCase cases[] = {
      {"C:\\site\\html", "C:\\site\\files", "../files"},
      {"C:\\site", "C:\\site\\files", "files"},
      {"C:\\site\\", "C:\\site", ""},
      {"C:\\site\\html", "C:\\site", "../"},
      {"C:\\a\\b", "C:\\c\\d", "../../c/d"},
      {"c:\\Site\\html", "C:\\SITE\\files", "../files"},
      {"C:\\site", "C:\\site\\files\\", "files/"},
      {"C:\\web", "D:\\files", "D:\\files"},
      {"html", "files", "../files"},
      {"", "C:\\files", "C:/files"},
      {"C:\\web", "", "../../"},
      // Only a to z fold: Cyrillic letters of another case name another directory.
      {"C:\\site\\\xD0\xB4\xD0\xB0", "C:\\site\\\xD0\x94\xD0\x90", "../\xD0\x94\xD0\x90"},
      // The drive test is made on the first components only.
      {"C:\\a", "C:\\b:c", "../b:c"},
      {"C:\\site\\html", "C:\\site\\html", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelativeURL(c.base, c.target, PathStyle::Windows()), c.expected)
        << "base=" << c.base << " target=" << c.target;
  }
}

// From /a/b/c to /a/x/y/z only a is shared, so b and c give "../../" before "x/y/z". A trailing
// slash on the target is kept, one on the base adds no step up.
TEST(RelativeURL, PosixPaths) {
  const UrlCase cases[] = {
      {"/site/html", "/site/files", "../files"},
      {"/site", "/site/files", "files"},
      {"/site/", "/site", ""},
      {"/site/html", "/site", "../"},
      {"/a/b", "/c/d", "../../c/d"},
      // Linux names differ by case.
      {"/Site/html", "/SITE/files", "../../SITE/files"},
      {"/site/html", "/site/Files", "../Files"},
      {"/site", "/site/files/", "files/"},
      {"html", "files", "../files"},
      {"", "/files", "files"},
      {"/web", "", "../"},
      {"/a/b/c", "/a/x/y/z", "../../x/y/z"},
      // No drives here: a colon is an ordinary character.
      {"/C:/web", "/D:/files", "../../D:/files"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelativeURL(c.base, c.target, PathStyle::Posix()), c.expected)
        << "base=" << c.base << " target=" << c.target;
  }
}

// A separator at the very start belongs to the first part, so the search for its end begins after
// it: \site\html gives \site, and two leading backslashes give just one. In POSIX style a
// backslash ends nothing, hence C:\a from C:\a/b.
TEST(FirstPathPart, BothStyles) {
  const std::pair<const char*, const char*> windows[] = {
      {"C:\\site\\html", "C:"},
      {"\\site\\html", "\\site"},
      {"html", "html"},
      {"\\", "\\"},
      {"", ""},
      {"\\\\x", "\\"},
  };
  for (const auto& [in, out] : windows) {
    EXPECT_EQ(FirstPathPart(in, PathStyle::Windows()), out) << in;
  }
  const std::pair<const char*, const char*> posix[] = {
      {"/site/html", "/site"}, {"html/x", "html"}, {"/", "/"}, {"", ""}, {"C:\\a/b", "C:\\a"},
  };
  for (const auto& [in, out] : posix) {
    EXPECT_EQ(FirstPathPart(in, PathStyle::Posix()), out) << in;
  }
}

// The slash is added only where the link doesn't end in one: "../files" becomes "../files/", while
// "../" stays. An empty link must stay empty, as a lone "/" would point to the root instead of the
// same directory.
TEST(LinkPrefix, AppendsOneSlashToANonEmptyLink) {
  EXPECT_EQ(LinkPrefix("/site/html", "/site/files", PathStyle::Posix()), "../files/");
  EXPECT_EQ(LinkPrefix("/site/html", "/site", PathStyle::Posix()), "../");
  EXPECT_EQ(LinkPrefix("/site", "/site/files/", PathStyle::Posix()), "files/");
  EXPECT_EQ(LinkPrefix("/site/html", "/site/html", PathStyle::Posix()), "");
  EXPECT_EQ(LinkPrefix("C:\\web", "D:\\files", PathStyle::Windows()), "D:\\files/");
}

}  // namespace
}  // namespace zentrova
