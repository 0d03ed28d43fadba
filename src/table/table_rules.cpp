/*
 * Implements the table's interaction rules as plain functions of a GridData and cell coordinates,
 * with no UI calls. Most of them read the grid's selection and its fixed row and column counts.
 * DeleteSelectedRow is the one that changes the grid: it removes or empties the selection's top
 * row, then pulls the selection back inside the remaining rows.
 */
#include "table/table_rules.h"

#include <algorithm>

namespace rz47 {

// Repeated heading clicks from the start go 0 to -1, then 1, then -1 again.
int ToggleSortDirection(int direction) { return direction == 0 || direction == 1 ? -1 : 1; }

MouseUpCase ClassifyMouseUp(int col, int row) {
  // The heading test comes first, so a fixed column in the heading row, the corner cell included,
  // counts as a heading.
  if (row >= 0 && row < GridData::FixedRows() && col >= 0) return MouseUpCase::Heading;
  if (col >= 0 && col < GridData::FixedCols() && row >= GridData::FixedRows()) return MouseUpCase::RowNumber;
  // Only a negative column together with a negative row is no cell; a pair such as (-1, 3) falls
  // through to Other.
  if (col < 0 && row < 0) return MouseUpCase::NoCell;
  return MouseUpCase::Other;
}

GridRect WholeRowSelection(const GridData& grid, int row) { return {0, row, grid.ColCount() - 1, row}; }

bool PopupMenuOpens(const GridData& grid, int col, int row) {
  const GridRect selection = grid.Selection();
  return col == 0 && selection.left == 0 && selection.top == row && !grid.IsEmpty();
}

int KeyboardRow(const GridData& grid) {
  const GridRect selection = grid.Selection();
  // A selection spanning several rows, or a table counted as empty, names no row.
  if (grid.IsEmpty() || selection.top != selection.bottom) return -1;
  if (selection.top < GridData::FixedRows() || selection.top >= grid.RowCount()) return -1;
  return selection.top;
}

bool DeleteSelectedRow(GridData& grid) {
  const int top = grid.Selection().top;
  if (top < GridData::FixedRows() || top >= grid.RowCount()) return false;
  // With more than one data row the row is removed; the only data row is emptied instead, so the
  // table keeps one data row.
  if (grid.RowCount() > GridData::FixedRows() + 1) {
    grid.RemoveRow(top);
  } else {
    grid.SetRow(top, {});
  }
  GridRect selection = grid.Selection();
  const int last = grid.RowCount() - 1;
  // After a removal the selection may reach one past the new last row, so both ends are pulled
  // back. For example, rows 0..5 with a selection of 5..5 become rows 0..4 after row 5 is removed,
  // and the selection becomes 4..4.
  if (selection.bottom > last) {
    selection.bottom = last;
    selection.top = std::min(selection.top, last);
    grid.SetSelection(selection);
  }
  return true;
}

RowDeletionEffect AfterRowDeletion(bool wasModified, std::string_view currentTitle) {
  RowDeletionEffect effect;
  effect.title = std::string(currentTitle);
  if (!wasModified) effect.title += '*';
  return effect;
}

StatusHint HintAt(int row) { return row == 0 ? StatusHint::Sort : StatusHint::Select; }

bool IsCopyKey(int virtualKey, bool ctrlHeld) { return (virtualKey & ~0x20) == kVkC && ctrlHeld; }

CopyScope CopyScopeFor(const GridRect& selection) {
  const bool singleCell = selection.top == selection.bottom && selection.left == selection.right;
  return singleCell ? CopyScope::WholeTable : CopyScope::Block;
}

}  // namespace rz47
