/*
 * Shows the materials grid in a QTableView over a GridModel. A custom delegate's line edit passes
 * each keystroke through HandleKey to the owner's key handler (keyPress_) and each user edit to
 * editText_. Both handlers take grid coordinates, which are the model index shifted by FixedCols
 * and FixedRows. Column widths are recomputed on every model reset or data change from the cell
 * texts, the name table given at construction and the widest speed. An event filter repaints the
 * corner button with cell (0,0). Until SetGridModel is called, widths take only their designed
 * values and WriteCell and SetCurrent do nothing.
 */
#include "tools/materials_grid_view.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "device/materials.h"
#include "table/qt/grid_model.h"
#include "tools/string_grid_painting.h"

namespace rz47 {

// The cell editor: a plain line edit whose keys reach the window's key handler
// before the editor or the delegate's own Enter/Tab handling sees them.
class MaterialsCellDelegate : public GridCellDelegate {
 public:
  // The view pointer gives the delegate access to the view's handlers and key routing.
  explicit MaterialsCellDelegate(MaterialsGridView* view) : GridCellDelegate(view), view_(view) {}

  // Remembers the open editor and its grid cell, so WriteCell can refresh what is being typed. The
  // members are mutable because createEditor is const.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const int col = index.column() + GridData::FixedCols();
    const int row = index.row() + GridData::FixedRows();
    // textEdited fires only for user edits and not for setText, so WriteCell's setText does not
    // re-enter the edit handler. Using the view as the context drops the connection when the view
    // is destroyed.
    connect(editor, &QLineEdit::textEdited, view_, [view = view_, col, row](const QString& text) {
      if (view->editText_) view->editText_(col, row, FromQString(text));
    });
    editor_ = editor;
    editCell_ = {col, row};
    return editor;
  }

  // A key the view's handler consumes never reaches the editor or the base filter.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (editor != nullptr && event->type() == QEvent::KeyPress &&
        view_->HandleKey(static_cast<QKeyEvent*>(event), editor)) {
      return true;
    }
    // The warning box takes the focus for a moment; the edit goes on after it.
    if (holdEditor_ && event->type() == QEvent::FocusOut) return false;
    return GridCellDelegate::eventFilter(object, event);
  }

  // QPointer becomes null once the editor is destroyed, so Editor and SetEditable never use a dead
  // editor.
  mutable QPointer<QLineEdit> editor_;
  mutable GridCursor editCell_;
  bool holdEditor_ = false;

 private:
  MaterialsGridView* view_;
};

namespace {

// The designed column widths of the materials grid at 120 ppi: number, name, speed.
constexpr int kColWidths[kMaterialsColCount] = {20, 120, 143};
// The widest speed a material record holds.
constexpr const char* kWidestSpeed = "65535";

// The typed character a key event carries, in Windows-1251; false for keys that type
// nothing (arrows, function keys) and for shortcuts (pasting is not typing).
bool TypedCharacter(const QKeyEvent& event, char& key) {
  // With Ctrl, Alt or Meta held, the key is left to the editor or the table, so shortcuts such as
  // paste keep their normal meaning.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = kKeyEnter; return true;
    case Qt::Key_Backspace: key = kKeyBackspace; return true;
    case Qt::Key_Tab: key = kKeyTab; return true;
    default: break;
  }
  const QString text = event.text();
  // Only one printable character that FromQString turns into exactly one byte counts as typed.
  // Anything else passes through untouched.
  if (text.size() != 1 || !text.at(0).isPrint()) return false;
  const std::string bytes = FromQString(text);
  if (bytes.size() != 1) return false;
  key = bytes[0];
  return true;
}

}  // namespace

