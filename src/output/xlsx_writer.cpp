// The .xlsx writer: libxlsxwriter in constant-memory mode, so a sheet's rows go to
// a temporary file as they are written and memory stays flat for any table size.
// Rows must therefore be written strictly in order, and the widths are fitted in a
// pass of their own before a sheet's first row.
#include <xlsxwriter.h>

#include <array>
#include <memory>
#include <string_view>

#include "output/export_steps.h"
#include "output/stats_sheet_writers.h"
#include "platform/cp1251.h"

namespace rz47 {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// True when `text` holds "_xHHHH_" (hex digits in either case) at `at`: the form in
// which a workbook stores a character XML cannot carry, and which readers decode
// wherever it appears.
bool StartsEscapeForm(std::string_view text, std::size_t at) {
  constexpr std::size_t kLength = 7;
  if (text.size() - at < kLength || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return false;
  return IsHexDigit(text[at + 2]) && IsHexDigit(text[at + 3]) && IsHexDigit(text[at + 4]) && IsHexDigit(text[at + 5]);
}

// UTF-8 of every Windows-1251 byte, built once. The writer library escapes the
// characters XML cannot carry but leaves a literal "_xHHHH_" as it is, which a
// reader would then decode; its underscore is written as the escape of "_"
// itself, "_x005F_". Every such underscore counts, also one that closes the
// previous form ("_x005F_x000D_").
struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<unsigned char, 256> length{};
  Utf8Table() {
    for (int i = 0; i < 256; ++i) {
      std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(i)));
      length[i] = static_cast<unsigned char>(utf8.size());
      std::copy(utf8.begin(), utf8.end(), bytes[i].begin());
    }
  }
  void Convert(std::string_view cp1251, std::string& out) const {
    static constexpr std::string_view kEscapedUnderscore = "_x005F_";
    out.clear();
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
      if (StartsEscapeForm(cp1251, i)) {
        out.append(kEscapedUnderscore);
        continue;
      }
      const auto b = static_cast<unsigned char>(cp1251[i]);
      out.append(bytes[b].data(), length[b]);
    }
  }
};

// An abandoned workbook is freed without being assembled: its temporary file is
// thrown away anyway, and assembling a large one would take seconds.
struct WorkbookFree {
  void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};

// The writer sees only the temporary file; the caller names the user's file.
ExportResult Failure(const std::string& what) { return {ExportStatus::Failed, what}; }

}  // namespace

ExportResult WriteXlsxWorkbook(const GridData& grid, const std::vector<SheetPlan>& sheets,
                               const std::filesystem::path& file, ProgressTicker& ticker,
                               const StatsSheet* stats) {
  static const Utf8Table utf8;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  std::unique_ptr<lxw_workbook, WorkbookFree> workbook(workbook_new_opt(file.c_str(), &options));
  if (!workbook) return Failure("cannot start the workbook");

  lxw_format* centred = workbook_add_format(workbook.get());
  format_set_align(centred, LXW_ALIGN_CENTER);

  const int blockCols = grid.ColCount() + 1;
  std::string text;
  for (const SheetPlan& sheet : sheets) {
    utf8.Convert(sheet.name, text);
    lxw_worksheet* ws = workbook_add_worksheet(workbook.get(), text.c_str());
    if (ws == nullptr) return Failure("bad sheet name");

    // Widths go on the block's columns. The centring goes on the written cells: a
    // column format here would reach down to the sheet's last row (1,048,576),
    // far past the block.
    const std::vector<double> widths = FitSheetColumns(grid, sheet, blockCols);
    if (!ticker.Step(sheet.rowCount)) return {ExportStatus::Cancelled, {}};
    for (int c = 0; c < blockCols; ++c) {
      lxw_error err = worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                           widths[c], nullptr);
      if (err != LXW_NO_ERROR) return Failure(lxw_strerror(err));
    }

    for (int i = 0; i < sheet.rowCount; ++i) {
      const int row = sheet.firstRow + i;
      for (int c = 0; c < grid.ColCount(); ++c) {
        std::string_view cell = grid.Cell(c, row);
        if (cell.empty()) continue;  // an empty text is an empty cell
        utf8.Convert(cell, text);
        lxw_error err = worksheet_write_string(ws, static_cast<lxw_row_t>(i), static_cast<lxw_col_t>(c),
                                               text.c_str(), centred);
        if (err != LXW_NO_ERROR) return Failure(lxw_strerror(err));
      }
      if (!ticker.Step()) return {ExportStatus::Cancelled, {}};
    }
  }

  if (stats != nullptr) {
    ExportResult written = WriteXlsxStatsSheet(workbook.get(), *stats, centred, [&](std::string_view cp1251) {
      utf8.Convert(cp1251, text);
      return text.c_str();
    });
    if (written.status != ExportStatus::Ok) return written;
  }

  lxw_error err = workbook_close(workbook.release());
  if (err != LXW_NO_ERROR) return Failure(lxw_strerror(err));
  return {};
}

}  // namespace rz47
