// MainWindow: the series statistics window, opened from the Edit menu (Ctrl+T). One
// window at a time; it stays open beside the table and follows it.
#include <QAction>
#include <QMenu>

#include "app/export_preferences.h"
#include "app/main_window.h"
#include "app/string_grid_view.h"
#include "table/qt/grid_model.h"
#include "platform/cp1251.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "table/table_texts.h"
#include "table/series_stats_text.h"
#include "tools/statistics_window.h"

namespace rz47 {

// The caption is left empty here; SetStatisticsLang writes it.
void MainWindow::AddStatisticsItem(QMenu* menu) {
  Statistics = menu->addAction(QString());
  Statistics->setObjectName(QStringLiteral("Statistics"));
  Statistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(Statistics, &QAction::triggered, this, &MainWindow::StatisticsClick);
}

// The check mark starts from the export preferences file. Each toggle saves the new value at once,
// and a failure only shows a warning.
void MainWindow::AddStatisticsSheetItem(QMenu* menu) {
  statisticsSheetAction = menu->addAction(QString());
  statisticsSheetAction->setObjectName(QStringLiteral("statisticsSheetAction"));
  statisticsSheetAction->setCheckable(true);
  statisticsSheetAction->setChecked(LoadExportPreferences(ExportPreferencesFile()).statisticsSheet);
  connect(statisticsSheetAction, &QAction::toggled, this, [this](bool on) {
    const int lang = language_.Index();
    if (FileResult saved = SaveExportPreferences(ExportPreferencesFile(), {on}, lang); !saved) {
      ShowMessageBox(Utf8ToCp1251(saved.message), Text(table_texts::kWarning, lang), kMbStopOk, lang);
    }
  });
}

// The current language is paired with the check mark, so an export uses the window's language.
ExportOptions MainWindow::CurrentExportOptions() const {
  return {.statisticsSheet = statisticsSheetAction->isChecked(), .lang = language_.Index()};
}

void MainWindow::SetStatisticsLang(int lang) {
  statisticsSheetAction->setText(QText(kStatisticsSheetItem, lang));
  // An open statistics window observes the language itself.
  Statistics->setText(QText(stats_texts::kTitle, lang));
}

// findChild finds a statistics window already among the children, so at most one exists. An
// existing window is refreshed instead of rebuilt, and RowChosen is connected only once, when the
// window is created.
void MainWindow::StatisticsClick() {
  auto* window = findChild<StatisticsWindow*>();
  if (window == nullptr) {
    window = new StatisticsWindow(*model_, language_, this);
    connect(window, &StatisticsWindow::RowChosen, this, &MainWindow::ShowTableRow);
  } else {
    window->Refresh();
  }
  window->show();
  window->raise();
  window->activateWindow();
}

// Grid row 0 is the heading, so rows from 1 to RowCount-1 are accepted. The selection spans
// columns 1 through the last, leaving out the row numbers. The view's rows start one below the
// grid's: grid row 1 is view row 0.
void MainWindow::ShowTableRow(int row) {
  if (row < 1 || row >= grid_.RowCount()) return;
  grid_.SetSelection({1, row, grid_.ColCount() - 1, row});
  tableView->ShowGridSelection();
  tableView->scrollTo(model_->index(row - 1, 0));
}

}  // namespace rz47
