// Rows taken out of computed statistics give what a computation over the table
// without them gives: every line's figures, texts and rows, the "split" marks, and
// the total with its moments and mixed flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "grid_fixture.h"
#include "platform/format_settings.h"
#include "table/series_lines.h"

namespace rz47 {
namespace {

using test::MakeGrid;
using test::Row;
const FormatSettings& kPoint = test::kPointDecimals;
using test::SeriesRow;

// Series 7 on two dates and with two materials (split), series 8 alone, an invalid
// value, a blank row, mixed speeds, and the table's earliest and latest moments.
std::vector<Row> Table() {
  return {
      SeriesRow("10:00:05", "01.02.2024", "7", "Бетон", "2.00"),          // 1  first row of 7/Бетон/01.02
      SeriesRow("10:00:01", "01.02.2024", "7", "Бетон", "4.00", "4100"),  // 2  its only other speed, earliest time
      SeriesRow("09:00:00", "02.02.2024", "7", "Бетон", "6.00"),          // 3  7 on another date
      SeriesRow("11:00:00", "01.02.2024", "8", "Сталь", "NAN"),           // 4  8 alone, invalid
      {},                                                        // 5
      SeriesRow("10:00:09", "01.02.2024", "7", "Бетон", "x"),             // 6  invalid, latest of its line
      SeriesRow("08:00:00", "01.02.2024", "7", "Кирпич", "9.50", "1800"), // 7  7 with another material, earliest of all
      SeriesRow("12:00:00", "03.02.2024", "9", "Бетон", "1.25"),          // 8  latest of all
      SeriesRow("10:30:00", "01.02.2024", "8", "Сталь", "3.00"),          // 9  8 again
  };
}

struct Line {
  SeriesStatsRow figures;
  int firstMomentRow = -1;
  int lastMomentRow = -1;
};

// The lines of `stats` with their texts, rows renumbered by `rowNow` (snapshot row
// to the row it is now), ordered by their first row now.
std::vector<Line> Expanded(const SeriesLines& stats, const std::vector<int>& rowNow) {
  std::vector<Line> out;
  for (const SeriesLine& line : stats.lines) {
    Line l{ExpandSeriesLine(stats, line, false)};
    l.figures.firstRow = rowNow[static_cast<std::size_t>(line.keyRow)];
    l.firstMomentRow = line.firstMoment < 0 ? -1 : rowNow[static_cast<std::size_t>(line.firstMoment)];
    l.lastMomentRow = line.lastMoment < 0 ? -1 : rowNow[static_cast<std::size_t>(line.lastMoment)];
    EXPECT_TRUE(l.figures.split == line.split);
    out.push_back(l);
  }
  std::sort(out.begin(), out.end(), [](const Line& a, const Line& b) { return a.figures.firstRow < b.figures.firstRow; });
  return out;
}

void ExpectSameFigures(const SeriesStatsRow& got, const SeriesStatsRow& want, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(got.series, want.series);
  EXPECT_EQ(got.material, want.material);
  EXPECT_EQ(got.speed, want.speed);
  EXPECT_EQ(got.n, want.n);
  EXPECT_EQ(got.invalid, want.invalid);
  for (const auto& [a, b] : {std::pair{got.mean, want.mean}, {got.min, want.min}, {got.max, want.max},
                             {got.sd, want.sd}, {got.cv, want.cv}}) {
    if (std::isnan(b)) {
      EXPECT_TRUE(std::isnan(a));
    } else {
      EXPECT_NEAR(a, b, 1e-12);
    }
  }
  EXPECT_EQ(got.firstDate, want.firstDate);
  EXPECT_EQ(got.firstTime, want.firstTime);
  EXPECT_EQ(got.lastDate, want.lastDate);
  EXPECT_EQ(got.lastTime, want.lastTime);
  EXPECT_EQ(got.split, want.split);
}

struct RemovalCase {
  const char* name;
  std::set<int> removed;  // grid rows (1-based, the heading is row 0)
};

// Each case runs with the series numbered and as for a table with more series than
// the lines can number, whose lines are told apart by their texts.
class SeriesLinesRemovalTest : public testing::TestWithParam<std::tuple<RemovalCase, bool>> {};

TEST_P(SeriesLinesRemovalTest, GivesWhatATableWithoutTheRowsGives) {
  const RemovalCase& c = std::get<0>(GetParam());
  GridData grid = MakeGrid(Table());
  SeriesLines before = *ComputeSeriesLines(grid.Snapshot(), kPoint);
  if (!std::get<1>(GetParam())) {
    for (SeriesLine& line : before.lines) line.series = kUnnumberedSeries;
  }

  // The table without the rows, and where each snapshot row is now.
  std::vector<char> present(static_cast<std::size_t>(grid.RowCount()), 1);
  std::vector<int> rowNow(static_cast<std::size_t>(grid.RowCount()), -1);
  for (int row = grid.RowCount() - 1; row >= GridData::FixedRows(); --row) {
    if (c.removed.count(row) != 0) {
      present[static_cast<std::size_t>(row)] = 0;
      grid.RemoveRow(row);
    }
  }
  for (int row = 0, now = 0; row < static_cast<int>(rowNow.size()); ++row) {
    if (present[static_cast<std::size_t>(row)]) rowNow[static_cast<std::size_t>(row)] = now++;
  }
  const SeriesLines fresh = *ComputeSeriesLines(grid.Snapshot(), kPoint);
  std::vector<int> identity(static_cast<std::size_t>(grid.RowCount()));
  for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<int>(i);

  // A blank row belongs to no line: taking it away changes nothing.
  const bool lineLosesARow =
      std::any_of(c.removed.begin(), c.removed.end(), [&](int row) { return before.rowLine[static_cast<std::size_t>(row)] >= 0; });
  ASSERT_EQ(RemoveGoneRows(before, present, kPoint), lineLosesARow);

  const std::vector<Line> got = Expanded(before, rowNow);
  const std::vector<Line> want = Expanded(fresh, identity);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string what = "line " + std::to_string(i);
    ExpectSameFigures(got[i].figures, want[i].figures, what);
    EXPECT_EQ(got[i].figures.firstRow, want[i].figures.firstRow) << what;
    EXPECT_EQ(got[i].firstMomentRow, want[i].firstMomentRow) << what;
    EXPECT_EQ(got[i].lastMomentRow, want[i].lastMomentRow) << what;
  }
  ExpectSameFigures(ExpandSeriesLine(before, before.total, true), ExpandSeriesLine(fresh, fresh.total, true), "total");
  EXPECT_EQ(before.total.materialMixed, fresh.total.materialMixed);
  EXPECT_EQ(before.total.speedMixed, fresh.total.speedMixed);
  // Each remaining row still names its line; a removed one names none.
  for (std::size_t row = 0; row < before.rowLine.size(); ++row) {
    const int line = before.rowLine[row];
    if (!present[row]) {
      EXPECT_EQ(line, -1) << row;
      continue;
    }
    const int freshLine = fresh.rowLine[static_cast<std::size_t>(rowNow[row])];
    ASSERT_EQ(line < 0, freshLine < 0) << row;
    if (line < 0) continue;
    EXPECT_EQ(rowNow[static_cast<std::size_t>(before.lines[static_cast<std::size_t>(line)].keyRow)],
              fresh.lines[static_cast<std::size_t>(freshLine)].keyRow)
        << row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SeriesLinesRemovalTest,
    testing::Combine(testing::Values(RemovalCase{"nothing", {}}, RemovalCase{"a blank row", {5}},
                    RemovalCase{"a line's first row", {1}}, RemovalCase{"the other speed", {2}},
                    RemovalCase{"a line's latest and invalid row", {6}},
                    RemovalCase{"a whole line of a split series", {3}},
                    RemovalCase{"every other line of the series, which is split no more", {3, 7}},
                    RemovalCase{"the earliest of all", {7}}, RemovalCase{"the latest of all", {8}},
                    RemovalCase{"the only other material", {7, 8}},
                    RemovalCase{"the first line whole", {1, 2, 6}}, RemovalCase{"several lines at once", {1, 4, 8, 9}},
                    RemovalCase{"every row", {1, 2, 3, 4, 5, 6, 7, 8, 9}}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<RemovalCase, bool>>& param) {
      std::string name = std::get<1>(param.param) ? "numbered_" : "by_text_";
      for (const char ch : std::string(std::get<0>(param.param).name)) {
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      }
      return name;
    });

}  // namespace
}  // namespace rz47
