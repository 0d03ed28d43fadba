/*
 * Draws a thickness chart and handles picking its points with the mouse or keyboard. SetSeries
 * stores the series, and UpdateRanges derives the number span (firstNumber_..lastNumber_) and the
 * value span (low_..high_). PlotArea, XOf and PointPosition turn those spans into pixels for
 * paintEvent, RowAt and PointAfterKey. A chosen point is kept as series plus index, and
 * UpdateDescription turns it into the accessible text after every change. SetSeries clears
 * summaries_, so SetSummaries must be called after it.
 */
#include "tools/series_chart.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/format_settings.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "tools/chart_axis.h"
#include "tools/tool_texts.h"

namespace rz47 {
namespace {

// Distinct colours for several series at once, in the order they are chosen.
constexpr QRgb kSeriesColours[] = {0x1f77b4, 0x2ca02c, 0x9467bd, 0x8c564b, 0xe377c2, 0x17becf, 0xbcbd22, 0x7f7f7f};
constexpr QRgb kOutlierColour = 0xd62728;
// Used both for the distance a click may be from a point and for the margin around the plot in
// which a click is still tested.
constexpr int kHitRadiusPx = 6;
// Sets the outlier test, the outer band and the part of the value range kept in view.
constexpr double kOutlierSds = 3.0;
constexpr int kValueMarks = 4;  // intervals between the thickness marks

// The index wraps over the eight colours: series 9 gets the colour of series 1. The alpha lets the
// same colour fill the translucent bands.
QColor SeriesColour(std::size_t s, int alpha = 255) {
  QColor colour = QColor::fromRgb(kSeriesColours[s % std::size(kSeriesColours)]);
  colour.setAlpha(alpha);
  return colour;
}

bool IsOutlier(const SeriesChart::Series& series, double value) {
  return std::isfinite(series.sd) && series.sd > 0 && std::fabs(value - series.mean) > kOutlierSds * series.sd;
}

}  // namespace

SeriesChart::SeriesChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SeriesChart"));
  setMinimumHeight(Scaled(160));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setFocusPolicy(Qt::StrongFocus);
  // Sets the first accessible name, and a description that is the empty-chart text, because no
  // series are set yet.
  SetLang(0);
}

void SeriesChart::SetLang(int lang) {
  lang_ = lang;
  setAccessibleName(QText(texts::kChartName, lang));
  UpdateDescription();
}

// Has to follow SetSeries, which empties the list.
void SeriesChart::SetSummaries(QStringList summaries) {
  summaries_ = std::move(summaries);
  UpdateDescription();
}

int SeriesChart::ChosenRow() const {
  if (chosenSeries_ < 0) return -1;
  // The index is mapped through the series' rows to a grid row; the chosen indices must be valid
  // for the series shown.
  return series_[chosenSeries_].points.rows[chosenIndex_];
}

void SeriesChart::Choose(int series, int index) {
  // Returning early avoids a needless repaint and accessibility event. No range check is made
  // here, so callers must pass an index valid for that series.
  if (series == chosenSeries_ && index == chosenIndex_) return;
  chosenSeries_ = series;
  chosenIndex_ = index;
  UpdateDescription();
  update();
}

