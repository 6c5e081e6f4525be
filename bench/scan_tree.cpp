// Times ScanDirectory over a tree: scan_tree ROOT TEXTS_DIR IMAGES_DIR [RUNS]
// Prints per run the elapsed and the CPU time (user + system) in seconds, then the number
// of files listed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "filelist/file_grid.h"
#include "filelist/scanner.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ROOT TEXTS_DIR IMAGES_DIR [RUNS]\n", argv[0]);
    return 2;
  }
  zentrova::ScanOptions options;
  options.root = argv[1];
  options.textsDir = argv[2];
  options.imagesDir = argv[3];
  options.subDirectories = true;
  const int runs = argc > 4 ? std::atoi(argv[4]) : 1;
  int files = 0;
  for (int i = 0; i < runs; ++i) {
    zentrova::FileGrid grid;  // a fresh list each run, as after start
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    files = zentrova::ScanDirectory(grid, options);
    const std::clock_t cpuEnd = std::clock();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %.6f\n", elapsed.count(),
                static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC);
  }
  std::printf("files %d\n", files);
  return 0;
}
