// MainWindow: the table's mouse and key handlers, row deletion, sort and copy. The rules
// themselves live in table/ (table_rules.h, sort_grid.h, copy_text.h); this file turns
// the view's events into calls of them.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/main_window.h"
#include "app/error_boundary.h"
#include "app/main_texts.h"
#include "app/string_grid_view.h"
#include "app/table_history.h"
#include "platform/qt/qt_text.h"
#include "table/copy_html.h"
#include "table/copy_text.h"
#include "table/qt/grid_model.h"
#include "table/table_edits.h"
#include "table/table_rules.h"

namespace rz47 {
namespace {

// The copy commands hand over Windows-1251 text; the clipboard takes Unicode. The HTML
// table beside it is what spreadsheets paste: one value per cell, where the text's
// alignment TABs would shift values into the next column.
void PutOnClipboard(const std::optional<std::string>& text, int rows, const std::function<std::string()>& html) {
  if (!text) return;
  auto* data = new QMimeData;
  data->setText(ToQString(*text));
  if (CopyOffersHtml(rows)) data->setHtml(QString::fromStdString(html()));
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

MainWindow::TableTeardown::~TableTeardown() {
  delete form->tableView;
  form->tableView = nullptr;
  delete form->model_;
  form->model_ = nullptr;
}

void MainWindow::ConnectTable() {
  connect(tableView, &StringGridView::GridMouseReleased, this, &MainWindow::TableMouseUp);
  connect(tableView, &StringGridView::GridMousePressed, this, &MainWindow::TableMouseDown);
  connect(tableView, &StringGridView::GridMouseMoved, this, &MainWindow::TableMouseMove);
  connect(tableView, &StringGridView::GridKeyPressed, this, &MainWindow::TableKeyDown);
}

void MainWindow::TableMouseDown(Qt::MouseButton button, QPoint pos) {
  const GridCellPos cell = tableView->CellAt(pos);
  if (button == Qt::LeftButton) {
    // Pressing on a row number may start dragging that row elsewhere.
    rowDragFrom_ = cell.col == 0 && cell.row >= GridData::FixedRows() ? cell.row : -1;
    return;
  }
  if (button != Qt::RightButton) return;
  if (PopupMenuOpens(grid_, cell.col, cell.row)) tableMenu->popup(tableView->mapToGlobal(pos));
}

void MainWindow::TableMouseUp(Qt::MouseButton button, QPoint pos) {
  if (button != Qt::LeftButton) return;
  const GridCellPos cell = tableView->CellAt(pos);
  // The grid's own part of the release comes first: a dragged row number lands on
  // the row under the pointer. Moving a row is no edit: flags and title stay.
  const int dragFrom = std::exchange(rowDragFrom_, -1);
  tableView->ShowDropLine(-1, false);
  const TableWindowState before = CaptureTableWindow();
  std::unique_ptr<TableEdit> moved;
  if (dragFrom >= GridData::FixedRows() && cell.row >= GridData::FixedRows() && cell.row != dragFrom) {
    moved = MoveRowEdit(grid_, dragFrom, cell.row);
  }
  switch (ClassifyMouseUp(cell.col, cell.row)) {
    case MouseUpCase::Heading:
      // The direction turns over even when there is nothing to sort (no row was
      // dragged: a heading is no place to drop one).
      sortDirection_ = ToggleSortDirection(sortDirection_);
      if (grid_.IsEmpty()) return;
      RunGuarded([&] {
        std::unique_ptr<TableEdit> sorted = SortGridEdit(grid_, cell.col, sortDirection_);
        tableView->SetSortMark(cell.col, sortDirection_);
        history_->Record(TableChange::Sort, std::move(sorted), before);
      });
      break;
    case MouseUpCase::RowNumber:
      grid_.SetSelection(WholeRowSelection(grid_, cell.row));
      tableView->ShowGridSelection();
      break;
    case MouseUpCase::NoCell:
      grid_.SetSelection(kNoSelection);
      tableView->ShowGridSelection();
      break;
    case MouseUpCase::Other:
      break;
  }
  // Recorded with the selection the release made.
  if (moved) history_->Record(TableChange::MoveRow, std::move(moved), before);
}

void MainWindow::TableMouseMove(QPoint pos) {
  const GridCellPos cell = tableView->CellAt(pos);
  // A row number is being dragged from the press on it until the release.
  if (rowDragFrom_ >= GridData::FixedRows()) {
    // Where the dragged row would land: it takes the place of the row under the pointer.
    const bool landsHere = cell.row >= GridData::FixedRows() && cell.row != rowDragFrom_;
    tableView->ShowDropLine(landsHere ? cell.row : -1, cell.row > rowDragFrom_);
  }
  const bool sortHint = HintAt(cell.row) == StatusHint::Sort;
  SetStatusText(QText(sortHint ? texts::kHintSort : texts::kHintSelect, language_.Index()));
}

void MainWindow::TableKeyDown(int key, Qt::KeyboardModifiers modifiers, bool* handled) {
  if (TableRowKey(key, modifiers)) {
    *handled = true;
    return;
  }
  if (!IsCopyKey(VirtualKeyCode(key, modifiers), modifiers.testFlag(Qt::ControlModifier))) return;
  // Handled here, so the view's own copy of the focused cell never replaces ours.
  *handled = true;
  if (CopyScopeFor(grid_.Selection()) == CopyScope::WholeTable) {
    CopyTableClick();
  } else {
    CopySelectionClick();
  }
}

void MainWindow::DeleteClick() {
  // Removing a row keeps the order, and with it the sort arrow.
  const int sortedCol = tableView->SortMarkColumn();
  const int sortedDirection = tableView->SortMarkDirection();
  const TableWindowState before = CaptureTableWindow();
  std::unique_ptr<TableEdit> deleted = DeleteSelectedRowEdit(grid_);
  if (!deleted) return;
  tableView->SetSortMark(sortedCol, sortedDirection);
  const RowDeletionEffect effect = AfterRowDeletion(document_.modified, FromQString(windowTitle()));
  document_.named = effect.named;
  document_.modified = effect.modified;
  setWindowTitle(ToQString(effect.title));
  history_->Record(TableChange::DeleteRow, std::move(deleted), before);
}

void MainWindow::CopyTableClick() {
  PutOnClipboard(ACopyTableExecute(grid_, language_.Index()), grid_.RowCount(),
                 [this] { return BuildTableCopyHtml(grid_); });
}

void MainWindow::CopySelectionClick() {
  const GridRect block = grid_.Selection();
  PutOnClipboard(ACopyBlockTableExecute(grid_, language_.Index()), std::abs(block.bottom - block.top) + 1,
                 [this, block] { return BuildBlockCopyHtml(grid_, block); });
}

}  // namespace rz47
