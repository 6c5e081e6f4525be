#include "base/file_masks.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrova {
namespace {

TEST(SwapLetterCase, TurnsTheLettersAToZAndLeavesEverythingElse) {
  struct Case {
    std::string name, swapped;
    bool letters;
  };
  const Case cases[] = {
      {"Readme.TXT", "rEADME.txt", true},
      {"2024-01_~.", "2024-01_~.", false},  // nothing to probe with
      {"Файл.doc", "Файл.DOC", true},       // Cyrillic bytes stay as they are
      {"", "", false},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(SwapLetterCase(name), c.letters) << c.name;
    EXPECT_EQ(name, c.swapped) << c.name;
  }
}

}  // namespace
}  // namespace zentrova
