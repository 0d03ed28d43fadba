// Saving and loading ".rz4" archives of realistic tables (reports only).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "archive/archive_file.h"
#include "realistic_table.h"

namespace rz47 {
namespace {

// Builds one folder under /tmp with mkdtemp on the first call, held in a function-local static, so
// both benchmarks in a run write and read the same bench.rz4 path.
std::string TempPath() {
  static std::string folder = [] {
    std::string pattern = "/tmp/rz47-archive-bench-XXXXXX";
    return std::string(::mkdtemp(pattern.data()));
  }();
  return folder + "/bench.rz4";
}

// The table is filled once, outside the timed loop, and every iteration overwrites the same file.
// The MB counter encodes the grid once more after timing.
void BM_SaveGridToFile(benchmark::State& state) {
  GridData grid;
  bench::FillRealisticTable(grid, static_cast<int>(state.range(0)));
  const std::string path = TempPath();
  for (auto _ : state) {
    if (!SaveGridToFile(grid, path, 0).ok) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["MB"] = static_cast<double>(EncodeGrid(grid).size()) / 1e6;
}

void BM_LoadGridFromFile(benchmark::State& state) {
  GridData source;
  bench::FillRealisticTable(source, static_cast<int>(state.range(0)));
  const std::string path = TempPath();
  // The file is written once before the loop, so only loading is timed. Each iteration loads into
  // the same grid object.
  if (!SaveGridToFile(source, path, 0).ok) state.SkipWithError("save failed");
  GridData grid;
  for (auto _ : state) {
    if (!LoadGridFromFile(grid, path, 0).ok) state.SkipWithError("load failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each benchmark runs at 100,000 and 1,000,000 rows and reports milliseconds.
BENCHMARK(BM_SaveGridToFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGridFromFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rz47

BENCHMARK_MAIN();
