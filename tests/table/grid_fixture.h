// Small grids for the table tests, written in UTF-8 and stored as the program stores
// them (Windows-1251).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/collation.h"
#include "platform/cp1251.h"
#include "platform/format_settings.h"
#include "table/columns.h"
#include "table/grid_data.h"

namespace rz47::test {

using Row = std::vector<std::string>;  // UTF-8 cells from column 0

// A grid with the headings of `lang` in row 0 and `rows` below it.
inline GridData MakeGrid(const std::vector<Row>& rows, int lang = 0, int colCount = kStandardColCount) {
  GridData grid(colCount, static_cast<int>(rows.size()) + 1);
  WriteHeadings(grid, lang);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      grid.SetCell(static_cast<int>(c), static_cast<int>(r) + 1, Utf8ToCp1251(rows[r][c]));
    }
  }
  return grid;
}

// One column's data cells (rows 1..last) in UTF-8.
inline std::vector<std::string> ColumnOf(const GridData& grid, int col) {
  std::vector<std::string> cells;
  for (int r = 1; r < grid.RowCount(); ++r) cells.push_back(Cp1251ToUtf8(grid.Cell(col, r)));
  return cells;
}

// Every cell, row by row, for whole-grid comparisons.
inline std::vector<Row> AllCells(const GridData& grid) {
  std::vector<Row> rows;
  for (int r = 0; r < grid.RowCount(); ++r) {
    Row row;
    for (int c = 0; c < grid.ColCount(); ++c) row.push_back(Cp1251ToUtf8(grid.Cell(c, r)));
    rows.push_back(row);
  }
  return rows;
}

// Four rows whose keys order differently in every column; series, numbers and
// thicknesses also order differently as texts than as numbers.
inline std::vector<Row> MeasurementRows() {
  return {
      {"1", "12:30:05", "17.06.2014", "9", "2", "Бетон", "10,50", "1500"},
      {"2", "08:15:00", "17.06.2014", "10", "1", "Кирпич", "9,75", "4200"},
      {"3", "23:59:59", "16.06.2014", "2", "30", "Газобетон", "1,20", "980"},
      {"4", "00:00:01", "01.01.2015", "100", "4", "бетон", "0,05", "2000"},
  };
}

inline const TextCollator& RussianCollator() {
  static const TextCollator collator("ru_RU");
  return collator;
}

// Day.month.year dates and a decimal point, for the statistics tests' rows.
inline const FormatSettings kPointDecimals = MakeFormatSettings("dd.MM.yyyy", '.');

// A measurement row of the statistics tests (number 1 in its series).
inline Row SeriesRow(const char* time, const char* date, const char* series, const char* material,
                     const char* thickness, const char* speed = "4000") {
  return {"1", time, date, series, "1", material, thickness, speed};
}

}  // namespace rz47::test