void SeriesChart::UpdateDescription() {
  QString description;
  if (chosenSeries_ >= 0) {
    const Series& series = series_[chosenSeries_];
    const double value = series.points.values[chosenIndex_];
    // The series' summary line is added only when the window has given one for that series.
    if (chosenSeries_ < summaries_.size()) description = summaries_[chosenSeries_] + QLatin1Char('\n');
    description += QText(texts::kChartChosenPoint, lang_)
                       .arg(chosenIndex_ + 1)
                       .arg(series.points.values.size())
                       .arg(PointNumber(series.points, static_cast<std::size_t>(chosenIndex_)))
                       .arg(QString::fromStdString(FormatFixed2(value, CurrentFormatSettings())));
    // Uses the same strict test as the red rings, so the text and the picture agree.
    if (IsOutlier(series, value)) description += QText(texts::kChartOutlier, lang_);
  } else if (series_.empty()) {
    description = QText(texts::kChartEmpty, lang_);
  } else {
    description = summaries_.join(QLatin1Char('\n'));
  }
  // Screen readers are told only of real changes.
  if (description == accessibleDescription()) return;
  setAccessibleDescription(description);
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

QSize SeriesChart::sizeHint() const { return {Scaled(700), Scaled(260)}; }

void SeriesChart::SetAxisTitles(const QString& number, const QString& value) {
  numberTitle_ = number;
  valueTitle_ = value;
  update();
}

void SeriesChart::SetSeries(std::vector<Series> series) {
  series_ = std::move(series);
  // Reset before UpdateDescription, which would otherwise index the new series with an old choice.
  chosenSeries_ = chosenIndex_ = -1;
  summaries_.clear();
  UpdateRanges();
  UpdateDescription();
  update();
}

void SeriesChart::UpdateRanges() {
  hasPoints_ = false;
  firstNumber_ = lastNumber_ = 1;
  low_ = std::numeric_limits<double>::infinity();
  high_ = -std::numeric_limits<double>::infinity();
  double lowestValue = std::numeric_limits<double>::infinity();
  for (const Series& s : series_) {
    for (std::size_t i = 0; i < s.points.values.size(); ++i) {
      const std::int64_t number = PointNumber(s.points, i);
      // The first point replaces the default of 1 instead of being compared with it, so numbers
      // 50..80 give the span 50..80 and not 1..80.
      firstNumber_ = hasPoints_ ? std::min(firstNumber_, number) : number;
      lastNumber_ = hasPoints_ ? std::max(lastNumber_, number) : number;
      hasPoints_ = true;
      low_ = std::min(low_, s.points.values[i]);
      high_ = std::max(high_, s.points.values[i]);
      // Tracked apart from low_ because the deviation bands below can push low_ under zero even
      // when no value is negative.
      lowestValue = std::min(lowestValue, s.points.values[i]);
    }
    // The three-deviation band stays in view, so outliers are seen against it.
    if (std::isfinite(s.sd) && !s.points.values.empty()) {
      low_ = std::min(low_, s.mean - kOutlierSds * s.sd);
      high_ = std::max(high_, s.mean + kOutlierSds * s.sd);
    }
  }
  // Catches an empty chart (low_ is still +inf) and NaN values, and falls back to 0..1.
  if (!(low_ <= high_)) low_ = 0, high_ = 1;
  // The margin is 5% of the span: 2..4 becomes 1.9..4.1. For a single value the margin is at least
  // 0.5: 5..5 becomes 4.5..5.5.
  const double margin = high_ > low_ ? (high_ - low_) * 0.05 : std::max(0.5, std::fabs(high_) * 0.05);
  low_ -= margin;
  high_ += margin;
  // A thickness is not negative: where none is, neither the axis nor a band goes
  // below zero.
  floorAtZero_ = !(lowestValue < 0);
  if (floorAtZero_) low_ = std::max(low_, 0.0);
  // Keeps high_ - low_ positive, since yOf, PointPosition and ValueAt divide by it.
  if (!(high_ > low_)) high_ = low_ + 1;
}

QRectF SeriesChart::PlotArea() const {
  const QFontMetrics metrics(font());
  // The left margin fits a label as wide as "00000.00".
  const double left = metrics.horizontalAdvance(QStringLiteral("00000.00")) + Scaled(8);
  // Room for the thickness title above the plot (clear of the top value mark, which
  // stands half a line above the plot) and two lines below it: the measurement
  // numbers and the axis title.
  const double top = 1.5 * metrics.height() + Scaled(6);
  const double bottom = 2 * metrics.height() + Scaled(8);
  // Both sizes are held at least 1 pixel, so XOf and RowAt never divide by a zero width.
  return QRectF(left, top, std::max(1.0, width() - left - Scaled(12)), std::max(1.0, height() - top - bottom));
}

double SeriesChart::XOf(std::int64_t number, const QRectF& area) const {
  // A single measurement number stands in the middle. Otherwise the map is linear: with numbers
  // 1..101 and an area from 100 that is 400 wide, number 51 lands at 300.
  if (lastNumber_ == firstNumber_) return area.center().x();
  return area.left() +
         area.width() * static_cast<double>(number - firstNumber_) / static_cast<double>(lastNumber_ - firstNumber_);
}

QPointF SeriesChart::PointPosition(std::size_t s, int index) const {
  // PlotArea is measured again on each call, so a loop over many points repeats that cost.
  const QRectF area = PlotArea();
  const SeriesPoints& points = series_[s].points;
  const double y = area.bottom() - area.height() * (points.values[index] - low_) / (high_ - low_);
  return {XOf(PointNumber(points, static_cast<std::size_t>(index)), area), y};
}

// The marks are spaced evenly: with a span of 0..8, mark 1 is 2 and mark 4 is 8.
double SeriesChart::ValueAt(int mark) const { return low_ + (high_ - low_) * mark / kValueMarks; }

std::vector<std::int64_t> SeriesChart::NumberMarks() const {
  if (!hasPoints_) return {};
  const QFontMetrics metrics(font());
  const int widest = std::max(metrics.horizontalAdvance(QString::number(firstNumber_)),
                              metrics.horizontalAdvance(QString::number(lastNumber_)));
  // Two labels' width from mark to mark, so one half a step from the first is clear.
  const int room = static_cast<int>(PlotArea().width() / (2.0 * widest + Scaled(8)));
  return NumberAxisMarks(firstNumber_, lastNumber_, std::max(1, room));
}

QStringList SeriesChart::ValueLabels() const {
  const FormatSettings& fs = CurrentFormatSettings();
  QStringList labels;
  // The labels follow the regional settings in force at each call.
  for (int i = 0; i <= kValueMarks; ++i) labels << QString::fromStdString(FormatFixed2(ValueAt(i), fs));
  return labels;
}

int SeriesChart::OutlierCount() const {
  int count = 0;
  for (const Series& s : series_) {
    for (double v : s.points.values) count += IsOutlier(s, v) ? 1 : 0;
  }
  return count;
}

void SeriesChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF area = PlotArea();
  // The value low_ is drawn at the bottom of the area and high_ at the top.
  const auto yOf = [&](double value) { return area.bottom() - area.height() * (value - low_) / (high_ - low_); };

  // Axes with a few thickness marks and the measurement-number marks.
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);
  painter.setPen(palette().color(QPalette::Text));
  const QStringList valueLabels = ValueLabels();
  for (int i = 0; i <= kValueMarks; ++i) {
    const double y = yOf(ValueAt(i));
    // Each label sits in a 20-pixel box centred on its mark and ends just left of the plot.
    painter.drawText(QRectF(0, y - 10, area.left() - Scaled(4), 20), Qt::AlignRight | Qt::AlignVCenter,
                     valueLabels[i]);
  }
  for (const std::int64_t number : NumberMarks()) {
    const double x = XOf(number, area);
    painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + Scaled(3)));
    painter.drawText(QRectF(x - 40, area.bottom() + Scaled(2), 80, area.height()), Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(number));
  }

  const QFontMetrics metrics(font());
  // The title's box ends half a line above the plot, so it clears the top value label.
  painter.drawText(QRectF(0, 0, width(), area.top() - metrics.height() / 2.0 - Scaled(2)),
                   Qt::AlignLeft | Qt::AlignBottom, valueTitle_);
  painter.drawText(QRectF(area.left(), area.bottom() + metrics.height() + Scaled(4), area.width(), metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop, numberTitle_);

  // Everything from here on stays inside the plot frame.
  painter.setClipRect(area);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // One bucket per pixel column, so the thinned line has about one point per column.
  const int buckets = std::max(1, static_cast<int>(area.width()));
  for (std::size_t s = 0; s < series_.size(); ++s) {
    const Series& series = series_[s];
    if (series.points.values.empty()) continue;
    if (std::isfinite(series.sd)) {
      // The three-deviation band is filled first and the one-deviation band over it, so the two
      // alphas add and the inner band looks darker.
      for (const auto& [sds, alpha] : {std::pair{kOutlierSds, 28}, std::pair{1.0, 48}}) {
        double bandLow = series.mean - sds * series.sd;
        // Only the lower edge is cut at zero. The upper edge may still rise above the plot and is
        // clipped.
        if (floorAtZero_) bandLow = std::max(bandLow, 0.0);
        painter.fillRect(QRectF(QPointF(area.left(), yOf(series.mean + sds * series.sd)),
                                QPointF(area.right(), yOf(bandLow))),
                         SeriesColour(s, alpha));
      }
    }
    painter.setPen(QPen(SeriesColour(s), 1, Qt::DashLine));
    painter.drawLine(QPointF(area.left(), yOf(series.mean)), QPointF(area.right(), yOf(series.mean)));

    // A thin polyline without antialiasing: a stroked, antialiased path over the
    // thinned points' zigzag took most of a second.
    const std::vector<int> drawn = DecimateForDrawing(series.points.values, buckets);
    std::vector<QPointF> line;
    line.reserve(drawn.size());
    for (int i : drawn) line.push_back(PointPosition(s, i));
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen linePen(SeriesColour(s), 0);
    linePen.setCosmetic(true);
    painter.setPen(linePen);
    painter.drawPolyline(line.data(), static_cast<int>(line.size()));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Points themselves only when there is room to tell them apart.
    if (drawn.size() == series.points.values.size() && static_cast<int>(drawn.size()) * 4 <= buckets) {
      painter.setBrush(SeriesColour(s));
      for (int i : drawn) painter.drawEllipse(PointPosition(s, i), 2.5, 2.5);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(kOutlierColour), 2));
    // Outliers are ringed from the full series, not the thinned one, so none is lost to thinning.
    for (std::size_t i = 0; i < series.points.values.size(); ++i) {
      if (IsOutlier(series, series.points.values[i])) painter.drawEllipse(PointPosition(s, static_cast<int>(i)), 5, 5);
    }
  }
  // The ring is drawn last, above every series. The wide base-coloured pen under the narrower
  // highlight pen leaves a visible edge on any colour.
  if (chosenSeries_ >= 0) {
    // A ring in the highlight colour with a base-coloured edge, seen on any series.
    const QPointF at = PointPosition(static_cast<std::size_t>(chosenSeries_), chosenIndex_);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Base), 5));
    painter.drawEllipse(at, 7, 7);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
    painter.drawEllipse(at, 7, 7);
  }
  if (hasFocus()) {
    // The focus frame lies 2 pixels outside the plot, so clipping is turned off first.
    painter.setClipping(false);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = area.toAlignedRect().adjusted(-2, -2, 2, 2);
    option.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

int SeriesChart::RowAt(QPoint pos) const {
  const QRectF area = PlotArea();
  // The area is widened by the hit radius, so points on the plot's edge can still be hit from
  // outside it.
  if (!hasPoints_ || !area.adjusted(-kHitRadiusPx, -kHitRadiusPx, kHitRadiusPx, kHitRadiusPx).contains(pos)) {
    return -1;
  }
  // Only the measurements whose x lies within the radius can be hit: the numbers
  // between those at the radius' two ends, found by halving (points ascend by number).
  std::int64_t fromNumber = firstNumber_;
  std::int64_t toNumber = lastNumber_;
  if (lastNumber_ > firstNumber_) {
    const double perPixel = static_cast<double>(lastNumber_ - firstNumber_) / area.width();
    const double centre = static_cast<double>(firstNumber_) + (pos.x() - area.left()) * perPixel;
    // With numbers 1..401 on a plot 400 wide, perPixel is 1. A click 100 pixels in gives a centre
    // of 101 and a window of 94..108. The extra 1 at each end absorbs rounding.
    fromNumber = static_cast<std::int64_t>(std::floor(centre - kHitRadiusPx * perPixel)) - 1;
    toNumber = static_cast<std::int64_t>(std::ceil(centre + kHitRadiusPx * perPixel)) + 1;
  }
  int best = -1;
  double bestDistance = kHitRadiusPx * kHitRadiusPx;
  for (std::size_t s = 0; s < series_.size(); ++s) {
    const SeriesPoints& points = series_[s].points;
    std::size_t low = 0;
    std::size_t high = points.values.size();
    // A lower-bound search for fromNumber. It relies on each series ascending by measurement
    // number.
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (PointNumber(points, middle) < fromNumber) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    for (std::size_t i = low; i < points.values.size() && PointNumber(points, i) <= toNumber; ++i) {
      const QPointF d = PointPosition(s, static_cast<int>(i)) - QPointF(pos);
      const double distance = d.x() * d.x() + d.y() * d.y();
      // The bound starts at the radius squared, so farther points are never taken. With <=, a
      // later series wins an exact tie.
      if (distance <= bestDistance) {
        bestDistance = distance;
        best = points.rows[i];
      }
    }
  }
  return best;
}

void SeriesChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int row = RowAt(event->position().toPoint());
  if (row < 0) return;
  for (std::size_t s = 0; s < series_.size(); ++s) {
    const std::vector<int>& rows = series_[s].points.rows;
    const auto found = std::find(rows.begin(), rows.end(), row);
    // When several series hold the row, each match calls Choose, so the last one found stays
    // chosen.
    if (found != rows.end()) Choose(static_cast<int>(s), static_cast<int>(found - rows.begin()));
  }
  emit RowClicked(row);
}

