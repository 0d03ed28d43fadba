/*
 * Writes the statistics sheet as worksheet XML into the zip part already open, in two passes over
 * the rows. The first pass finds the last row and column that hold a non-empty cell, because
 * XlsxSheetXml takes the header when it is constructed. The second pass writes every row and skips
 * the empty cells.
 */
#include "output/stats_sheet_writers.h"
#include "output/xlsx_sheet_xml.h"

namespace rz47 {

bool WriteXlsxStatsSheet(ZipWriter& zip, const StatsSheet& sheet) {
  XlsxSheetHeader header;
  header.widths = sheet.widths;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
      if (sheet.rows[r][c].kind == StatsSheetCell::Kind::Empty) continue;
      // Rows are visited in order, so the last assignment leaves the index of the last row with a
      // non-empty cell; lastColumn is likewise an index, not a count.
      header.lastRow = static_cast<int>(r);
      header.lastColumn = std::max(header.lastColumn, static_cast<int>(c));
    }
  }
  XlsxSheetXml xml(zip, header);
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    xml.BeginRow(static_cast<int>(r));
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
      const StatsSheetCell& cell = sheet.rows[r][c];
      const int column = static_cast<int>(c);
      switch (cell.kind) {
        case StatsSheetCell::Kind::Empty:
          break;
        case StatsSheetCell::Kind::Text:
          // Headings and names, far shorter than a cell's limit.
          if (!xml.TextCell(column, cell.text)) return false;
          break;
        case StatsSheetCell::Kind::Number:
          // The style index is the format index plus one.
          xml.NumberCell(column, cell.number, 1 + cell.format);
          break;
      }
    }
    xml.EndRow();
  }
  return xml.Finish();
}

}  // namespace rz47
