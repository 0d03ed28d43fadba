// Series statistics of the measurement table: per series and over the whole table,
// the count, mean, extremes, sample standard deviation and coefficient of variation
// of the thickness column, with the material, the speed of sound and the first and
// last measurement time.
//
// A series is the set of rows with the same series number. A number that recurs with
// another material or another date gives one group per (material, date), each marked
// `split`, because figures over two materials or two days mean nothing in a report.
// Thickness texts are read with the regional settings given; an empty text, a text
// that does not parse and "NAN"/"INF" are left out and counted in `invalid`.
// Rows whose cells are all empty (the blank rows of a new table) are no measurement.
// Pure function of the grid; any thread that may read the grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/format_settings.h"
#include "table/grid_data.h"

namespace rz47 {

struct SeriesStatsRow {
  std::string series;    // Windows-1251 cell text; empty in the total
  std::string material;  // the rows' common material, empty when they differ
  std::string speed;     // the rows' common speed text, empty when they differ
  std::int64_t n = 0;        // valid thickness values
  std::int64_t invalid = 0;  // rows left out
  // Millimetres; NaN where undefined: all but `invalid` when n is 0, sd and cv when
  // n < 2, cv when the mean is 0.
  double mean = 0;
  double min = 0;
  double max = 0;
  double range = 0;
  double sd = 0;  // sample standard deviation (n - 1)
  double cv = 0;  // sd / mean in %
  // Cell texts of the earliest and latest row by date and time; empty when no row
  // of the group has a date and time that parse.
  std::string firstDate;
  std::string firstTime;
  std::string lastDate;
  std::string lastTime;
  bool split = false;  // the series number recurs with another material or date
  int firstRow = 0;    // grid row of the group's first row in table order
};

struct SeriesStatistics {
  std::vector<SeriesStatsRow> series;  // in the order of their first row
  SeriesStatsRow total;
};

SeriesStatistics ComputeSeriesStatistics(const GridData& grid,
                                         const FormatSettings& fs = CurrentFormatSettings());

// The thickness of one cell text, or nothing for a text that counts as not valid.
// Exposed for the chart, which must agree with the figures.
bool ReadThickness(std::string_view text, const FormatSettings& fs, double& value);

}  // namespace rz47
