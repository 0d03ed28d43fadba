/*
 * Serves compact series lines to a Qt view, making a row's cell texts only when asked, through
 * ExpandSeriesLine and StatsRowCells, and keeping just the last row's texts. The model has one row
 * more than there are lines, and that extra last row, LineCount(), is the total. SetLines resets
 * the whole model, while SetLang keeps the rows and signals changed headings and cells.
 * WidthSampleRows picks the rows worth measuring for column widths.
 */
#include "tools/stats_table_model.h"

#include <QFont>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_text.h"
#include "table/series_stats_text.h"

namespace rz47 {
namespace {

constexpr int kEdgeRows = 200;  // measured at each end of the lines

}  // namespace

void StatsTableModel::SetLines(std::shared_ptr<const SeriesLines> lines, std::vector<int> order, int lang,
                               const FormatSettings& fs) {
  beginResetModel();
  lines_ = std::move(lines);
  order_ = std::move(order);
  lang_ = lang;
  fs_ = fs;
  // The cache is keyed by row number alone, so any change of lines, order, language or format has
  // to drop it.
  cachedRow_ = -1;
  endResetModel();
}

void StatsTableModel::SetLang(int lang) {
  if (lang == lang_) return;
  lang_ = lang;
  cachedRow_ = -1;
  emit headerDataChanged(Qt::Horizontal, 0, kStatsColumnCount - 1);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kStatsColumnCount - 1));
}

int StatsTableModel::rowCount(const QModelIndex& parent) const {
  // A null lines_ shows no rows at all, not even the total.
  return parent.isValid() || !lines_ ? 0 : LineCount() + 1;
}

int StatsTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kStatsColumnCount;
}

int StatsTableModel::LineAt(int row) const {
  if (row < 0 || row >= LineCount()) return -1;
  return order_.empty() ? row : order_[row];
}

std::vector<std::string> StatsTableModel::RowCells(int row) const {
  // A row equal to LineCount() passes this check; LineAt gives -1 there, and that selects the
  // total.
  if (!lines_ || row < 0 || row > LineCount()) return {};
  const int line = LineAt(row);
  const bool total = line < 0;
  return StatsRowCells(ExpandSeriesLine(*lines_, total ? lines_->total : lines_->lines[line], total), total,
                       lang_, fs_);
}

QVariant StatsTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !lines_) return {};
  const bool total = index.row() == rowCount() - 1;
  if (role == Qt::DisplayRole) {
    if (cachedRow_ != index.row()) {
      cachedCells_ = RowCells(index.row());
      cachedRow_ = index.row();
    }
    return ToQString(cachedCells_[index.column()]);
  }
  if (role == Qt::TextAlignmentRole) {
    // Columns from Speed through Cv hold figures and align right; the others align left.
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

QVariant StatsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    return section >= 0 && section < kStatsColumnCount ? ToQString(Text(kStatsHeadings[section], lang_)) : QVariant();
  }
  return section + 1;
}

std::vector<int> StatsTableModel::WidthSampleRows() const {
  std::vector<int> rows;
  const int count = rowCount();
  for (int row = 0; row < count; ++row) {
    rows.push_back(row);
    // After row 199 the index jumps, so the next row taken is count - 200. With 1000 rows this
    // takes 0–199 and 800–999. With 400 rows or fewer, max keeps the index and every row is taken.
    if (row + 1 == kEdgeRows) row = std::max(row, count - kEdgeRows - 1);
  }
  if (count <= 2 * kEdgeRows) return rows;
  // The widest number of a figure is at one of its extremes (a minus sign, more
  // digits); one pass over the lines finds them without making any text.
  struct Extreme {
    double low = INFINITY, high = -INFINITY;
    int lowRow = -1, highRow = -1;
    void See(double value, int row) {
      if (!std::isfinite(value)) return;
      if (value < low) {
        low = value;
        lowRow = row;
      }
      if (value > high) {
        high = value;
        highRow = row;
      }
    }
  };
  Extreme figures[8];  // n, not valid, mean, min, max, range, sd, cv
  // row + 1 < count leaves out the total row, which has no entry in lines.
  for (int row = 0; row + 1 < count; ++row) {
    const SeriesLine& line = lines_->lines[LineAt(row)];
    figures[0].See(line.n, row);
    figures[1].See(line.invalid, row);
    if (line.n == 0) continue;
    figures[2].See(line.mean, row);
    figures[3].See(line.min, row);
    figures[4].See(line.max, row);
    figures[5].See(line.max - line.min, row);
    if (line.n < 2) continue;
    // With n 3 and m2 8, sd is sqrt(8 / 2) = 2; lines with fewer than two values were skipped
    // above, so n - 1 is never zero.
    const double sd = std::sqrt(line.m2 / (line.n - 1));
    figures[6].See(sd, row);
    if (line.mean != 0) figures[7].See(sd / line.mean, row);
  }
  for (const Extreme& e : figures) {
    for (int row : {e.lowRow, e.highRow}) {
      if (row >= 0) rows.push_back(row);
    }
  }
  // Edge rows and extreme rows can overlap; after the sort, unique leaves each row once.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

}  // namespace rz47
