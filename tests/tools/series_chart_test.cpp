// The statistics window's chart on its own: points at their measurement number
// whatever the table's order, a click reporting the grid row, whole-number marks on
// the number axis, the regional decimal separator on the thickness axis, and the
// bands cut at zero.
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "platform/cp1251.h"
#include "platform/format_settings.h"
#include "table/columns.h"
#include "table/grid_data.h"
#include "table/series_stats.h"
#include "tools/series_chart.h"

namespace rz47 {
namespace {

const FormatSettings kComma = MakeFormatSettings("dd.MM.yyyy", ',');
const FormatSettings kPoint = MakeFormatSettings("dd.MM.yyyy", '.');

struct Measurement {
  const char* number;
  const char* thickness;  // with a decimal comma
};

// One series in the given table order.
GridData SeriesTable(const std::vector<Measurement>& rows) {
  GridData grid(kStandardColCount, static_cast<int>(rows.size()) + 1);
  WriteHeadings(grid, 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    grid.SetRow(static_cast<int>(i) + 1, {std::to_string(i + 1), "10:00:00", "01.02.2024", "1", rows[i].number,
                                          Utf8ToCp1251("Бетон"), rows[i].thickness, "4000"});
  }
  return grid;
}

SeriesChart::Series ChartSeries(const GridData& grid) {
  const SeriesStatistics stats = ComputeSeriesStatistics(grid, kComma);
  const SeriesStatsRow& line = stats.series.at(0);
  return {CollectSeriesPoints(grid, line, kComma), line.mean, line.sd};
}

// The grid row of the point with measurement number `number`.
int RowOfNumber(const GridData& grid, const char* number) {
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (grid.Cell(4, row) == number) return row;
  }
  return -1;
}

class ScopedFormat {
 public:
  explicit ScopedFormat(const FormatSettings& fs) : saved_(CurrentFormatSettings()) { SetFormatSettings(fs); }
  ~ScopedFormat() { SetFormatSettings(saved_); }

 private:
  FormatSettings saved_;
};

}  // namespace

class SeriesChartTest : public QObject {
  Q_OBJECT

