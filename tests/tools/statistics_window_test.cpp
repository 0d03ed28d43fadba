// The series statistics window opened from the main window: its lines, both
// languages through the language menu, copying, following the main table when rows
// are read, deleted and sorted, and the chart of the chosen series whose points
// select their rows in the main table.
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "platform/cp1251.h"
#include "table/columns.h"
#include "table/series_stats_text.h"
#include "table/sort_grid.h"
#include "tool_test_support.h"
#include "tools/series_chart.h"
#include "tools/statistics_window.h"

namespace rz47 {
namespace {

using Cells = std::vector<std::string>;  // UTF-8, columns 0..7

// Replaces the main table's rows as a read does: one reset for the whole table.
void FillTable(GridData& grid, const std::vector<Cells>& rows) {
  grid.BeginUpdate();
  grid.SetRowCount(static_cast<int>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<std::string> cp1251;
    for (const std::string& cell : rows[r]) cp1251.push_back(Utf8ToCp1251(cell));
    grid.SetRow(static_cast<int>(r) + 1, {cp1251.begin(), cp1251.end()});
  }
  grid.EndUpdate();
}

// Series 2: 1.00 and 3.00; series 1: 5.00 and a NAN.
const std::vector<Cells> kRows{
    {"1", "10:00:00", "01.02.2024", "2", "1", "Бетон", "1.00", "4000"},
    {"2", "10:00:01", "01.02.2024", "2", "2", "Бетон", "3.00", "4000"},
    {"3", "10:00:02", "01.02.2024", "1", "1", "Бетон", "5.00", "4000"},
    {"4", "10:00:03", "01.02.2024", "1", "2", "Бетон", "NAN", "4000"},
};

QString CellText(QTableView* table, int row, int col) {
  return table->model()->data(table->model()->index(row, col)).toString();
}

// Column 0 (series or total) and column 5 (mean) of every line, as "series=mean".
QString Lines(StatisticsWindow* window) {
  QStringList lines;
  QTableView* table = window->Table();
  for (int r = 0; r < table->model()->rowCount(); ++r) {
    lines << CellText(table, r, static_cast<int>(StatsColumn::Series)) + "=" +
                 CellText(table, r, static_cast<int>(StatsColumn::Mean));
  }
  return lines.join(' ');
}

}  // namespace

class StatisticsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { test::InstallGuiMechanisms(); }

  void opensFromTheMenuWithOneLinePerSeriesAndATotal() {
    MainWindow main;
    FillTable(main.Grid(), kRows);
    QCOMPARE(main.Statistics->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    QCOMPARE(main.Statistics->text(), QString::fromUtf8("Статистика по сериям"));
    main.Statistics->trigger();
    auto* window = main.findChild<StatisticsWindow*>();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString::fromUtf8("Статистика по сериям"));
    QCOMPARE(Lines(window), QString::fromUtf8("2=2.000 1=5.000 Всего=3.000"));
    QCOMPARE(CellText(window->Table(), 2, static_cast<int>(StatsColumn::Invalid)), QString("1"));
    QVERIFY(window->findChild<QLabel*>("StatisticsNotValid")->text().contains("1"));
    // A second click brings the same window back.
    main.Statistics->trigger();
    QCOMPARE(main.findChildren<StatisticsWindow*>().size(), 1);
  }

  void followsTheLanguageMenu() {
    MainWindow main;
    FillTable(main.Grid(), kRows);
    main.Statistics->trigger();
    auto* window = main.findChild<StatisticsWindow*>();
    struct LangCase {
      QAction* item;
      const char* title;
      const char* heading;
      const char* total;
    };
    const LangCase cases[] = {{main.Lang1, "Series statistics", "Series", "Total"},
                              {main.Lang0, "Статистика по сериям", "Серия", "Всего"}};
    for (const LangCase& c : cases) {
      c.item->trigger();
      QCOMPARE(window->windowTitle(), QString::fromUtf8(c.title));
      QCOMPARE(main.Statistics->text(), QString::fromUtf8(c.title));
      QCOMPARE(window->Table()->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8(c.heading));
      QCOMPARE(CellText(window->Table(), 2, 0), QString::fromUtf8(c.total));
    }
  }

