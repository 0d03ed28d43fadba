/*
 * Draws grid headings and cells in one style. Each text sits inside the style's focus-frame margin
 * plus one pixel, is elided on the right when too wide, and shows whole in a tooltip when cut.
 * GridHeaderView paints every section through PaintGridHeading, with an optional sort arrow.
 * GridCellDelegate lets the style draw the item and then draws the text itself. The width helpers
 * add the same margins and grid line that painting takes off, so a measured text fits without
 * elision.
 */
#include "tools/string_grid_painting.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

namespace rz47 {
namespace {

// Cells lose one pixel at their bottom and right edge to the grid line; headings
// draw their own edge there.
constexpr int kGridLine = 1;

// Only the sides shrink; vertical centring is left to the drawing call.
QRect TextRect(const QRect& cell, int margin) { return cell.adjusted(margin, 0, -margin, 0); }

// The arrow is as wide as half a line of text, and its room is kept in every
// heading so that sorting never cuts a heading.
int ArrowSize(const QFontMetrics& metrics) { return std::max(6, metrics.height() / 2); }

// Forcing the Active group gives headings the same colours whatever the window's state.
QPalette EnabledPalette(const QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setCurrentColorGroup(QPalette::Active);
  return palette;
}

// Fills a triangle as wide as the box and 0.55 of that high, centred vertically. With a 10-pixel
// box it is 5.5 high, its top 2.75 above the centre. A positive direction points up, any other
// down.
void DrawArrow(QPainter& painter, const QRect& box, int direction, const QColor& color) {
  const qreal w = box.width();
  const qreal h = w * 0.55;
  const qreal top = box.center().y() - h / 2.0;
  QPainterPath path;
  if (direction > 0) {  // ascending: the point at the top
    path.moveTo(box.left(), top + h);
    path.lineTo(box.left() + w, top + h);
    path.lineTo(box.left() + w / 2.0, top);
  } else {
    path.moveTo(box.left(), top);
    path.lineTo(box.left() + w, top);
    path.lineTo(box.left() + w / 2.0, top + h);
  }
  path.closeSubpath();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillPath(path, color);
  painter.restore();
}

// A text wider than `width` shows whole in a tooltip; a text that fits hides one.
bool ShowWholeTextIfCut(QHelpEvent* event, QWidget* widget, const QFontMetrics& metrics, const QString& text,
                        int width) {
  if (!text.isEmpty() && metrics.horizontalAdvance(text) > width) {
    QToolTip::showText(event->globalPos(), text, widget);
  } else {
    QToolTip::hideText();
  }
  // True in both cases, so the caller treats the tooltip event as handled and no default tooltip
  // follows.
  return true;
}

}  // namespace

int GridTextMargin(const QWidget* widget) {
  // The margin the item views put beside a cell's text.
  return widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

int GridColumnWidthFor(const QWidget* widget, const QFont& font, const QString& text) {
  // A text 80 pixels wide with a margin of 3 gives 80 + 6 + 1 = 87.
  return QFontMetrics(font).horizontalAdvance(text) + 2 * GridTextMargin(widget) + kGridLine;
}

int GridRowHeightFor(const QFont& font, int minimum) {
  const QFontMetrics metrics(font);
  // A pixel above and below the glyphs, and the grid line.
  return std::max(minimum, metrics.height() + 2 + kGridLine);
}

void PaintGridHeading(QPainter& painter, const QWidget* widget, const QRect& rect, const QString& text,
                      int sortDirection) {
  QStyleOptionHeader option;
  option.initFrom(widget);
  // A disabled corner button would draw its heading grey.
  option.state |= QStyle::State_Enabled | QStyle::State_Active;
  option.palette = EnabledPalette(widget);
  option.rect = rect;
  option.position = QStyleOptionHeader::Middle;
  widget->style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, widget);

  const QFontMetrics metrics(painter.font());
  const int margin = GridTextMargin(widget);
  // The bottom grid line is taken off first, so the text centres on the visible part of the
  // heading.
  QRect textRect = TextRect(rect.adjusted(0, 0, 0, -kGridLine), margin);
  const QColor ink = option.palette.color(QPalette::Active, QPalette::ButtonText);
  if (sortDirection != 0) {
    const int size = ArrowSize(metrics);
    // A square box, right-aligned in the text area and centred vertically; the text then ends one
    // margin to its left.
    const QRect box(textRect.right() - size + 1, textRect.center().y() - size / 2, size, size);
    DrawArrow(painter, box, sortDirection, ink);
    textRect.setRight(box.left() - margin);
  }
  painter.save();
  painter.setPen(ink);
  painter.setClipRect(rect);
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(text, Qt::ElideRight, std::max(0, textRect.width())));
  painter.restore();
}

