// StringGridView: the QTableView that shows the measurement table like a string grid.
// Grid row 0 is the horizontal header and grid column 0 the vertical header (see
// GridModel); the corner shows cell (0, 0). Mouse presses, releases and moves over any
// part of it (cells, headers, corner, empty area) are reported in the view's own
// coordinates together with the grid cell under the pointer, (-1, -1) for none.
// Only the left button selects, as in a string grid: other buttons are reported and
// then kept from the view. The grid's selection survives model resets (sorting,
// deleting, moving rows). Built for a million rows: no per-cell widgets, and column
// widths come from the known widest texts and a sample of the rows, never from
// measuring every cell.
//
// Columns are at least as wide as their designed width, their heading and their
// typical texts; the last one takes the rest of the view. The user may drag a
// heading border (which is not a click on the heading: no press or release of such
// a drag is reported) and double-click it to fit the column; a column sized by the
// user keeps its width across resets, and the window may give such widths back at
// its next start.
#pragma once

#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

#include "table/grid_data.h"

namespace rz47 {

class GridHeaderView;
class GridModel;

struct GridCellPos {
  int col = -1;
  int row = -1;
};

// The virtual-key code of a Qt key, the numbering the table's key rules use: letters
// and digits keep their ASCII codes, keypad digits are 0x60..0x69, F1..F24 are
// 0x70..0x87; anything else is 0.
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

class StringGridView : public QTableView {
  Q_OBJECT
 public:
  explicit StringGridView(QWidget* parent = nullptr);

  void SetGridModel(GridModel* model);
  GridModel* Model() const { return model_; }

  // The grid cell under `pos` (view coordinates), (-1, -1) outside every cell.
  GridCellPos CellAt(const QPoint& pos) const;
  // Typical texts of each grid column (index = grid column), asked for whenever the
  // columns are fitted: texts a column must show whole even when no row holds them yet.
  using TypicalTexts = std::function<std::vector<QStringList>()>;
  void SetTypicalTexts(TypicalTexts texts) { typicalTexts_ = std::move(texts); }
  // Row height and heading height for the font, and the widths of the columns the
  // user has not sized: the grid's widths (120-ppi pixels) grown to their content.
  void ApplyGridMetrics();
  // The width grid column `col` needs for its heading, typical texts and rows.
  int ContentWidth(int col) const;
  // The view's width that shows every column at its fitted width, with the frame,
  // the row numbers and a vertical scroll bar.
  int NaturalWidth() const;
  // The sort arrow: on grid column `col` (-1: none), direction -1 or 1. A model
  // reset clears it.
  void SetSortMark(int col, int direction);
  int SortMarkColumn() const { return sortMarkCol_; }
  int SortMarkDirection() const { return sortMarkDirection_; }
  // The line that shows where a dragged row would land: above grid row `row`, or
  // below it when `below`; -1 hides it.
  void ShowDropLine(int row, bool below);
  int DropLineRow() const { return dropRow_; }
  // Shows the grid's selection (cleared selection: nothing selected); the focused
  // cell moves to its first data cell.
  void ShowGridSelection();
  // The widths of the columns the user sized, by model column; 0 for a column fitted
  // to its content and for the last one, which fills the view.
  std::vector<int> UserWidths() const;
  // Gives columns widths as if the user had sized them (0 leaves one fitted);
  // entries past the model's columns are ignored.
  void SetUserWidths(const std::vector<int>& widths);

 signals:
  // The user has finished dragging a heading border, or double-clicked one.
  void ColumnSizedByUser();
  void GridMousePressed(Qt::MouseButton button, QPoint pos);
  void GridMouseReleased(Qt::MouseButton button, QPoint pos);
  void GridMouseMoved(QPoint pos);
  void GridKeyPressed(int key, Qt::KeyboardModifiers modifiers, bool* handled);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  int sizeHintForColumn(int column) const override;

 private:
  void PaintCorner(QWidget* corner);
  void StoreSelection();
  // True when `x` (heading viewport coordinates) lies on a border between headings.
  bool OnHeadingBorder(int x) const;
  // Offers the texts of column `col` that its width is fitted to.
  void SampleTexts(int col, class WidestText& widest) const;

  GridModel* model_ = nullptr;
  GridHeaderView* columnHeadings_ = nullptr;
  GridHeaderView* rowNumbers_ = nullptr;
  QWidget* corner_ = nullptr;
  TypicalTexts typicalTexts_;
  std::vector<bool> userSized_;  // by model column
  std::vector<int> fittedWidths_;  // by model column, the last fit's widths
  bool headingDrag_ = false;     // a press on a heading border, until its release
  int sortMarkCol_ = -1;
  int sortMarkDirection_ = 0;
  int dropRow_ = -1;
  bool dropBelow_ = false;
  bool syncingSelection_ = false;
};

}  // namespace rz47
