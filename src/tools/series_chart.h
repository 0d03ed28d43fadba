// The thickness chart of the statistics window: thickness over measurement number
// for the chosen series, each in its own colour, with its mean as a line, the bands
// of one and three standard deviations around it, and the measurements beyond three
// marked. A point stands at its measurement number (SeriesPoints), so the table's
// sort order does not change the picture; the number axis is marked with whole
// numbers only (chart_axis.h), the thickness axis with the regional decimal
// separator, and it starts at zero rather than below it when no thickness is
// negative (the bands are cut there). Long series are thinned for drawing (their
// extremes kept), so a redraw costs the same for 100,000 points as for a thousand.
// Clicking near a point reports its grid row. GUI thread only.
#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "table/series_points.h"
#include "table/series_stats.h"

namespace rz47 {

class SeriesChart : public QWidget {
  Q_OBJECT
 public:
  explicit SeriesChart(QWidget* parent = nullptr);

  struct Series {
    SeriesPoints points;
    double mean = 0;
    double sd = 0;  // NaN when the series has fewer than two values
  };
  void SetSeries(std::vector<Series> series);
  // The titles under the measurement-number axis and above the thickness axis.
  void SetAxisTitles(const QString& number, const QString& value);
  const std::vector<Series>& Shown() const { return series_; }

  // The grid row of the point drawn nearest to `pos` within a few pixels, or -1.
  int RowAt(QPoint pos) const;
  // Where the point `index` of series `s` is drawn.
  QPointF PointPosition(std::size_t s, int index) const;
  // How many outliers (beyond three standard deviations) the chart marks.
  int OutlierCount() const;
  // The measurement numbers marked under the axis at the present width.
  std::vector<std::int64_t> NumberMarks() const;
  // The thickness marks' texts, bottom to top, in the current regional format.
  QStringList ValueLabels() const;
  // The thickness at the bottom and at the top of the plot.
  double LowestShown() const { return low_; }
  double HighestShown() const { return high_; }

  QSize sizeHint() const override;

 signals:
  void RowClicked(int gridRow);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRectF PlotArea() const;
  void UpdateRanges();
  double XOf(std::int64_t number, const QRectF& area) const;
  double ValueAt(int mark) const;

  std::vector<Series> series_;
  QString numberTitle_;
  QString valueTitle_;
  bool hasPoints_ = false;
  std::int64_t firstNumber_ = 1;
  std::int64_t lastNumber_ = 1;
  double low_ = 0;
  double high_ = 1;
  bool floorAtZero_ = true;  // no thickness shown is negative
};

}  // namespace rz47
