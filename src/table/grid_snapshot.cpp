/*
 * Reads snapshot cells by decoding the row bytes shared with the grid; any address outside the
 * table reads as empty.
 */
#include "table/grid_snapshot.h"

#include "table/grid_row_encoding.h"

namespace rz47 {

std::string_view GridSnapshot::Cell(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
  return grid_rows::CellOf(state_->rows[row], col);
}

void GridSnapshot::ReadRow(int row, std::vector<std::string_view>& cells) const {
  if (row < 0 || row >= RowCount()) {
    // An empty view for every column, so callers may still index any column.
    cells.assign(static_cast<std::size_t>(ColCount()), std::string_view());
    return;
  }
  grid_rows::DecodeInto(state_->rows[row], state_->colCount, cells);
}

}  // namespace rz47
