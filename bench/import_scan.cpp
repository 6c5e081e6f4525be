// Times the scan that makes missing descriptions from FILE_ID.DIZ inside archives against
// the same scan without it.
//
//   import_scan make DIR [FILES]   a tree of FILES small ZIP files (default 10,000, 100 per
//                                  folder) each holding a FILE_ID.DIZ, and beside it one
//                                  1 GiB stored ZIP (sparse) in DIR/big
//   import_scan run DIR [RUNS]     alternates RUNS times: the plain scan (missing
//                                  descriptions created as stubs), the same scan with the
//                                  import; the descriptions directory is emptied before
//                                  each run (not timed). Prints each run and the medians.
//   import_scan big DIR [RUNS]     the 1 GiB archive alone: ReadArchiveDescription and a
//                                  scan of its folder with the import.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "filelist/archive_description.h"
#include "filelist/file_grid.h"
#include "filelist/scanner.h"
#include "support/archive_fixtures.h"

namespace fs = std::filesystem;
using zentrova::testing::ArchiveKind;

namespace {

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void EmptyFolder(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
}

int Make(const fs::path& dir, int files) {
  fs::remove_all(dir);
  fs::create_directories(dir / "tree");
  fs::create_directories(dir / "texts");
  fs::create_directories(dir / "big");
  for (int i = 0; i < files; ++i) {
    const fs::path folder = dir / "tree" / ("folder" + std::to_string(i / 100));
    if (i % 100 == 0) fs::create_directories(folder);
    const std::string name = "prog" + std::to_string(i);
    const std::string diz = "PROGRAM " + std::to_string(i) +
                            " v1.0\r\nA small tool that does one thing well.\r\n"
                            "Freeware, (c) 1996\r\n";
    const std::string body(2000 + (i % 7) * 500, static_cast<char>('a' + i % 26));
    zentrova::testing::WriteArchive(folder / (name + ".zip"), ArchiveKind::kZip,
                                    {{"FILE_ID.DIZ", diz}, {name + ".exe", body}});
  }
  zentrova::testing::WriteSparseZip(dir / "big" / "big.zip", 1u << 30,
                                    "BIG ARCHIVE\r\nOne gigabyte, stored.\r\n");
  std::printf("made %d archives under %s\n", files, (dir / "tree").c_str());
  return 0;
}

double TimeScan(const fs::path& root, const fs::path& texts, bool import, int* notRead) {
  EmptyFolder(texts);
  zentrova::ScanOptions o;
  o.root = root.string();
  o.subDirectories = true;
  o.textsDir = texts.string();
  o.createTexts = true;
  o.importDescriptions = import;
  o.archivesNotRead = [notRead](int n) { *notRead = n; };
  zentrova::FileGrid grid;
  const auto start = std::chrono::steady_clock::now();
  zentrova::ScanDirectory(grid, o);
  return Seconds(std::chrono::steady_clock::now() - start);
}

int Run(const fs::path& dir, int runs) {
  int notRead = 0;
  // Warm the page cache with one untimed run of each.
  TimeScan(dir / "tree", dir / "texts", false, &notRead);
  TimeScan(dir / "tree", dir / "texts", true, &notRead);
  std::vector<double> plain, import;
  for (int i = 0; i < runs; ++i) {
    plain.push_back(TimeScan(dir / "tree", dir / "texts", false, &notRead));
    import.push_back(TimeScan(dir / "tree", dir / "texts", true, &notRead));
    std::printf("run %d: plain %.3f s, import %.3f s\n", i + 1, plain.back(), import.back());
  }
  std::printf("median: plain %.3f s, import %.3f s, ratio %.2f (archives not read: %d)\n",
              Median(plain), Median(import), Median(import) / Median(plain), notRead);
  return 0;
}

int Big(const fs::path& dir, int runs) {
  const std::string path = (dir / "big" / "big.zip").string();
  std::vector<double> read, scan;
  zentrova::ArchiveReadCost cost;
  for (int i = 0; i < runs; ++i) {
    std::string text;
    const auto start = std::chrono::steady_clock::now();
    const auto found = zentrova::ReadArchiveDescription(path, text, {}, &cost);
    read.push_back(Seconds(std::chrono::steady_clock::now() - start));
    if (found != zentrova::ArchiveLookup::kFound) {
      std::fprintf(stderr, "no description read from %s\n", path.c_str());
      return 1;
    }
    int notRead = 0;
    scan.push_back(TimeScan(dir / "big", dir / "texts", true, &notRead));
  }
  std::printf(
      "1 GiB stored ZIP (%llu bytes on disk): read %.6f s (%d reads, %llu bytes, "
      "%d seeks), scan of its folder with the import %.6f s\n",
      static_cast<unsigned long long>(fs::file_size(path)), Median(read), cost.reads,
      static_cast<unsigned long long>(cost.bytesRead), cost.seeks, Median(scan));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s make|run|big DIR [N]\n", argv[0]);
    return 2;
  }
  const std::string what = argv[1];
  const fs::path dir = argv[2];
  if (what == "make") return Make(dir, argc > 3 ? std::atoi(argv[3]) : 10000);
  if (what == "run") return Run(dir, argc > 3 ? std::atoi(argv[3]) : 5);
  if (what == "big") return Big(dir, argc > 3 ? std::atoi(argv[3]) : 5);
  std::fprintf(stderr, "unknown command %s\n", what.c_str());
  return 2;
}
