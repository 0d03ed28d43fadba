/*
 * Shows a GridModel in a QTableView whose headers stand for grid row 0 and grid column 0, so a
 * model row or column is the grid's index minus one and grid cell (0, 0) is drawn on the corner
 * button. Column widths come from a sample of rows, the typical texts and the heading, and each
 * column remembers whether the user sized it, so a refit spares it. One event filter on the
 * viewport, both headers, their viewports and the corner turns mouse events into signals in view
 * coordinates. StoreSelection and ShowGridSelection copy the selection between the view and the
 * grid. SetGridModel must come first, and every model reset refits the columns and shows the
 * grid's selection again.
 */
#include "app/string_grid_view.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <climits>

#include "app/widest_text.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "table/qt/grid_model.h"
#include "tools/string_grid_painting.h"

namespace rz47 {

StringGridView::StringGridView(QWidget* parent) : QTableView(parent) {
  // One font for cells and headings: the window's.
  columnHeadings_ = new GridHeaderView(Qt::Horizontal, this);
  rowNumbers_ = new GridHeaderView(Qt::Vertical, this);
  setHorizontalHeader(columnHeadings_);
  setVerticalHeader(rowNumbers_);
  setItemDelegate(new GridCellDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // One wheel notch and one arrow click move the view by exactly one row.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // Filters on each header and its viewport, plus mouse tracking, let eventFilter see presses and
  // plain moves over the headings and row numbers as well as the cells.
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setHighlightSections(false);
    header->setMouseTracking(true);
    header->installEventFilter(this);
    header->viewport()->installEventFilter(this);
    header->viewport()->setMouseTracking(true);
  }
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // A maximised window gives its extra width to the last column.
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setSectionsClickable(false);
  verticalHeader()->setSectionsClickable(false);
  verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int) {
    // Refits in ApplyGridMetrics also emit sectionResized, so a column counts as user-sized only
    // while a border drag is under way; `logical` is a model column, which indexes userSized_
    // directly.
    if (headingDrag_ && logical >= 0 && logical < static_cast<int>(userSized_.size())) userSized_[logical] = true;
  });
  // The view fits the column before this runs: it connected to the header first.
  connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, [this](int logical) {
    if (logical < 0 || logical >= static_cast<int>(userSized_.size())) return;
    userSized_[logical] = true;
    emit ColumnSizedByUser();
  });
  viewport()->installEventFilter(this);
  // The corner is the first QAbstractButton child found; without one, cell (0, 0) has no painted
  // heading and no sort arrow.
  corner_ = findChild<QAbstractButton*>();
  if (corner_ != nullptr) {
    corner_->installEventFilter(this);
    corner_->setMouseTracking(true);
  }
}

void StringGridView::SetGridModel(GridModel* model) {
  model_ = model;
  setModel(model);
  // A reset drops the view's selection; the grid still holds it.
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    SetSortMark(-1, 0);
    ApplyGridMetrics();
    ShowGridSelection();
  });
  // setModel gives the view a new selection model, so this connection has to follow it.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { StoreSelection(); });
  ApplyGridMetrics();
}

void StringGridView::SampleTexts(int col, WidestText& widest) const {
  if (model_ == nullptr) return;
  const GridData& grid = model_->Grid();
  // Every row of a gauge's read; of a longer archive its start, its end and rows
  // spread evenly between them.
  constexpr int kWholeTableRows = 4000;
  constexpr int kSpreadRows = 1000;
  const int rows = grid.RowCount();
  auto take = [&](int row) { widest.Add(grid.Cell(col, row)); };
  if (rows <= kWholeTableRows) {
    for (int row = GridData::FixedRows(); row < rows; ++row) take(row);
    return;
  }
  // With 10000 rows, rows FixedRows()..999 and 9000..9999 are taken whole, and rows 1000, 1010, …
  // 8990 are taken at a step of 10. That is about 2800 texts instead of 10000.
  for (int row = GridData::FixedRows(); row < kSpreadRows; ++row) take(row);
  for (int row = rows - kSpreadRows; row < rows; ++row) take(row);
  const int step = std::max(1, rows / kSpreadRows);
  for (int row = kSpreadRows; row < rows - kSpreadRows; row += step) take(row);
}

