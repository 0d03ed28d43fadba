// The workbook's optional statistics sheet "Статистика" / "Statistics": the series
// statistics as cells, the counts and figures as numbers (full precision, so a
// spreadsheet computes on the same values the program shows rounded), the texts as
// strings; the series and speed as numbers and the first and last measurement as
// dates with times, each shown as the window shows it (output/cell_types.h). Both
// workbook writers turn this one description into their format.
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/cell_types.h"
#include "platform/format_settings.h"
#include "platform/text_pair.h"
#include "table/grid_data.h"
#include "table/series_stats.h"

namespace rz47 {

inline constexpr TextPair kStatsSheetName{"Статистика", "Statistics"};

struct StatsSheetCell {
  enum class Kind { Empty, Text, Number };
  Kind kind = Kind::Empty;
  std::string text;  // Windows-1251: the text of Kind::Text, the shown text of a formatted number
  double number = 0;
  std::uint8_t format = 0;  // Kind::Number: index into the CellTyper's number formats, 0 General
};

struct StatsSheet {
  std::string name;                                // Windows-1251
  std::vector<std::vector<StatsSheetCell>> rows;   // heading row, one per series, total
  std::vector<double> widths;                      // fitted, one per column
};

// The statistics of `stats` laid out as a sheet in language `lang`: the statistics
// window's columns, a heading row, the series and the total.
StatsSheet BuildStatsSheet(const SeriesStatistics& stats, int lang, const CellTyper& typer);

// The statistics sheet of the table (thickness read with `fs`).
StatsSheet BuildStatsSheet(const GridData& grid, int lang, const FormatSettings& fs, const CellTyper& typer);

}  // namespace rz47
