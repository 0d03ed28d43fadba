/*
 * Turns the series statistics into rows of text cells. It builds a heading row from kStatsHeadings
 * in the chosen language, one row per series and a final total row, with each number fixed to a
 * set count of decimals and the regional separator. StatsRowCells produces the cells of one line,
 * and BuildStatsTsv joins the heading, the series rows and the total with tabs and the given line
 * end. The shown table and the copied text therefore come from the same calls.
 */
#include "table/series_stats_text.h"

#include <charconv>
#include <cmath>

namespace rz47 {
namespace {

constexpr int kMeanDecimals = 3;  // one more than the cells, so a mean of equal cells reads as they do
constexpr int kExtremeDecimals = 2;
constexpr int kCvDecimals = 1;

// When both parts are empty the cell stays empty instead of holding a lone space; a date with an
// empty time still gives the date followed by one space.
std::string Moment(const std::string& date, const std::string& time) {
  if (date.empty() && time.empty()) return {};
  return date + " " + time;
}

// Tabs go only between cells, so 14 cells give 13 tabs and no trailing tab; lineEnd is added even
// for a row of no cells.
void AppendLine(std::string& out, const std::vector<std::string>& cells, std::string_view lineEnd) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += '\t';
    out += cells[i];
  }
  out += lineEnd;
}

}  // namespace

std::string FormatStatsNumber(double value, int decimals, const FormatSettings& fs) {
  // NaN or an infinity gives an empty cell, so a series without valid values shows blanks instead
  // of "nan" or "inf".
  if (!std::isfinite(value)) return {};
  char buffer[64];
  // Fixed format rounds to exactly `decimals` digits, e.g. 2.34567 with 3 decimals gives "2.346".
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, res.ptr);
  // A negative value that rounds to zero, e.g. -0.0004 with 3 decimals giving "-0.000", loses its
  // minus and reads "0.000"; text made only of '-', '0' and '.' counts as zero.
  if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
  // to_chars always writes '.', so the regional separator is swapped in afterwards, e.g. "1.250"
  // becomes "1,250" with a comma.
  for (char& c : text) {
    if (c == '.') c = fs.decimalSeparator;
  }
  return text;
}

std::vector<std::string> StatsHeadingCells(int lang) {
  std::vector<std::string> cells;
  cells.reserve(kStatsColumnCount);
  // One cell per kStatsHeadings entry, in StatsColumn order.
  for (const TextPair& heading : kStatsHeadings) cells.push_back(Text(heading, lang));
  return cells;
}

std::vector<std::string> StatsRowCells(const SeriesStatsRow& row, bool isTotal, int lang,
                                       const FormatSettings& fs) {
  // The order must match StatsColumn and kStatsHeadings. Mean and SD get three decimals, min, max
  // and range two, CV one, and the counts are plain integers.
  return {
      isTotal ? Text(stats_texts::kTotal, lang) : row.series,
      row.material,
      row.speed,
      std::to_string(row.n),
      std::to_string(row.invalid),
      FormatStatsNumber(row.mean, kMeanDecimals, fs),
      FormatStatsNumber(row.min, kExtremeDecimals, fs),
      FormatStatsNumber(row.max, kExtremeDecimals, fs),
      FormatStatsNumber(row.range, kExtremeDecimals, fs),
      FormatStatsNumber(row.sd, kMeanDecimals, fs),
      FormatStatsNumber(row.cv, kCvDecimals, fs),
      Moment(row.firstDate, row.firstTime),
      Moment(row.lastDate, row.lastTime),
      row.split ? Text(stats_texts::kSplit, lang) : std::string(),
  };
}

std::string BuildStatsTsv(const SeriesStatistics& stats, int lang, std::string_view lineEnd,
                          const FormatSettings& fs) {
  std::string out;
  AppendLine(out, StatsHeadingCells(lang), lineEnd);
  for (const SeriesStatsRow& row : stats.series) AppendLine(out, StatsRowCells(row, false, lang, fs), lineEnd);
  // The total line always comes last, even when stats.series is empty and it is the only line
  // after the headings.
  AppendLine(out, StatsRowCells(stats.total, true, lang, fs), lineEnd);
  return out;
}

}  // namespace rz47
