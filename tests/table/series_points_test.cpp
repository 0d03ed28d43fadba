// The points of a series for its chart, ordered by measurement number whatever the
// table's order, and the thinning for drawing: it must keep every bucket's
// extremes, so no peak disappears from the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "grid_fixture.h"
#include "table/series_points.h"
#include "table/sort_grid.h"

namespace rz47 {
namespace {

const FormatSettings kPoint = MakeFormatSettings("dd.MM.yyyy", '.');

TEST(SeriesPoints, RowsOfTheLineInTableOrderWithoutInvalidOnes) {
  const GridData grid = test::MakeGrid({
      {"1", "10:00:00", "01.01.2020", "1", "1", "Бетон", "1.00", "4000"},
      {"2", "10:00:01", "01.01.2020", "1", "2", "Сталь", "2.00", "5900"},
      {"3", "10:00:02", "01.01.2020", "1", "3", "Бетон", "NAN", "4000"},
      {"4", "10:00:03", "01.01.2020", "2", "1", "Бетон", "4.00", "4000"},
      {"5", "10:00:04", "01.01.2020", "1", "4", "Бетон", "5.00", "4000"},
      {"6", "10:00:05", "02.01.2020", "1", "5", "Бетон", "6.00", "4000"},
  });
  const SeriesStatistics stats = ComputeSeriesStatistics(grid, kPoint);
  struct Case {
    std::size_t line;
    std::vector<int> rows;
    std::vector<double> values;
  };
  const Case cases[] = {{0, {1, 5}, {1, 5}}, {1, {2}, {2}}, {2, {4}, {4}}, {3, {6}, {6}}};
  ASSERT_EQ(stats.series.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const SeriesPoints points = CollectSeriesPoints(grid, stats.series[c.line], kPoint);
    EXPECT_EQ(points.rows, c.rows);
    EXPECT_EQ(points.values, c.values);
    EXPECT_EQ(static_cast<std::int64_t>(points.values.size()), stats.series[c.line].n);
  }
}

// One series whose rows stand in the table out of number order: ascending numbers,
// equal numbers in table order, rows without a readable number last, numbered on.
TEST(SeriesPoints, OrderedByMeasurementNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> numbers;  // the number column, rows 1.. in table order
    std::vector<int> rows;             // expected grid rows, point by point
    std::vector<std::int64_t> xs;      // expected numbers
  };
  const Case cases[] = {
      {"shuffled", {"3", "1", "2"}, {2, 3, 1}, {1, 2, 3}},
      {"ties keep table order", {"2", "1", "2", "1"}, {2, 4, 1, 3}, {1, 1, 2, 2}},
      {"blanks and plus sign", {" 10 ", "+4", "7"}, {2, 3, 1}, {4, 7, 10}},
      {"unreadable ones last", {"x", "5", "", "2", "2147483648", "1,5"}, {4, 2, 1, 3, 5, 6}, {2, 5, 6, 7, 8, 9}},
      {"none readable", {"a", "b"}, {1, 2}, {1, 2}},
      {"negative and largest", {"2147483647", "-3", "?"}, {2, 1, 3}, {-3, 2147483647, 2147483648LL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<test::Row> rows;
    for (std::size_t i = 0; i < c.numbers.size(); ++i) {
      rows.push_back({std::to_string(i + 1), "10:00:00", "01.01.2020", "1", c.numbers[i], "Бетон",
                      std::to_string(i + 1) + ".00", "4000"});
    }
    const GridData grid = test::MakeGrid(rows);
    const SeriesStatistics stats = ComputeSeriesStatistics(grid, kPoint);
    ASSERT_EQ(stats.series.size(), 1u);
    const SeriesPoints points = CollectSeriesPoints(grid, stats.series[0], kPoint);
    EXPECT_EQ(points.rows, c.rows);
    EXPECT_EQ(points.numbers, c.xs);
    // Each value still belongs to its row (row r holds r millimetres).
    for (std::size_t i = 0; i < points.rows.size(); ++i) EXPECT_EQ(points.values[i], points.rows[i]);
  }
}

// Sorting the table by thickness changes the rows, not the points' numbers or values.
TEST(SeriesPoints, TableSortLeavesTheCurve) {
  std::vector<test::Row> rows;
  const char* thickness[] = {"5.00", "9.00", "1.00", "7.00", "3.00", "8.00", "2.00", "6.00", "4.00", "10.00", "0.50"};
  for (int i = 0; i < 11; ++i) {
    rows.push_back({std::to_string(i + 1), "10:00:00", "01.01.2020", "1", std::to_string(i + 1), "Бетон",
                    thickness[i], "4000"});
  }
  GridData grid = test::MakeGrid(rows);
  const SeriesPoints before = CollectSeriesPoints(grid, ComputeSeriesStatistics(grid, kPoint).series.at(0), kPoint);
  const FormatSettings saved = CurrentFormatSettings();
  SetFormatSettings(kPoint);
  SortGrid(grid, 6, -1);
  SetFormatSettings(saved);
  ASSERT_EQ(grid.Cell(6, 1), "10.00");
  const SeriesPoints after = CollectSeriesPoints(grid, ComputeSeriesStatistics(grid, kPoint).series.at(0), kPoint);
  EXPECT_EQ(after.numbers, before.numbers);
  EXPECT_EQ(after.values, before.values);
  EXPECT_EQ(before.numbers, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // Measurement 2 is found where the sort put its row.
  EXPECT_EQ(grid.Cell(4, after.rows[1]), "2");
}

TEST(SeriesPoints, FewPointsAreAllDrawn) {
  const std::vector<double> values{3, 1, 2, 5, 4};
  EXPECT_EQ(DecimateForDrawing(values, 2), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(DecimateForDrawing({}, 100), std::vector<int>{});
}

TEST(SeriesPoints, ThinningKeepsEveryBucketsExtremes) {
  std::mt19937 random(7);
  for (const auto& [count, buckets] : {std::pair{100000, 800}, std::pair{1001, 250}, std::pair{5000, 3}}) {
    SCOPED_TRACE(count);
    std::vector<double> values(count);
    for (double& v : values) v = std::uniform_real_distribution<double>(5, 6)(random);
    values[count / 3] = 50;  // a spike and a dip that must survive
    values[count / 2] = -1;
    const std::vector<int> kept = DecimateForDrawing(values, buckets);
    EXPECT_LE(kept.size(), 4u * buckets);
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), count - 1);
    for (int b = 0; b < buckets; ++b) {
      const int begin = static_cast<int>(static_cast<long long>(b) * count / buckets);
      const int end = static_cast<int>(static_cast<long long>(b + 1) * count / buckets);
      double low = values[begin], high = values[begin], keptLow = 1e9, keptHigh = -1e9;
      for (int i = begin; i < end; ++i) low = std::min(low, values[i]), high = std::max(high, values[i]);
      for (int i : kept) {
        if (i >= begin && i < end) keptLow = std::min(keptLow, values[i]), keptHigh = std::max(keptHigh, values[i]);
      }
      ASSERT_EQ(keptLow, low) << "bucket " << b;
      ASSERT_EQ(keptHigh, high) << "bucket " << b;
    }
  }
}

TEST(SeriesPoints, RowsOfALineFoundThroughOriginsAfterSortsAndMoves) {
  // Three interleaved groups; the grid is sorted and a row dragged after the lines
  // were computed: each line's rows, found through the row origins, give the points
  // that comparing the texts of the sorted grid gives.
  std::vector<test::Row> rows;
  const char* series[] = {"1", "2", "1"};
  const char* dates[] = {"01.01.2020", "01.01.2020", "02.01.2020"};
  for (int i = 0; i < 12; ++i) {
    rows.push_back({std::to_string(i + 1), "10:00:00", dates[i % 3], series[i % 3], std::to_string(12 - i),
                    "Бетон", i == 7 ? "NAN" : std::to_string(i * 7 % 11) + ".50", "4000"});
  }
  GridData grid = test::MakeGrid(rows);
  const std::optional<SeriesLines> lines = ComputeSeriesLines(grid.Snapshot(), kPoint);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->lines.size(), 3u);
  grid.TrackRowOrigins();
  const FormatSettings saved = CurrentFormatSettings();
  SetFormatSettings(kPoint);
  SortGrid(grid, 6, -1);
  SetFormatSettings(saved);
  grid.MoveRow(2, 9);
  for (int line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    const std::vector<int> found = LineRowsNow(grid, *lines, line);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    SeriesStatsRow figures = ExpandSeriesLine(*lines, lines->lines[line], false);
    figures.firstRow = found.front();
    const SeriesPoints byTexts = CollectSeriesPoints(grid, figures, kPoint);
    const SeriesPoints byRows = CollectPointsOfRows(grid, found, kPoint);
    EXPECT_EQ(byRows.rows, byTexts.rows);
    EXPECT_EQ(byRows.values, byTexts.values);
    EXPECT_EQ(byRows.numbers, byTexts.numbers);
    EXPECT_EQ(static_cast<int>(byRows.rows.size()), lines->lines[line].n);
  }
}

}  // namespace
}  // namespace rz47
