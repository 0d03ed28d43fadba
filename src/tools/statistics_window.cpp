#include "tools/statistics_window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/cp1251.h"
#include "platform/format_settings.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "platform/text_pair.h"
#include "table/columns.h"
#include "table/qt/grid_model.h"
#include "table/series_points.h"
#include "table/series_stats_text.h"
#include "tools/accessible_names.h"
#include "tools/series_chart.h"
#include "tools/statistics_computer.h"
#include "tools/stats_table_model.h"
#include "tools/tool_widgets.h"

namespace rz47 {

namespace stats_window_texts {
inline constexpr TextPair kCopy{"Копировать", "Copy"};
inline constexpr TextPair kComputing{"Вычисление…", "Computing…"};
inline constexpr TextPair kMeasurementNumber{"Номер измерения в серии", "Measurement number in the series"};
inline constexpr TextPair kNotValidNote{
    "Строк не в счёт: %1 (толщина пуста, NAN/INF или не читается как число)",
    "Rows not valid: %1 (thickness empty, NAN/INF or not a number)"};
inline constexpr TextPair kTableAndChart{"Таблица и график", "Table and chart"};
}  // namespace stats_window_texts

StatisticsWindow::StatisticsWindow(GridModel& grid, LanguageSetting& language, QWidget* parent)
    : QWidget(parent, Qt::Window), grid_(grid), language_(language) {
  setObjectName(QStringLiteral("StatisticsWindow"));
  model_ = new StatsTableModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("StatisticsTable"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  // Every line is as high as the others: the view need not ask a million of them.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(Scaled(kDefaultRowHeight));
  table_->horizontalHeader()->setStretchLastSection(true);
  copyButton_ = new QPushButton(this);
  copyButton_->setObjectName(QStringLiteral("StatisticsCopy"));
  invalidLabel_ = new QLabel(this);
  invalidLabel_->setObjectName(QStringLiteral("StatisticsNotValid"));
  statusLabel_ = new QLabel(this);
  statusLabel_->setObjectName(QStringLiteral("StatisticsStatus"));
  statusLabel_->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(statusLabel_);
  buttons->addWidget(invalidLabel_, 1);
  buttons->addWidget(copyButton_);
  chart_ = new SeriesChart(this);
  splitter_ = new QSplitter(Qt::Vertical, this);
  auto* splitter = splitter_;
  splitter->addWidget(table_);
  splitter->addWidget(chart_);
  auto* layout = new QVBoxLayout(this);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &StatisticsWindow::UpdateChart);
  connect(chart_, &SeriesChart::RowClicked, this, &StatisticsWindow::RowChosen);

  connect(copyButton_, &QPushButton::clicked, this, &StatisticsWindow::CopyToClipboard);
  auto* copyKey = new QShortcut(QKeySequence::Copy, this);
  copyKey->setContext(Qt::WindowShortcut);
  connect(copyKey, &QShortcut::activated, this, &StatisticsWindow::CopyToClipboard);
  auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  closeKey->setContext(Qt::WindowShortcut);
  connect(closeKey, &QShortcut::activated, this, &QWidget::close);

  // Results come on the worker thread; they are shown on this one, and never after
  // the window is gone (the queued call dies with its context object).
  computer_ = std::make_unique<StatisticsComputer>([this](std::uint64_t request, std::shared_ptr<SeriesLines> lines) {
    QMetaObject::invokeMethod(
        this, [this, request, lines = std::move(lines)]() mutable { OnComputed(request, std::move(lines)); },
        Qt::QueuedConnection);
  });

  // A read fills the table cell by cell: refresh once after a burst of signals, and
  // on a large table seldom enough that a running read is not slowed down.
  refreshTimer_ = new QTimer(this);
  refreshTimer_->setSingleShot(true);
  refreshTimer_->setInterval(0);
  connect(refreshTimer_, &QTimer::timeout, this, &StatisticsWindow::Refresh);
  const auto rowsChanged = [this] {
    orderChanged_ = true;
    ScheduleRefresh();
  };
  connect(&grid_, &QAbstractItemModel::modelReset, this, rowsChanged);
  connect(&grid_, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
  connect(&grid_, &QAbstractItemModel::rowsInserted, this, rowsChanged);
  connect(&grid_, &QAbstractItemModel::rowsMoved, this, rowsChanged);
  connect(&grid_, &QAbstractItemModel::layoutChanged, this, rowsChanged);
  connect(&grid_, &QAbstractItemModel::dataChanged, this, &StatisticsWindow::ScheduleRefresh);

  resize(Scaled(1100), Scaled(640));
  SetLang();
  KeepTitleWhole(*this);
  Refresh();
  languageObserver_ = language_.Observe([this](int) { SetLang(); });
}

StatisticsWindow::~StatisticsWindow() {
  language_.Forget(languageObserver_);
  computer_.reset();  // no result may arrive from here on
  grid_.Grid().StopTrackingRowOrigins();
}

void StatisticsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!placed_ && parentWidget() != nullptr) {
    placed_ = true;
    const QRect over = parentWidget()->window()->frameGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(over.center());
    move(frame.topLeft());
  }
  if (stale_) Refresh();
}

