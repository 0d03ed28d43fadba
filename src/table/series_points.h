// The measurements of one series for its chart: the grid rows, thickness values and
// measurement numbers of the rows that make up a statistics line, ordered by the
// number (the table's "number in series" column), whatever order the table is
// sorted in; and the subset of points worth drawing at a width.
// UI-free; the thread that owns the grid.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/format_settings.h"
#include "table/grid_data.h"
#include "table/series_lines.h"
#include "table/series_stats.h"

namespace rz47 {

// Three parallel vectors, ascending by number. `numbers` may be left empty by a
// caller that has none: the points are then numbered 1, 2, ... in their order.
struct SeriesPoints {
  std::vector<int> rows;               // grid rows with a valid thickness
  std::vector<double> values;          // their thickness, mm
  std::vector<std::int64_t> numbers;   // their measurement number, the chart's x
};

// The number of point `i`: its measurement number, or i + 1 without numbers.
std::int64_t PointNumber(const SeriesPoints& points, std::size_t i);

// The rows of the group that `line` describes (same series, material and date as its
// first row); rows whose thickness is not valid are left out, as in the figures.
// They are ordered by their measurement number, equal numbers in table order. A row
// whose number is not a whole number (empty, text, out of range) has no place among
// the others: such rows follow them, in table order, numbered on from the largest
// number (from 1 when no row has one), so they are still seen and can be clicked.
SeriesPoints CollectSeriesPoints(const GridData& grid, const SeriesStatsRow& line,
                                 const FormatSettings& fs = CurrentFormatSettings());

// The same for a group whose rows are known: `rows` are its grid rows in table order.
SeriesPoints CollectPointsOfRows(const GridData& grid, const std::vector<int>& rows,
                                 const FormatSettings& fs = CurrentFormatSettings());

// The grid rows that now hold the snapshot rows of line `line` of `stats`, in table
// order, found through the grid's row origins (which must be tracked since that
// snapshot was taken, and the texts unchanged) instead of comparing texts.
std::vector<int> LineRowsNow(const GridData& grid, const SeriesLines& stats, int line);

// Indices of `values` to draw on `buckets` pixel columns: all of them when there are
// few, else the first, lowest, highest and last of each bucket, ascending. A line
// through them looks as one through every point would: no peak is lost.
std::vector<int> DecimateForDrawing(const std::vector<double>& values, int buckets);

}  // namespace rz47
