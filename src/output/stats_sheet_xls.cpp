/*
 * Writes the statistics sheet as a BIFF8 worksheet substream and adds its texts to the shared
 * string table. The cell records go into their own buffer first, because the DIMENSIONS record
 * that precedes them needs the last used column. Empty cells produce no record.
 */
#include <algorithm>
#include <stdexcept>

#include "output/biff8_records.h"
#include "output/stats_sheet_writers.h"

namespace rz47 {

std::string BuildXlsStatsSheet(const StatsSheet& sheet, biff8::SharedStrings& strings) {
  using namespace biff8;
  if (sheet.rows.size() > static_cast<std::size_t>(kMaxRows)) {
    throw std::length_error("too many series for the statistics sheet of an .xls workbook");
  }
  std::string cells;
  int lastCol = 0;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const int row = static_cast<int>(r);
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
      const StatsSheetCell& cell = sheet.rows[r][c];
      const int col = static_cast<int>(c);
      if (cell.kind == StatsSheetCell::Kind::Text) {
        PutLabelSst(cells, row, col, kCentredCellXf, strings.Add(cell.text));
      } else if (cell.kind == StatsSheetCell::Kind::Number) {
        // The XF index is kCentredCellXf offset by the format index, so format 0 uses the centred
        // General XF itself.
        PutNumber(cells, row, col, static_cast<std::uint16_t>(kCentredCellXf + cell.format), cell.number);
      } else {
        continue;
      }
      lastCol = std::max(lastCol, col + 1);
    }
  }

  std::string out;
  PutBof(out, SubstreamKind::Worksheet);
  PutDefColWidth(out);
  for (std::size_t c = 0; c < sheet.widths.size(); ++c) {
    PutColInfo(out, static_cast<int>(c), sheet.widths[c], kDefaultCellXf);
  }
  // Both upper bounds lie one past the last: the row count, and lastCol, which is the highest used
  // column plus one.
  PutDimensions(out, 0, static_cast<int>(sheet.rows.size()), 0, lastCol);
  out += cells;
  PutWindow2(out, false);
  PutEof(out);
  return out;
}

}  // namespace rz47
