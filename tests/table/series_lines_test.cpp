// The compact statistics lines: each row's line, each line's first row and the rows
// its texts come from, the snapshot they read from staying right while the grid
// changes, and a computation given up when asked to stop.
#include "table/series_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/cp1251.h"
#include "platform/format_settings.h"

namespace rz47 {
namespace {

using test::MakeGrid;
using test::Row;
const FormatSettings& kPoint = test::kPointDecimals;
using test::SeriesRow;

TEST(SeriesLines, EachRowKnowsItsLineAndEachLineItsRows) {
  // Series 7 on two dates (two lines), series 8, a blank row, series 7 again.
  GridData grid = MakeGrid({
      SeriesRow("10:00:05", "01.02.2024", "7", "Бетон", "2.00"),
      SeriesRow("10:00:01", "01.02.2024", "7", "Бетон", "4.00", "4100"),
      SeriesRow("09:00:00", "02.02.2024", "7", "Бетон", "6.00"),
      SeriesRow("11:00:00", "01.02.2024", "8", "Сталь", "NAN"),
      {},
      SeriesRow("10:00:09", "01.02.2024", "7", "Бетон", "x"),
  });
  const std::optional<SeriesLines> stats = ComputeSeriesLines(grid.Snapshot(), kPoint);
  ASSERT_TRUE(stats.has_value());
  EXPECT_EQ(stats->rowLine, (std::vector<int>{-1, 0, 0, 1, 2, -1, 0}));
  ASSERT_EQ(stats->lines.size(), 3u);
  const SeriesLine& first = stats->lines[0];
  EXPECT_EQ(first.keyRow, 1);
  EXPECT_EQ(first.n, 2);
  EXPECT_EQ(first.invalid, 1);
  EXPECT_EQ(first.firstMoment, 2);  // 10:00:01
  EXPECT_EQ(first.lastMoment, 6);   // 10:00:09
  EXPECT_TRUE(first.split);
  EXPECT_TRUE(first.speedMixed);
  EXPECT_EQ(stats->lines[2].keyRow, 4);
  EXPECT_FALSE(stats->lines[2].split);
  EXPECT_EQ(stats->total.n, 3);
  EXPECT_EQ(stats->total.invalid, 2);
  EXPECT_EQ(stats->total.firstMoment, 2);  // 01.02 10:00:01
  EXPECT_EQ(stats->total.lastMoment, 3);   // 02.02 comes after every 01.02
  EXPECT_TRUE(stats->total.materialMixed);

  // The texts come from the snapshot, whatever the grid does meanwhile.
  grid.SetCell(3, 1, "99");
  grid.RemoveRow(1);
  const SeriesStatsRow line = ExpandSeriesLine(*stats, first, false);
  EXPECT_EQ(line.series, "7");
  EXPECT_EQ(Cp1251ToUtf8(line.material), "Бетон");
  EXPECT_EQ(line.speed, "");
  EXPECT_EQ(line.firstTime, "10:00:01");
  EXPECT_EQ(line.lastTime, "10:00:09");
  EXPECT_DOUBLE_EQ(line.mean, 3.0);
  const SeriesStatsRow total = ExpandSeriesLine(*stats, stats->total, true);
  EXPECT_EQ(total.series, "");
  EXPECT_EQ(total.material, "");
  EXPECT_EQ(total.lastDate, "02.02.2024");
}

TEST(SeriesLines, TextsThatDifferLateAreNotOneGroup) {
  // Texts are compared in eight-byte words and long ones by hash first: texts that
  // agree up to the last byte of a word, or past sixteen bytes, stay apart. Enough
  // of them that lookups run into each other's slots; interleaved, so the last text
  // seen never answers for them.
  std::vector<std::string> series = {"", "1", "12345678", "1234567890123456", "1234567890123457"};
  for (int i = 0; i < 200; ++i) {
    series.push_back("12345678" + std::string(1, static_cast<char>(' ' + i % 90)) + std::to_string(i / 90));
    series.push_back("1234567890123456-" + std::to_string(i));
  }
  const int kinds = static_cast<int>(series.size());
  std::vector<Row> rows;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& text : series) rows.push_back(SeriesRow("10:00:00", "01.02.2024", text.c_str(), "Бетон", "1.00"));
  }
  const GridData grid = MakeGrid(rows);
  const std::optional<SeriesLines> stats = ComputeSeriesLines(grid.Snapshot(), kPoint);
  ASSERT_TRUE(stats.has_value());
  ASSERT_EQ(stats->lines.size(), static_cast<std::size_t>(kinds));
  for (int k = 0; k < kinds; ++k) {
    SCOPED_TRACE(series[k]);
    EXPECT_EQ(stats->lines[k].n, 2);
    EXPECT_EQ(ExpandSeriesLine(*stats, stats->lines[k], false).series, series[k]);
    EXPECT_EQ(stats->rowLine[1 + k], k);
    EXPECT_EQ(stats->rowLine[1 + kinds + k], k);
  }
}

TEST(SeriesLines, GivesUpWhenAskedToStop) {
  std::vector<Row> rows;
  for (int i = 0; i < 200000; ++i) rows.push_back(SeriesRow("10:00:00", "01.02.2024", "1", "Бетон", "1.00"));
  GridData grid(kStandardColCount, static_cast<int>(rows.size()) + 1);
  std::vector<std::string_view> cells(rows[0].begin(), rows[0].end());
  for (int r = 1; r < grid.RowCount(); ++r) grid.SetRow(r, cells);
  int asked = 0;
  EXPECT_FALSE(ComputeSeriesLines(grid.Snapshot(), kPoint, [&] { return ++asked >= 2; }).has_value());
  EXPECT_EQ(asked, 2);
  asked = 0;
  const std::optional<SeriesLines> whole = ComputeSeriesLines(grid.Snapshot(), kPoint, [&] { return ++asked < 0; });
  ASSERT_TRUE(whole.has_value());
  EXPECT_GT(asked, 0);
  EXPECT_EQ(whole->total.n, 200000);
}

}  // namespace
}  // namespace rz47
