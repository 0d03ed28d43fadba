#include "tools/series_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/qt/form_metrics.h"

namespace rz47 {
namespace {

// Distinct colours for several series at once, in the order they are chosen.
constexpr QRgb kSeriesColours[] = {0x1f77b4, 0x2ca02c, 0x9467bd, 0x8c564b, 0xe377c2, 0x17becf, 0xbcbd22, 0x7f7f7f};
constexpr QRgb kOutlierColour = 0xd62728;
constexpr int kHitRadiusPx = 6;
constexpr double kOutlierSds = 3.0;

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
}

QSize SeriesChart::sizeHint() const { return {Scaled(700), Scaled(260)}; }

void SeriesChart::SetAxisTitles(const QString& number, const QString& value) {
  numberTitle_ = number;
  valueTitle_ = value;
  update();
}

void SeriesChart::SetSeries(std::vector<Series> series) {
  series_ = std::move(series);
  UpdateRanges();
  update();
}

void SeriesChart::UpdateRanges() {
  maxCount_ = 0;
  low_ = std::numeric_limits<double>::infinity();
  high_ = -std::numeric_limits<double>::infinity();
  for (const Series& s : series_) {
    maxCount_ = std::max(maxCount_, static_cast<int>(s.points.values.size()));
    for (double v : s.points.values) {
      low_ = std::min(low_, v);
      high_ = std::max(high_, v);
    }
    // The three-deviation band stays in view, so outliers are seen against it.
    if (std::isfinite(s.sd) && !s.points.values.empty()) {
      low_ = std::min(low_, s.mean - kOutlierSds * s.sd);
      high_ = std::max(high_, s.mean + kOutlierSds * s.sd);
    }
  }
  if (!(low_ <= high_)) low_ = 0, high_ = 1;
  const double margin = high_ > low_ ? (high_ - low_) * 0.05 : std::max(0.5, std::fabs(high_) * 0.05);
  low_ -= margin;
  high_ += margin;
}

QRectF SeriesChart::PlotArea() const {
  const QFontMetrics metrics(font());
  const double left = metrics.horizontalAdvance(QStringLiteral("00000.00")) + Scaled(8);
  // Room for the thickness title above the plot (clear of the top value mark, which
  // stands half a line above the plot) and two lines below it: the measurement
  // numbers and the axis title.
  const double top = 1.5 * metrics.height() + Scaled(6);
  const double bottom = 2 * metrics.height() + Scaled(8);
  return QRectF(left, top, std::max(1.0, width() - left - Scaled(12)), std::max(1.0, height() - top - bottom));
}

QPointF SeriesChart::PointPosition(std::size_t s, int index) const {
  const QRectF area = PlotArea();
  const double x = maxCount_ <= 1 ? area.center().x()
                                  : area.left() + area.width() * index / static_cast<double>(maxCount_ - 1);
  const double y = area.bottom() - area.height() * (series_[s].points.values[index] - low_) / (high_ - low_);
  return {x, y};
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
  const auto yOf = [&](double value) { return area.bottom() - area.height() * (value - low_) / (high_ - low_); };

  // Axes with a few thickness and measurement-number marks.
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);
  painter.setPen(palette().color(QPalette::Text));
  constexpr int kMarks = 4;
  for (int i = 0; i <= kMarks; ++i) {
    const double value = low_ + (high_ - low_) * i / kMarks;
    const double y = yOf(value);
    painter.drawText(QRectF(0, y - 10, area.left() - Scaled(4), 20), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(value, 'f', 2));
    if (maxCount_ > 0) {
      const int number = 1 + static_cast<int>(std::lround((maxCount_ - 1) * static_cast<double>(i) / kMarks));
      const double x = area.left() + area.width() * i / kMarks;
      painter.drawText(QRectF(x - 40, area.bottom() + Scaled(2), 80, area.height()), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(number));
    }
  }

  const QFontMetrics metrics(font());
  painter.drawText(QRectF(0, 0, width(), area.top() - metrics.height() / 2.0 - Scaled(2)),
                   Qt::AlignLeft | Qt::AlignBottom, valueTitle_);
  painter.drawText(QRectF(area.left(), area.bottom() + metrics.height() + Scaled(4), area.width(), metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop, numberTitle_);

  painter.setClipRect(area);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const int buckets = std::max(1, static_cast<int>(area.width()));
  for (std::size_t s = 0; s < series_.size(); ++s) {
    const Series& series = series_[s];
    if (series.points.values.empty()) continue;
    if (std::isfinite(series.sd)) {
      for (const auto& [sds, alpha] : {std::pair{kOutlierSds, 28}, std::pair{1.0, 48}}) {
        painter.fillRect(QRectF(QPointF(area.left(), yOf(series.mean + sds * series.sd)),
                                QPointF(area.right(), yOf(series.mean - sds * series.sd))),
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
    for (std::size_t i = 0; i < series.points.values.size(); ++i) {
      if (IsOutlier(series, series.points.values[i])) painter.drawEllipse(PointPosition(s, static_cast<int>(i)), 5, 5);
    }
  }
}

int SeriesChart::RowAt(QPoint pos) const {
  const QRectF area = PlotArea();
  if (maxCount_ == 0 || !area.adjusted(-kHitRadiusPx, -kHitRadiusPx, kHitRadiusPx, kHitRadiusPx).contains(pos)) {
    return -1;
  }
  // Only the measurements whose x lies within the radius can be hit.
  const double perPixel = maxCount_ <= 1 ? 0 : (maxCount_ - 1) / area.width();
  const double centre = (pos.x() - area.left()) * perPixel;
  const int first = std::max(0, static_cast<int>(std::floor(centre - kHitRadiusPx * perPixel)) - 1);
  const int last = static_cast<int>(std::ceil(centre + kHitRadiusPx * perPixel)) + 1;
  int best = -1;
  double bestDistance = kHitRadiusPx * kHitRadiusPx;
  for (std::size_t s = 0; s < series_.size(); ++s) {
    const int count = static_cast<int>(series_[s].points.values.size());
    for (int i = first; i <= std::min(last, count - 1); ++i) {
      const QPointF d = PointPosition(s, i) - QPointF(pos);
      const double distance = d.x() * d.x() + d.y() * d.y();
      if (distance <= bestDistance) {
        bestDistance = distance;
        best = series_[s].points.rows[i];
      }
    }
  }
  return best;
}

void SeriesChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int row = RowAt(event->position().toPoint());
  if (row >= 0) emit RowClicked(row);
}

}  // namespace rz47
