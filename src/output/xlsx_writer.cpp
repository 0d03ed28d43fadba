// The .xlsx writer: the package's parts streamed into a zip one after the other,
// each worksheet compressed as its rows are written, so memory stays flat for any
// table size. Deflate's fastest level: on worksheet XML it gives files about a
// fifth larger than the default level in a third of the time, and compression is
// most of an export's work.
#include <ctime>
#include <string>

#include "output/export_steps.h"
#include "output/stats_sheet_writers.h"
#include "output/xlsx_package.h"
#include "output/xlsx_sheet_xml.h"
#include "output/zip_writer.h"
#include "platform/cp1251.h"

namespace rz47 {
namespace {

constexpr int kDeflateLevel = 1;
// A worksheet has columns A to XFD; readers refuse a cell past them, or drop it.
constexpr int kMaxColumns = 16384;
constexpr std::string_view kCellTooLong = "a cell's text is longer than the 32,767 characters a workbook cell holds";

// The writer sees only the temporary file; the caller names the user's file.
ExportResult Failure(std::string_view what) { return {ExportStatus::Failed, std::string(what)}; }

// The last row and column of the sheet that hold a text (-1 when none does): the
// worksheet's used range, which readers take as its size.
void FindUsedRange(const GridData& grid, const SheetPlan& sheet, XlsxSheetHeader& header) {
  for (int i = 0; i < sheet.rowCount; ++i) {
    for (int c = 0; c < grid.ColCount(); ++c) {
      if (grid.Cell(c, sheet.firstRow + i).empty()) continue;
      header.lastRow = i;
      header.lastColumn = std::max(header.lastColumn, c);
    }
  }
}

bool AddFixedParts(ZipWriter& zip, const std::vector<std::string>& sheetNames, const CellTyper& typer) {
  return zip.AddEntry("[Content_Types].xml", XlsxContentTypes(sheetNames.size())) &&
         zip.AddEntry("_rels/.rels", XlsxPackageRelationships()) &&
         zip.AddEntry("docProps/app.xml", XlsxAppProperties()) &&
         zip.AddEntry("docProps/core.xml", XlsxCoreProperties(std::time(nullptr))) &&
         zip.AddEntry("xl/workbook.xml", XlsxWorkbook(sheetNames)) &&
         zip.AddEntry("xl/_rels/workbook.xml.rels", XlsxWorkbookRelationships(sheetNames.size())) &&
         zip.AddEntry("xl/styles.xml", XlsxStyles(typer.NumberFormats()));
}

}  // namespace

ExportResult WriteXlsxWorkbook(const GridData& grid, const std::vector<SheetPlan>& sheets,
                               const std::filesystem::path& file, ProgressTicker& ticker, const CellTyper& typer,
                               const StatsSheet* stats) {
  std::vector<std::string> names;
  for (const SheetPlan& sheet : sheets) names.push_back(Cp1251ToUtf8(sheet.name));
  if (stats != nullptr) names.push_back(Cp1251ToUtf8(stats->name));
  for (const std::string& name : names) {
    if (!IsValidSheetName(name)) return Failure("bad sheet name: " + name);
  }

  const int blockCols = grid.ColCount() + 1;
  if (blockCols > kMaxColumns) {
    return Failure("too many columns for an .xlsx workbook: the sheet would need " + std::to_string(blockCols) +
                   ", a sheet has " + std::to_string(kMaxColumns) + " (A to XFD)");
  }

  ZipWriter zip(file, kDeflateLevel);
  if (!AddFixedParts(zip, names, typer)) return Failure(zip.Error());

  for (std::size_t k = 0; k < sheets.size(); ++k) {
    const SheetPlan& sheet = sheets[k];
    XlsxSheetHeader header;
    header.selected = k == 0;
    // Widths go on the block's columns. The centring goes on the written cells: a
    // column format would reach down to the sheet's last row (1,048,576), far past
    // the block.
    header.widths = FitSheetColumns(grid, sheet, blockCols);
    FindUsedRange(grid, sheet, header);
    if (!ticker.Step(sheet.rowCount)) return {ExportStatus::Cancelled, {}};

    if (!zip.BeginEntry(XlsxWorksheetPartName(k + 1))) return Failure(zip.Error());
    XlsxSheetXml xml(zip, header);
    for (int i = 0; i < sheet.rowCount; ++i) {
      const int row = sheet.firstRow + i;
      bool rowOpen = false;
      for (int c = 0; c < grid.ColCount(); ++c) {
        std::string_view cell = grid.Cell(c, row);
        if (cell.empty()) continue;  // an empty text is an empty cell
        if (!rowOpen) xml.BeginRow(i);
        rowOpen = true;
        const TypedCell typed = row == 0 ? TypedCell{} : typer.TableCell(c, cell);
        if (!typed.isText) {
          xml.NumberCell(c, typed.value, 1 + typed.format);
        } else if (!xml.TextCell(c, cell)) {
          return Failure(kCellTooLong);
        }
      }
      if (rowOpen) xml.EndRow();
      if (!ticker.Step()) return {ExportStatus::Cancelled, {}};
    }
    if (!xml.Finish()) return Failure(zip.Error());
  }

  if (stats != nullptr) {
    if (!zip.BeginEntry(XlsxWorksheetPartName(sheets.size() + 1)) || !WriteXlsxStatsSheet(zip, *stats)) {
      return Failure(zip.Ok() ? kCellTooLong : zip.Error());
    }
  }
  if (!zip.Finish()) return Failure(zip.Error());
  return {};
}

}  // namespace rz47
