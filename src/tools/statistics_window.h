// The "Series statistics" window: one line per series of the main table and a total
// line, in the language of the language menu. It follows the main table: whenever
// the grid model says rows were read, deleted, moved or sorted, the figures are
// computed again (once per pass of the event loop, however many signals came).
// Copying gives the lines as TAB-separated text with CR LF line ends, as the main
// table's copy does. Below the lines, the chart of the chosen series; clicking one of
// its points asks for that row in the main table (RowChosen). GUI thread only; the
// model and the language setting must outlive the window.
#pragma once

#include <QWidget>

#include "platform/language.h"
#include "table/series_stats.h"

class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace rz47 {

class GridModel;
class SeriesChart;
class StatsTableModel;

class StatisticsWindow : public QWidget {
  Q_OBJECT
 public:
  // The window relabels itself whenever `language` is set.
  StatisticsWindow(GridModel& grid, LanguageSetting& language, QWidget* parent = nullptr);
  ~StatisticsWindow() override;

  // Shows the texts of the current language.
  void SetLang();
  // Computes the figures from the grid now.
  void Refresh();

  const SeriesStatistics& Statistics() const { return stats_; }
  QTableView* Table() const { return table_; }
  QPushButton* CopyButton() const { return copyButton_; }
  SeriesChart* Chart() const { return chart_; }
  // The whole table as the clipboard gets it (UTF-8).
  QString CopyText() const;
  void CopyToClipboard();

 signals:
  void RowChosen(int gridRow);

 private:
  void ScheduleRefresh();
  // Shows the series of the selected lines (the total line stands for none).
  void UpdateChart();
  void FitColumns();

  GridModel& grid_;
  LanguageSetting& language_;
  int languageObserver_ = 0;
  SeriesStatistics stats_;
  StatsTableModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  SeriesChart* chart_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QLabel* invalidLabel_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
};

}  // namespace rz47
