// The text of the report's statistics page: the series statistics as monospaced
// columns, with a heading of at most two lines (a long heading breaks at a blank),
// one line per series and the total line. The note column of the window becomes a
// "*" after the series number and a footnote under the table.
// Windows-1251 text. Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/format_settings.h"
#include "table/series_stats.h"

namespace rz47 {

struct StatsReportText {
  std::string title;                 // for the page header
  std::vector<std::string> heading;  // repeated at the top of every statistics page
  std::vector<std::string> body;     // the series, the total, the footnote if any
};

StatsReportText BuildStatsReportText(const SeriesStatistics& stats, int lang,
                                     const FormatSettings& fs = CurrentFormatSettings());

}  // namespace rz47
