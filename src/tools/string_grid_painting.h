// How the program's string grids (the measurement table, the materials grid) draw
// their cells and headings: one font, the same text margins and the same text
// rectangle for a heading and for a cell, so a row number, a heading and the cell
// texts beside them share one baseline. Headings are drawn in the enabled colours
// whatever the state of the widget that carries them, the sorted column carries an
// arrow, and a cell or heading whose text does not fit shows it whole as a tooltip.
// GUI thread only.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace rz47 {

// Pixels between a cell's edge and its text, on either side (the item view's own).
int GridTextMargin(const QWidget* widget);
// The smallest column width that shows `text` whole in `font` (margins and the grid
// line included).
int GridColumnWidthFor(const QWidget* widget, const QFont& font, const QString& text);
// The row height that fits `font`, at least `minimum`.
int GridRowHeightFor(const QFont& font, int minimum);

// Paints a heading cell (background, text, an arrow when `sortDirection` is not 0:
// -1 descending, 1 ascending) into `rect` of `widget`.
void PaintGridHeading(QPainter& painter, const QWidget* widget, const QRect& rect, const QString& text,
                      int sortDirection);

// The headings of a string grid, painted as above.
class GridHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  explicit GridHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

  // The section that carries the sort arrow (-1: none) and the direction shown.
  void SetSortMark(int logicalIndex, int direction);
  int SortMarkSection() const { return sortSection_; }
  int SortMarkDirection() const { return sortDirection_; }
  // The width a heading needs: its text, the margins and the room of the sort arrow.
  int HeadingWidth(const QString& text) const;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  QSize sectionSizeFromContents(int logicalIndex) const override;
  bool viewportEvent(QEvent* event) override;

 private:
  int sortSection_ = -1;
  int sortDirection_ = 0;
};

// The cells of a string grid: the item view's own background, selection and focus,
// the text in the heading's text rectangle, elided when cut, with a tooltip then.
class GridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

}  // namespace rz47
