// MainWindow: the keyboard's way to a row's commands. Delete asks before it removes
// the selected row (a key is pressed by mistake more easily than a menu item is
// chosen); Shift+F10 and the menu key open the row's popup menu at its number. Both
// first select the whole row, as a click on its number does, since the popup's
// command removes the selection's top row.
#include <QHeaderView>
#include <QMenu>

#include "app/main_texts.h"
#include "app/main_window.h"
#include "app/string_grid_view.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "table/qt/grid_model.h"
#include "table/table_rules.h"

namespace rz47 {
namespace {

// The second button ("Нет" / "No") answers Enter.
constexpr std::uint32_t kSecondButtonDefault = 0x100;

bool IsDeleteKey(int key, Qt::KeyboardModifiers modifiers) {
  return key == Qt::Key_Delete && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsPopupKey(int key, Qt::KeyboardModifiers modifiers) {
  return key == Qt::Key_Menu || (key == Qt::Key_F10 && (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier);
}

}  // namespace

bool MainWindow::TableRowKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool deleteKey = IsDeleteKey(key, modifiers);
  if (!deleteKey && !IsPopupKey(key, modifiers)) return false;
  const int row = KeyboardRow(grid_);
  if (row < 0) return false;
  grid_.SetSelection(WholeRowSelection(grid_, row));
  tableView->ShowGridSelection();
  tableView->scrollTo(model_->index(row - 1, 0));
  if (!deleteKey) {
    const QHeaderView* numbers = tableView->verticalHeader();
    const int y = numbers->sectionViewportPosition(row - 1) + numbers->sectionSize(row - 1) / 2;
    tableMenu->popup(numbers->viewport()->mapToGlobal(QPoint(numbers->width() / 2, y)));
    return true;
  }
  const int lang = language_.Index();
  const QString question = QText(texts::kDeleteRowQuestion, lang).arg(ToQString(grid_.Cell(0, row)));
  if (ShowMessageBox(FromQString(question), Text(texts::kWarning, lang), kMbYesNoQuestion | kSecondButtonDefault,
                     lang) == kIdYes) {
    DeleteClick();
  }
  return true;
}

}  // namespace rz47
