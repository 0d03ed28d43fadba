/*
 * Turns one statistics line's rows into chart points and thins them for drawing.
 * CollectSeriesPoints finds the rows by comparing texts with the line's first row, while
 * LineRowsNow finds them through grid row origins. Either row list then goes to
 * CollectPointsOfRows, which reads thickness and number, numbers the unnumbered points after the
 * largest number and sorts stably. DecimateForDrawing then picks which of the sorted values to
 * draw.
 */
#include "table/series_points.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>
#include <string_view>

namespace rz47 {
namespace {

enum PointColumn { kColDate = 2, kColSeries = 3, kColNumber = 4, kColMaterial = 5, kColThickness = 6 };

// The number column's value as the table sorts it: a 32-bit decimal, blanks around
// it and a plus sign allowed.
std::optional<std::int32_t> ReadMeasurementNumber(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  // std::from_chars rejects a leading '+', so it is stripped first; a value outside 32 bits fails
  // with result_out_of_range and gives nothing.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Orders the points by number, equal numbers keeping their order.
void SortByNumber(SeriesPoints& points) {
  // Sorts a permutation of indices and rebuilds all three vectors from it, so they stay parallel.
  std::vector<std::size_t> order(points.rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return points.numbers[a] < points.numbers[b]; });
  SeriesPoints sorted;
  sorted.rows.reserve(order.size());
  sorted.values.reserve(order.size());
  sorted.numbers.reserve(order.size());
  for (std::size_t i : order) {
    sorted.rows.push_back(points.rows[i]);
    sorted.values.push_back(points.values[i]);
    sorted.numbers.push_back(points.numbers[i]);
  }
  points = std::move(sorted);
}

}  // namespace

std::int64_t PointNumber(const SeriesPoints& points, std::size_t i) {
  return i < points.numbers.size() ? points.numbers[i] : static_cast<std::int64_t>(i) + 1;
}

SeriesPoints CollectSeriesPoints(const GridData& grid, const SeriesStatsRow& line, const FormatSettings& fs) {
  const int first = line.firstRow;
  // A heading row or a row past the grid has no group, so no points.
  if (first < GridData::FixedRows() || first >= grid.RowCount()) return {};
  const std::string_view series = grid.Cell(kColSeries, first);
  const std::string_view material = grid.Cell(kColMaterial, first);
  const std::string_view date = grid.Cell(kColDate, first);
  std::vector<int> rows;
  // The scan starts at the first row because it is the group's first in table order.
  for (int row = first; row < grid.RowCount(); ++row) {
    if (grid.Cell(kColSeries, row) == series && grid.Cell(kColMaterial, row) == material &&
        grid.Cell(kColDate, row) == date) {
      rows.push_back(row);
    }
  }
  return CollectPointsOfRows(grid, rows, fs);
}

SeriesPoints CollectPointsOfRows(const GridData& grid, const std::vector<int>& rows, const FormatSettings& fs) {
  SeriesPoints points;
  std::vector<std::size_t> unnumbered;  // indices of the points without a number
  // The numbers are 32-bit, but counting on in 64 bits cannot overflow: a largest of 2147483647
  // gives 2147483648 next.
  std::optional<std::int64_t> largest;
  for (const int row : rows) {
    double value = 0;
    if (!ReadThickness(grid.Cell(kColThickness, row), fs, value)) continue;
    const std::optional<std::int32_t> number = ReadMeasurementNumber(grid.Cell(kColNumber, row));
    if (number) {
      largest = std::max<std::int64_t>(largest.value_or(*number), *number);
    } else {
      unnumbered.push_back(points.rows.size());
    }
    points.rows.push_back(row);
    points.values.push_back(value);
    points.numbers.push_back(number.value_or(0));
  }
  // Example: numbers 3, blank, 7, blank give 3, 8, 7, 9, which sort to 3, 7, 8, 9, so the blanks
  // follow in table order.
  std::int64_t next = largest.value_or(0);
  for (std::size_t i : unnumbered) points.numbers[i] = ++next;
  SortByNumber(points);
  return points;
}

std::vector<int> LineRowsNow(const GridData& grid, const SeriesLines& stats, int line) {
  std::vector<int> rows;
  const std::vector<int>& rowLine = stats.rowLine;
  const auto known = static_cast<int>(rowLine.size());
  for (int row = GridData::FixedRows(); row < grid.RowCount(); ++row) {
    // A row with a negative origin, or one past the snapshot's rows, belongs to no line.
    const int origin = grid.RowOrigin(row);
    if (origin >= 0 && origin < known && rowLine[origin] == line) rows.push_back(row);
  }
  return rows;
}

std::vector<int> DecimateForDrawing(const std::vector<double>& values, int buckets) {
  const auto n = static_cast<long long>(values.size());
  std::vector<int> kept;
  // Up to four indices are kept per bucket, so with no more values than that, every index is
  // returned.
  if (buckets < 1 || n <= 4LL * buckets) {
    kept.resize(values.size());
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = static_cast<int>(i);
    return kept;
  }
  kept.reserve(4 * static_cast<std::size_t>(buckets));
  for (long long b = 0; b < buckets; ++b) {
    // The 64-bit products split the values evenly: 10 values on 2 buckets give [0, 5) and [5, 10).
    const auto begin = static_cast<int>(b * n / buckets);
    const auto end = static_cast<int>((b + 1) * n / buckets);
    if (begin >= end) continue;
    int low = begin;
    int high = begin;
    for (int i = begin + 1; i < end; ++i) {
      if (values[i] < values[low]) low = i;
      if (values[i] > values[high]) high = i;
    }
    // The picks are in ascending order; the check below skips repeats, such as a one-value bucket,
    // where all four are the same index.
    int picks[4] = {begin, std::min(low, high), std::max(low, high), end - 1};
    for (int pick : picks) {
      if (kept.empty() || kept.back() < pick) kept.push_back(pick);
    }
  }
  return kept;
}

}  // namespace rz47
