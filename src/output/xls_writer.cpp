// The .xls writer: a BIFF8 workbook stream in a compound document container.
//
// Workbook stream:
//   globals: BOF, CODEPAGE, WINDOW1, FONT x4, XF x17, STYLE, BOUNDSHEET per sheet,
//            SST (+ CONTINUE), EXTSST, EOF
//   per sheet: BOF, DEFCOLWIDTH, COLINFO per block column, DIMENSIONS,
//            LABELSST or NUMBER per non-empty cell (row by row), WINDOW2, EOF
//   the statistics sheet when asked for, last: its cells are LABELSST and NUMBER
//
// Two passes over the table: the first fits the widths and collects the shared
// strings (whose table sits in the globals, in front of every sheet, and fixes the
// sheets' offsets) and notes each text cell's string index; the second types the
// cells again and streams them straight into the container. Held in memory: the
// distinct texts' index and one 4-byte index per text cell.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "output/biff8_records.h"
#include "output/biff8_sst.h"
#include "output/cfb_writer.h"
#include "output/export_steps.h"
#include "output/stats_sheet_writers.h"

namespace rz47 {
namespace {

using namespace biff8;

struct SheetParts {
  std::string head;  // BOF to DIMENSIONS
  std::string tail;  // WINDOW2, EOF
  std::uint64_t textCount = 0;
  std::uint64_t numberCount = 0;
  std::uint64_t Size() const {
    return head.size() + textCount * kLabelSstSize + numberCount * kNumberSize + tail.size();
  }
};

// Used rows and columns of a sheet, relative to the sheet.
struct UsedRange {
  int firstRow = -1, lastRow = -1, firstCol = -1, lastCol = -1;
  void Add(int row, int col) {
    if (firstRow < 0) firstRow = row;
    lastRow = row;
    firstCol = firstCol < 0 ? col : std::min(firstCol, col);
    lastCol = std::max(lastCol, col);
  }
};

// The writer sees only the temporary file; the caller names the user's file.
ExportResult Failure(const std::string& what) { return {ExportStatus::Failed, what}; }

// The heading row stays text; data cells as the typer reads them.
TypedCell TypeCell(const CellTyper& typer, int row, int column, std::string_view text) {
  return row == 0 ? TypedCell{} : typer.TableCell(column, text);
}

ExportResult Write(const GridData& grid, const std::vector<SheetPlan>& sheets, const std::filesystem::path& file,
                   ProgressTicker& ticker, const CellTyper& typer, const StatsSheet* stats) {
  const int blockCols = grid.ColCount() + 1;
  if (blockCols > kMaxCols) return Failure("too many columns for an .xls workbook");

  // Pass 1: widths, used ranges and the shared strings.
  SharedStrings strings;
  strings.Reserve(2 * static_cast<std::size_t>(grid.RowCount()) + 1024);
  std::vector<std::uint32_t> cellStrings;  // string index of every non-empty cell, in order
  cellStrings.reserve(static_cast<std::size_t>(grid.RowCount()) * grid.ColCount());
  std::vector<SheetParts> parts(sheets.size());
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    const SheetPlan& sheet = sheets[s];
    UsedRange used;
    for (int i = 0; i < sheet.rowCount; ++i) {
      for (int c = 0; c < grid.ColCount(); ++c) {
        std::string_view cell = grid.Cell(c, sheet.firstRow + i);
        if (cell.empty()) continue;
        used.Add(i, c);
        if (TypeCell(typer, sheet.firstRow + i, c, cell).isText) {
          cellStrings.push_back(strings.Add(cell));
          ++parts[s].textCount;
        } else {
          ++parts[s].numberCount;
        }
      }
      if (!ticker.Step()) return {ExportStatus::Cancelled, {}};
    }
    const std::vector<double> widths = FitSheetColumns(grid, sheet, blockCols);
    SheetParts& p = parts[s];
    PutBof(p.head, SubstreamKind::Worksheet);
    PutDefColWidth(p.head);
    for (int c = 0; c < blockCols; ++c) PutColInfo(p.head, c, widths[c], kCentredCellXf);
    if (used.firstRow < 0) {
      PutDimensions(p.head, 0, 0, 0, 0);
    } else {
      PutDimensions(p.head, used.firstRow, used.lastRow + 1, used.firstCol, used.lastCol + 1);
    }
    PutWindow2(p.tail, s == 0);
    PutEof(p.tail);
  }

