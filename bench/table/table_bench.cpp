// Sorting and copying measurement tables of 100,000 and 1,000,000 rows, and the
// step-by-step reference sort for comparison, and the series statistics. Targets for a
// million rows: any sort within 2 s, the whole-table copy text within 1 s (its HTML
// alternative as well), the statistics within 0.2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/collation.h"
#include "platform/cp1251.h"
#include "platform/format_settings.h"
#include "table/columns.h"
#include "table/copy_html.h"
#include "table/copy_text.h"
#include "table/grid_data.h"
#include "table/series_stats.h"
#include "table/sort_grid.h"
#include "sort_grid_literal.h"

namespace rz47 {
namespace {

// Built once on first use: dates as dd.MM.yyyy and a comma as the decimal mark. These are the
// forms FormatDate and FormatFixed2 write below and the sorts and statistics parse back.
const FormatSettings& RussianSettings() {
  static const FormatSettings settings = MakeFormatSettings("dd.MM.yyyy", ',');
  return settings;
}

// One ru_RU collator built on first use and shared by every sort, so its construction is never
// timed.
const TextCollator& RussianCollator() {
  static const TextCollator collator("ru_RU");
  return collator;
}

// A merged archive as the gauge fills it: records in order, dates rising over the
// years with several measurements a day, series and numbers, the gauge's materials.
GridData ArchiveTable(int rows, bool shuffled) {
  // The names are UTF-8 literals, converted to CP1251 as each row is made. Index 0 to 12 picks
  // among the 13 entries.
  static const char* const kMaterials[] = {"Бетон",  "Газобетон", "Пенобетон", "Кирпич",   "Дерево",
                                           "Сосна",  "Дуб",       "Гипс",      "Керамзит", "Стекло",
                                           "Металл", "Пластик",   "Материал 13"};
  // A fixed seed gives the same table on every run, so timings compare between runs.
  std::mt19937 random(12345);
  std::vector<std::vector<std::string>> cells;
  cells.reserve(rows);
  std::int64_t day = DaysFromCivil({2014, 6, 17});
  // The clock starts at 8:00. Each row adds 5 to 900 seconds, and on reaching 18:00 it returns to
  // 8:00 while the day moves on by 0 to 2. So dates never fall and times rise within a day.
  // Example: 64,790 s plus 20 gives 64,810, which is at least 64,800, so the clock resets to
  // 28,800.
  int second = 8 * 3600;
  for (int i = 0; i < rows; ++i) {
    second += std::uniform_int_distribution<int>(5, 900)(random);
    if (second >= 18 * 3600) {
      second = 8 * 3600;
      day += std::uniform_int_distribution<int>(0, 2)(random);
    }
    // Splits the second count: 30,725 s gives 8 h, 512 min mod 60 = 32, and 30,725 mod 60 = 5, so
    // 08:32:05.
    const TimeOfDay time{second / 3600, second / 60 % 60, second % 60};
    // Hundredths from 500 to 50,000 give thicknesses of 5.00 to 500.00 with two decimals.
    const double thickness = std::uniform_int_distribution<int>(500, 50000)(random) / 100.0;
    // Cells, in order: record number, time, date, series (rising every 500 rows), number within
    // the series (1 to 500), material, thickness and a value from 400 to 6000.
    cells.push_back({std::to_string(i + 1), FormatTimeHms(time), FormatDate(CivilFromDays(day), RussianSettings()),
                     std::to_string(1 + i / 500), std::to_string(1 + i % 500),
                     Utf8ToCp1251(kMaterials[std::uniform_int_distribution<int>(0, 12)(random)]),
                     FormatFixed2(thickness, RussianSettings()),
                     std::to_string(std::uniform_int_distribution<int>(400, 6000)(random))});
  }
  // Shuffles with the same generator after filling, so the shuffled order is also the same on
  // every run.
  if (shuffled) std::shuffle(cells.begin(), cells.end(), random);
  // One row more than the records: row 0 holds the headings and records start at row 1.
  GridData grid(kStandardColCount, rows + 1);
  WriteHeadings(grid, 0);
  for (int i = 0; i < rows; ++i) grid.SetRow(i + 1, {cells[i].begin(), cells[i].end()});
  return grid;
}

// Tables are kept for the whole process, one per (rows, shuffled) pair, found by a linear search.
// Each is built once and shared by every benchmark that asks for it.
const GridData& CachedTable(int rows, bool shuffled) {
  static std::vector<std::pair<std::pair<int, bool>, GridData>> tables;
  for (const auto& [key, grid] : tables) {
    if (key == std::make_pair(rows, shuffled)) return grid;
  }
  tables.emplace_back(std::make_pair(rows, shuffled), ArchiveTable(rows, shuffled));
  return tables.back().second;
}

// Args: rows, column, shuffled. The first heading click sorts descending.
void BM_SortGrid(benchmark::State& state) {
  const GridData& original = CachedTable(static_cast<int>(state.range(0)), state.range(2) != 0);
  const int column = static_cast<int>(state.range(1));
  for (auto _ : state) {
    // The copy happens with timing paused, so only the sort is measured and the cached original
    // stays unsorted for the next iteration.
    state.PauseTiming();
    GridData grid = original;
    state.ResumeTiming();
    SortGrid(grid, column, -1, RussianSettings(), RussianCollator());
    benchmark::DoNotOptimize(grid);
  }
}

void BM_SortGridByRowSearch(benchmark::State& state) {
  const GridData& original = CachedTable(static_cast<int>(state.range(0)), state.range(2) != 0);
  const int column = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    // Same copy and pause as BM_SortGrid, so both sorts start from identical tables.
    GridData grid = original;
    state.ResumeTiming();
    SortGridByRowSearch(grid, column, -1, RussianSettings(), RussianCollator());
    benchmark::DoNotOptimize(grid);
  }
}

void BM_TableCopyText(benchmark::State& state) {
  const GridData& grid = CachedTable(static_cast<int>(state.range(0)), false);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The bytes counter keeps the length of the last text built.
    std::string text = BuildTableCopyText(grid, 0);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_TableCopyHtml(benchmark::State& state) {
  const GridData& grid = CachedTable(static_cast<int>(state.range(0)), false);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string html = BuildTableCopyHtml(grid);
    bytes = html.size();
    benchmark::DoNotOptimize(html);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Args: rows, shuffled. Target: a million rows within 0.2 s.
void BM_SeriesStatistics(benchmark::State& state) {
  const GridData& grid = CachedTable(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    SeriesStatistics stats = ComputeSeriesStatistics(grid, RussianSettings());
    benchmark::DoNotOptimize(stats);
  }
}

// For each size: columns 0, 2, 5 and 6 unshuffled, plus column 0 shuffled, giving ten argument
// sets.
void SortArgs(benchmark::internal::Benchmark* b) {
  for (int rows : {100'000, 1'000'000}) {
    for (int column : {0, 2, 5, 6}) b->Args({rows, column, 0});
    b->Args({rows, 0, 1});
  }
}

// Three iterations each, timed on the wall clock.
BENCHMARK(BM_SortGrid)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TableCopyText)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TableCopyHtml)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SeriesStatistics)
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
// Quadratic: a million rows would take hours.
BENCHMARK(BM_SortGridByRowSearch)
    ->Args({10'000, 0, 0})
    ->Args({100'000, 0, 0})
    ->Args({100'000, 6, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace rz47

// Supplies main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
