// The series statistics window opened from the main window: its lines, both
// languages through the language menu, copying, following the main table when rows
// are read, deleted and sorted, and the chart of the chosen series whose points
// select their rows in the main table. Large tables: the figures computed on the
// worker thread ("Computing…" meanwhile), newer changes superseding older ones,
// deletions, sorts and edits followed (sorts without computing again), columns wide
// enough for the widest figure anywhere; the window centred over the main window,
// closed by Escape and the close box, and up to date when opened again.
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QScopeGuard>
#include <QTest>
#include <mutex>

#include "app/main_window.h"
#include "app/string_grid_view.h"
#include "platform/cp1251.h"
#include "platform/format_settings.h"
#include "platform/qt/mnemonic_text.h"
#include "table/columns.h"
#include "table/qt/grid_model.h"
#include "table/series_points.h"
#include "table/table_rules.h"
#include "table/series_stats_text.h"
#include "table/sort_grid.h"
#include "tool_test_support.h"
#include "tools/series_chart.h"
#include "tools/statistics_computer.h"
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

// What the window must show for `grid` now: the copy text of figures computed afresh.
QString Expected(const GridData& grid, int lang) {
  return QString::fromStdString(Cp1251ToUtf8(BuildStatsTsv(ComputeSeriesStatistics(grid), lang, "\r\n")));
}

