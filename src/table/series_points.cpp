#include "table/series_points.h"

#include <algorithm>

namespace rz47 {
namespace {

enum PointColumn { kColDate = 2, kColSeries = 3, kColMaterial = 5, kColThickness = 6 };

}  // namespace

SeriesPoints CollectSeriesPoints(const GridData& grid, const SeriesStatsRow& line, const FormatSettings& fs) {
  SeriesPoints points;
  const int first = line.firstRow;
  if (first < GridData::FixedRows() || first >= grid.RowCount()) return points;
  const std::string_view series = grid.Cell(kColSeries, first);
  const std::string_view material = grid.Cell(kColMaterial, first);
  const std::string_view date = grid.Cell(kColDate, first);
  for (int row = first; row < grid.RowCount(); ++row) {
    if (grid.Cell(kColSeries, row) != series || grid.Cell(kColMaterial, row) != material ||
        grid.Cell(kColDate, row) != date) {
      continue;
    }
    double value = 0;
    if (!ReadThickness(grid.Cell(kColThickness, row), fs, value)) continue;
    points.rows.push_back(row);
    points.values.push_back(value);
  }
  return points;
}

std::vector<int> DecimateForDrawing(const std::vector<double>& values, int buckets) {
  const auto n = static_cast<long long>(values.size());
  std::vector<int> kept;
  if (buckets < 1 || n <= 4LL * buckets) {
    kept.resize(values.size());
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = static_cast<int>(i);
    return kept;
  }
  kept.reserve(4 * static_cast<std::size_t>(buckets));
  for (long long b = 0; b < buckets; ++b) {
    const auto begin = static_cast<int>(b * n / buckets);
    const auto end = static_cast<int>((b + 1) * n / buckets);
    if (begin >= end) continue;
    int low = begin;
    int high = begin;
    for (int i = begin + 1; i < end; ++i) {
      if (values[i] < values[low]) low = i;
      if (values[i] > values[high]) high = i;
    }
    int picks[4] = {begin, std::min(low, high), std::max(low, high), end - 1};
    for (int pick : picks) {
      if (kept.empty() || kept.back() < pick) kept.push_back(pick);
    }
  }
  return kept;
}

}  // namespace rz47
