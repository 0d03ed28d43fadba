/*
 * Builds the table edits that can be undone. Each factory checks the request, makes the change on
 * the grid through the table's rules or GridData calls, and returns an object that holds only what
 * reverses the change, or null when nothing changed. RowDeletion keeps the deleted row's cells and
 * the selection before and after, RowMove keeps its two places, RowOrder keeps the sort
 * permutation, and AddedRowsEdit keeps the rows from a fixed start row before and after a read.
 * Undo and Redo replay that data, so they depend on the grid being exactly as the edit left it or
 * found it.
 */
#include "table/table_edits.h"

#include "table/sort_grid.h"
#include "table/table_rules.h"

namespace rz47 {
namespace {

using Cells = std::vector<std::string>;

// The edit outlives this call and the row it was read from, so the views are copied into owned
// strings.
Cells CopyRow(const GridData& grid, int row) {
  std::vector<std::string_view> views;
  grid.ReadRow(row, views);
  return {views.begin(), views.end()};
}

std::vector<std::string_view> Views(const Cells& cells) { return {cells.begin(), cells.end()}; }

// What a row of strings costs on the heap besides its texts' short-string buffers.
std::size_t CellsBytes(const Cells& cells) {
  // This counts the vector's own object and its whole capacity of string objects. A cell adds heap
  // bytes only when its capacity exceeds an empty string's, that is when it left the short-string
  // buffer, plus one for the terminator.
  std::size_t bytes = sizeof(Cells) + cells.capacity() * sizeof(std::string);
  for (const std::string& cell : cells) {
    if (cell.capacity() > std::string().capacity()) bytes += cell.capacity() + 1;
  }
  return bytes;
}

class RowDeletion final : public TableEdit {
 public:
  RowDeletion(int row, bool removed, Cells cells, GridRect selection)
      : row_(row), removed_(removed), cells_(std::move(cells)), selectionBefore_(selection) {}
  // This is called after the deletion, so Redo restores the selection DeleteSelectedRow left,
  // which may have been pulled back inside the table.
  void Done(const GridData& grid) { selectionAfter_ = grid.Selection(); }

  void Undo(GridData& grid) const override {
    // removed_ chooses the reverse step: a removed row is inserted back at its place, and an
    // emptied last row gets its cells written back.
    if (removed_) grid.InsertRow(row_, Views(cells_));
    else grid.SetRow(row_, Views(cells_));
    grid.SetSelection(selectionBefore_);
  }
  void Redo(GridData& grid) const override {
    // As DeleteSelectedRow did it: the last data row is emptied, not removed.
    if (removed_) grid.RemoveRow(row_);
    else grid.SetRow(row_, {});
    grid.SetSelection(selectionAfter_);
  }
  std::size_t HeldBytes() const override { return sizeof(*this) + CellsBytes(cells_); }

 private:
  int row_;
  bool removed_;
  Cells cells_;
  GridRect selectionBefore_;
  GridRect selectionAfter_;
};

class RowMove final : public TableEdit {
 public:
  RowMove(int from, int to) : from_(from), to_(to) {}
  void Undo(GridData& grid) const override { grid.MoveRow(to_, from_); }
  void Redo(GridData& grid) const override { grid.MoveRow(from_, to_); }
  std::size_t HeldBytes() const override { return sizeof(*this); }

 private:
  int from_;
  int to_;
};

// A sort's order, kept as SortOrder gave it (4 bytes a row), applied one way or the other.
class RowOrder final : public TableEdit {
 public:
  explicit RowOrder(std::vector<int> order) : order_(std::move(order)) {}
  void Undo(GridData& grid) const override {
    // An empty order marks a sort that moved nothing, so both directions do nothing.
    if (!order_.empty()) grid.UnpermuteRows(GridData::FixedRows(), order_);
  }
  void Redo(GridData& grid) const override {
    if (!order_.empty()) grid.PermuteRows(GridData::FixedRows(), order_);
  }
  std::size_t HeldBytes() const override { return sizeof(*this) + order_.capacity() * sizeof(int); }

 private:
  std::vector<int> order_;  // empty when the sort left every row where it was
};

// Returns true when each entry equals its index, meaning every data row stays where it was.
bool Unmoved(const std::vector<int>& order) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] != static_cast<int>(i)) return false;
  }
  return true;
}

