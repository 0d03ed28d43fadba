/*
 * Lays out the series statistics as monospaced text for the report's statistics page. Each series
 * and the total become rows of cell texts. A column is as wide as its longest cell; its heading is
 * then broken to fit that width, and the width grows to the longer heading part. PutCell pads
 * every cell to these widths, right-aligning the figure columns, and TrimRight drops the trailing
 * blanks of each line.
 */
#include "output/report_stats_lines.h"

#include <algorithm>

#include "table/series_stats_text.h"

namespace rz47 {
namespace {

constexpr char kSplitMark = '*';
// The note column's texts become the footnote.
constexpr int kReportStatsColumns = static_cast<int>(StatsColumn::Note);

bool AlignsRight(int col) {
  return col >= static_cast<int>(StatsColumn::Count) && col <= static_cast<int>(StatsColumn::Cv);
}

// The heading in one line when it fits `width`, otherwise broken at the blank that
// leaves the shorter longest part.
std::pair<std::string, std::string> BreakHeading(const std::string& heading, std::size_t width) {
  if (heading.size() <= width) return {heading, {}};
  std::size_t best = std::string::npos;
  std::size_t bestLongest = heading.size();
  // Each blank splits the heading into parts of at and size - at - 1 characters; the strict test
  // keeps the earlier blank on a tie, so "Mean value here" (15 characters) at width 6, whose
  // blanks at 4 and 10 both give a longest part of 10, breaks as "Mean" / "value here".
  for (std::size_t at = heading.find(' '); at != std::string::npos; at = heading.find(' ', at + 1)) {
    const std::size_t longest = std::max(at, heading.size() - at - 1);
    if (longest < bestLongest) {
      best = at;
      bestLongest = longest;
    }
  }
  // Without a blank the heading stays whole on one line, and the caller widens the column to fit
  // it.
  if (best == std::string::npos) return {heading, {}};
  return {heading.substr(0, best), heading.substr(best + 1)};
}

void PutCell(std::string& line, const std::string& text, std::size_t width, bool right, bool last) {
  const std::size_t pad = width > text.size() ? width - text.size() : 0;
  if (right) line.append(pad, ' ');
  line += text;
  // A left-aligned last cell gets no trailing padding, and no separating blank follows the last
  // cell; a right-aligned last cell still gets its left padding.
  if (!right && !last) line.append(pad, ' ');
  if (!last) line += ' ';
}

std::string TrimRight(std::string line) {
  // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
  // is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

StatsReportText BuildStatsReportText(const SeriesStatistics& stats, int lang, const FormatSettings& fs) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(stats.series.size() + 1);
  bool anySplit = false;
  for (const SeriesStatsRow& row : stats.series) {
    rows.push_back(StatsRowCells(row, false, lang, fs));
    if (row.split) {
      // The mark is added before the widths are measured, so the first column is made wide enough
      // to hold it.
      rows.back()[0] += kSplitMark;
      anySplit = true;
    }
  }
  rows.push_back(StatsRowCells(stats.total, true, lang, fs));

  const std::vector<std::string> headings = StatsHeadingCells(lang);
  std::vector<std::size_t> widths(kReportStatsColumns, 0);
  std::vector<std::pair<std::string, std::string>> broken(kReportStatsColumns);
  for (int c = 0; c < kReportStatsColumns; ++c) {
    for (const std::vector<std::string>& row : rows) widths[c] = std::max(widths[c], row[c].size());
    broken[c] = BreakHeading(headings[c], widths[c]);
    widths[c] = std::max({widths[c], broken[c].first.size(), broken[c].second.size()});
  }

  StatsReportText text;
  text.title = Text(stats_texts::kTitle, lang);
  std::string first, second;
  bool twoLines = false;
  for (int c = 0; c < kReportStatsColumns; ++c) {
    const bool last = c + 1 == kReportStatsColumns;
    PutCell(first, broken[c].first, widths[c], AlignsRight(c), last);
    PutCell(second, broken[c].second, widths[c], AlignsRight(c), last);
    twoLines = twoLines || !broken[c].second.empty();
  }
  text.heading.push_back(TrimRight(first));
  if (twoLines) text.heading.push_back(TrimRight(second));

  text.body.reserve(rows.size() + 2);
  for (const std::vector<std::string>& row : rows) {
    std::string line;
    for (int c = 0; c < kReportStatsColumns; ++c) {
      PutCell(line, row[c], widths[c], AlignsRight(c), c + 1 == kReportStatsColumns);
    }
    text.body.push_back(TrimRight(std::move(line)));
  }
  if (anySplit) {
    text.body.emplace_back();
    text.body.push_back(std::string(1, kSplitMark) + " " + Text(stats_texts::kSplit, lang));
  }
  return text;
}

}  // namespace rz47
