// The "Series statistics" window: one line per series of the main table and a total
// line, in the language of the language menu. It follows the main table: when the
// rows' texts change (a read, a deletion, an edit) the figures are computed again
// from a snapshot of the table, on a worker thread for a large table ("Computing…"
// shows meanwhile, and a newer change supersedes a computation under way); when only
// the rows' order changes (a sort, a dragged row) nothing is computed again: the
// lines and the chart follow their first rows through the grid's row origins.
// Copying gives the lines as TAB-separated text with CR LF line ends, as the main
// table's copy does. Below the lines, the chart of the chosen series; clicking one of
// its points asks for that row in the main table (RowChosen). It opens centred over
// its parent, and Escape closes it. GUI thread only; the model and the language
// setting must outlive the window.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/language.h"
#include "table/series_lines.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;

namespace rz47 {

class GridModel;
class SeriesChart;
class StatisticsComputer;
class StatsTableModel;

class StatisticsWindow : public QWidget {
  Q_OBJECT
 public:
  // The window relabels itself whenever `language` is set.
  StatisticsWindow(GridModel& grid, LanguageSetting& language, QWidget* parent = nullptr);
  ~StatisticsWindow() override;

  // Shows the texts of the current language.
  void SetLang();
  // Brings the figures up to date with the grid: computes them when the texts
  // changed since the last computation, else only follows the rows' order.
  void Refresh();

  // Tables of at least this many rows are computed on the worker thread (smaller
  // ones at once: it takes less than a frame).
  void SetWorkerFromRows(int rows) { workerFromRows_ = rows; }
  bool Computing() const { return computing_; }
  // The figures shown (null before the first result).
  const SeriesLines* Lines() const { return lines_.get(); }
  SeriesStatsRow Total() const;
  // Computations the worker thread finished (superseded ones do not finish).
  int WorkerComputations() const;

  QTableView* Table() const { return table_; }
  QPushButton* CopyButton() const { return copyButton_; }
  QLabel* StatusLabel() const { return statusLabel_; }
  SeriesChart* Chart() const { return chart_; }
  // The whole table as the clipboard gets it (UTF-8).
  QString CopyText() const;
  void CopyToClipboard();

 signals:
  void RowChosen(int gridRow);
  // New figures are on show (after a computation or a reorder).
  void FiguresShown();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ScheduleRefresh();
  void OnComputed(std::uint64_t request, std::shared_ptr<SeriesLines> lines);
  void ShowLines(std::shared_ptr<SeriesLines> lines);
  // Takes the rows removed from the grid since lines_ out of its figures, when
  // removals are all that changed; false when the lines must be computed anew.
  bool FollowRemovals();
  // Maps the lines to the grid's present order: their first rows and display order.
  void FollowRowOrder();
  void UpdateStatus();
  void SelectLine(int row);
  // Shows the series of the selected lines (the total line stands for none).
  void UpdateChart();
  // The chart's text alternative: one line of figures for each series it shows.
  QStringList ChartSummaries() const;
  void FitColumns();
  int FirstRowOf(int line) const;

  GridModel& grid_;
  LanguageSetting& language_;
  int languageObserver_ = 0;
  std::unique_ptr<StatisticsComputer> computer_;
  // Owned here and changed in place when rows are removed; the model reads it.
  std::shared_ptr<SeriesLines> lines_;
  std::uint64_t shownRevision_ = 0;      // the grid's content revision of lines_
  std::uint64_t shownEdits_ = 0;         // and its edit revision
  std::uint64_t requestedRevision_ = 0;  // both of the computation under way
  std::uint64_t requestedEdits_ = 0;
  std::uint64_t latestRequest_ = 0;
  bool computing_ = false;
  bool orderChanged_ = false;  // rows moved since the snapshot of lines_ was taken
  bool stale_ = false;         // the grid changed while the window was hidden
  bool placed_ = false;
  bool chartDrawn_ = false;  // UpdateChart ran since this was cleared
  std::vector<SeriesStatsRow> chartFigures_;  // of the series the chart shows
  QSplitter* splitter_ = nullptr;
  int workerFromRows_ = 20000;
  std::vector<int> firstRows_;  // by line: its first grid row now (empty: keyRow)
  StatsTableModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  SeriesChart* chart_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QLabel* invalidLabel_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
};

}  // namespace rz47
