// Changes of the measurement table that can be taken back and made again (the Edit
// menu's Undo and Redo). Each edit is made by its function here, from the table's own
// rules, and then holds only what it takes to go both ways: a deleted row's cells, a
// moved row's two places, a sort's order (4 bytes a row), the rows a read added. None
// holds a copy of the table, so a million-row table undoes a deletion or a sort
// without copying cell texts.
//
// An edit is undone only on the table exactly as the edit left it, and redone only on
// the table exactly as it found it: whoever changes the table otherwise drops the
// edits. Heading row and column widths are never touched. UI thread (the grid's owner).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "table/grid_data.h"

namespace rz47 {

struct FormatSettings;
class TextCollator;

class TableEdit {
 public:
  virtual ~TableEdit() = default;
  virtual void Undo(GridData& grid) const = 0;
  virtual void Redo(GridData& grid) const = 0;
  // The bytes the edit keeps (its cells, its order), for judging what a history costs.
  virtual std::size_t HeldBytes() const = 0;
};

// DeleteSelectedRow as an edit; null when it deleted nothing. The selection goes back
// with the row.
std::unique_ptr<TableEdit> DeleteSelectedRowEdit(GridData& grid);

// GridData::MoveRow as an edit; null when nothing moved.
std::unique_ptr<TableEdit> MoveRowEdit(GridData& grid, int from, int to);

// SortGrid as an edit: the same order, the same EConvertError (table untouched, no
// edit) for a cell that is no value of its column. Null when the sort had nothing to
// do (direction 0, no data rows). Regional settings and collation as SortGrid takes
// them by default, or given.
std::unique_ptr<TableEdit> SortGridEdit(GridData& grid, int column, int direction);
std::unique_ptr<TableEdit> SortGridEdit(GridData& grid, int column, int direction, const FormatSettings& settings,
                                        const TextCollator& collator);

// Rows added at the end of the table by a read (or, into an empty table, the rows that
// replaced its empty ones), and the archive's record count. Made before the rows are
// added; Finish takes the table as the addition left it.
class AddedRowsEdit final : public TableEdit {
 public:
  explicit AddedRowsEdit(const GridData& before);
  // False when the table holds the same rows and record count as before: nothing to undo.
  bool Finish(const GridData& after);

  void Undo(GridData& grid) const override { Put(grid, before_, recordsBefore_); }
  void Redo(GridData& grid) const override { Put(grid, after_, recordsAfter_); }
  std::size_t HeldBytes() const override;

 private:
  using Rows = std::vector<std::vector<std::string>>;
  static Rows Take(const GridData& grid, int first);
  void Put(GridData& grid, const Rows& rows, std::uint32_t records) const;

  int first_;  // the first row the addition may replace; rows above it stay
  Rows before_;
  Rows after_;
  std::uint32_t recordsBefore_;
  std::uint32_t recordsAfter_ = 0;
};

}  // namespace rz47
