// GridData's row storage: random edits checked cell by cell against a plain model
// (rows written in place, grown, removed, moved, reordered, columns cut, copies),
// texts that view the grid itself, data rows changing grids, and views that outlive
// writes to other rows.
#include "table/grid_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace rz47 {
namespace {

using Model = std::vector<std::vector<std::string>>;  // [row][col]

void ExpectSame(const GridData& grid, const Model& model, int step) {
  ASSERT_EQ(grid.RowCount(), static_cast<int>(model.size())) << "step " << step;
  std::vector<std::string_view> cells;
  for (int r = 0; r < grid.RowCount(); ++r) {
    ASSERT_EQ(static_cast<int>(model[r].size()), grid.ColCount()) << "step " << step;
    grid.ReadRow(r, cells);
    ASSERT_EQ(static_cast<int>(cells.size()), grid.ColCount());
    for (int c = 0; c < grid.ColCount(); ++c) {
      ASSERT_EQ(grid.Cell(c, r), model[r][c]) << "step " << step << " cell " << c << ", " << r;
      ASSERT_EQ(cells[c], model[r][c]) << "step " << step << " row read " << c << ", " << r;
    }
  }
}

// Lengths around the one- and two-byte length prefixes, and empty texts.
std::string RandomText(std::mt19937& random) {
  static const int kLengths[] = {0, 0, 1, 5, 15, 16, 40, 127, 128, 300, 20000};
  const int length = kLengths[random() % std::size(kLengths)];
  std::string text(static_cast<std::size_t>(length), 'a');
  for (char& ch : text) ch = static_cast<char>('a' + random() % 26);
  return text;
}

TEST(GridData, RandomEditsReadBackAsAPlainTableWouldHoldThem) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    GridData grid(4, 3);
    Model model(3, std::vector<std::string>(4));
    for (int step = 0; step < 1500; ++step) {
      const int rows = grid.RowCount();
      const int cols = grid.ColCount();
      const int row = static_cast<int>(random() % rows);
      const int col = static_cast<int>(random() % cols);
      switch (random() % 13) {
        case 0:
        case 1:
        case 2: {  // one cell, often growing a row cell by cell
          const std::string text = RandomText(random);
          grid.SetCell(col, row, text);
          model[row][col] = text;
          break;
        }
        case 3: {  // a cell copied from another cell of the grid (a view into it)
          const int fromRow = static_cast<int>(random() % rows);
          grid.SetCell(col, row, grid.Cell(static_cast<int>(random() % cols), fromRow));
          model[row][col] = std::string(grid.Cell(col, row));
          break;
        }
        case 4: {  // a whole row, partly made of views into this very row
          std::vector<std::string_view> cells;
          grid.ReadRow(row, cells);
          std::vector<std::string> texts(cells.begin(), cells.end());
          std::reverse(cells.begin(), cells.end());
          std::reverse(texts.begin(), texts.end());
          if (random() % 2 == 0) {
            cells.pop_back();
            texts.back().clear();
          }
          grid.SetRow(row, cells);
          model[row] = texts;
          break;
        }
        case 5: {  // more or fewer rows
          const int count = std::max(1, rows + static_cast<int>(random() % 9) - 4);
          grid.SetRowCount(count);
          model.resize(count, std::vector<std::string>(cols));
          break;
        }
        case 6:
          grid.RemoveRow(row);
          if (rows > 1) model.erase(model.begin() + row);
          break;
        case 7: {
          const int to = static_cast<int>(random() % rows);
          grid.MoveRow(row, to);
          const auto moved = model[row];
          model.erase(model.begin() + row);
          model.insert(model.begin() + to, moved);
          break;
        }
        case 8: {
          std::vector<int> order(rows - row);
          std::iota(order.begin(), order.end(), 0);
          std::shuffle(order.begin(), order.end(), random);
          grid.PermuteRows(row, order);
          Model before = model;
          for (std::size_t i = 0; i < order.size(); ++i) model[row + i] = before[row + order[i]];
          break;
        }
        case 9: {  // fewer or more columns
          const int count = std::max(1, cols + static_cast<int>(random() % 5) - 2);
          grid.SetColCount(count);
          for (auto& cells : model) cells.resize(count);
          break;
        }
        case 10: {  // a copy is the same table and independent of it
          GridData copy = grid;
          copy.SetCell(col, row, "copy only");
          ExpectSame(grid, model, step);
          grid = copy;
          model[row][col] = "copy only";
          break;
        }
        case 11:  // the whole table gone at once, as a load does
          if (random() % 8 == 0) {
            grid.SetRowCount(1);
            model.resize(1);
          }
          break;
        case 12: {  // a row put back, anywhere up to after the last
          const int at = static_cast<int>(random() % (rows + 1));
          std::vector<std::string> texts(static_cast<std::size_t>(random() % (cols + 1)));
          for (std::string& text : texts) text = RandomText(random);
          grid.InsertRow(at, {texts.begin(), texts.end()});
          texts.resize(static_cast<std::size_t>(cols));
          model.insert(model.begin() + at, texts);
          break;
        }
      }
      ExpectSame(grid, model, step);
    }
  }
}

