// The thickness chart of the statistics window: thickness over measurement number
// for the chosen series, each in its own colour, with its mean as a line, the bands
// of one and three standard deviations around it, and the measurements beyond three
// marked. Long series are thinned for drawing (their extremes kept), so a redraw
// costs the same for 100,000 points as for a thousand. Clicking near a point reports
// its grid row. GUI thread only.
#pragma once

#include <QWidget>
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

  QSize sizeHint() const override;

 signals:
  void RowClicked(int gridRow);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRectF PlotArea() const;
  void UpdateRanges();

  std::vector<Series> series_;
  QString numberTitle_;
  QString valueTitle_;
  int maxCount_ = 0;
  double low_ = 0;
  double high_ = 1;
};

}  // namespace rz47