int StringGridView::ContentWidth(int col) const {
  if (model_ == nullptr) return 0;
  WidestText widest{QFontMetrics(font())};
  SampleTexts(col, widest);
  if (typicalTexts_) {
    const std::vector<QStringList> typical = typicalTexts_();
    if (col >= 0 && col < static_cast<int>(typical.size())) {
      for (const QString& text : typical[static_cast<std::size_t>(col)]) widest.Add(text);
    }
  }
  const int width = widest.Width() + GridColumnWidthFor(this, font(), QString());
  // Column 0's heading stands in the corner, drawn like the other headings.
  const QString heading = ToQString(model_->Grid().Cell(col, 0));
  // The heading has to fit too, even in a column whose cells are all short.
  return std::max(width, columnHeadings_->HeadingWidth(heading));
}

// Qt asks by view column, and the grid column is that plus GridData::FixedCols().
int StringGridView::sizeHintForColumn(int column) const { return ContentWidth(column + GridData::FixedCols()); }

void StringGridView::ApplyGridMetrics() {
  if (model_ == nullptr) return;
  const GridData& grid = model_->Grid();
  const int rowHeight = GridRowHeightFor(font(), Scaled(kDefaultRowHeight));
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  horizontalHeader()->setMinimumSectionSize(GridColumnWidthFor(this, font(), QStringLiteral("W")));
  horizontalHeader()->setFixedHeight(GridRowHeightFor(horizontalHeader()->font(), rowHeight));
  // The row-number header is as wide as grid column 0 needs: its designed width or its content,
  // whichever is wider.
  verticalHeader()->setFixedWidth(std::max(Scaled(grid.ColWidth(0)), ContentWidth(0)));
  const auto columns = static_cast<std::size_t>(std::max(0, grid.ColCount() - GridData::FixedCols()));
  // A resize keeps the flags of columns that still exist and leaves new columns fitted.
  userSized_.resize(columns, false);
  fittedWidths_.resize(columns, 0);
  for (int col = 1; col < grid.ColCount(); ++col) {
    const auto section = static_cast<std::size_t>(col - 1);
    fittedWidths_[section] = std::max(Scaled(grid.ColWidth(col)), ContentWidth(col));
    // A column the user sized keeps its width, but its fitted width is still stored for
    // NaturalWidth.
    if (!userSized_[section]) horizontalHeader()->resizeSection(col - 1, fittedWidths_[section]);
  }
}

int StringGridView::NaturalWidth() const {
  int width = 2 * frameWidth() + verticalHeader()->width() + verticalScrollBar()->sizeHint().width();
  const int sections = horizontalHeader()->count();
  for (int section = 0; section < sections; ++section) {
    // The last column stretches with the view: count it at its fitted width.
    const bool last = section == sections - 1;
    width += last && section < static_cast<int>(fittedWidths_.size())
                 ? fittedWidths_[static_cast<std::size_t>(section)]
                 : horizontalHeader()->sectionSize(section);
  }
  return width;
}

void StringGridView::SetSortMark(int col, int direction) {
  // A direction of 0 clears the mark whatever `col` is. Grid column 0 is the corner, so the
  // heading view gets -1 for it, and grid column 3 is heading section 2.
  sortMarkCol_ = direction != 0 ? col : -1;
  sortMarkDirection_ = sortMarkCol_ >= 0 ? direction : 0;
  columnHeadings_->SetSortMark(sortMarkCol_ >= 1 ? sortMarkCol_ - 1 : -1, sortMarkDirection_);
  // The corner draws the arrow itself in PaintCorner, so it must repaint.
  if (corner_ != nullptr) corner_->update();
}

void StringGridView::ShowDropLine(int row, bool below) {
  // Drags call this on every move, so an unchanged line costs no repaint.
  if (dropRow_ == row && dropBelow_ == below) return;
  dropRow_ = row;
  dropBelow_ = below;
  viewport()->update();
}