// `rows` rows of `perSeries` measurements a series, over two materials and dates, so
// series numbers recur (two lines each), with thicknesses that vary.
std::vector<Cells> ManyRows(int rows, int perSeries) {
  std::vector<Cells> out;
  out.reserve(rows);
  for (int i = 0; i < rows; ++i) {
    const int series = i / perSeries;
    out.push_back({std::to_string(i + 1), "10:00:00", series % 2 ? "01.02.2024" : "02.02.2024",
                   std::to_string(series / 2 + 1), "1", series % 3 ? "Бетон" : "Сталь",
                   std::to_string(1 + i % 7) + "." + std::to_string(i % 10) + "0", "4000"});
  }
  return out;
}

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
    QCOMPARE(VisibleWords(main.Statistics->text()), QString::fromUtf8("Статистика по сериям"));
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
      QCOMPARE(VisibleWords(main.Statistics->text()), QString::fromUtf8(c.title));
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

  // The chart's text alternative holds the figures of the series it shows, as the
  // table's line gives them; the arrow keys choose a point, described after its
  // series' figures, and Enter selects its row in the main table. Both follow the
  // language menu.
  void chartDescribesTheChosenSeriesAndPoint() {
    const FormatSettings saved = CurrentFormatSettings();
    SetFormatSettings(MakeFormatSettings("dd.MM.yyyy", ','));
    const auto restore = qScopeGuard([&] { SetFormatSettings(saved); });
    MainWindow main;
    FillTable(main.Grid(), kRows);
    main.Statistics->trigger();
    auto* window = main.findChild<StatisticsWindow*>();
    SeriesChart* chart = window->Chart();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(!window->Computing(), 20000);
    // The lines follow the table's order: series 2 first.
    window->Table()->selectRow(1);  // series 1: 5.00 and a NAN
    QCOMPARE(chart->accessibleDescription(),
             QString::fromUtf8("Серия: 1; Материал: Бетон; Скорость звука, м/с: 4000; n: 1; не в счёт: 1; "
                               "Среднее, мм: 5,000; Мин., мм: 5,00; Макс., мм: 5,00; Размах, мм: 0,00; "
                               "Первое измерение: 01.02.2024 10:00:02; Последнее измерение: 01.02.2024 10:00:03"));
    window->Table()->selectRow(0);  // series 2: 1.00 and 3.00
    QVERIFY2(chart->accessibleDescription().startsWith(QString::fromUtf8("Серия: 2; ")), qPrintable(chart->accessibleDescription()));
    QVERIFY(!chart->accessibleDescription().contains(QString::fromUtf8("Серия: 1; ")));
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Right);
    QVERIFY2(chart->accessibleDescription().endsWith(QString::fromUtf8("Выбрана точка 2 из 2: измерение 2, толщина 3,00 мм")),
             qPrintable(chart->accessibleDescription()));
    QTest::keyClick(chart, Qt::Key_Return);
    QCOMPARE(main.Grid().Selection().top, 2);
    QCOMPARE(main.Grid().Selection().bottom, 2);
    main.Lang1->trigger();
    QVERIFY2(chart->accessibleDescription().startsWith(QStringLiteral("Series: 2; Material: ")),
             qPrintable(chart->accessibleDescription()));
    QVERIFY(chart->accessibleDescription().endsWith(QStringLiteral("Chosen point 2 of 2: measurement 2, thickness 3,00 mm")));
    QCOMPARE(chart->accessibleName(), QStringLiteral("Thickness by measurement number"));
  }

  void ctrlTShowsComputingThenTheFigures() {
    MainWindow main;
    FillTable(main.Grid(), ManyRows(25000, 50));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTest::keyClick(main.tableView, Qt::Key_T, Qt::ControlModifier);
    auto* window = main.findChild<StatisticsWindow*>();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QVERIFY(window->Computing());
    QVERIFY(window->StatusLabel()->isVisible());
    QCOMPARE(window->StatusLabel()->text(), QString::fromUtf8("Вычисление…"));
    QCOMPARE(window->Table()->model()->rowCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!window->Computing(), 30000);
    QVERIFY(!window->StatusLabel()->isVisible());
    QCOMPARE(window->Table()->model()->rowCount(), 501);
    QCOMPARE(window->CopyText(), Expected(main.Grid(), 0));

    main.Lang1->trigger();
    main.Grid().SetCell(6, 3, "9.99");
    window->Refresh();  // what the change's signal asks for on the next pass of the loop
    QVERIFY(window->Computing());
    QCOMPARE(window->StatusLabel()->text(), QString("Computing…"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->Computing(), 30000);
    QCOMPARE(window->CopyText(), Expected(main.Grid(), 1));
  }

  void aNewerRequestSupersedesTheOneUnderWay() {
    // A large table first, then two small ones at once: the first is abandoned, the
    // second replaced while waiting; only the newest is computed to its end.
    GridData large(kStandardColCount, 300001);
    const std::vector<std::string_view> row{"1", "10:00:00", "01.02.2024", "1", "1", "x", "1.00", "4000"};
    for (int r = 1; r < large.RowCount(); ++r) large.SetRow(r, row);
    GridData small(kStandardColCount, 3);
    small.SetRow(1, row);
    small.SetRow(2, {"2", "10:00:00", "01.02.2024", "1", "1", "x", "3.00", "4000"});
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::int64_t>> delivered;  // request, n
    {
      StatisticsComputer computer([&](std::uint64_t request, std::shared_ptr<const SeriesLines> lines) {
        const std::lock_guard lock(mutex);
        delivered.emplace_back(request, lines->total.n);
      });
      computer.Request(large.Snapshot(), CurrentFormatSettings());
      computer.Request(large.Snapshot(), CurrentFormatSettings());
      const std::uint64_t newest = computer.Request(small.Snapshot(), CurrentFormatSettings());
      QTRY_VERIFY_WITH_TIMEOUT(computer.Completed() > 0, 30000);
      QTest::qWait(50);
      QCOMPARE(computer.Completed(), 1);
      const std::lock_guard lock(mutex);
      QCOMPARE(delivered.size(), std::size_t{1});
      QCOMPARE(delivered[0].first, newest);
      QCOMPARE(delivered[0].second, std::int64_t{2});
    }
    // A window: changes in a burst show their figures once, those of the last.
    GridModel model(small);
    LanguageSetting language;
    StatisticsWindow window(model, language);
    window.SetWorkerFromRows(0);
    QSignalSpy shown(&window, &StatisticsWindow::FiguresShown);
    for (const char* value : {"5.00", "7.00", "11.00"}) {
      small.SetCell(6, 1, value);
      window.Refresh();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!window.Computing(), 30000);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(window.Total().mean, 7.0);
  }

  // Deletions and sorts are followed in the window without computing the table anew
  // (a deletion takes its row out of the figures); an edit is computed on the worker.
  void followsDeletionsAndSortsAndComputesEditsOnTheWorker() {
    MainWindow main;
    GridData& grid = main.Grid();
    // Series 3 recurs with another material (two lines); series 5 has one row.
    FillTable(grid, {
                        {"1", "10:00:00", "01.02.2024", "3", "1", "Бетон", "1.00", "4000"},
                        {"2", "10:00:01", "01.02.2024", "5", "1", "Бетон", "7.00", "4000"},
                        {"3", "10:00:02", "01.02.2024", "3", "2", "Бетон", "3.00", "4100"},
                        {"4", "10:00:03", "01.02.2024", "3", "3", "Сталь", "2.00", "5900"},
                        {"5", "10:00:04", "01.02.2024", "4", "1", "Бетон", "6.00", "4000"},
                        {"6", "10:00:05", "01.02.2024", "4", "2", "Бетон", "NAN", "4000"},
                        {"7", "10:00:06", "01.02.2024", "3", "4", "Бетон", "5.00", "4000"},
                        {"8", "10:00:07", "01.02.2024", "4", "3", "Бетон", "4.00", "4000"},
                    });
    main.Statistics->trigger();
    auto* window = main.findChild<StatisticsWindow*>();
    window->SetWorkerFromRows(0);
    const auto removeRow = [&grid](int row) {
      grid.SetSelection({1, row, grid.ColCount() - 1, row});
      DeleteSelectedRow(grid);
    };
    struct Step {
      const char* what;
      std::function<void()> apply;
      bool computesAnew;
    };
    const Step steps[] = {
        {"the first row deleted", [&] { removeRow(1); }, false},
        {"sorted by thickness, descending", [&] { SortGrid(grid, 6, -1); }, false},
        {"the only row of series 5 deleted", [&] { removeRow(1); }, false},
        {"sorted by series", [&] { SortGrid(grid, 3, 1); }, false},
        {"a row dragged", [&] { grid.MoveRow(1, 5); }, false},
        {"the steel row deleted: series 3 no longer recurs", [&] {
           for (int r = 1; r < grid.RowCount(); ++r) {
             if (grid.Cell(7, r) == "5900") return removeRow(r);
           }
         }, false},
        {"a thickness edited", [&] { grid.SetCell(6, 2, "8.50"); }, true},
        {"the last row deleted", [&] { removeRow(grid.RowCount() - 1); }, false},
    };
    for (const Step& step : steps) {
      const int computed = window->WorkerComputations();
      step.apply();
      QTRY_COMPARE_WITH_TIMEOUT(window->CopyText(), Expected(grid, 0), 30000);
      QVERIFY2(!window->Computing(), step.what);
      QCOMPARE(window->WorkerComputations() != computed, step.computesAnew);
      // The chart of the first line shows that group's rows in the table's order now.
      window->Table()->selectionModel()->select(window->Table()->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      const SeriesStatistics fresh = ComputeSeriesStatistics(grid);
      QVERIFY2(!window->Chart()->Shown().empty(), step.what);
      QCOMPARE(window->Chart()->Shown()[0].points.rows, CollectSeriesPoints(grid, fresh.series[0]).rows);
    }
  }

  void closedByEscapeAndTheCloseBoxAndUpToDateWhenOpenedAgain() {
    MainWindow main;
    FillTable(main.Grid(), kRows);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const std::function<void(StatisticsWindow*)> ways[] = {
        [](StatisticsWindow* w) { QTest::keyClick(w->Table(), Qt::Key_Escape); },
        [](StatisticsWindow* w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](StatisticsWindow* w) { QVERIFY(w->close()); },
    };
    int removed = 0;
    // The offscreen platform leaves a closed window active; a desktop gives the
    // activation back to the main window, as this does.
    const auto backToMain = [&main] {
      QApplication::setActiveWindow(&main);
      return QTest::qWaitForWindowActive(&main);
    };
    for (const auto& closeIt : ways) {
      QVERIFY(backToMain());
      QTest::keyClick(main.tableView, Qt::Key_T, Qt::ControlModifier);
      auto* window = main.findChild<StatisticsWindow*>();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      window->activateWindow();
      QCOMPARE(window->CopyText(), Expected(main.Grid(), 0));
      closeIt(window);
      QVERIFY(!window->isVisible());
      // Changes while it is closed are computed when it opens again.
      if (main.Grid().RowCount() > 2) {
        main.Grid().RemoveRow(1);
        ++removed;
      }
      QTest::qWait(20);
    }
    QCOMPARE(removed, 3);
    QVERIFY(backToMain());
    QTest::keyClick(main.tableView, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(main.findChildren<StatisticsWindow*>().size(), 1);
    QCOMPARE(main.findChild<StatisticsWindow*>()->CopyText(), Expected(main.Grid(), 0));
  }

  void opensCentredOverTheMainWindow() {
    MainWindow main;
    FillTable(main.Grid(), kRows);
    main.setGeometry(260, 180, 900, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.Statistics->trigger();
    auto* window = main.findChild<StatisticsWindow*>();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QPoint offset = window->frameGeometry().center() - main.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("off by %1, %2").arg(offset.x()).arg(offset.y())));
  }

  void columnsHoldTheWidestFigureWhereverItsLineIs() {
    // A thousand one-row series; the widest mean and count sit in the middle lines,
    // far from the first and last lines.
    std::vector<Cells> rows;
    for (int i = 0; i < 1000; ++i) {
      rows.push_back({std::to_string(i + 1), "10:00:00", "01.02.2024", std::to_string(i + 1), "1", "Бетон",
                      i == 517 ? "-98765432.25" : "1.00", "4000"});
    }
    for (int i = 0; i < 1234; ++i) rows.push_back({"x", "10:00:00", "01.02.2024", "600", "1", "Бетон", "2.00", "4000"});
    MainWindow main;
    FillTable(main.Grid(), rows);
    main.Statistics->trigger();
    auto* window = main.findChild<StatisticsWindow*>();
    QTableView* table = window->Table();
    QFont bold = table->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    struct Widest {
      StatsColumn column;
      int line;
    };
    for (const Widest& w : {Widest{StatsColumn::Mean, 517}, Widest{StatsColumn::Min, 517}, Widest{StatsColumn::Count, 599}}) {
      const int col = static_cast<int>(w.column);
      const QString text = CellText(table, w.line, col);
      QVERIFY(text.size() >= 4);
      QVERIFY2(table->columnWidth(col) > metrics.horizontalAdvance(text), qPrintable(text));
    }
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::StatisticsWindowTest)
#include "statistics_window_test.moc"