GridHeaderView::GridHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

void GridHeaderView::SetSortMark(int logicalIndex, int direction) {
  if (sortSection_ == logicalIndex && sortDirection_ == direction) return;
  sortSection_ = logicalIndex;
  sortDirection_ = direction;
  viewport()->update();
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid() || model() == nullptr) return;
  const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
  painter->setFont(font());
  PaintGridHeading(*painter, this, rect, text, logicalIndex == sortSection_ ? sortDirection_ : 0);
}

int GridHeaderView::HeadingWidth(const QString& text) const {
  // The arrow and its gap count for every heading, sorted or not.
  return GridColumnWidthFor(this, font(), text) + ArrowSize(QFontMetrics(font())) + GridTextMargin(this);
}

QSize GridHeaderView::sectionSizeFromContents(int logicalIndex) const {
  if (model() == nullptr) return QHeaderView::sectionSizeFromContents(logicalIndex);
  const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
  // Vertical headings keep no room for an arrow; the height follows the font, with no minimum.
  const int width = orientation() == Qt::Horizontal ? HeadingWidth(text) : GridColumnWidthFor(this, font(), text);
  return {width, GridRowHeightFor(font(), 0)};
}

bool GridHeaderView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && model() != nullptr) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int logical = logicalIndexAt(help->pos());
    if (logical < 0) {
      QToolTip::hideText();
      return true;
    }
    const QString text = model()->headerData(logical, orientation(), Qt::DisplayRole).toString();
    // Follows PaintGridHeading: the margins and the grid line come off the section, and the arrow
    // with its gap only for the sorted section. Vertical headings measure against the header's
    // whole width instead.
    int room = sectionSize(logical) - 2 * GridTextMargin(this) - kGridLine;
    if (logical == sortSection_) room -= ArrowSize(QFontMetrics(font())) + GridTextMargin(this);
    if (orientation() == Qt::Vertical) room = width() - 2 * GridTextMargin(this) - kGridLine;
    return ShowWholeTextIfCut(help, viewport(), QFontMetrics(font()), text, room);
  }
  return QHeaderView::viewportEvent(event);
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  // With the text cleared, the style paints only the background, selection and focus; the text is
  // drawn below with the grid's margin and elision.
  item.text.clear();
  const QWidget* widget = item.widget;
  QStyle* style = widget != nullptr ? widget->style() : nullptr;
  if (style == nullptr) return;
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
  const bool selected = item.state.testFlag(QStyle::State_Selected);
  // Enabled items use the Active colours even in an inactive window.
  const QPalette::ColorGroup group =
      item.state.testFlag(QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled;
  const QRect textRect = TextRect(item.rect, GridTextMargin(widget));
  painter->save();
  painter->setFont(item.font);
  painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setClipRect(item.rect);
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(item.font).elidedText(text, Qt::ElideRight, std::max(0, textRect.width())));
  painter->restore();
}

bool GridCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  const QString text = index.data(Qt::DisplayRole).toString();
  // The same margins as paint, so the tooltip comes for a text that paint had to elide.
  const int room = TextRect(option.rect, GridTextMargin(view)).width();
  return ShowWholeTextIfCut(event, view->viewport(), QFontMetrics(option.font), text, room);
}

}  // namespace rz47