void StringGridView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  // A row of -1 or a heading row draws no line.
  if (dropRow_ < GridData::FixedRows()) return;
  const int section = dropRow_ - GridData::FixedRows();
  const int top = verticalHeader()->sectionViewportPosition(section);
  // Below a row means the section's last pixel row, and above means its first.
  const int y = dropBelow_ ? top + verticalHeader()->sectionSize(section) - 1 : top;
  QPainter painter(viewport());
  QPen pen(palette().color(QPalette::Active, QPalette::Highlight));
  pen.setWidth(2);
  painter.setPen(pen);
  painter.drawLine(0, y, viewport()->width(), y);
}

void StringGridView::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // Another font needs other row heights and column widths.
  if (event->type() == QEvent::FontChange) ApplyGridMetrics();
}

bool StringGridView::OnHeadingBorder(int x) const {
  // The header's own rule: a few pixels either side of a section's edge grab it.
  const QHeaderView* header = horizontalHeader();
  const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
  const int logical = header->logicalIndexAt(x);
  if (logical < 0) return false;
  const int left = header->sectionViewportPosition(logical);
  const int right = left + header->sectionSize(logical);
  // Only the right edge of the first visual section is a border, because nothing lies to its left
  // to resize.
  return (x < left + grip && header->visualIndex(logical) > 0) || x > right - grip;
}

GridCellPos StringGridView::CellAt(const QPoint& pos) const {
  if (model_ == nullptr) return {};
  const GridData& grid = model_->Grid();
  QRect vp = viewport()->geometry();
  int left = vp.left() - verticalHeader()->width();
  int top = vp.top() - horizontalHeader()->height();
  bool inHeadingRow = pos.y() >= top && pos.y() < vp.top();
  bool inNumberCol = pos.x() >= left && pos.x() < vp.left();
  int col = -1, row = -1;
  if (inNumberCol) col = 0;
  else if (pos.x() >= vp.left() && pos.x() < vp.right() + 1) {
    int logical = horizontalHeader()->logicalIndexAt(pos.x() - vp.left());
    if (logical >= 0) col = logical + 1;
  }
  if (inHeadingRow) row = 0;
  else if (pos.y() >= vp.top() && pos.y() < vp.bottom() + 1) {
    int logical = verticalHeader()->logicalIndexAt(pos.y() - vp.top());
    if (logical >= 0) row = logical + 1;
  }
  // A point past the last row or column, in the empty area, is no cell.
  if (col < 0 || row < 0 || col >= grid.ColCount() || row >= grid.RowCount()) return {};
  return {col, row};
}

bool StringGridView::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const bool onHeadings = watched == horizontalHeader()->viewport();
      // Dragging or double-clicking a heading border sizes the column; it is no
      // click on the heading.
      if (onHeadings && event->type() != QEvent::MouseMove && mouse->button() == Qt::LeftButton) {
        if (event->type() != QEvent::MouseButtonRelease) {
          // A press or double-click decides whether this is a border drag, and only the release
          // ends it. While it lasts, none of the three is reported.
          headingDrag_ = OnHeadingBorder(mouse->position().toPoint().x());
        }
        if (headingDrag_) {
          if (event->type() == QEvent::MouseButtonRelease) {
            headingDrag_ = false;
            emit ColumnSizedByUser();
          }
          break;
        }
      }
      // A double-click is not reported as a second press.
      if (event->type() == QEvent::MouseButtonDblClick) break;
      QPoint pos = widget->mapTo(this, mouse->position().toPoint());
      if (event->type() == QEvent::MouseButtonPress) emit GridMousePressed(mouse->button(), pos);
      else if (event->type() == QEvent::MouseButtonRelease) emit GridMouseReleased(mouse->button(), pos);
      else emit GridMouseMoved(pos);
      // A string grid selects with the left button only.
      if (watched == viewport() && event->type() != QEvent::MouseMove && mouse->button() != Qt::LeftButton) {
        return true;
      }
      break;
    }
    case QEvent::Paint:
      if (watched == corner_) {
        PaintCorner(corner_);
        // The corner button's own painting is replaced entirely.
        return true;
      }
      break;
    default:
      break;
  }
  return QTableView::eventFilter(watched, event);
}