  // The statistics sheet is small: built whole, its texts shared with the table's.
  const std::string statsPart = stats != nullptr ? BuildXlsStatsSheet(*stats, strings) : std::string();

  // Globals, with the sheets' offsets known from their sizes.
  std::string globalsHead;
  PutBof(globalsHead, SubstreamKind::Globals);
  PutGlobalsHead(globalsHead, typer.NumberFormats());
  std::uint64_t sheetListSize = 0;
  for (const SheetPlan& sheet : sheets) {
    std::string probe;
    PutBoundSheet(probe, 0, sheet.name);
    sheetListSize += probe.size();
  }
  if (stats != nullptr) {
    std::string probe;
    PutBoundSheet(probe, 0, stats->name);
    sheetListSize += probe.size();
  }
  const std::uint64_t sstOffset = globalsHead.size() + sheetListSize;
  if (sstOffset > CompoundFileWriter::kMaxStreamSize) return Failure("workbook too large");
  const std::string sst = strings.Serialise(static_cast<std::uint32_t>(sstOffset));
  std::string eof;
  PutEof(eof);
  std::uint64_t offset = sstOffset + sst.size() + eof.size();
  std::string sheetList;
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    if (offset > CompoundFileWriter::kMaxStreamSize) return Failure("workbook too large");
    PutBoundSheet(sheetList, static_cast<std::uint32_t>(offset), sheets[s].name);
    offset += parts[s].Size();
  }
  if (stats != nullptr) {
    if (offset > CompoundFileWriter::kMaxStreamSize) return Failure("workbook too large");
    PutBoundSheet(sheetList, static_cast<std::uint32_t>(offset), stats->name);
    offset += statsPart.size();
  }

  CompoundFileWriter container(file, "Workbook", offset);
  container.Write(globalsHead);
  container.Write(sheetList);
  container.Write(sst);
  container.Write(eof);
  if (!container.Ok()) return Failure(container.Error());

  // Pass 2: the cells.
  std::string chunk;
  auto nextString = cellStrings.cbegin();
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    const SheetPlan& sheet = sheets[s];
    container.Write(parts[s].head);
    for (int i = 0; i < sheet.rowCount; ++i) {
      for (int c = 0; c < grid.ColCount(); ++c) {
        std::string_view cell = grid.Cell(c, sheet.firstRow + i);
        if (cell.empty()) continue;
        const TypedCell typed = TypeCell(typer, sheet.firstRow + i, c, cell);
        if (typed.isText) {
          PutLabelSst(chunk, i, c, kCentredCellXf, *nextString++);
        } else {
          PutNumber(chunk, i, c, static_cast<std::uint16_t>(kCentredCellXf + typed.format), typed.value);
        }
      }
      if (chunk.size() >= (1 << 16)) {
        container.Write(chunk);
        chunk.clear();
      }
      if (!ticker.Step()) return {ExportStatus::Cancelled, {}};
    }
    container.Write(chunk);
    chunk.clear();
    container.Write(parts[s].tail);
    if (!container.Ok()) return Failure(container.Error());
  }
  container.Write(statsPart);
  if (!container.Finish()) return Failure(container.Error());
  return {};
}

}  // namespace

ExportResult WriteXlsWorkbook(const GridData& grid, const std::vector<SheetPlan>& sheets,
                              const std::filesystem::path& file, ProgressTicker& ticker, const CellTyper& typer,
                              const StatsSheet* stats) {
  try {
    return Write(grid, sheets, file, ticker, typer, stats);
  } catch (const std::length_error& e) {
    return Failure(e.what());
  } catch (const std::bad_alloc&) {
    return Failure("out of memory");
  }
}

}  // namespace rz47
