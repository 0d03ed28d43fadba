// The thickness chart of the statistics window: thickness over measurement number
// for the chosen series, each in its own colour, with its mean as a line, the bands
// of one and three standard deviations around it, and the measurements beyond three
// marked. A point stands at its measurement number (SeriesPoints), so the table's
// sort order does not change the picture; the number axis is marked with whole
// numbers only (chart_axis.h), the thickness axis with the regional decimal
// separator, and it starts at zero rather than below it when no thickness is
// negative (the bands are cut there). Long series are thinned for drawing (their
// extremes kept), so a redraw costs the same for 100,000 points as for a thousand.
// Clicking near a point reports its grid row.
//
// The chart can be used without a mouse: it takes the focus, the arrow keys choose a
// point (left and right along its series, up and down to the next series, Home and
// End to a series' ends), Enter reports the chosen point's row as a click does. The
// chosen point is ringed in the palette's highlight colour. The chart's accessible
// description is its text alternative: the figures of the series shown (given by the
// window, SetSummaries), and with a point chosen, that point's series and the point.
// GUI thread only.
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
  // Clears the chosen point.
  void SetSeries(std::vector<Series> series);
  // One line of figures for each series shown, in the order of SetSeries, in the
  // language of SetLang.
  void SetSummaries(QStringList summaries);
  void SetLang(int lang);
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

  // The chosen point: its series and its index there, or -1 for none.
  int ChosenSeries() const { return chosenSeries_; }
  int ChosenIndex() const { return chosenIndex_; }
  // The grid row of the chosen point, or -1.
  int ChosenRow() const;

  QSize sizeHint() const override;

 signals:
  void RowClicked(int gridRow);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QRectF PlotArea() const;
  void UpdateRanges();
  double XOf(std::int64_t number, const QRectF& area) const;
  double ValueAt(int mark) const;
  void Choose(int series, int index);
  // The series and point that a press of `key` leads to from the chosen point.
  std::pair<int, int> PointAfterKey(int key) const;
  void UpdateDescription();

  std::vector<Series> series_;
  QString numberTitle_;
  QString valueTitle_;
  bool hasPoints_ = false;
  std::int64_t firstNumber_ = 1;
  std::int64_t lastNumber_ = 1;
  double low_ = 0;
  double high_ = 1;
  bool floorAtZero_ = true;  // no thickness shown is negative
  QStringList summaries_;
  int lang_ = 0;
  int chosenSeries_ = -1;
  int chosenIndex_ = -1;
};

}  // namespace rz47
