/*
 * Builds the deep tree through directory descriptors, so each system call sees just one short name
 * and the length of the whole path never counts. Removal is left to the rm command.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "deep_tree.h"

namespace zentrova::cli::testing {

int DeepTreeLevels() { return 30; }  // some 6,000 bytes of path

void MakeDeepTree(const std::filesystem::path& root, int levels, const std::string& name) {
  std::filesystem::create_directories(root / "files");
  int dir = ::open((root / "files").c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < levels && dir >= 0; ++level) {
    const std::string file = "f" + std::to_string(level) + ".zip";
    const int fd = ::openat(dir, file.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0 || ::write(fd, "z", 1) != 1) throw std::runtime_error("cannot write " + file);
    ::close(fd);
    // A failed mkdirat or openat gives -1, which ends the loop and leads to the exception below
    // it. The parent is closed only after this step, because both calls are relative to it.
    const int next = ::mkdirat(dir, name.c_str(), 0755) == 0
                         ? ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY)
                         : -1;
    ::close(dir);
    dir = next;
  }
  if (dir < 0) throw std::runtime_error("cannot make the deep tree");
  ::close(dir);
}

// std::filesystem walks by whole paths, which cannot reach so deep.
void RemoveDeepTree(const std::filesystem::path& root) {
  std::system(("rm -rf '" + (root / "files").string() + "'").c_str());
}

}  // namespace zentrova::cli::testing
