// The statistics window's lines as a Qt table: one row per line, then the total.
// Nothing is converted ahead: a cell's text is made from the compact line and the
// snapshot's cells when the view asks for it, so a million lines cost no Qt strings.
// The line order can differ from the computed one (after a sort of the main table,
// lines follow their first rows without a new computation). GUI thread only.
#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <string>
#include <vector>

#include "platform/format_settings.h"
#include "table/series_lines.h"

namespace rz47 {

class StatsTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // `order` lists the line indices in display order; empty means computed order.
  void SetLines(std::shared_ptr<const SeriesLines> lines, std::vector<int> order, int lang,
                const FormatSettings& fs);
  void SetLang(int lang);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The line shown in model row `row`; -1 for the total and beyond.
  int LineAt(int row) const;
  int LineCount() const { return lines_ ? static_cast<int>(lines_->lines.size()) : 0; }
  const SeriesLines* Lines() const { return lines_.get(); }
  // The cells of model row `row` (Windows-1251), as the copy text has them.
  std::vector<std::string> RowCells(int row) const;
  // Model rows worth measuring for column widths: the first and last few hundred and
  // those holding each column's most extreme figure (the longest numbers).
  std::vector<int> WidthSampleRows() const;

 private:
  std::shared_ptr<const SeriesLines> lines_;
  std::vector<int> order_;
  int lang_ = 0;
  FormatSettings fs_;
  // The last row made, since a view asks for every column of a row in turn.
  mutable int cachedRow_ = -1;
  mutable std::vector<std::string> cachedCells_;
};

}  // namespace rz47
