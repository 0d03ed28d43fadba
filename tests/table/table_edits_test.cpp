// The table's undoable edits: each one, made on a small table, leaves it as the plain
// rule does; undone, the table is back cell for cell (row order, selection, record
// count); redone, it is as the edit left it. A chain of edits undoes in reverse and
// redoes in order; row origins come back; an edit keeps only what it needs.
#include "table/table_edits.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/collation.h"
#include "platform/convert_error.h"
#include "platform/format_settings.h"
#include "table/sort_grid.h"
#include "table/table_rules.h"

namespace rz47 {
namespace {

using test::AllCells;
using test::MakeGrid;
using test::MeasurementRows;
using test::RussianCollator;
using test::Row;

const FormatSettings& Settings() {
  static const FormatSettings settings = MakeFormatSettings("dd.MM.yyyy", ',');
  return settings;
}

// All a user sees of the table besides the headings' widths.
struct TableState {
  std::vector<Row> cells;
  GridRect selection;
  std::uint32_t records = 0;
  friend bool operator==(const TableState&, const TableState&) = default;
};

TableState StateOf(const GridData& grid) { return {AllCells(grid), grid.Selection(), grid.ArchiveRecordCount()}; }

struct EditCase {
  const char* name;
  std::vector<Row> rows;
  GridRect selection;
  // Makes the edit (null when it does nothing) on one grid...
  std::function<std::unique_ptr<TableEdit>(GridData&)> edit;
  // ... and the same change by the plain rule on another.
  std::function<void(GridData&)> plain;
};

std::unique_ptr<TableEdit> Added(GridData& grid, const std::vector<std::vector<std::string>>& rows,
                                 std::uint32_t records) {
  auto edit = std::make_unique<AddedRowsEdit>(grid);
  grid.BeginUpdate();
  const int first = grid.IsEmpty() ? 1 : grid.RowCount();
  grid.SetRowCount(first + static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) grid.SetRow(first + static_cast<int>(i), {rows[i].begin(), rows[i].end()});
  grid.SetArchiveRecordCount(records);
  grid.EndUpdate();
  if (!edit->Finish(grid)) return nullptr;
  return edit;
}

const std::vector<std::vector<std::string>> kRead{{"5", "09:00:00", "18.06.2014", "1", "1", "x", "1,00", "10"},
                                                  {"6", "09:00:01", "18.06.2014", "1", "2", "y", "2,00", "20"}};

std::vector<EditCase> EditCases() {
  std::vector<EditCase> cases;
  const auto sortCase = [&](const char* name, int column, int direction) {
    cases.push_back({name, MeasurementRows(), {3, 2, 3, 2},
                     [=](GridData& g) { return SortGridEdit(g, column, direction, Settings(), RussianCollator()); },
                     [=](GridData& g) { SortGrid(g, column, direction, Settings(), RussianCollator()); }});
  };
  cases.push_back({"delete a middle row", MeasurementRows(), {0, 2, 7, 2}, DeleteSelectedRowEdit,
                   [](GridData& g) { DeleteSelectedRow(g); }});
  cases.push_back({"delete the last row of a block falling off the end", MeasurementRows(), {2, 4, 5, 4},
                   DeleteSelectedRowEdit, [](GridData& g) { DeleteSelectedRow(g); }});
  cases.push_back({"delete the only data row", {MeasurementRows()[1]}, {0, 1, 7, 1}, DeleteSelectedRowEdit,
                   [](GridData& g) { DeleteSelectedRow(g); }});
  cases.push_back({"move a row down", MeasurementRows(), {0, 1, 7, 1},
                   [](GridData& g) { return MoveRowEdit(g, 1, 3); }, [](GridData& g) { g.MoveRow(1, 3); }});
  cases.push_back({"move a row up", MeasurementRows(), {0, 4, 7, 4},
                   [](GridData& g) { return MoveRowEdit(g, 4, 2); }, [](GridData& g) { g.MoveRow(4, 2); }});
  sortCase("sort by number, descending", 0, -1);
  sortCase("sort by time, ascending", 1, 1);
  sortCase("sort by date and time, descending", 2, -1);
  sortCase("sort by series, ascending", 3, 1);
  sortCase("sort by material, descending", 5, -1);
  sortCase("sort by thickness, ascending", 6, 1);
  cases.push_back({"a read appended", MeasurementRows(), {1, 1, 1, 1},
                   [](GridData& g) { return Added(g, kRead, 1600); }, [](GridData& g) { Added(g, kRead, 1600); }});
  cases.push_back({"a read into an empty table", {{}, {}, {}, {}, {}, {}, {}, {}}, {1, 1, 1, 1},
                   [](GridData& g) { return Added(g, kRead, 2); }, [](GridData& g) { Added(g, kRead, 2); }});
  return cases;
}

class EachEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(EachEdit, LeavesTheTableAsTheRuleDoesAndGoesBothWays) {
  const EditCase& c = GetParam();
  GridData grid = MakeGrid(c.rows);
  grid.SetSelection(c.selection);
  grid.SetArchiveRecordCount(40);
  GridData plain = grid;
  plain.SetArchiveRecordCount(grid.ArchiveRecordCount());  // a copy starts without one
  const TableState before = StateOf(grid);