MaterialsGridView::MaterialsGridView(const MaterialNameTable& names, QWidget* parent)
    : QTableView(parent), names_(names) {
  // Every header section has a fixed size, so column widths come only from ApplyMetrics. The last
  // column stretches to fill the view's width.
  setHorizontalHeader(new GridHeaderView(Qt::Horizontal, this));
  setVerticalHeader(new GridHeaderView(Qt::Vertical, this));
  delegate_ = new MaterialsCellDelegate(this);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Any typed key opens an editor on the single selected cell.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(true);
  setShowGrid(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  QPalette pal = palette();
  // The cell background uses the palette's Light colour.
  pal.setColor(QPalette::Base, pal.color(QPalette::Light));
  setPalette(pal);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  horizontalHeader()->setStretchLastSection(true);
  // The first button child is taken to be the corner button. Its clicks are disabled, but it is
  // still painted through the event filter.
  corner_ = findChild<QAbstractButton*>();
  if (corner_ != nullptr) corner_->installEventFilter(this);
}

void MaterialsGridView::SetGridModel(GridModel* model) {
  model_ = model;
  setModel(model);
  // Names read from the gauge or typed by the user can change the needed widths, so both signals
  // re-run ApplyMetrics.
  connect(model, &QAbstractItemModel::modelReset, this, [this] { ApplyMetrics(); });
  // Names read from the gauge or typed may need a wider column.
  connect(model, &QAbstractItemModel::dataChanged, this, [this] { ApplyMetrics(); });
  // The corner shows cell (0,0), so it is repainted when the headings change.
  connect(model, &QAbstractItemModel::headerDataChanged, this, [this] {
    if (corner_ != nullptr) corner_->update();
  });
  ApplyMetrics();
}

// Returns the widest of three widths: the scaled designed width, each cell's text in that column,
// and the extras. For the name column the extras are every name in the table, in both languages.
// For the speed column the extra is "65535". So the width does not jump when the gauge's names
// arrive.
int MaterialsGridView::ColumnWidth(int col) const {
  QStringList texts;
  if (model_ != nullptr) {
    const GridData& grid = model_->Grid();
    for (int row = 0; row < grid.RowCount(); ++row) texts << ToQString(grid.Cell(col, row));
  }
  // Names the gauge's table may bring in either language, and the widest speed.
  if (col == kMaterialNameCol) {
    for (const auto& names : names_) {
      for (const std::string& name : names) texts << ToQString(name);
    }
  }
  if (col == kMaterialSpeedCol) texts << QString::fromLatin1(kWidestSpeed);
  int width = Scaled(kColWidths[col]);
  for (const QString& text : texts) width = std::max(width, GridColumnWidthFor(this, font(), text));
  return width;
}

void MaterialsGridView::ApplyMetrics() {
  // A minimum of 1 keeps a small computed row height from being raised to the style's minimum.
  const int rowHeight = GridRowHeightFor(font(), Scaled(kDefaultRowHeight));
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  horizontalHeader()->setFixedHeight(rowHeight);
  verticalHeader()->setFixedWidth(ColumnWidth(kMaterialNumberCol));
  // Grid column 0 (the number) is shown as the vertical header, so grid column col fills model
  // section col-1. For example, the name column (grid column 1) sizes section 0.
  for (int col = 1; col < kMaterialsColCount; ++col) horizontalHeader()->resizeSection(col - 1, ColumnWidth(col));
}

QSize MaterialsGridView::NaturalSize() const {
  // This size is the frames plus the headers plus every column and row at full size. The window
  // uses it to size itself.
  int width = 2 * frameWidth() + verticalHeader()->width();
  for (int col = 1; col < kMaterialsColCount; ++col) width += ColumnWidth(col);
  int height = 2 * frameWidth() + horizontalHeader()->height();
  if (model_ != nullptr) height += model_->rowCount() * verticalHeader()->defaultSectionSize();
  return {width, height};
}

void MaterialsGridView::SetEditable(bool editable) {
  editable_ = editable;
  // Turning editing off closes an open editor with RevertModelCache, so the edit is discarded
  // rather than written back.
  if (!editable && state() == EditingState && delegate_->editor_ != nullptr) {
    emit delegate_->closeEditor(delegate_->editor_, QAbstractItemDelegate::RevertModelCache);
  }
  if (model_ != nullptr) model_->SetEditable(editable);
}

GridCursor MaterialsGridView::Current() const {
  const QModelIndex index = currentIndex();
  // With no current cell, the first material's name cell is returned.
  if (!index.isValid()) return {kMaterialNameCol, kFirstMaterialRow};
  return {index.column() + GridData::FixedCols(), index.row() + GridData::FixedRows()};
}

void MaterialsGridView::SetCurrent(GridCursor cursor) {
  if (model_ == nullptr) return;
  setCurrentIndex(model_->index(cursor.row - GridData::FixedRows(), cursor.col - GridData::FixedCols()));
}

QLineEdit* MaterialsGridView::Editor() const {
  return state() == EditingState ? delegate_->editor_.data() : nullptr;
}

void MaterialsGridView::WriteCell(int col, int row, std::string_view text) {
  if (model_ == nullptr) return;
  model_->Grid().SetCell(col, row, text);
  QLineEdit* editor = Editor();
  // The editor is refreshed only when it is editing this very cell. Its text is selected, so the
  // next keystroke replaces it.
  if (editor != nullptr && delegate_->editCell_ == GridCursor{col, row}) {
    editor->setText(ToQString(text));
    editor->selectAll();
  }
}

// The owner's handler may change both key and cursor. A key of 0 means the keystroke is swallowed.
// Enter moves the edit to the cursor the handler chose. Any other key goes on to the editor or the
// table.
bool MaterialsGridView::HandleKey(QKeyEvent* event, QLineEdit* editor) {
  char key = 0;
  if (!keyPress_ || !editable_ || !TypedCharacter(*event, key)) return false;
  GridCursor cursor = Current();
  delegate_->holdEditor_ = true;
  keyPress_(key, cursor);
  delegate_->holdEditor_ = false;
  if (key == 0) return true;
  if (key != kKeyEnter) return false;
  // Enter: an open editor is committed and closed; a closed one opens in the new cell.
  if (editor != nullptr) {
    emit delegate_->commitData(editor);
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The cell is moved after the editor closes, so the commit lands in the cell that was being
    // edited.
    SetCurrent(cursor);
  } else {
    SetCurrent(cursor);
    edit(currentIndex());
  }
  return true;
}

void MaterialsGridView::keyPressEvent(QKeyEvent* event) {
  // No editor is open here, so Enter opens one at the cursor the handler chose.
  if (HandleKey(event, nullptr)) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

bool MaterialsGridView::eventFilter(QObject* watched, QEvent* event) {
  // The corner is drawn with the header's font, showing grid cell (0,0). Returning true suppresses
  // the button's own painting.
  if (watched == corner_ && event->type() == QEvent::Paint) {
    QPainter painter(corner_);
    painter.setFont(horizontalHeader()->font());
    const QString heading = model_ != nullptr ? ToQString(model_->Grid().Cell(0, 0)) : QString();
    PaintGridHeading(painter, corner_, corner_->rect(), heading, 0);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

}  // namespace rz47
