#include "output/stats_sheet_writers.h"

namespace rz47 {

ExportResult WriteXlsxStatsSheet(lxw_workbook* workbook, const StatsSheet& sheet, lxw_format* cellFormat,
                                 const XlsxText& toUtf8) {
  const auto failure = [](lxw_error err) { return ExportResult{ExportStatus::Failed, lxw_strerror(err)}; };
  lxw_worksheet* ws = workbook_add_worksheet(workbook, toUtf8(sheet.name));
  if (ws == nullptr) return {ExportStatus::Failed, "bad sheet name"};
  for (std::size_t c = 0; c < sheet.widths.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    if (lxw_error err = worksheet_set_column(ws, col, col, sheet.widths[c], nullptr); err != LXW_NO_ERROR) {
      return failure(err);
    }
  }
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
      const StatsSheetCell& cell = sheet.rows[r][c];
      const auto row = static_cast<lxw_row_t>(r);
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error err = LXW_NO_ERROR;
      switch (cell.kind) {
        case StatsSheetCell::Kind::Empty:
          break;
        case StatsSheetCell::Kind::Text:
          err = worksheet_write_string(ws, row, col, toUtf8(cell.text), cellFormat);
          break;
        case StatsSheetCell::Kind::Number:
          err = worksheet_write_number(ws, row, col, cell.number, cellFormat);
          break;
      }
      if (err != LXW_NO_ERROR) return failure(err);
    }
  }
  return {};
}

}  // namespace rz47
