#pragma once

// A temporary folder per test, for every suite.

#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace zentrova::testing {

namespace fs = std::filesystem;

// Names of the entries of a folder (not below it): a test tells by them that no temporary
// file was left behind.
inline std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// A fresh folder under the system's temporary folder, removed with all it holds, even where
// a test took away the owner's permissions.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate =
          base / ("zentrova-" + std::to_string(rd()) + "-" + std::to_string(rd()));
      if (fs::create_directory(candidate)) {
        path_ = candidate;
        return;
      }
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.string());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_symlink())
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
  }

  const fs::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }
  // A path below the folder, name's "/" written as the system's separator.
  std::string operator/(const std::string& name) const {
    return (path_ / fs::path(name).make_preferred()).string();
  }
  std::set<std::string> Entries() const { return zentrova::testing::Entries(path_); }

 private:
  fs::path path_;
};

}  // namespace zentrova::testing
