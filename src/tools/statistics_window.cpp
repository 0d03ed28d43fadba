#include "tools/statistics_window.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/cp1251.h"
#include "platform/format_settings.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "platform/text_pair.h"
#include "table/columns.h"
#include "table/qt/grid_model.h"
#include "table/series_points.h"
#include "table/series_stats_text.h"
#include "tools/series_chart.h"
#include "tools/tool_widgets.h"

namespace rz47 {

namespace stats_window_texts {
inline constexpr TextPair kCopy{"Копировать", "Copy"};
inline constexpr TextPair kMeasurementNumber{"Номер измерения в серии", "Measurement number in the series"};
inline constexpr TextPair kNotValidNote{
    "Строк не в счёт: %1 (толщина пуста, NAN/INF или не читается как число)",
    "Rows not valid: %1 (thickness empty, NAN/INF or not a number)"};
}  // namespace stats_window_texts

// The statistics lines as a table of texts: one row per series, then the total.
class StatsTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetLines(const SeriesStatistics& stats, int lang) {
    beginResetModel();
    lang_ = lang;
    headings_ = StatsHeadingCells(lang);
    lines_.clear();
    lines_.reserve(stats.series.size() + 1);
    for (const SeriesStatsRow& row : stats.series) lines_.push_back(StatsRowCells(row, false, lang));
    lines_.push_back(StatsRowCells(stats.total, true, lang));
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : kStatsColumnCount;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const bool total = index.row() == rowCount() - 1;
    if (role == Qt::DisplayRole) return ToQString(lines_[index.row()][index.column()]);
    if (role == Qt::TextAlignmentRole) {
      const bool number = index.column() >= static_cast<int>(StatsColumn::Speed) &&
                          index.column() <= static_cast<int>(StatsColumn::Cv);
      return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role == Qt::FontRole && total) {
      QFont font;
      font.setBold(true);
      return font;
    }
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
      return section < static_cast<int>(headings_.size()) ? ToQString(headings_[section]) : QVariant();
    }
    return section + 1;
  }

 private:
  int lang_ = 0;
  std::vector<std::string> headings_;
  std::vector<std::vector<std::string>> lines_;
};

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
  table_->verticalHeader()->setDefaultSectionSize(Scaled(kDefaultRowHeight));
  table_->horizontalHeader()->setStretchLastSection(true);
  copyButton_ = new QPushButton(this);
  copyButton_->setObjectName(QStringLiteral("StatisticsCopy"));
  invalidLabel_ = new QLabel(this);
  invalidLabel_->setObjectName(QStringLiteral("StatisticsNotValid"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(invalidLabel_, 1);
  buttons->addWidget(copyButton_);
  chart_ = new SeriesChart(this);
  auto* splitter = new QSplitter(Qt::Vertical, this);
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

  // A read fills the table cell by cell: compute once after a burst of signals, and
  // on a large table seldom enough that a running read is not slowed down.
  refreshTimer_ = new QTimer(this);
  refreshTimer_->setSingleShot(true);
  refreshTimer_->setInterval(0);
  connect(refreshTimer_, &QTimer::timeout, this, &StatisticsWindow::Refresh);
  connect(&grid_, &QAbstractItemModel::modelReset, this, &StatisticsWindow::ScheduleRefresh);
  connect(&grid_, &QAbstractItemModel::dataChanged, this, &StatisticsWindow::ScheduleRefresh);
  connect(&grid_, &QAbstractItemModel::rowsRemoved, this, &StatisticsWindow::ScheduleRefresh);
  connect(&grid_, &QAbstractItemModel::rowsInserted, this, &StatisticsWindow::ScheduleRefresh);
  connect(&grid_, &QAbstractItemModel::rowsMoved, this, &StatisticsWindow::ScheduleRefresh);
  connect(&grid_, &QAbstractItemModel::layoutChanged, this, &StatisticsWindow::ScheduleRefresh);

  resize(Scaled(1100), Scaled(640));
  KeepTitleWhole(*this);
  Refresh();
  if (!stats_.series.empty()) table_->selectRow(0);
  languageObserver_ = language_.Observe([this](int) { SetLang(); });
}

StatisticsWindow::~StatisticsWindow() { language_.Forget(languageObserver_); }

void StatisticsWindow::ScheduleRefresh() {
  if (!refreshTimer_->isActive()) refreshTimer_->start();
}

void StatisticsWindow::Refresh() {
  refreshTimer_->stop();
  QElapsedTimer clock;
  clock.start();
  stats_ = ComputeSeriesStatistics(grid_.Grid());
  // The next refresh waits at least ten times as long as this one took.
  refreshTimer_->setInterval(static_cast<int>(std::min<qint64>(clock.elapsed() * 10, 2000)));
  SetLang();
}

void StatisticsWindow::SetLang() {
  const int lang = language_.Index();
  setWindowTitle(QText(stats_texts::kTitle, lang));
  copyButton_->setText(QText(stats_window_texts::kCopy, lang));
  chart_->SetAxisTitles(QText(stats_window_texts::kMeasurementNumber, lang), QText(kColumns[6].heading, lang));
  invalidLabel_->setText(stats_.total.invalid == 0
                             ? QString()
                             : QText(stats_window_texts::kNotValidNote, lang).arg(stats_.total.invalid));
  const int selected = table_->currentIndex().row();
  model_->SetLines(stats_, lang);
  FitColumns();
  if (selected >= 0 && selected < model_->rowCount()) table_->selectRow(selected);
  UpdateChart();
}

void StatisticsWindow::FitColumns() {
  // Measured over the first lines and the total only: a table of many thousand series
  // would otherwise be measured cell by cell.
  constexpr int kMeasuredLines = 200;
  QFont bold = table_->font();
  bold.setBold(true);  // the total line's font, the wider one
  const QFontMetrics cells(bold);
  QFont headingFont = table_->horizontalHeader()->font();
  headingFont.setBold(true);  // styles draw headings bold
  const QFontMetrics headings(headingFont);
  const int rows = model_->rowCount();
  for (int col = 0; col < model_->columnCount(); ++col) {
    int width = headings.horizontalAdvance(model_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int row = 0; row < rows; row = row + 1 == kMeasuredLines ? std::max(row + 1, rows - 1) : row + 1) {
      width = std::max(width, cells.horizontalAdvance(model_->data(model_->index(row, col), Qt::DisplayRole).toString()));
    }
    table_->setColumnWidth(col, width + Scaled(20));
  }
}

void StatisticsWindow::UpdateChart() {
  std::vector<SeriesChart::Series> shown;
  const QModelIndexList rows = table_->selectionModel()->selectedRows();
  std::vector<int> lines;
  for (const QModelIndex& index : rows) {
    if (index.row() < static_cast<int>(stats_.series.size())) lines.push_back(index.row());
  }
  std::sort(lines.begin(), lines.end());
  for (int line : lines) {
    const SeriesStatsRow& row = stats_.series[line];
    shown.push_back({CollectSeriesPoints(grid_.Grid(), row), row.mean, row.sd});
  }
  chart_->SetSeries(std::move(shown));
}

QString StatisticsWindow::CopyText() const {
  return QString::fromStdString(Cp1251ToUtf8(BuildStatsTsv(stats_, language_.Index(), "\r\n")));
}

void StatisticsWindow::CopyToClipboard() { QApplication::clipboard()->setText(CopyText()); }

}  // namespace rz47
