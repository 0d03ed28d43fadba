// One worksheet part of an .xlsx package, written as a stream into an open zip
// entry: the header (used range, view, column widths), then rows in order, each
// with its cells left to right, then the footer. Texts go in as Windows-1251 and
// are stored inline, converted to UTF-8 and escaped in one pass; numbers are
// stored in the shortest form that reads back to the same double, with a point
// whatever the locale. Every text cell carries style 1 (centred, see xlsx_package.h);
// a number cell the centred style of its number format.
// One thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output/zip_writer.h"

namespace rz47 {

// The most characters a workbook cell holds.
inline constexpr std::size_t kXlsxMaxCellCharacters = 32767;

// Column letters of a 0-based index: 0 "A", 25 "Z", 26 "AA".
std::string XlsxColumnName(int column);

// The width a worksheet stores for a column `width` digit widths wide (the digit
// of the default font being 7 pixels, with 5 pixels of cell padding), so the column
// shows as `width` in a spreadsheet.
double XlsxStoredColumnWidth(double width);

// Appends `cp1251` as the UTF-8 text of a cell: the characters XML markup uses as
// entities, the control characters XML cannot carry (all but tab and line feed)
// as "_xHHHH_", and the underscore of a literal "_xHHHH_" as "_x005F_", so a
// reader decoding those forms gets the text back.
void AppendXlsxText(std::string_view cp1251, std::string& out);

struct XlsxSheetHeader {
  bool selected = false;        // the tab shown when the workbook opens
  int lastRow = -1;             // 0-based extent of the written cells, -1: none
  int lastColumn = -1;
  std::vector<double> widths;   // in digit widths, one per column from A
};

class XlsxSheetXml {
 public:
  // Writes the header into `zip`'s open entry.
  XlsxSheetXml(ZipWriter& zip, const XlsxSheetHeader& header);

  // Rows must come in increasing order; a row without cells need not be begun.
  void BeginRow(int row);
  // False, writing nothing, for a text longer than a cell holds.
  [[nodiscard]] bool TextCell(int column, std::string_view cp1251);
  // `style` from 1: 1 + the index of the cell's number format (see xlsx_package.h).
  void NumberCell(int column, double value, int style = 1);
  void EndRow();
  // Writes the footer; false when the zip failed anywhere on the way.
  bool Finish();

 private:
  void CellStart(int column);
  void FlushIfFull();

  ZipWriter& zip_;
  std::string buffer_;
  std::string rowNumber_;
  std::vector<std::string> columnNames_;
};

}  // namespace rz47