void StringGridView::PaintCorner(QWidget* corner) {
  QPainter painter(corner);
  painter.setFont(horizontalHeader()->font());
  const QString text = model_ != nullptr ? ToQString(model_->Grid().Cell(0, 0)) : QString();
  PaintGridHeading(painter, corner, corner->rect(), text, sortMarkCol_ == 0 ? sortMarkDirection_ : 0);
}

void StringGridView::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  // A handler sets `handled` to keep the table's default key navigation from running.
  emit GridKeyPressed(event->key(), event->modifiers(), &handled);
  if (!handled) QTableView::keyPressEvent(event);
}

// One notch scrolls one row; the focused cell and the selection stay.
void StringGridView::wheelEvent(QWheelEvent* event) {
  int notches = event->angleDelta().y() / 120;
  // Deltas under one notch, as from a touchpad, still move one row in their direction. 240 moves
  // two rows up and -30 moves one down, because per-item scrolling makes the bar's value a row
  // count.
  if (notches == 0) notches = event->angleDelta().y() > 0 ? 1 : event->angleDelta().y() < 0 ? -1 : 0;
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->value() - notches);
  event->accept();
}

std::vector<int> StringGridView::UserWidths() const {
  std::vector<int> widths(userSized_.size(), 0);
  // The last column takes whatever the view leaves: its width is never the user's.
  for (std::size_t section = 0; section + 1 < userSized_.size(); ++section) {
    if (userSized_[section]) widths[section] = horizontalHeader()->sectionSize(static_cast<int>(section));
  }
  return widths;
}

void StringGridView::SetUserWidths(const std::vector<int>& widths) {
  const std::size_t columns = std::min(widths.size(), userSized_.size());
  for (std::size_t section = 0; section < columns; ++section) {
    // A zero or negative width leaves the column fitted and its flag untouched.
    if (widths[section] <= 0) continue;
    userSized_[section] = true;
    horizontalHeader()->resizeSection(static_cast<int>(section), widths[section]);
  }
}

int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    // Key_5 gives 0x65 with the keypad modifier and 0x35 without.
    return modifiers.testFlag(Qt::KeypadModifier) ? 0x60 + (qtKey - Qt::Key_0) : 0x30 + (qtKey - Qt::Key_0);
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 0x41 + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  return 0;
}

void StringGridView::StoreSelection() {
  if (model_ == nullptr || syncingSelection_) return;
  // Ranges, not indexes: a selection over a million rows stays cheap.
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) {
    model_->Grid().SetSelection(kNoSelection);
    return;
  }
  // Starting inverted lets the first range set every edge. Several ranges give one rectangle that
  // bounds them all, and the +1 turns model indexes into grid coordinates.
  GridRect rect{INT_MAX, INT_MAX, -1, -1};
  for (const QItemSelectionRange& range : selection) {
    rect.left = std::min(rect.left, range.left() + 1);
    rect.right = std::max(rect.right, range.right() + 1);
    rect.top = std::min(rect.top, range.top() + 1);
    rect.bottom = std::max(rect.bottom, range.bottom() + 1);
  }
  model_->Grid().SetSelection(rect);
}

void StringGridView::ShowGridSelection() {
  if (model_ == nullptr) return;
  // Clearing and selecting below fire selectionChanged, and this flag stops StoreSelection from
  // writing those steps back to the grid.
  syncingSelection_ = true;
  GridRect r = model_->Grid().Selection();
  selectionModel()->clearSelection();
  const GridData& grid = model_->Grid();
  const int right = std::min(r.right, grid.ColCount() - 1);
  const int bottom = std::min(r.bottom, grid.RowCount() - 1);
  // Edges past the grid are clamped, and a left of 0 (the number column) becomes the first data
  // column. For example, grid rect left 0, top 2, right 3, bottom 5 selects model rows 1..4 and
  // columns 0..2.
  if (r.left >= 0 && r.top >= 1 && right >= 1 && bottom >= r.top) {
    int left = std::max(r.left, 1) - 1;
    QModelIndex first = model_->index(r.top - 1, left);
    // NoUpdate moves the focused cell without changing the selection.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, model_->index(bottom - 1, right - 1)),
                             QItemSelectionModel::Select);
  }
  syncingSelection_ = false;
}

}  // namespace rz47