  void followsReadsDeletionsAndSorts() {
    MainWindow main;
    FillTable(main.Grid(), kRows);
    main.Statistics->trigger();
    auto* window = main.findChild<StatisticsWindow*>();
    QCOMPARE(Lines(window), QString::fromUtf8("2=2.000 1=5.000 Всего=3.000"));

    main.Grid().RemoveRow(1);  // series 2 keeps only 3.00
    QTRY_COMPARE(Lines(window), QString::fromUtf8("2=3.000 1=5.000 Всего=4.000"));

    SortGrid(main.Grid(), 3, 1);  // by series, ascending: series 1 comes first
    QTRY_COMPARE(Lines(window), QString::fromUtf8("1=5.000 2=3.000 Всего=4.000"));

    FillTable(main.Grid(), {{"1", "09:00:00", "02.02.2024", "9", "1", "Сталь", "2.50", "5900"}});
    QTRY_COMPARE(Lines(window), QString::fromUtf8("9=2.500 Всего=2.500"));

    main.Grid().SetCell(6, 1, "4.50");  // a cell edited in place
    QTRY_COMPARE(Lines(window), QString::fromUtf8("9=4.500 Всего=4.500"));
  }

  void copiesTabSeparatedLines() {
    MainWindow main;
    FillTable(main.Grid(), kRows);
    main.Statistics->trigger();
    auto* window = main.findChild<StatisticsWindow*>();
    main.Lang1->trigger();
    QApplication::clipboard()->clear();
    QTest::mouseClick(window->CopyButton(), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    QCOMPARE(lines.size(), 5);  // heading, two series, total, and the empty text after the last CR LF
    QVERIFY(lines[0].startsWith("Series\tMaterial\tSpeed Sound, m/s\tn\tnot valid\tMean, mm"));
    QCOMPARE(lines[1], QString::fromUtf8(
                           "2\tБетон\t4000\t2\t0\t2.000\t1.00\t3.00\t2.00\t1.414\t70.7\t"
                           "01.02.2024 10:00:00\t01.02.2024 10:00:01\t"));
    QVERIFY(lines[3].startsWith(QString::fromUtf8("Total\tБетон\t4000\t3\t1\t3.000\t1.00\t5.00\t4.00\t2.000\t66.7\t")));
    QCOMPARE(lines[4], QString());
  }

  void chartShowsTheChosenSeriesAndSelectsClickedRows() {
    // Series 4: nineteen 5.00 and one 9.00 (mean 5.2, s 0.894: 9.00 lies beyond 3 s);
    // series 6: three measurements.
    std::vector<Cells> rows;
    for (int i = 0; i < 20; ++i) {
      rows.push_back({std::to_string(i + 1), "10:00:00", "01.02.2024", "4", std::to_string(i + 1), "Бетон",
                      i == 12 ? "9.00" : "5.00", "4000"});
    }
    for (int i = 0; i < 3; ++i) {
      rows.push_back({std::to_string(21 + i), "11:00:00", "01.02.2024", "6", std::to_string(i + 1), "Бетон",
                      std::to_string(2 + i) + ".00", "4000"});
    }
    MainWindow main;
    FillTable(main.Grid(), rows);
    main.Statistics->trigger();
    auto* window = main.findChild<StatisticsWindow*>();
    SeriesChart* chart = window->Chart();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    struct Choice {
      std::vector<int> lines;      // selected statistics lines
      std::vector<int> counts;     // points of each series shown
      int outliers;
    };
    const Choice choices[] = {{{0}, {20}, 1}, {{1}, {3}, 0}, {{0, 1}, {20, 3}, 1}, {{2}, {}, 0}};
    for (const Choice& c : choices) {
      window->Table()->clearSelection();
      for (int line : c.lines) {
        window->Table()->selectionModel()->select(window->Table()->model()->index(line, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
      }
      std::vector<int> counts;
      for (const SeriesChart::Series& shown : chart->Shown()) counts.push_back(static_cast<int>(shown.points.rows.size()));
      QCOMPARE(counts, c.counts);
      QCOMPARE(chart->OutlierCount(), c.outliers);
    }

    window->Table()->selectRow(0);
    for (int index : {12, 3, 19}) {
      QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, chart->PointPosition(0, index).toPoint());
      QCOMPARE(main.Grid().Selection().top, index + 1);
      QCOMPARE(main.Grid().Selection().bottom, index + 1);
    }
    // Far from every point: the selection stays.
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, QPoint(chart->width() / 2, 2));
    QCOMPARE(main.Grid().Selection().top, 20);
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::StatisticsWindowTest)
#include "statistics_window_test.moc"
