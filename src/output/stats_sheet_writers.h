// The statistics sheet in each workbook format; called by the writers after the
// table's sheets. Internal to the export.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "output/biff8_sst.h"
#include "output/stats_sheet.h"
#include "output/workbook_export.h"
#include "output/zip_writer.h"

namespace rz47 {

// Writes `sheet` as the worksheet part open in `zip`; false when the zip failed.
bool WriteXlsxStatsSheet(ZipWriter& zip, const StatsSheet& sheet);

// The worksheet substream (BOF to EOF) of `sheet`, its texts added to `strings`
// (which keeps views of them: `sheet` must outlive it). Throws std::length_error
// when the sheet has more rows than a BIFF8 sheet holds.
std::string BuildXlsStatsSheet(const StatsSheet& sheet, biff8::SharedStrings& strings);

}  // namespace rz47
