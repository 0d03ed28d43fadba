// The workbook's optional statistics sheet "Статистика" / "Statistics": the series
// statistics as cells, the counts and figures as numbers (full precision, so a
// spreadsheet computes on the same values the program shows rounded), the texts as
// strings. Both workbook writers turn this one description into their format.
// Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/format_settings.h"
#include "platform/text_pair.h"
#include "table/grid_data.h"
#include "table/series_stats.h"

namespace rz47 {

inline constexpr TextPair kStatsSheetName{"Статистика", "Statistics"};

struct StatsSheetCell {
  enum class Kind { Empty, Text, Number };
  Kind kind = Kind::Empty;
  std::string text;  // Windows-1251, for Kind::Text
  double number = 0;
};

struct StatsSheet {
  std::string name;                                // Windows-1251
  std::vector<std::vector<StatsSheetCell>> rows;   // heading row, one per series, total
  std::vector<double> widths;                      // fitted, one per column
};

// The statistics of `stats` laid out as a sheet in language `lang`: the statistics
// window's columns, a heading row, the series and the total.
StatsSheet BuildStatsSheet(const SeriesStatistics& stats, int lang);

// The statistics sheet of the table (thickness read with `fs`).
StatsSheet BuildStatsSheet(const GridData& grid, int lang, const FormatSettings& fs);

}  // namespace rz47
