// The statistics window end to end on a large merged archive: the main window holds
// ROWS realistic rows (one statistics line per row, nearly), Ctrl+T is typed into
// it, and the time runs until the statistics window has painted the figures. Then
// a sort and a row deletion of the main table, each timed as the UI thread is held
// (until the event loop is idle again) without the window and with it, and how long
// after the deletion the new figures are painted. Memory: resident size of the table
// alone, and the peak above it while the window opens and while it follows the
// sorts and deletions.
// Usage: statistics_open_bench [ROWS]   (offscreen unless QT_QPA_PLATFORM is set)
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../archive/process_memory.h"
#include "../archive/realistic_table.h"
#include "app/main_window.h"
#include "app/string_grid_view.h"
#include "table/sort_grid.h"
#include "table/table_rules.h"
#include "tools/statistics_window.h"

namespace {

using rz47::bench::MemoryMb;

// Starts a new peak from the present resident size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Runs the event loop until nothing is left to do now.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents);
}

// Counts paints of a widget that come after `armed` was set.
class PaintWatch : public QObject {
 public:
  bool armed = false;
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && armed) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// Waits (running the event loop, asleep between events) until `done`, at most 60 s.
// A spinning wait would take the core the worker thread needs.
template <class Done>
void WaitFor(Done done) {
  QElapsedTimer limit;
  limit.start();
  QTimer tick;  // wakes the loop now and then, should no event come
  tick.start(50);
  while (!done() && limit.elapsed() < 60000) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct Ops {
  double sortMs = 0;
  double deleteMs = 0;
};

// A sort (descending, then ascending, so each one moves rows) and a deletion of the
// first data row, as the table's menu does them; each held the UI thread until idle.
Ops SortAndDelete(rz47::MainWindow& form, int direction) {
  Ops ops;
  QElapsedTimer timer;
  timer.start();
  rz47::SortGrid(form.Grid(), 6, direction);  // by thickness
  Settle();
  ops.sortMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  form.Grid().SetSelection({1, 1, form.Grid().ColCount() - 1, 1});
  timer.restart();
  rz47::DeleteSelectedRow(form.Grid());
  Settle();
  ops.deleteMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  return ops;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int rows = argc > 1 ? std::stoi(argv[1]) : 1000000;
  QApplication app(argc, argv);
  rz47::MainWindow form;
  rz47::bench::FillRealisticTable(form.Grid(), rows);
  form.show();
  Settle();
  const Ops without = SortAndDelete(form, -1);
  malloc_trim(0);
  const double table = MemoryMb("VmRSS");

  // Ctrl+T typed into the main table, until the window has painted its figures.
  ResetPeak();
  PaintWatch watch;
  bool shown = false;
  QElapsedTimer timer;
  timer.start();
  QTest::keyClick(form.tableView, Qt::Key_T, Qt::ControlModifier);
  auto* window = form.findChild<rz47::StatisticsWindow*>();
  if (window == nullptr) {
    std::fprintf(stderr, "Ctrl+T opened no statistics window\n");
    return 1;
  }
  const qint64 created = timer.elapsed();
  QObject::connect(window, &rz47::StatisticsWindow::FiguresShown, [&] {
    shown = true;
    watch.armed = true;
  });
  window->Table()->viewport()->installEventFilter(&watch);
  if (window->Lines() != nullptr && !window->Computing()) watch.armed = shown = true;
  WaitFor([&] { return watch.painted; });
  const qint64 painted = timer.elapsed();
  const double openPeak = MemoryMb("VmHWM");
  const int lines = window->Table()->model()->rowCount() - 1;

  ResetPeak();
  const Ops with = SortAndDelete(form, 1);
  // A deletion is taken out of the figures before the UI is idle again (in the time
  // above); figures computed on the worker instead would be painted how long after?
  qint64 figuresAfterDelete = 0;
  if (window->Computing()) {
    watch.armed = watch.painted = false;
    shown = false;
    timer.restart();
    WaitFor([&] { return !window->Computing() && watch.painted; });
    figuresAfterDelete = timer.elapsed();
  }
  const double followPeak = MemoryMb("VmHWM");

  std::printf("rows %d, lines %d: window created after %lld ms, painted with figures after %lld ms; "
              "sort %.0f ms without the window, %.0f ms with it; delete %.0f ms without, %.0f ms with "
              "(new figures painted %lld ms later); table alone %.0f MB, peak opening %.0f MB (+%.0f MB), "
              "peak following %.0f MB (+%.0f MB)\n",
              rows, lines, static_cast<long long>(created), static_cast<long long>(painted), without.sortMs,
              with.sortMs, without.deleteMs, with.deleteMs, static_cast<long long>(figuresAfterDelete), table,
              openPeak, openPeak - table, followPeak, followPeak - table);
  return 0;
}
