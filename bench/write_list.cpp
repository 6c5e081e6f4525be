// Times the list page writer over a generated list.
//   write_list generate DIR N   makes DIR/texts/d1.txt .. dN.txt and DIR/texts.lst (NUL-separated)
//   write_list list DIR N       writes DIR/html/list.htm for N rows and prints the seconds spent

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "filelist/file_grid.h"
#include "html/page_options.h"
#include "html/writers.h"
#include "prompts.h"

namespace {

using namespace zentrova;

// The batch answer: save where proposed, replace what is there.
class Unattended : public Prompts {
 public:
  void ShowMessage(const std::string&) override {}
  bool Confirm(const std::string&) override { return true; }
  // Handing back the proposed name lets the writer go on with no one at the keyboard.
  std::optional<std::string> SaveFileName(const std::string& proposed) override { return proposed; }
};

// Makes the texts that the rows of WriteList name, d1.txt to dN.txt, so run it first with the same
// DIR and at least the same N.
int Generate(const std::filesystem::path& dir, int n) {
  std::filesystem::create_directories(dir / "texts");
  // Binary mode keeps the NUL separators and the "\r\n" line ends written below exactly as given.
  std::ofstream list(dir / "texts.lst", std::ios::binary);
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    const auto path = dir / "texts" / ("d" + k + ".txt");
    // The stream closes at the end of each pass, so only one description file is open at a time,
    // however large n is.
    std::ofstream f(path, std::ios::binary);
    f << "Title " << k << "\r\n"
      << "Программа номер " << k << " для работы с файлами.\r\n"
      << "Second line of the description of file " << k << ".\r\n"
      << "Version 1." << (i % 10) << ", freeware.\r\n";
    list << path.string() << '\0';
  }
  return 0;
}

// Fills a grid in memory, then times the writing of its page; the texts are looked for in the
// folder Generate fills.
int WriteList(const std::filesystem::path& dir, int n) {
  std::filesystem::create_directories(dir / "html");
  FileGrid grid;
  grid.SetRowCount(n + 1);
  for (int r = 1; r <= n; ++r) {
    const std::string k = std::to_string(r);
    grid.SetCell(kColNumber, r, k);
    grid.SetCell(kColTitle, r, "Title " + k);
    grid.SetCell(kColPath, r, "sub/file" + k + ".zip");
    grid.SetCell(kColSize, r, std::to_string(1000 + 7919 * r));
    grid.SetCell(kColDate, r, "05.03.24");
    grid.SetCell(kColDescription, r, "d" + k + ".txt");
  }
  PageOptions options;
  options.htmlDir = (dir / "html").string();
  options.filesDir = (dir / "files").string();
  options.imagesDir = (dir / "images").string();
  options.textsDir = (dir / "texts").string();
  // A fixed text, not the current time, so this field is the same on each run.
  options.dateText = "05.03.24 - 09:07";
  Unattended prompts;
  // The clock starts after the grid is filled, so building the rows is not counted.
  const auto start = std::chrono::steady_clock::now();
  WriteListPage(grid, options, prompts);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  std::printf("%.3f\n", spent.count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: write_list generate|list DIR N\n";
    return 2;
  }
  const std::string mode = argv[1];
  // A count that is no number reads as 0, and generate then leaves an empty texts.lst.
  const int n = std::atoi(argv[3]);
  if (mode == "generate") return Generate(argv[2], n);
  if (mode == "list") return WriteList(argv[2], n);
  std::cerr << "unknown mode " << mode << "\n";
  return 2;
}
