// How long the window is blocked per recovery copy of a large table: the copy's
// bytes are made in slices on the UI thread (each one turn of the event loop) and
// written on the writer's thread. Reports the slices of one copy after a change:
// their count, the longest and the mean, and the time until the file is on disk.
// Usage: recovery_copy_bench [ROWS]   (offscreen unless QT_QPA_PLATFORM is set)
#include <time.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/safety_net.h"
#include "realistic_table.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// This thread's processor time in ms: what the slice itself costs, without the time
// other processes on a busy machine take from it.
double ThreadCpuMs() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int rows = argc > 1 ? std::stoi(argv[1]) : 1000000;
  QApplication app(argc, argv);
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
  rz47::MainWindow form;
  rz47::bench::FillRealisticTable(form.Grid(), rows);
  rz47::SafetyNet net(form);
  form.show();
  app.processEvents();

  for (int copy = 1; copy <= 3; ++copy) {
    form.Grid().SetCell(6, copy, "1,00");  // a change: the next copy is due
    std::vector<double> slices;
    std::vector<double> cpu;
    const auto start = Clock::now();
    for (bool done = false; !done;) {
      const auto before = Clock::now();
      const double cpuBefore = ThreadCpuMs();
      done = net.WriteStep();
      cpu.push_back(ThreadCpuMs() - cpuBefore);
      slices.push_back(Ms(Clock::now() - before));
    }
    const auto encoded = Clock::now();
    net.FinishWrites();
    const auto written = Clock::now();
    double sum = 0;
    for (double s : slices) sum += s;
    std::printf(
        "copy %d of %d rows: %zu slices, window blocked at most %.2f ms per slice (mean %.2f ms; "
        "processor time at most %.2f ms); bytes ready after %.0f ms, file on disk after %.0f ms\n",
        copy, rows, slices.size(), *std::max_element(slices.begin(), slices.end()), sum / slices.size(),
        *std::max_element(cpu.begin(), cpu.end()), Ms(encoded - start), Ms(written - start));
  }
  return 0;
}
