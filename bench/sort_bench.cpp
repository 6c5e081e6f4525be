// SortGrid on a list of 100,000 entries: by title with many equal titles (Latin and
// Cyrillic), and by size.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "filelist/file_grid.h"

namespace {

// Entries fill rows 1 to kRows, so the grid is given one row more and row 0 stays unfilled.
constexpr int kRows = 100000;

zentrova::FileGrid MakeGrid(int distinctTitles) {
  // The fixed seed gives the same rows on each run, so timings of different runs compare like with
  // like.
  std::mt19937 rng(42);
  static const char* const kStems[] = {"Архиватор", "Blocks", "игра", "Editor", "Ёлка", "zip"};
  zentrova::FileGrid grid;
  grid.SetRowCount(kRows + 1);
  for (int r = 1; r <= kRows; ++r) {
    // The title depends on t alone: t = 7 gives "Blocks 7", so there are at most distinctTitles
    // different titles.
    const int t = static_cast<int>(rng() % distinctTitles);
    grid.SetCell(zentrova::kColNumber, r, std::to_string(r));
    const std::string number = std::to_string(r);
    grid.SetCell(zentrova::kColTitle, r,
                 std::string(kStems[t % 6]).append(" ").append(std::to_string(t)));
    grid.SetCell(zentrova::kColPath, r, std::string("games/file").append(number).append(".zip"));
    grid.SetCell(zentrova::kColSize, r, std::to_string(rng() % 5000000));
    // The day is 1 to 9, so the leading zero always makes two digits, and 100,000 rows share nine
    // dates.
    grid.SetCell(zentrova::kColDate, r,
                 std::string("0").append(std::to_string(1 + rng() % 9)).append(".03.21"));
    grid.SetCell(zentrova::kColDescription, r, std::string("file").append(number).append(".txt"));
  }
  return grid;
}

void SortBy(benchmark::State& state, int col, int distinctTitles) {
  const zentrova::FileGrid original = MakeGrid(distinctTitles);
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration sorts a fresh copy, since the sort changes the grid in place and a second
    // pass would meet rows already in order.
    zentrova::FileGrid grid = original;
    state.ResumeTiming();
    grid.SortGrid(col);
    benchmark::DoNotOptimize(grid.Cell(col, 1));
    state.PauseTiming();
    grid = zentrova::FileGrid();  // freeing the copy is not part of the sort
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SortGridTitles1000(benchmark::State& state) { SortBy(state, zentrova::kColTitle, 1000); }
void BM_SortGridTitles10(benchmark::State& state) { SortBy(state, zentrova::kColTitle, 10); }
// With one distinct title t is always 0, so every row has the same title and only the size column
// varies the keys.
void BM_SortGridSize(benchmark::State& state) { SortBy(state, zentrova::kColSize, 1); }
void BM_SortGridDate(benchmark::State& state) { SortBy(state, zentrova::kColDate, 1); }

BENCHMARK(BM_SortGridTitles1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortGridTitles10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortGridSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortGridDate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
