// The main window's history of table changes, behind Edit > Undo and Redo, on Qt's
// undo stack. The window makes a change as before (its rules in table/), then records
// it here with the edit that takes it back (table/table_edits.h) and the window as it
// was before; Undo and Redo move the rows and give back what the window showed beside
// them: the document's flags and title, the selection, the sort arrow and direction.
//
// Flags and title: Undo gives back the values from before the change, Redo those
// after it. Once the table has been saved, the file is what counts: the table is
// modified exactly when a change that sets the flag (a deletion; sorts, moves and
// reads do not) lies between it and the saved state, and the title follows the
// title rule. The history forgets everything when the rows are replaced as a whole
// (New, Open, a restored recovery copy).
//
// Holds at most kUndoLimit changes; a sort of a million rows keeps 4 MB, a deletion
// one row. GUI thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "table/grid_data.h"
#include "table/table_edits.h"

namespace rz47 {

// The changes the history records, in the order of their names (app/undo_texts.h).
enum class TableChange { DeleteRow, Sort, MoveRow, AddRead };

// What the window shows beside the rows, taken back and made again with them.
struct TableWindowState {
  bool named = false;
  bool modified = false;
  QString title;
  int titleLang = -1;  // the language `title` was made in; any other asks for the title rule
  GridRect selection = kNoSelection;
  int sortDirection = 0;
  int sortMarkCol = -1;
  int sortMarkDirection = 0;
};

class TableHistory : public QObject {
  Q_OBJECT
 public:
  static constexpr int kUndoLimit = 100;

  struct Window {
    std::function<TableWindowState()> capture;
    std::function<void(const TableWindowState&)> restore;
  };
  TableHistory(GridData& grid, Window window, QObject* parent = nullptr);
  ~TableHistory() override;

  TableWindowState Capture() const { return window_.capture(); }
  // A change the window has just made; `before` is what Capture gave before it.
  void Record(TableChange change, std::unique_ptr<TableEdit> edit, const TableWindowState& before);

  void Undo();
  void Redo();
  bool CanUndo() const { return stack_.canUndo(); }
  bool CanRedo() const { return stack_.canRedo(); }
  // The rows were replaced as a whole: nothing recorded applies any more.
  void Clear();
  // The table was just written to the document's own file.
  void Saved();

  // "Undo" / "Redo" with the change it would take back or make again, in `lang`.
  QString UndoText(int lang) const;
  QString RedoText(int lang) const;
  // Bytes the recorded edits keep.
  std::size_t HeldBytes() const;

 signals:
  // What Undo or Redo would do has changed (their texts, whether they can).
  void Changed();

 private:
  class Command;
  const Command* CommandAt(int index) const;
  // The window to show at stack index `index`, which the change's own record `recorded` describes.
  TableWindowState StateAt(int index, const TableWindowState& recorded) const;
  bool ModifiedAt(int index) const;

  GridData& grid_;
  Window window_;
  QUndoStack stack_;
  bool savedSinceClear_ = false;
};

}  // namespace rz47
