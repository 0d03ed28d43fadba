// The statistics window opened on a 1,000,000-row table (target 0.5 s) and a redraw
// of the chart of a 100,000-point series (target 50 ms), offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <random>

#include "platform/format_settings.h"
#include "table/columns.h"
#include "table/grid_data.h"
#include "table/series_lines.h"
#include "table/series_stats.h"
#include "table/sort_grid.h"
#include "table/qt/grid_model.h"
#include "tools/series_chart.h"
#include "tools/statistics_window.h"
#include "../archive/realistic_table.h"

namespace rz47 {
namespace {

// An archive in the order the gauge fills it: 2,000 series of 500 measurements.
GridData& MillionRows() {
  static GridData grid = [] {
    constexpr int kRows = 1'000'000;
    GridData g(kStandardColCount, kRows + 1);
    WriteHeadings(g, 0);
    std::mt19937 random(5);
    for (int i = 0; i < kRows; ++i) {
      const int second = 8 * 3600 + i % 30000;
      char time[16];
      std::snprintf(time, sizeof time, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
      const std::string thickness =
          FormatFixed2(std::uniform_int_distribution<int>(500, 1500)(random) / 100.0, CurrentFormatSettings());
      const std::string number = std::to_string(i + 1);
      const std::string series = std::to_string(1 + i / 500);
      g.SetRow(i + 1, {number, time, "17.06.2014", series, number, "Concrete", thickness, "4000"});
    }
    return g;
  }();
  return grid;
}

void BM_OpenStatisticsWindow(benchmark::State& state) {
  GridModel model(MillionRows());
  LanguageSetting language;
  for (auto _ : state) {
    StatisticsWindow window(model, language);
    window.show();
    QApplication::processEvents();
    while (window.Computing()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    benchmark::DoNotOptimize(window.Total().mean);
  }
}

// The figures alone on the same table (target 0.2 s; the window's open includes them).
void BM_ComputeStatistics(benchmark::State& state) {
  const GridData& grid = MillionRows();
  for (auto _ : state) {
    SeriesStatistics stats = ComputeSeriesStatistics(grid);
    benchmark::DoNotOptimize(stats);
  }
}

// A merged archive: series numbers recur with other materials and dates, so nearly
// every row is a statistics line of its own (about 935,000 lines).
void BM_ComputeMergedArchiveStatistics(benchmark::State& state) {
  static GridData grid = [] {
    GridData g;
    bench::FillRealisticTable(g, 1'000'000);
    return g;
  }();
  // Arg 1: sorted by thickness first, so the rows of a group lie far apart.
  if (state.range(0) == 1) SortGrid(grid, 6, 1);
  if (state.range(0) == 0) SortGrid(grid, 0, 1);
  for (auto _ : state) {
    std::optional<SeriesLines> lines = ComputeSeriesLines(grid.Snapshot(), CurrentFormatSettings());
    benchmark::DoNotOptimize(lines);
  }
}

void BM_ChartRedraw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::mt19937 random(9);
  SeriesChart::Series series;
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    double value = std::normal_distribution<double>(10, 0.3)(random);
    if (i % 997 == 0) value += 3;  // outliers to mark
    series.points.rows.push_back(i + 1);
    series.points.values.push_back(value);
    sum += value;
  }
  series.mean = sum / count;
  double squares = 0;
  for (double v : series.points.values) squares += (v - series.mean) * (v - series.mean);
  series.sd = std::sqrt(squares / (count - 1));
  SeriesChart chart;
  chart.resize(1100, 320);
  chart.SetSeries({series});
  QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    chart.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}

BENCHMARK(BM_ComputeStatistics)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ComputeMergedArchiveStatistics)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpenStatisticsWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ChartRedraw)->Arg(100'000)->Arg(1'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rz47

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