void StatisticsWindow::ScheduleRefresh() {
  if (!isVisible() && lines_ != nullptr) {
    stale_ = true;  // computed when the window is shown again
    return;
  }
  if (refreshTimer_->isActive()) return;
  // Removals and moves are followed without reading the table: no reason to wait as
  // after a computation (the next one sets its own pause again).
  if (!computing_ && lines_ != nullptr && grid_.Grid().EditRevision() == shownEdits_) refreshTimer_->setInterval(0);
  refreshTimer_->start();
}

void StatisticsWindow::Refresh() {
  refreshTimer_->stop();
  stale_ = false;
  GridData& grid = grid_.Grid();
  const std::uint64_t revision = grid.ContentRevision();
  if (computing_ ? revision == requestedRevision_ : lines_ != nullptr && revision == shownRevision_) {
    // The texts are those computed (or being computed): only the order may differ.
    if (!computing_ && orderChanged_) {
      chartDrawn_ = false;
      FollowRowOrder();
      if (!chartDrawn_) UpdateChart();
      emit FiguresShown();
    }
    return;
  }
  if (FollowRemovals()) return;
  QElapsedTimer clock;
  clock.start();
  // The snapshot and the row origins start together: the origins then map the
  // snapshot's rows to wherever later moves take them.
  GridSnapshot snapshot = grid.Snapshot();
  grid.TrackRowOrigins();
  orderChanged_ = false;
  if (grid.RowCount() < workerFromRows_) {
    computing_ = false;  // a result still to come is out of date
    shownRevision_ = revision;
    shownEdits_ = grid.EditRevision();
    ShowLines(std::make_shared<SeriesLines>(*ComputeSeriesLines(std::move(snapshot), CurrentFormatSettings())));
    UpdateStatus();
  } else {
    computing_ = true;
    requestedRevision_ = revision;
    requestedEdits_ = grid.EditRevision();
    latestRequest_ = computer_->Request(std::move(snapshot), CurrentFormatSettings());
    UpdateStatus();
  }
  // The next refresh waits at least ten times as long as this one kept the thread.
  refreshTimer_->setInterval(static_cast<int>(std::min<qint64>(clock.elapsed() * 10, 2000)));
}

void StatisticsWindow::OnComputed(std::uint64_t request, std::shared_ptr<SeriesLines> lines) {
  if (!computing_ || request != latestRequest_) return;
  computing_ = false;
  shownRevision_ = requestedRevision_;
  shownEdits_ = requestedEdits_;
  ShowLines(std::move(lines));
  UpdateStatus();
}

