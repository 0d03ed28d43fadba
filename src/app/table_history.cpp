#include "app/table_history.h"

#include <QUndoCommand>
#include <algorithm>
#include <iterator>

#include "app/undo_texts.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

const TextPair& ChangeName(TableChange change) { return undo_texts::kChangeNames[static_cast<int>(change)]; }

// Only a deletion sets the modified flag; a sort, a move and a read leave it.
bool SetsModified(TableChange change) { return change == TableChange::DeleteRow; }

static_assert(std::size(undo_texts::kChangeNames) == static_cast<std::size_t>(TableChange::AddRead) + 1);

}  // namespace

class TableHistory::Command final : public QUndoCommand {
 public:
  Command(GridData& grid, TableChange change, std::unique_ptr<TableEdit> edit, TableWindowState before,
          TableWindowState after)
      : grid_(grid), change_(change), edit_(std::move(edit)), before_(std::move(before)), after_(std::move(after)) {}

  void undo() override { edit_->Undo(grid_); }
  void redo() override {
    // The stack redoes what it is given; this change is already made.
    if (std::exchange(madeAlready_, false)) return;
    edit_->Redo(grid_);
  }

  TableChange Change() const { return change_; }
  const TableWindowState& Before() const { return before_; }
  const TableWindowState& After() const { return after_; }
  std::size_t HeldBytes() const { return sizeof(*this) + edit_->HeldBytes(); }

 private:
  GridData& grid_;
  TableChange change_;
  std::unique_ptr<TableEdit> edit_;
  TableWindowState before_;
  TableWindowState after_;
  bool madeAlready_ = true;
};

TableHistory::TableHistory(GridData& grid, Window window, QObject* parent)
    : QObject(parent), grid_(grid), window_(std::move(window)) {
  stack_.setUndoLimit(kUndoLimit);
  connect(&stack_, &QUndoStack::indexChanged, this, &TableHistory::Changed);
}

TableHistory::~TableHistory() {
  // The stack says its index changed as it empties itself, to a window that is going.
  stack_.disconnect(this);
}

void TableHistory::Record(TableChange change, std::unique_ptr<TableEdit> edit, const TableWindowState& before) {
  if (edit == nullptr) return;
  stack_.push(new Command(grid_, change, std::move(edit), before, window_.capture()));
}

const TableHistory::Command* TableHistory::CommandAt(int index) const {
  return static_cast<const Command*>(stack_.command(index));
}

void TableHistory::Undo() {
  if (!stack_.canUndo()) return;
  const Command* command = CommandAt(stack_.index() - 1);
  stack_.undo();
  window_.restore(StateAt(stack_.index(), command->Before()));
}

void TableHistory::Redo() {
  if (!stack_.canRedo()) return;
  const Command* command = CommandAt(stack_.index());
  stack_.redo();
  window_.restore(StateAt(stack_.index(), command->After()));
}

void TableHistory::Clear() {
  stack_.clear();
  savedSinceClear_ = false;
  emit Changed();
}

void TableHistory::Saved() {
  stack_.setClean();
  savedSinceClear_ = true;
}

TableWindowState TableHistory::StateAt(int index, const TableWindowState& recorded) const {
  if (!savedSinceClear_) return recorded;
  // The saved file decides: the name is the one saved under, the flag says whether a
  // change that sets it separates this state from the file's.
  TableWindowState state = recorded;
  state.named = window_.capture().named;
  state.modified = ModifiedAt(index);
  state.titleLang = -1;
  return state;
}

bool TableHistory::ModifiedAt(int index) const {
  const int saved = stack_.cleanIndex();
  // The saved state was dropped (a new change after undoing past it): nothing here
  // is the file's.
  if (saved < 0) return true;
  for (int i = std::min(index, saved); i < std::max(index, saved); ++i) {
    if (SetsModified(CommandAt(i)->Change())) return true;
  }
  return false;
}

QString TableHistory::UndoText(int lang) const {
  QString text = QText(undo_texts::kUndo, lang);
  if (stack_.canUndo()) text += QLatin1Char(' ') + QText(ChangeName(CommandAt(stack_.index() - 1)->Change()), lang);
  return text;
}

QString TableHistory::RedoText(int lang) const {
  QString text = QText(undo_texts::kRedo, lang);
  if (stack_.canRedo()) text += QLatin1Char(' ') + QText(ChangeName(CommandAt(stack_.index())->Change()), lang);
  return text;
}

std::size_t TableHistory::HeldBytes() const {
  std::size_t bytes = 0;
  for (int i = 0; i < stack_.count(); ++i) bytes += CommandAt(i)->HeldBytes();
  return bytes;
}

}  // namespace rz47
