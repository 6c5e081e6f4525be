// Times saving and loading a large list in both kinds of list file, one operation a process,
// so that each process's peak memory belongs to that operation alone.
//   list_files save csv|dirinfo N FILE   fills a grid of N rows and saves it
//   list_files load FILE                 loads FILE (either kind, told by content)
// Prints the wall and processor seconds of the save or load call, the rows, and the peak
// resident size.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/disk.h"
#include "filelist/dirinfo.h"
#include "filelist/file_grid.h"
#include "filelist/list_file.h"

namespace {

using namespace zentrova;

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Rows as a download archive has them: a Cyrillic and Latin title, a path two folders deep,
// a size, a date, now and then a picture, a description file name and a note.
void Fill(FileGrid& grid, int n) {
  grid.SetRowCount(n + 1);
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    grid.SetCell(kColNumber, i, k);
    grid.SetCell(kColTitle, i, "ПРОГРАММА " + k + " - FILE MANAGER, VERSION 1." + k.substr(0, 1));
    grid.SetCell(kColPath, i, "soft/group" + std::to_string(i % 100) + "/prog" + k + ".zip");
    grid.SetCell(kColSize, i, std::to_string(1000 + (i * 7919) % 9000000));
    grid.SetCell(kColDate, i, std::to_string(1 + i % 28) + ".06.2024");
    grid.SetCell(kColPicture, i, i % 10 == 0 ? "prog" + k + ".gif" : std::string());
    grid.SetCell(kColDescription, i, "prog" + k + ".txt");
    grid.SetCell(kColNote, i, i % 3 == 0 ? "shareware" : std::string());
  }
}

// Processor time of the whole process so far (user and system), which a busy machine
// disturbs less than the wall clock.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "save") == 0) {
    const bool csv = std::strcmp(argv[2], "csv") == 0;
    FileGrid grid;
    Fill(grid, std::atoi(argv[3]));
    const long filledKiB = PeakKiB();
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (csv) {
      SaveListFile(grid, argv[4]);
    } else {
      SaveDirInfo(grid, argv[4]);
    }
    std::printf("save %s rows %d seconds %.3f cpu %.3f peak_kib %ld filled_kib %ld\n", argv[2],
                grid.RowCount() - 1, SecondsSince(start), CpuSeconds() - cpu, PeakKiB(), filledKiB);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "load") == 0) {
    FileGrid grid;
    Disk disk;
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    LoadList(grid, argv[2], disk);
    std::printf("load rows %d seconds %.3f cpu %.3f peak_kib %ld\n", grid.RowCount() - 1,
                SecondsSince(start), CpuSeconds() - cpu, PeakKiB());
    return 0;
  }
  std::fprintf(stderr, "usage: list_files save csv|dirinfo N FILE | list_files load FILE\n");
  return 2;
}
