// Spreadsheet export: writes the whole table into a new workbook file, one sheet
// per kRowsPerSheet rows (see workbook_layout.h). The format follows the file name:
// a name ending in ".xls" (any case) gets a BIFF8 workbook, one ending in ".csv" the
// table as CSV text (output/csv_export.h), any other name an Office Open XML (.xlsx)
// workbook. In a workbook the heading row and the texts are strings equal to the
// table's texts, converted from Windows-1251 to Unicode; the data cells of the
// numeric, date and time columns become numbers, dates and times that show the same
// texts, where their texts are such values (output/cell_types.h).
//
// With ExportOptions::statisticsSheet a last sheet "Статистика" / "Statistics" holds
// the series statistics (output/stats_sheet.h); without it the workbook is the
// table's sheets alone.
//
// The file appears only when complete: it is written under a temporary name in the
// same folder and renamed over the target at the end. A failure or a cancel leaves
// the target as it was.
//
// The grid is only read, but it must not change while the export runs; the caller
// keeps it still (the GUI blocks input with a modal progress window). Any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/format_settings.h"
#include "table/grid_data.h"

namespace rz47 {

enum class WorkbookFormat { Xlsx, Xls, Csv };

// The format the name's extension (in any case) asks for, or nothing when it is
// none of ".xlsx", ".xls" and ".csv".
std::optional<WorkbookFormat> WorkbookFormatOfExtension(const std::filesystem::path& file);
// As above, with xlsx for any other name (the save dialog's "All Files" type).
WorkbookFormat WorkbookFormatFor(const std::filesystem::path& file);

// Called now and then with the work done so far (0..1000); return false to cancel.
using ExportProgress = std::function<bool(int permille)>;

enum class ExportStatus { Ok, Failed, Cancelled };

struct ExportResult {
  ExportStatus status = ExportStatus::Ok;
  std::string detail;  // UTF-8, for logs and the CLI; empty on success
};

struct ExportOptions {
  bool statisticsSheet = false;  // add the statistics sheet after the table's sheets
  int lang = 0;                  // language of the statistics sheet and of a failure's reason
  FormatSettings formats = CurrentFormatSettings();  // how the thickness cells read
  // CSV only: the field separator; nothing takes the one the locale's spreadsheet
  // programs expect (CsvSeparatorFor). CSV has no statistics sheet.
  std::optional<char> csvSeparator;
};

ExportResult ExportWorkbook(const GridData& grid, std::string_view sheetPrefixCp1251,
                            const std::filesystem::path& file, const ExportProgress& progress = {},
                            const ExportOptions& options = {});

}  // namespace rz47
