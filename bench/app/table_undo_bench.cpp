// Undo and Redo on a table of ROWS realistic rows (default 1,000,000): a row deletion
// and a sort, each made once and then undone and redone several times.
//   core:   the edit alone on the grid (no window), median of the rounds
//   window: Ctrl+Z / Ctrl+Shift+Z typed into the main window, until its event loop is
//           idle again (views, the model's reset and the sort arrow included)
//   held:   what the recorded step keeps (its own count of bytes), and the growth of
//           the resident size the step leaves behind
//   peak:   the highest resident size above the table alone while undoing and redoing
// Usage: table_undo_bench [ROWS]   (offscreen unless QT_QPA_PLATFORM is set)
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTest>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../archive/process_memory.h"
#include "../archive/realistic_table.h"
#include "app/main_window.h"
#include "app/string_grid_view.h"
#include "app/table_history.h"
#include "table/table_edits.h"

namespace {

using rz47::bench::MemoryMb;

// Starts a new peak from the present resident size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents);
}

double Ms(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

constexpr int kRounds = 7;

struct Figures {
  double madeMs = 0;
  double coreUndoMs = 0, coreRedoMs = 0;
  double windowUndoMs = 0, windowRedoMs = 0;
  double heldMb = 0;
  double residentGrowthMb = 0;
  double peakAboveTableMb = 0;
};

// The edit on a grid of its own, without any window.
void TimeCore(rz47::GridData& grid, const std::function<std::unique_ptr<rz47::TableEdit>(rz47::GridData&)>& make,
              Figures& figures) {
  std::unique_ptr<rz47::TableEdit> edit = make(grid);
  std::vector<double> undo, redo;
  for (int i = 0; i < kRounds; ++i) {
    undo.push_back(Ms([&] { edit->Undo(grid); }));
    redo.push_back(Ms([&] { edit->Redo(grid); }));
  }
  figures.coreUndoMs = Median(undo);
  figures.coreRedoMs = Median(redo);
}

// The change made through the window, then undone and redone by keys.
void TimeWindow(rz47::MainWindow& form, const std::function<void()>& change, Figures& figures) {
  malloc_trim(0);
  const double table = MemoryMb("VmRSS");
  const std::size_t heldBefore = form.History().HeldBytes();
  figures.madeMs = Ms([&] {
    change();
    Settle();
  });
  malloc_trim(0);
  figures.residentGrowthMb = MemoryMb("VmRSS") - table;
  figures.heldMb = static_cast<double>(form.History().HeldBytes() - heldBefore) / (1024.0 * 1024.0);
  ResetPeak();
  const double base = MemoryMb("VmRSS");
  std::vector<double> undo, redo;
  for (int i = 0; i < kRounds; ++i) {
    undo.push_back(Ms([&] {
      QTest::keyClick(form.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
      Settle();
    }));
    redo.push_back(Ms([&] {
      QTest::keyClick(form.windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      Settle();
    }));
  }
  figures.peakAboveTableMb = MemoryMb("VmHWM") - base;
  figures.windowUndoMs = Median(undo);
  figures.windowRedoMs = Median(redo);
}

void Print(const char* name, const Figures& f) {
  std::printf("%-7s made %7.1f ms | core undo %6.2f ms, redo %6.2f ms | window undo %6.1f ms, redo %6.1f ms | "
              "held %6.3f MB, resident +%5.1f MB | peak while undoing/redoing +%5.1f MB\n",
              name, f.madeMs, f.coreUndoMs, f.coreRedoMs, f.windowUndoMs, f.windowRedoMs, f.heldMb, f.residentGrowthMb,
              f.peakAboveTableMb);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int rows = argc > 1 ? std::stoi(argv[1]) : 1000000;
  QApplication app(argc, argv);

  Figures deletion, sort;
  {
    rz47::GridData grid(8, 2);
    rz47::bench::FillRealisticTable(grid, rows);
    grid.SetSelection({0, rows / 3, 7, rows / 3});
    TimeCore(grid, rz47::DeleteSelectedRowEdit, deletion);
    TimeCore(grid, [](rz47::GridData& g) { return rz47::SortGridEdit(g, 6, -1); }, sort);
  }
  malloc_trim(0);

  rz47::MainWindow form;
  rz47::bench::FillRealisticTable(form.Grid(), rows);
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) {
    std::fprintf(stderr, "the window did not become active\n");
    return 1;
  }
  Settle();
  TimeWindow(form, [&] {
    form.Grid().SetSelection({0, rows / 3, 7, rows / 3});
    form.DeleteClick();
  }, deletion);
  // A heading click on the thickness column, as the user sorts.
  TimeWindow(form, [&] {
    QHeaderView* h = form.tableView->horizontalHeader();
    const QPoint at(h->sectionViewportPosition(5) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  }, sort);

  std::printf("%d rows, table alone %.0f MB resident\n", rows, MemoryMb("VmRSS"));
  Print("delete", deletion);
  Print("sort", sort);
  return 0;
}
