// The statistics sheet in each workbook format; called by the writers after the
// table's sheets. Internal to the export.
#pragma once

#include <xlsxwriter.h>

#include <functional>
#include <string>
#include <string_view>

#include "output/biff8_sst.h"
#include "output/stats_sheet.h"
#include "output/workbook_export.h"

namespace rz47 {

// Turns a Windows-1251 text into the UTF-8 the .xlsx writer stores; the pointer
// stays valid until the next call.
using XlsxText = std::function<const char*(std::string_view cp1251)>;

// Adds `sheet` as the workbook's next worksheet, cells formatted with `cellFormat`.
// Rows go in order, as constant-memory mode needs.
ExportResult WriteXlsxStatsSheet(lxw_workbook* workbook, const StatsSheet& sheet, lxw_format* cellFormat,
                                 const XlsxText& toUtf8);

// The worksheet substream (BOF to EOF) of `sheet`, its texts added to `strings`
// (which keeps views of them: `sheet` must outlive it). Throws std::length_error
// when the sheet has more rows than a BIFF8 sheet holds.
std::string BuildXlsStatsSheet(const StatsSheet& sheet, biff8::SharedStrings& strings);

}  // namespace rz47