bool StatisticsWindow::FollowRemovals() {
  GridData& grid = grid_.Grid();
  if (computing_ || lines_ == nullptr || !grid.TracksRowOrigins() || grid.EditRevision() != shownEdits_) return false;
  // Every row still in the grid came from the snapshot of lines_ (an added row would
  // have been an edit); the others were removed.
  std::vector<char> present(lines_->rowLine.size(), 0);
  for (int row = 0; row < grid.RowCount(); ++row) {
    const int origin = grid.RowOrigin(row);
    if (origin >= 0 && origin < static_cast<int>(present.size())) present[static_cast<std::size_t>(origin)] = 1;
  }
  RemoveGoneRows(*lines_, present, CurrentFormatSettings());
  orderChanged_ = true;
  shownRevision_ = grid.ContentRevision();
  ShowLines(std::move(lines_));
  return true;
}

void StatisticsWindow::ShowLines(std::shared_ptr<SeriesLines> lines) {
  const int selected = table_->currentIndex().row();
  lines_ = std::move(lines);
  firstRows_.clear();
  if (orderChanged_) {
    FollowRowOrder();
  } else {
    model_->SetLines(lines_, {}, language_.Index(), CurrentFormatSettings());
  }
  invalidLabel_->setText(lines_->total.invalid == 0
                             ? QString()
                             : QText(stats_window_texts::kNotValidNote, language_.Index()).arg(lines_->total.invalid));
  FitColumns();
  // The selection signal draws the chart, unless the same row was selected before.
  chartDrawn_ = false;
  SelectLine(selected >= 0 && selected < model_->rowCount() ? selected : 0);
  if (!chartDrawn_) UpdateChart();
  emit FiguresShown();
}

void StatisticsWindow::FollowRowOrder() {
  orderChanged_ = false;
  const GridData& grid = grid_.Grid();
  const std::vector<int>& rowLine = lines_->rowLine;
  firstRows_.assign(lines_->lines.size(), -1);
  std::vector<int> order;
  order.reserve(lines_->lines.size());
  for (int row = GridData::FixedRows(); row < grid.RowCount(); ++row) {
    const int origin = grid.RowOrigin(row);
    if (origin < 0 || origin >= static_cast<int>(rowLine.size())) continue;
    const int line = rowLine[origin];
    if (line < 0 || firstRows_[line] >= 0) continue;
    firstRows_[line] = row;
    order.push_back(line);
  }
  const int selected = table_->currentIndex().row();
  model_->SetLines(lines_, std::move(order), language_.Index(), CurrentFormatSettings());
  if (selected >= 0 && selected < model_->rowCount()) SelectLine(selected);
}

