// MainWindow: Undo and Redo in the Edit menu, over the table's history
// (app/table_history.h). The changes themselves record their steps where they are made.
#include <QAction>
#include <QMenu>

#include "app/main_window.h"
#include "app/string_grid_view.h"
#include "app/table_history.h"

namespace rz47 {
namespace {

// The platform's keys for the command plus the ones users bring from other systems.
QList<QKeySequence> KeysWith(QKeySequence::StandardKey standard, const QList<QKeySequence>& more) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
  for (const QKeySequence& key : more) {
    if (!keys.contains(key)) keys << key;
  }
  return keys;
}

}  // namespace

void MainWindow::AddUndoItems(QMenu* menu) {
  history_ = new TableHistory(
      grid_, {[this] { return CaptureTableWindow(); }, [this](const TableWindowState& state) { RestoreTableWindow(state); }},
      this);
  undoAction = menu->addAction(QString());
  undoAction->setObjectName(QStringLiteral("undoAction"));
  undoAction->setShortcuts(KeysWith(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
  redoAction = menu->addAction(QString());
  redoAction->setObjectName(QStringLiteral("redoAction"));
  redoAction->setShortcuts(KeysWith(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                         QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  menu->addSeparator()->setObjectName(QStringLiteral("undoSeparator"));
  connect(undoAction, &QAction::triggered, this, &MainWindow::UndoClick);
  connect(redoAction, &QAction::triggered, this, &MainWindow::RedoClick);
  connect(history_, &TableHistory::Changed, this, [this] { SetUndoLang(language_.Index()); });
  SetUndoLang(language_.Index());
}

void MainWindow::SetUndoLang(int lang) {
  undoAction->setText(history_->UndoText(lang));
  undoAction->setEnabled(history_->CanUndo());
  redoAction->setText(history_->RedoText(lang));
  redoAction->setEnabled(history_->CanRedo());
}

void MainWindow::UndoClick() { history_->Undo(); }

void MainWindow::RedoClick() { history_->Redo(); }

TableWindowState MainWindow::CaptureTableWindow() const {
  return {.named = document_.named,
          .modified = document_.modified,
          .title = windowTitle(),
          .titleLang = language_.Index(),
          .selection = grid_.Selection(),
          .sortDirection = sortDirection_,
          .sortMarkCol = tableView->SortMarkColumn(),
          .sortMarkDirection = tableView->SortMarkDirection()};
}

void MainWindow::RestoreTableWindow(const TableWindowState& state) {
  document_.named = state.named;
  document_.modified = state.modified;
  // A title made in another language is made again by the rule, as switching does.
  if (state.titleLang == language_.Index()) setWindowTitle(state.title);
  else UpdateTitle();
  grid_.SetSelection(state.selection);
  tableView->ShowGridSelection();
  sortDirection_ = state.sortDirection;
  tableView->SetSortMark(state.sortMarkCol, state.sortMarkDirection);
}

}  // namespace rz47