std::unique_ptr<TableEdit> ApplySortOrder(GridData& grid, std::vector<int> order) {
  // An empty order means SortOrder had nothing to do (direction 0 or no data rows), so no edit is
  // made. An identity order still yields an edit, holding an empty order, e.g. sorting an already
  // sorted column gives an edit that does nothing instead of null.
  if (order.empty()) return nullptr;
  if (Unmoved(order)) return std::make_unique<RowOrder>(std::vector<int>{});
  // SortOrder has already read every key, so a cell it cannot read throws before this line and the
  // grid stays as it was.
  grid.PermuteRows(GridData::FixedRows(), order);
  return std::make_unique<RowOrder>(std::move(order));
}

}  // namespace

std::unique_ptr<TableEdit> DeleteSelectedRowEdit(GridData& grid) {
  const GridRect selection = grid.Selection();
  const int row = selection.top;
  // This is the same range check DeleteSelectedRow makes, done first so that no edit is built for
  // a selection outside the data rows.
  if (row < GridData::FixedRows() || row >= grid.RowCount()) return nullptr;
  // This mirrors DeleteSelectedRow's choice: with two or more data rows the row is removed, with
  // one it is emptied. For example, 1 fixed row and RowCount 2 give false.
  const bool removed = grid.RowCount() > GridData::FixedRows() + 1;
  // Cells and selection are taken before the grid changes, because afterwards the row is gone.
  auto edit = std::make_unique<RowDeletion>(row, removed, CopyRow(grid, row), selection);
  if (!DeleteSelectedRow(grid)) return nullptr;
  edit->Done(grid);
  return edit;
}

std::unique_ptr<TableEdit> MoveRowEdit(GridData& grid, int from, int to) {
  // Places outside the grid, or from equal to to, give no edit; fixed rows are not excluded here.
  if (from < 0 || from >= grid.RowCount() || to < 0 || to >= grid.RowCount() || from == to) return nullptr;
  grid.MoveRow(from, to);
  return std::make_unique<RowMove>(from, to);
}

std::unique_ptr<TableEdit> SortGridEdit(GridData& grid, int column, int direction) {
  return ApplySortOrder(grid, SortOrder(grid, column, direction));
}

std::unique_ptr<TableEdit> SortGridEdit(GridData& grid, int column, int direction, const FormatSettings& settings,
                                        const TextCollator& collator) {
  return ApplySortOrder(grid, SortOrder(grid, column, direction, settings, collator));
}

// For an empty table the addition starts at the first data row and so covers the empty row it
// replaces. Otherwise it starts after the last row, which leaves before_ empty.
AddedRowsEdit::AddedRowsEdit(const GridData& before)
    : first_(before.IsEmpty() ? GridData::FixedRows() : before.RowCount()),
      before_(Take(before, first_)),
      recordsBefore_(before.ArchiveRecordCount()) {}

bool AddedRowsEdit::Finish(const GridData& after) {
  after_ = Take(after, first_);
  recordsAfter_ = after.ArchiveRecordCount();
  // This compares whole row contents and the record count. A read that leaves the same cells and
  // the same count therefore yields no edit.
  return after_ != before_ || recordsAfter_ != recordsBefore_;
}

AddedRowsEdit::Rows AddedRowsEdit::Take(const GridData& grid, int first) {
  Rows rows;
  for (int row = first; row < grid.RowCount(); ++row) rows.push_back(CopyRow(grid, row));
  return rows;
}

void AddedRowsEdit::Put(GridData& grid, const Rows& rows, std::uint32_t records) const {
  grid.BeginUpdate();
  // The row count is set first so that SetRow writes into existing rows; rows above first_ are not
  // touched.
  grid.SetRowCount(first_ + static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) grid.SetRow(first_ + static_cast<int>(i), Views(rows[i]));
  grid.SetArchiveRecordCount(records);
  grid.EndUpdate();
}

std::size_t AddedRowsEdit::HeldBytes() const {
  // The outer vectors' capacity is counted here in units of Cells, so each row subtracts
  // sizeof(Cells) from CellsBytes to avoid counting its vector object twice.
  std::size_t bytes = sizeof(*this) + (before_.capacity() + after_.capacity()) * sizeof(Cells);
  for (const Rows* rows : {&before_, &after_}) {
    for (const Cells& cells : *rows) bytes += CellsBytes(cells) - sizeof(Cells);
  }
  return bytes;
}

}  // namespace rz47