  std::unique_ptr<TableEdit> edit = c.edit(grid);
  ASSERT_NE(edit, nullptr);
  c.plain(plain);
  const TableState after = StateOf(plain);
  ASSERT_NE(after.cells, before.cells) << "the case changes nothing";
  EXPECT_EQ(StateOf(grid), after);

  for (int round = 0; round < 2; ++round) {
    edit->Undo(grid);
    EXPECT_EQ(StateOf(grid), before) << "undone, round " << round;
    edit->Redo(grid);
    EXPECT_EQ(StateOf(grid), after) << "redone, round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, EachEdit, ::testing::ValuesIn(EditCases()),
                         [](const ::testing::TestParamInfo<EditCase>& param) {
                           std::string name = param.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(TableEdits, ChangesThatDoNothingGiveNoEdit) {
  GridData grid = MakeGrid(MeasurementRows());
  const TableState before = StateOf(grid);
  grid.SetSelection({0, 0, 7, 0});  // the heading row is no data row
  EXPECT_EQ(DeleteSelectedRowEdit(grid), nullptr);
  grid.SetSelection(kNoSelection);
  EXPECT_EQ(DeleteSelectedRowEdit(grid), nullptr);
  EXPECT_EQ(MoveRowEdit(grid, 2, 2), nullptr);
  EXPECT_EQ(MoveRowEdit(grid, 2, 9), nullptr);
  EXPECT_EQ(SortGridEdit(grid, 7, 0, Settings(), RussianCollator()), nullptr);
  grid.SetSelection(before.selection);
  EXPECT_EQ(StateOf(grid), before);
  AddedRowsEdit nothing(grid);
  EXPECT_FALSE(nothing.Finish(grid));
}

// A sort that leaves every row where it was is still a step (its arrow changed), and
// undoing it moves nothing.
TEST(TableEdits, ASortThatMovesNoRowUndoesToTheSameTable) {
  GridData grid = MakeGrid(MeasurementRows());
  const TableState before = StateOf(grid);
  std::unique_ptr<TableEdit> edit = SortGridEdit(grid, 0, 1, Settings(), RussianCollator());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(StateOf(grid), before);
  edit->Undo(grid);
  EXPECT_EQ(StateOf(grid), before);
}

TEST(TableEdits, ASortThatCannotReadACellGivesNoEditAndTouchesNothing) {
  std::vector<Row> rows = MeasurementRows();
  rows[2][7] = "fast";
  GridData grid = MakeGrid(rows);
  const TableState before = StateOf(grid);
  EXPECT_THROW(SortGridEdit(grid, 7, 1, Settings(), RussianCollator()), EConvertError);
  EXPECT_EQ(StateOf(grid), before);
}

// Deletions, moves and sorts in a row, undone all the way back and redone all the
// way forward, pass through the very tables they passed on the way.
TEST(TableEdits, AChainUndoesInReverseAndRedoesInOrder) {
  std::mt19937 random(7);
  std::vector<Row> rows;
  for (int i = 1; i <= 60; ++i) {
    rows.push_back({std::to_string(i), "10:00:" + std::to_string(10 + i % 50), "17.06.2014", std::to_string(i % 7),
                    std::to_string(i % 11), i % 3 ? "Бетон" : "Кирпич", std::to_string(i % 13) + ",5",
                    std::to_string(1000 + (i * 37) % 500)});
  }
  GridData grid = MakeGrid(rows);
  std::vector<TableState> states{StateOf(grid)};
  std::vector<std::unique_ptr<TableEdit>> edits;
  while (edits.size() < 40) {
    const int row = 1 + static_cast<int>(random() % static_cast<unsigned>(grid.RowCount() - 1));
    std::unique_ptr<TableEdit> edit;
    switch (random() % 3) {
      case 0:
        grid.SetSelection({0, row, 7, row});
        edit = DeleteSelectedRowEdit(grid);
        break;
      case 1:
        edit = MoveRowEdit(grid, row, 1 + static_cast<int>(random() % static_cast<unsigned>(grid.RowCount() - 1)));
        break;
      case 2:
        edit = SortGridEdit(grid, static_cast<int>(random() % 8), random() % 2 ? 1 : -1, Settings(), RussianCollator());
        break;
    }
    if (edit == nullptr) continue;
    edits.push_back(std::move(edit));
    states.push_back(StateOf(grid));
  }
  for (std::size_t i = edits.size(); i-- > 0;) {
    edits[i]->Undo(grid);
    ASSERT_EQ(AllCells(grid), states[i].cells) << "undoing edit " << i;
  }
  for (std::size_t i = 0; i < edits.size(); ++i) {
    edits[i]->Redo(grid);
    ASSERT_EQ(AllCells(grid), states[i + 1].cells) << "redoing edit " << i;
  }
}

// A reader that follows rows by their origins (the statistics window) finds them where
// they were once a sort is undone; a row put back by undoing its deletion is new to it,
// and the content counts as changed.
TEST(TableEdits, UndoneEditsKeepRowOriginsAndContentRevisionHonest) {
  GridData grid = MakeGrid(MeasurementRows());
  grid.TrackRowOrigins();
  std::unique_ptr<TableEdit> sort = SortGridEdit(grid, 7, 1, Settings(), RussianCollator());
  ASSERT_NE(sort, nullptr);
  EXPECT_NE(grid.RowOrigin(1), 1);
  sort->Undo(grid);
  for (int r = 0; r < grid.RowCount(); ++r) EXPECT_EQ(grid.RowOrigin(r), r);

  grid.SetSelection({0, 2, 7, 2});
  std::unique_ptr<TableEdit> deletion = DeleteSelectedRowEdit(grid);
  ASSERT_NE(deletion, nullptr);
  const std::uint64_t revision = grid.ContentRevision();
  deletion->Undo(grid);
  EXPECT_NE(grid.ContentRevision(), revision);
  EXPECT_EQ(grid.RowOrigin(2), -1);
  EXPECT_EQ(grid.RowOrigin(3), 3);
}

// What an edit keeps does not grow with the table, except a sort's order (one int a row).
TEST(TableEdits, AnEditKeepsOnlyWhatItNeeds) {
  constexpr int kRows = 20000;
  std::vector<Row> rows;
  for (int i = 1; i <= kRows; ++i) {
    rows.push_back({std::to_string(i), "10:00:00", "17.06.2014", "1", std::to_string(i), "Бетон", "1,00",
                    std::to_string((i * 7919) % 10007)});
  }
  GridData grid = MakeGrid(rows);
  grid.SetSelection({0, kRows / 2, 7, kRows / 2});
  std::unique_ptr<TableEdit> deletion = DeleteSelectedRowEdit(grid);
  ASSERT_NE(deletion, nullptr);
  EXPECT_LT(deletion->HeldBytes(), 1024u);
  std::unique_ptr<TableEdit> move = MoveRowEdit(grid, 1, kRows - 1);
  ASSERT_NE(move, nullptr);
  EXPECT_LT(move->HeldBytes(), 64u);
  std::unique_ptr<TableEdit> sort = SortGridEdit(grid, 7, 1, Settings(), RussianCollator());
  ASSERT_NE(sort, nullptr);
  EXPECT_GE(sort->HeldBytes(), (kRows - 1) * sizeof(int));
  EXPECT_LT(sort->HeldBytes(), (kRows - 1) * sizeof(int) + 1024);
}

// Rows put in an order and taken back land where they were, and the order is the
// one PermuteRows gives, whatever the starting row.
TEST(GridDataPermuteRows, UnpermuteTakesPermuteBack) {
  std::mt19937 random(3);
  for (int first : {0, 1, 3}) {
    GridData grid = MakeGrid(MeasurementRows());
    grid.SetRowCount(9);
    const std::vector<Row> before = AllCells(grid);
    std::vector<int> order(static_cast<std::size_t>(9 - first));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    grid.PermuteRows(first, order);
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(AllCells(grid)[first + i], before[first + static_cast<std::size_t>(order[i])]);
    }
    grid.UnpermuteRows(first, order);
    EXPECT_EQ(AllCells(grid), before) << "from row " << first;
  }
}

TEST(GridDataPermuteRows, ANonPermutationIsRefusedAndMovesNothing) {
  GridData grid = MakeGrid(MeasurementRows());
  const std::vector<Row> before = AllCells(grid);
  for (const std::vector<int>& order : std::vector<std::vector<int>>{{0, 0, 1, 2}, {0, 1, 2, 4}, {-1, 0, 1, 2}}) {
    EXPECT_THROW(grid.PermuteRows(1, order), std::invalid_argument);
    EXPECT_THROW(grid.UnpermuteRows(1, order), std::invalid_argument);
    EXPECT_EQ(AllCells(grid), before);
  }
}

}  // namespace
}  // namespace rz47
