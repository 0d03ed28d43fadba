/*
 * Turns series statistics into the cells and column widths of a sheet that both workbook writers
 * share. RowCells starts from the texts the statistics window shows. It types the series, speed,
 * first and last columns through the CellTyper, then overwrites the count, invalid and figure
 * columns with their unrounded numbers. BuildStatsSheet adds the heading row and the total row,
 * and fits each column to its widest cell as DisplayWidth estimates it.
 */
#include "output/stats_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "output/workbook_layout.h"
#include "table/series_stats_text.h"

namespace rz47 {
namespace {

// A spreadsheet shows a number in the General format with at most this many
// characters before it rounds.
constexpr std::size_t kGeneralNumberChars = 11;

StatsSheetCell NumberCell(double value) {
  // A non-finite figure leaves its cell empty rather than writing NaN or an infinity.
  if (!std::isfinite(value)) return {};
  return {StatsSheetCell::Kind::Number, {}, value};
}

StatsSheetCell TextCell(std::string text) {
  // An empty text likewise gives an empty cell, so no writer emits a zero-length string.
  if (text.empty()) return {};
  return {StatsSheetCell::Kind::Text, std::move(text), 0};
}

// A text the typer reads as a value becomes that value, showing the same text.
StatsSheetCell TypedTextCell(std::string text, const TypedCell& typed) {
  if (typed.isText) return TextCell(std::move(text));
  // The shown text stays with the number, so DisplayWidth can measure a formatted value by it.
  return {StatsSheetCell::Kind::Number, std::move(text), typed.value, typed.format};
}

std::vector<StatsSheetCell> RowCells(const SeriesStatsRow& row, bool isTotal, int lang, const CellTyper& typer) {
  // The texts as the window shows them; the figures replaced by their numbers.
  std::vector<std::string> texts = StatsRowCells(row, isTotal, lang);
  std::vector<StatsSheetCell> cells;
  cells.reserve(texts.size());
  for (std::size_t c = 0; c < texts.size(); ++c) {
    std::string& text = texts[c];
    switch (static_cast<StatsColumn>(c)) {
      case StatsColumn::Series:
      case StatsColumn::Speed:
        cells.push_back(TypedTextCell(text, typer.Integer(text)));
        break;
      case StatsColumn::First:
      case StatsColumn::Last:
        cells.push_back(TypedTextCell(text, typer.DateTime(text)));
        break;
      default:
        cells.push_back(TextCell(std::move(text)));
    }
  }
  // Indexing by StatsColumn needs StatsRowCells to return a cell for every column up to Cv; these
  // numbers replace the rounded texts, so the sheet holds full precision.
  const auto put = [&cells](StatsColumn column, double value) {
    cells[static_cast<std::size_t>(column)] = NumberCell(value);
  };
  put(StatsColumn::Count, static_cast<double>(row.n));
  put(StatsColumn::Invalid, static_cast<double>(row.invalid));
  put(StatsColumn::Mean, row.mean);
  put(StatsColumn::Min, row.min);
  put(StatsColumn::Max, row.max);
  put(StatsColumn::Range, row.range);
  put(StatsColumn::Sd, row.sd);
  put(StatsColumn::Cv, row.cv);
  return cells;
}

double DisplayWidth(const StatsSheetCell& cell) {
  switch (cell.kind) {
    case StatsSheetCell::Kind::Empty:
      return 0;
    case StatsSheetCell::Kind::Text:
      return TextDisplayWidth(cell.text);
    case StatsSheetCell::Kind::Number: {
      if (cell.format != 0) return TextDisplayWidth(cell.text);
      char buffer[64];
      // A General number is measured by its shortest round-trip text, cut to 11 characters: 0.1 +
      // 0.2 prints as 0.30000000000000004 (19 characters) but counts as 11.
      const auto res = std::to_chars(buffer, buffer + sizeof buffer, cell.number);
      const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(res.ptr - buffer),
                                                       kGeneralNumberChars);
      return TextDisplayWidth(std::string_view(buffer, length));
    }
  }
  return 0;
}

}  // namespace

StatsSheet BuildStatsSheet(const SeriesStatistics& stats, int lang, const CellTyper& typer) {
  StatsSheet sheet;
  sheet.name = Text(kStatsSheetName, lang);
  sheet.rows.reserve(stats.series.size() + 2);
  std::vector<StatsSheetCell>& heading = sheet.rows.emplace_back();
  for (std::string& text : StatsHeadingCells(lang)) heading.push_back(TextCell(std::move(text)));
  for (const SeriesStatsRow& row : stats.series) sheet.rows.push_back(RowCells(row, false, lang, typer));
  sheet.rows.push_back(RowCells(stats.total, true, lang, typer));

  std::vector<double> textWidths(kStatsColumnCount, 0.0);
  for (const std::vector<StatsSheetCell>& row : sheet.rows) {
    // No row may have more cells than kStatsColumnCount, the size of textWidths.
    for (std::size_t c = 0; c < row.size(); ++c) textWidths[c] = std::max(textWidths[c], DisplayWidth(row[c]));
  }
  for (double width : textWidths) sheet.widths.push_back(FittedColumnWidth(width));
  return sheet;
}

StatsSheet BuildStatsSheet(const GridData& grid, int lang, const FormatSettings& fs, const CellTyper& typer) {
  return BuildStatsSheet(ComputeSeriesStatistics(grid, fs), lang, typer);
}

}  // namespace rz47