 private slots:
  // The same measurements in number order and sorted by thickness: every point
  // stands in the same place, left to right by number, and a click on it reports
  // the row where that table holds it.
  void pointsStandAtTheirNumber() {
    const std::vector<Measurement> byNumber{{"1", "300,68"}, {"2", "301,20"}, {"3", "299,90"}, {"4", "300,10"},
                                            {"5", "302,00"}, {"6", "298,50"}, {"7", "300,00"}};
    std::vector<Measurement> byThickness = byNumber;
    std::sort(byThickness.begin(), byThickness.end(), [](const Measurement& a, const Measurement& b) {
      return std::string(a.thickness) > std::string(b.thickness);
    });
    const GridData first = SeriesTable(byNumber);
    const GridData sorted = SeriesTable(byThickness);
    SeriesChart a;
    SeriesChart b;
    for (SeriesChart* chart : {&a, &b}) chart->resize(700, 260);
    a.SetSeries({ChartSeries(first)});
    b.SetSeries({ChartSeries(sorted)});
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    QSignalSpy clicks(&b, &SeriesChart::RowClicked);
    double previousX = -1;
    for (int i = 0; i < 7; ++i) {
      const QPointF here = a.PointPosition(0, i);
      QCOMPARE(b.PointPosition(0, i), here);
      QVERIFY(here.x() > previousX);
      previousX = here.x();
      const int row = b.Shown()[0].points.rows[i];
      QCOMPARE(std::string(sorted.Cell(4, row)), std::to_string(i + 1));
      QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, here.toPoint());
      QCOMPARE(clicks.size(), i + 1);
      QCOMPARE(clicks.back().at(0).toInt(), RowOfNumber(sorted, std::to_string(i + 1).c_str()));
    }
    // Measurement 2 at the second place of seven: a sixth of the way across.
    const QPointF one = b.PointPosition(0, 0);
    const QPointF seven = b.PointPosition(0, 6);
    QVERIFY(std::abs(b.PointPosition(0, 1).x() - (one.x() + (seven.x() - one.x()) / 6)) < 0.01);
  }

  // Gaps in the numbering leave gaps on the axis; a row without a number follows.
  void numbersSpaceThePoints() {
    const GridData grid = SeriesTable({{"10", "5,00"}, {"1", "5,10"}, {"", "5,20"}, {"4", "5,30"}});
    SeriesChart chart;
    chart.resize(700, 260);
    chart.SetSeries({ChartSeries(grid)});
    const double x1 = chart.PointPosition(0, 0).x();
    const double x4 = chart.PointPosition(0, 1).x();
    const double x10 = chart.PointPosition(0, 2).x();
    const double x11 = chart.PointPosition(0, 3).x();
    QVERIFY(std::abs((x4 - x1) - 3 * (x11 - x10)) < 0.01);
    QCOMPARE(chart.Shown()[0].points.rows[3], 3);
    QCOMPARE(chart.Shown()[0].points.rows[2], 1);
  }

  void numberMarks_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::newRow("two") << 2 << 700;
    QTest::newRow("twenty") << 20 << 700;
    QTest::newRow("thousand") << 1000 << 700;
    QTest::newRow("thousand, narrow") << 1000 << 300;
    QTest::newRow("hundred thousand") << 100000 << 700;
  }
  // Whole numbers, each once, in the series' range and far enough apart to read.
  void numberMarks() {
    QFETCH(int, count);
    QFETCH(int, width);
    SeriesChart::Series series;
    for (int i = 0; i < count; ++i) {
      series.points.rows.push_back(i + 1);
      series.points.values.push_back(5.0 + (i % 7) * 0.1);
      series.points.numbers.push_back(i + 1);
    }
    series.mean = 5.3;
    series.sd = 0.2;
    SeriesChart chart;
    chart.resize(width, 260);
    chart.SetSeries({series});
    const std::vector<std::int64_t> marks = chart.NumberMarks();
    QVERIFY(!marks.empty());
    QCOMPARE(marks.front(), std::int64_t{1});
    QVERIFY(marks.back() <= count);
    if (count == 2) QCOMPARE(marks, (std::vector<std::int64_t>{1, 2}));
    const QFontMetrics metrics(chart.font());
    const double labelWidth = metrics.horizontalAdvance(QString::number(count));
    const double perNumber = (chart.PointPosition(0, count - 1).x() - chart.PointPosition(0, 0).x()) / (count - 1);
    for (std::size_t i = 1; i < marks.size(); ++i) {
      QVERIFY(marks[i] > marks[i - 1]);
      QVERIFY2((marks[i] - marks[i - 1]) * perNumber >= labelWidth + 2, qPrintable(QString::number(marks[i])));
    }
    // The last mark is no more than one step short of the end.
    if (marks.size() >= 3) QVERIFY(count - marks.back() < marks.back() - marks[marks.size() - 2]);
  }

  void valueLabelsUseTheRegionalSeparator_data() {
    QTest::addColumn<char>("separator");
    QTest::newRow("comma") << ',';
    QTest::newRow("point") << '.';
  }
  void valueLabelsUseTheRegionalSeparator() {
    QFETCH(char, separator);
    ScopedFormat format(separator == ',' ? kComma : kPoint);
    SeriesChart chart;
    chart.resize(700, 260);
    chart.SetSeries({ChartSeries(SeriesTable({{"1", "300,68"}, {"2", "301,20"}, {"3", "299,90"}}))});
    const QStringList labels = chart.ValueLabels();
    QCOMPARE(labels.size(), 5);
    const QChar other = separator == ',' ? QLatin1Char('.') : QLatin1Char(',');
    for (const QString& label : labels) {
      QVERIFY2(label.contains(QLatin1Char(separator)) && !label.contains(other), qPrintable(label));
      QCOMPARE(label.size() - label.indexOf(QLatin1Char(separator)), 3);
    }
    const double lowest = *TryParseDouble(labels.front().toStdString(), CurrentFormatSettings());
    const double highest = *TryParseDouble(labels.back().toStdString(), CurrentFormatSettings());
    QVERIFY(std::abs(lowest - chart.LowestShown()) < 0.006);
    QVERIFY(std::abs(highest - chart.HighestShown()) < 0.006);
    QVERIFY(lowest < 299.90 && highest > 301.20);
  }

  // A wide spread around a small mean: the three-deviation band would reach below
  // zero; the axis starts at zero and the band is filled down to it, not beyond.
  void bandsStopAtZero() {
    ScopedFormat format(kComma);
    const GridData grid = SeriesTable({{"1", "0,10"}, {"2", "4,00"}, {"3", "0,20"}, {"4", "0,30"}});
    SeriesChart::Series series = ChartSeries(grid);
    QVERIFY(series.mean - 3 * series.sd < 0);
    SeriesChart chart;
    chart.resize(700, 260);
    chart.SetSeries({series});
    QCOMPARE(chart.LowestShown(), 0.0);
    QCOMPARE(chart.ValueLabels().front(), QStringLiteral("0,00"));
    QVERIFY(chart.HighestShown() >= series.mean + 3 * series.sd);
    // The band is filled down to zero: at 0,05 mm, between the points.
    QImage image(chart.size(), QImage::Format_RGB32);
    chart.render(&image);
    const QPointF at010 = chart.PointPosition(0, 0);  // measurement 1, 0,10 mm
    const QPointF at020 = chart.PointPosition(0, 2);  // measurement 3, 0,20 mm
    const int y005 = qRound(at010.y() + (at010.y() - at020.y()) / 2);
    const int x = qRound((at010.x() + chart.PointPosition(0, 1).x()) / 2);
    QVERIFY(y005 > at010.y() + 1);
    QVERIFY(image.pixel(x, y005) != chart.palette().color(QPalette::Base).rgb());

    // A negative thickness in the table is shown as it is.
    SeriesChart negative;
    negative.resize(700, 260);
    negative.SetSeries({ChartSeries(SeriesTable({{"1", "-1,00"}, {"2", "2,00"}}))});
    QVERIFY(negative.LowestShown() <= -1.0);
  }

  // Without a mouse: the arrow keys choose a point, the chosen point is ringed, and
  // the text alternative names the point beside its series' figures; Enter reports
  // the point's row as a click does.
  void arrowKeysChooseAPoint() {
    ScopedFormat format(kComma);
    // Series 1 holds numbers 1..4 in the table order 2, 1, 4, 3; series 2 numbers 1..3.
    const GridData first = SeriesTable({{"2", "3,50"}, {"1", "3,00"}, {"4", "4,50"}, {"3", "4,00"}});
    const GridData second = SeriesTable({{"1", "9,00"}, {"2", "9,50"}, {"3", "9,90"}});
    SeriesChart chart;
    chart.resize(500, 300);
    chart.SetSeries({ChartSeries(first), ChartSeries(second)});
    chart.SetSummaries({QStringLiteral("Серия: 1"), QStringLiteral("Серия: 2")});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.setFocus();
    QCOMPARE(chart.accessibleName(), QStringLiteral("График толщины по номеру измерения"));
    QCOMPARE(chart.accessibleDescription(), QStringLiteral("Серия: 1\nСерия: 2"));
    const QImage unchosen = chart.grab().toImage();
    QSignalSpy clicked(&chart, &SeriesChart::RowClicked);

    struct Step {
      Qt::Key key;
      int series;
      int index;
      const char* description;
    };
    const Step steps[] = {
        {Qt::Key_Right, 0, 0, "Серия: 1\nВыбрана точка 1 из 4: измерение 1, толщина 3,00 мм"},
        {Qt::Key_Right, 0, 1, "Серия: 1\nВыбрана точка 2 из 4: измерение 2, толщина 3,50 мм"},
        {Qt::Key_End, 0, 3, "Серия: 1\nВыбрана точка 4 из 4: измерение 4, толщина 4,50 мм"},
        {Qt::Key_Right, 0, 3, "Серия: 1\nВыбрана точка 4 из 4: измерение 4, толщина 4,50 мм"},
        // Down to the next series, at the nearest measurement number.
        {Qt::Key_Down, 1, 2, "Серия: 2\nВыбрана точка 3 из 3: измерение 3, толщина 9,90 мм"},
        {Qt::Key_Down, 1, 2, "Серия: 2\nВыбрана точка 3 из 3: измерение 3, толщина 9,90 мм"},
        {Qt::Key_Left, 1, 1, "Серия: 2\nВыбрана точка 2 из 3: измерение 2, толщина 9,50 мм"},
        {Qt::Key_Up, 0, 1, "Серия: 1\nВыбрана точка 2 из 4: измерение 2, толщина 3,50 мм"},
        {Qt::Key_Home, 0, 0, "Серия: 1\nВыбрана точка 1 из 4: измерение 1, толщина 3,00 мм"},
    };
    for (const Step& step : steps) {
      QTest::keyClick(&chart, step.key);
      QCOMPARE(chart.ChosenSeries(), step.series);
      QCOMPARE(chart.ChosenIndex(), step.index);
      QCOMPARE(chart.accessibleDescription(), QString::fromUtf8(step.description));
    }
    QVERIFY(clicked.isEmpty());
    // Measurement 1 of series 1 stands in the table's second row.
    QTest::keyClick(&chart, Qt::Key_Return);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.front().front().toInt(), 2);
    // The ring is painted around the chosen point, in the highlight colour.
    const QImage chosen = chart.grab().toImage();
    const QPoint at = chart.PointPosition(0, 0).toPoint();
    bool ringed = false;
    for (int dx = -8; dx <= 8 && !ringed; ++dx) {
      for (int dy = -8; dy <= 8 && !ringed; ++dy) {
        const QPoint p = at + QPoint(dx, dy);
        ringed = chosen.pixel(p) == chart.palette().color(QPalette::Highlight).rgb() && unchosen.pixel(p) != chosen.pixel(p);
      }
    }
    QVERIFY(ringed);
    // In English, and cleared by new series.
    chart.SetLang(1);
    QCOMPARE(chart.accessibleDescription(), QStringLiteral("Серия: 1\nChosen point 1 of 4: measurement 1, thickness 3,00 mm"));
    chart.SetSeries({});
    QCOMPARE(chart.ChosenSeries(), -1);
    QCOMPARE(chart.accessibleDescription(), QStringLiteral("No series chosen"));
    QTest::keyClick(&chart, Qt::Key_Right);
    QCOMPARE(chart.ChosenSeries(), -1);
    chart.SetSeries({ChartSeries(second)});
    QTest::keyClick(&chart, Qt::Key_Left);
    QCOMPARE(chart.ChosenSeries(), 0);
    QCOMPARE(chart.ChosenIndex(), 0);
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::SeriesChartTest)
#include "series_chart_test.moc"
