// The series statistics in compact form, for tables of a million groups: one line per
// (series, material, date) group holding figures and row numbers of a snapshot, never
// texts; a line's texts are read from the snapshot when shown (ExpandSeriesLine).
// The grouping and figures are those of ComputeSeriesStatistics, which is built on
// this. Pure function of the snapshot; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/format_settings.h"
#include "table/grid_snapshot.h"
#include "table/series_stats.h"

namespace rz47 {

struct SeriesLine {
  // Running figures (Welford): n valid values, their mean, the sum of squared
  // deviations, the extremes.
  double mean = 0;
  double m2 = 0;
  double min = 0;
  double max = 0;
  int keyRow = 0;        // snapshot row: the group's first row, whose texts name it
  int n = 0;
  int invalid = 0;       // rows left out
  int firstMoment = -1;  // snapshot rows of the earliest and latest date and time
  int lastMoment = -1;
  // The line's series among the table's distinct series texts (kUnnumberedSeries past
  // the last number that fits), so a series' lines are told apart without texts. In
  // the bytes the figures above leave over: a million lines take 56 MB.
  std::uint32_t series : 24 = 0;
  std::uint32_t split : 1 = 0;          // the series number recurs with another material or date
  std::uint32_t speedMixed : 1 = 0;     // the rows' speed texts differ
  std::uint32_t materialMixed : 1 = 0;  // (the total) the groups' materials differ
};
static_assert(sizeof(SeriesLine) == 56, "a million lines must not grow");

inline constexpr std::uint32_t kUnnumberedSeries = (1u << 24) - 1;

struct SeriesLines {
  GridSnapshot snapshot;
  std::vector<SeriesLine> lines;  // in the order of their first row in the snapshot
  SeriesLine total;               // over all lines; keyRow is the first line's
  // The line of each snapshot row; -1 for the heading and blank rows.
  std::vector<int> rowLine;
};

// `stop`, when given, is asked now and then; once it answers true the work is
// abandoned and nothing is returned.
std::optional<SeriesLines> ComputeSeriesLines(GridSnapshot snapshot, const FormatSettings& fs,
                                              const std::function<bool()>& stop = {});

// Takes the snapshot rows whose `present` entry is 0 (or that lie past its end) out
// of `lines`, as a table without them would give them: each line that loses rows is
// worked out again from the rows it keeps, in snapshot order, so its figures are
// those of a new computation; a line left without rows goes, and rowLine follows.
// Costs a pass over rowLine and the rows of the lines that changed, not the table.
// False when no row with a line was gone.
bool RemoveGoneRows(SeriesLines& lines, const std::vector<char>& present, const FormatSettings& fs);

// The line with its texts, as ComputeSeriesStatistics gives it; `isTotal` for the total.
// firstRow is the snapshot row.
SeriesStatsRow ExpandSeriesLine(const SeriesLines& stats, const SeriesLine& line, bool isTotal);

}  // namespace rz47