std::pair<int, int> SeriesChart::PointAfterKey(int key) const {
  const auto count = [this](int s) { return static_cast<int>(series_[s].points.values.size()); };
  // Series with points, for moving between them.
  std::vector<int> filled;
  for (std::size_t s = 0; s < series_.size(); ++s) {
    if (!series_[s].points.values.empty()) filled.push_back(static_cast<int>(s));
  }
  if (filled.empty()) return {-1, -1};
  // With nothing chosen, any navigation key picks the first point of the first series that has
  // points.
  if (chosenSeries_ < 0) return {filled.front(), 0};
  const int s = chosenSeries_;
  switch (key) {
    // Left and Right stop at the ends of the series instead of wrapping.
    case Qt::Key_Left: return {s, std::max(0, chosenIndex_ - 1)};
    case Qt::Key_Right: return {s, std::min(count(s) - 1, chosenIndex_ + 1)};
    case Qt::Key_Home: return {s, 0};
    case Qt::Key_End: return {s, count(s) - 1};
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const auto at = std::find(filled.begin(), filled.end(), s) - filled.begin();
      // Up and Down move through the non-empty series only and stop at the first and last.
      const auto next = key == Qt::Key_Down ? std::min<std::ptrdiff_t>(at + 1, std::ssize(filled) - 1)
                                            : std::max<std::ptrdiff_t>(at - 1, 0);
      const int to = filled[static_cast<std::size_t>(next)];
      if (to == s) return {s, chosenIndex_};
      // The point of that series nearest by measurement number.
      const std::int64_t number = PointNumber(series_[s].points, static_cast<std::size_t>(chosenIndex_));
      int best = 0;
      for (int i = 0; i < count(to); ++i) {
        const auto distance = [&](int k) { return std::llabs(PointNumber(series_[to].points, static_cast<std::size_t>(k)) - number); };
        // With strict <, a tie keeps the earlier point: from number 50, the points at 48 and 52
        // are equally near, and 48 is taken.
        if (distance(i) < distance(best)) best = i;
      }
      return {to, best};
    }
    default: return {s, chosenIndex_};
  }
}

void SeriesChart::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End: {
      const auto [series, index] = PointAfterKey(event->key());
      if (series >= 0) Choose(series, index);
      // The key is accepted even when there are no points, so it never moves on to the parent.
      event->accept();
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (chosenSeries_ >= 0) {
        emit RowClicked(ChosenRow());
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  // Unhandled keys, and Enter with nothing chosen, go to QWidget's handler, which leaves them for
  // the parent.
  QWidget::keyPressEvent(event);
}

void SeriesChart::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Repainted so the focus frame appears.
  update();
}

void SeriesChart::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Repainted so the focus frame goes.
  update();
}

}  // namespace rz47
