// CSV export: the table as comma- or semicolon-separated text, for spreadsheet
// programs, scripts and databases. Every cell's text goes out as it stands in the
// table (Windows-1251 converted to UTF-8, nothing trimmed or typed), every row and
// column the workbook export writes, the heading row first; no sheets, no
// statistics.
//
// The text is UTF-8 with a byte-order mark (without one, spreadsheet programs on
// Windows read the Cyrillic as the ANSI code page), CR LF line ends, and fields
// quoted as RFC 4180 asks: a field holding the separator, a double quote, CR or LF
// is put in double quotes, its quotes doubled.
//
// The rows are converted and handed on in pieces of a few dozen kilobytes, so a
// table of a million rows needs no buffer of its size. The grid must not change
// while the export runs (as for the workbooks). Any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "output/workbook_export.h"
#include "platform/atomic_file.h"
#include "platform/format_settings.h"
#include "table/grid_data.h"

namespace rz47 {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The separator a spreadsheet program of the locale reads without asking: ';' where
// decimals are written with a comma (a ',' would cut "12,5" in two), ',' elsewhere.
char CsvSeparatorFor(const FormatSettings& formats);

// Appends one field, Windows-1251 text in, UTF-8 out, quoted when it must be.
void AppendCsvField(std::string& utf8, std::string_view cp1251, char separator);

// Writes the whole table to `sink` in order, the byte-order mark first. Failed
// (without detail: the sink knows why) as soon as the sink refuses a piece;
// Cancelled when `progress` says so. What was handed on before then stays handed on.
ExportResult WriteCsv(const GridData& grid, char separator, const PieceWriter& sink,
                      const ExportProgress& progress = {});

// Writes the table to `file`, which appears only when complete (a failure or a
// cancel leaves the target as it was). A failure's detail names the file and gives
// the reason in language `lang`.
ExportResult ExportCsv(const GridData& grid, const std::filesystem::path& file, char separator,
                       const ExportProgress& progress = {}, int lang = 0);

}  // namespace rz47