void StatisticsWindow::SelectLine(int row) {
  // Through the selection model: the view's own selectRow needs a laid-out header,
  // which a window not yet shown does not have.
  const QModelIndex index = model_->index(row, 0);
  table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int StatisticsWindow::FirstRowOf(int line) const {
  return firstRows_.empty() ? lines_->lines[line].keyRow : firstRows_[line];
}

void StatisticsWindow::UpdateStatus() {
  statusLabel_->setText(QText(stats_window_texts::kComputing, language_.Index()));
  statusLabel_->setVisible(computing_);
}

void StatisticsWindow::SetLang() {
  const int lang = language_.Index();
  setWindowTitle(QText(stats_texts::kTitle, lang));
  copyButton_->setText(QText(stats_window_texts::kCopy, lang));
  chart_->SetAxisTitles(QText(stats_window_texts::kMeasurementNumber, lang), QText(kColumns[6].heading, lang));
  chart_->SetLang(lang);
  chart_->SetSummaries(ChartSummaries());
  NameTableView(*table_, QText(stats_texts::kTitle, lang), lang);
  splitter_->setAccessibleName(QText(stats_window_texts::kTableAndChart, lang));
  const std::int64_t invalid = lines_ ? lines_->total.invalid : 0;
  invalidLabel_->setText(invalid == 0 ? QString() : QText(stats_window_texts::kNotValidNote, lang).arg(invalid));
  UpdateStatus();
  model_->SetLang(lang);
  FitColumns();
}

void StatisticsWindow::FitColumns() {
  // Measured over a sample of the lines that holds the widest texts: a table of a
  // million lines would otherwise be measured cell by cell.
  QFont bold = table_->font();
  bold.setBold(true);  // the total line's font, the wider one
  const QFontMetrics cells(bold);
  QFont headingFont = table_->horizontalHeader()->font();
  headingFont.setBold(true);  // styles draw headings bold
  const QFontMetrics headings(headingFont);
  std::vector<int> widths(kStatsColumnCount);
  for (int col = 0; col < kStatsColumnCount; ++col) {
    widths[col] = headings.horizontalAdvance(model_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  for (int row : model_->WidthSampleRows()) {
    const std::vector<std::string> texts = model_->RowCells(row);
    for (int col = 0; col < kStatsColumnCount && col < static_cast<int>(texts.size()); ++col) {
      widths[col] = std::max(widths[col], cells.horizontalAdvance(ToQString(texts[col])));
    }
  }
  for (int col = 0; col < kStatsColumnCount; ++col) table_->setColumnWidth(col, widths[col] + Scaled(20));
}

void StatisticsWindow::UpdateChart() {
  chartDrawn_ = true;
  std::vector<SeriesChart::Series> shown;
  chartFigures_.clear();
  if (lines_ != nullptr) {
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
      const int line = model_->LineAt(row);
      if (line < 0) continue;
      SeriesStatsRow figures = ExpandSeriesLine(*lines_, lines_->lines[line], false);
      figures.firstRow = FirstRowOf(line);
      const GridData& grid = grid_.Grid();
      // While the grid holds the texts of lines_, the group's rows are known: a
      // million rows need not be compared.
      const bool rowsKnown = !computing_ && grid.TracksRowOrigins() && grid.ContentRevision() == shownRevision_;
      shown.push_back({rowsKnown ? CollectPointsOfRows(grid, LineRowsNow(grid, *lines_, line))
                                 : CollectSeriesPoints(grid, figures),
                       figures.mean, figures.sd});
      chartFigures_.push_back(std::move(figures));
    }
  }
  chart_->SetSeries(std::move(shown));
  chart_->SetSummaries(ChartSummaries());
}

QStringList StatisticsWindow::ChartSummaries() const {
  const int lang = language_.Index();
  const std::vector<std::string> headings = StatsHeadingCells(lang);
  QStringList summaries;
  for (const SeriesStatsRow& figures : chartFigures_) {
    const std::vector<std::string> cells = StatsRowCells(figures, false, lang);
    QStringList parts;
    for (std::size_t col = 0; col < cells.size() && col < headings.size(); ++col) {
      if (!cells[col].empty()) parts << ToQString(headings[col]) + QStringLiteral(": ") + ToQString(cells[col]);
    }
    summaries << parts.join(QStringLiteral("; "));
  }
  return summaries;
}

SeriesStatsRow StatisticsWindow::Total() const {
  return lines_ ? ExpandSeriesLine(*lines_, lines_->total, true) : SeriesStatsRow{};
}

int StatisticsWindow::WorkerComputations() const { return computer_->Completed(); }

QString StatisticsWindow::CopyText() const {
  std::string text;
  const auto append = [&text](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += '\t';
      text += cells[i];
    }
    text += "\r\n";
  };
  append(StatsHeadingCells(language_.Index()));
  for (int row = 0; row < model_->rowCount(); ++row) append(model_->RowCells(row));
  return QString::fromStdString(Cp1251ToUtf8(text));
}

void StatisticsWindow::CopyToClipboard() { QApplication::clipboard()->setText(CopyText()); }

}  // namespace rz47
