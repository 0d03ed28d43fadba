// The measurements of one series for its chart: the grid rows and thickness values of
// the rows that make up a statistics line, in table order (the measurement number is
// the position in that order), and the subset of points worth drawing at a width.
// UI-free; the thread that owns the grid.
#pragma once

#include <vector>

#include "platform/format_settings.h"
#include "table/grid_data.h"
#include "table/series_stats.h"

namespace rz47 {

struct SeriesPoints {
  std::vector<int> rows;       // grid rows with a valid thickness
  std::vector<double> values;  // their thickness, mm
};

// The rows of the group that `line` describes (same series, material and date as its
// first row); rows whose thickness is not valid are left out, as in the figures.
SeriesPoints CollectSeriesPoints(const GridData& grid, const SeriesStatsRow& line,
                                 const FormatSettings& fs = CurrentFormatSettings());

// Indices of `values` to draw on `buckets` pixel columns: all of them when there are
// few, else the first, lowest, highest and last of each bucket, ascending. A line
// through them looks as one through every point would: no peak is lost.
std::vector<int> DecimateForDrawing(const std::vector<double>& values, int buckets);

}  // namespace rz47