// "a3" and the like, `padding` x's longer.
std::string CellText(char grid, int row, int padding) {
  std::string text(1, grid);
  text += std::to_string(row);
  text.append(static_cast<std::size_t>(padding), 'x');
  return text;
}

TEST(GridData, SwappedDataRowsChangeGridsAndEachKeepsItsHeading) {
  GridData a(3, 4);
  GridData b(3, 2);
  Model modelA(4, std::vector<std::string>(3));
  Model modelB(2, std::vector<std::string>(3));
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 4; ++r) {
      modelA[r][c] = CellText('a', r, c * 60);
      a.SetCell(c, r, modelA[r][c]);
    }
    for (int r = 0; r < 2; ++r) {
      modelB[r][c] = CellText('b', r, 0);
      b.SetCell(c, r, modelB[r][c]);
    }
  }
  a.SwapDataRows(b);
  Model swappedA{modelA[0], modelB[1]};
  Model swappedB{modelB[0], modelA[1], modelA[2], modelA[3]};
  ExpectSame(a, swappedA, 0);
  ExpectSame(b, swappedB, 0);
  // Each grid owns what it now holds: writes, copies and the end of one leave the other.
  {
    GridData copy = b;
    for (int i = 0; i < 3000; ++i) copy.SetCell(i % 3, 1 + i % 3, std::string(static_cast<std::size_t>(i % 200), 'y'));
    b.SetRowCount(2);
    swappedB.resize(2);
    a.SetRowCount(1);
    swappedA.resize(1);
  }
  ExpectSame(a, swappedA, 1);
  ExpectSame(b, swappedB, 1);

  GridData narrow(2, 3);
  EXPECT_THROW(a.SwapDataRows(narrow), std::invalid_argument);
  ExpectSame(a, swappedA, 2);
}

TEST(GridData, ACellReadStaysValidWhileOtherRowsAreWritten) {
  GridData grid(2, 3);
  grid.SetCell(1, 1, "kept text of row one");
  const std::string_view kept = grid.Cell(1, 1);
  for (int i = 0; i < 20000; ++i) {
    grid.SetCell(0, 2, std::string(static_cast<std::size_t>(i % 300), 'x'));
    grid.SetRow(0, {std::to_string(i), std::string(static_cast<std::size_t>(i % 50), 'y')});
  }
  EXPECT_EQ(kept, "kept text of row one");
}

TEST(GridData, ATableRewrittenManyTimesKeepsItsContents) {
  GridData grid(3, 201);
  for (int round = 0; round < 60; ++round) {
    for (int r = 0; r < grid.RowCount(); ++r) {
      const std::string text(static_cast<std::size_t>((r * 7 + round * 13) % 400), static_cast<char>('a' + round % 26));
      grid.SetRow(r, {std::to_string(r), text, std::to_string(round)});
    }
    grid.SetRowCount(grid.RowCount() - 1);  // where released bytes may be reclaimed
    grid.SetRowCount(grid.RowCount() + 1);
  }
  for (int r = 0; r + 1 < grid.RowCount(); ++r) {
    ASSERT_EQ(grid.Cell(0, r), std::to_string(r));
    ASSERT_EQ(grid.Cell(1, r).size(), static_cast<std::size_t>((r * 7 + 59 * 13) % 400));
    ASSERT_EQ(grid.Cell(2, r), "59");
  }
  EXPECT_EQ(grid.Cell(0, grid.RowCount() - 1), "");
}

}  // namespace
}  // namespace rz47
