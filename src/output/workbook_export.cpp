/*
 * Picks the output format from the file name and runs the matching writer, which reports progress
 * through a ProgressTicker. CSV goes straight to ExportCsv. A workbook is written to a
 * FileReplacement's temporary path, with a statistics sheet built beforehand when asked for, and
 * is committed only after the writer succeeds.
 */
#include "output/workbook_export.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "output/csv_export.h"
#include "output/export_steps.h"
#include "output/stats_sheet.h"
#include "platform/atomic_file.h"

namespace rz47 {

ProgressTicker::ProgressTicker(const ExportProgress& progress, std::int64_t totalUnits)
    : progress_(progress), total_(std::max<std::int64_t>(totalUnits, 1)) {}

bool ProgressTicker::Step(std::int64_t units) {
  if (cancelled_) return false;
  // done_ is clamped to the total, so extra steps cannot pass 1000 per mille; 1000 rows give a
  // total of 2001, and after 1000 units the value is 1000 * 1000 / 2001 = 499.
  done_ = std::min(done_ + units, total_);
  const int permille = static_cast<int>(done_ * 1000 / total_);
  if (permille != lastPermille_) {
    lastPermille_ = permille;
    // Once the callback returns false the ticker stays cancelled, and every later Step returns
    // false without calling it again.
    if (progress_ && !progress_(permille)) cancelled_ = true;
  }
  return !cancelled_;
}

std::optional<WorkbookFormat> WorkbookFormatOfExtension(const std::filesystem::path& file) {
  std::string name = file.filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.ends_with(".xlsx")) return WorkbookFormat::Xlsx;
  if (name.ends_with(".xls")) return WorkbookFormat::Xls;
  if (name.ends_with(".csv")) return WorkbookFormat::Csv;
  return std::nullopt;
}

WorkbookFormat WorkbookFormatFor(const std::filesystem::path& file) {
  return WorkbookFormatOfExtension(file).value_or(WorkbookFormat::Xlsx);
}

ExportResult ExportWorkbook(const GridData& grid, std::string_view sheetPrefixCp1251,
                            const std::filesystem::path& file, const ExportProgress& progress,
                            const ExportOptions& options) {
  const WorkbookFormat format = WorkbookFormatFor(file);
  // CSV returns here, before any temporary file is made, and never gets a statistics sheet.
  if (format == WorkbookFormat::Csv) {
    return ExportCsv(grid, file, options.csvSeparator.value_or(CsvSeparatorFor(options.formats)), progress,
                     options.lang);
  }
  FileReplacement out(file.string());
  if (!out.Ok()) return {ExportStatus::Failed, file.string() + ": " + out.Reason(options.lang)};
  const std::vector<SheetPlan> sheets = PlanSheets(grid.RowCount(), sheetPrefixCp1251);
  // Each writer reads every row twice (fit the widths, then write).
  ProgressTicker ticker(progress, 2 * static_cast<std::int64_t>(grid.RowCount()) + 1);
  const CellTyper typer(options.formats);
  std::optional<StatsSheet> stats;
  if (options.statisticsSheet) stats = BuildStatsSheet(grid, options.lang, options.formats, typer);
  const StatsSheet* statsSheet = stats ? &*stats : nullptr;
  ExportResult result =
      format == WorkbookFormat::Xls
          ? WriteXlsWorkbook(grid, sheets, std::filesystem::path(out.TempPath()), ticker, typer, statsSheet)
          : WriteXlsxWorkbook(grid, sheets, std::filesystem::path(out.TempPath()), ticker, typer, statsSheet);
  if (result.status == ExportStatus::Failed) result.detail = file.string() + ": " + result.detail;
  // A cancel or a failure returns before Commit, leaving the target as it was.
  if (result.status != ExportStatus::Ok) return result;
  if (!out.Commit()) return {ExportStatus::Failed, file.string() + ": " + out.Reason(options.lang)};
  ticker.Step();
  return result;
}

}  // namespace rz47
