/*
 * Fills a directory with named files for the tests, writing the contents byte for byte.
 */
#include "file_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zentrova::gui::testing {

void MakeTree(const std::string& dir,
              const std::vector<std::pair<std::string, std::string>>& files) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  for (const auto& [name, contents] : files) {
    const fs::path path = fs::path(dir) / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << contents;
    // On failure ASSERT_TRUE returns from this void function only: later files are not written and
    // the caller carries on.
    ASSERT_TRUE(out.good()) << path;
  }
}

}  // namespace zentrova::gui::testing
