// Snapshots of the grid: what a snapshot reads never changes, whatever the grid does
// after it (cells rewritten in place-sized texts, rows grown, removed, reordered,
// compacted, swapped away, columns cut), also while another thread reads it; the
// grid itself stays right meanwhile; the row origins that map a snapshot's rows to
// their places after moves; and the content revision that moves leave alone.
#include "table/grid_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "table/grid_snapshot.h"

namespace rz47 {
namespace {

using Model = std::vector<std::vector<std::string>>;  // [row][col]

Model ReadAll(const GridSnapshot& snapshot) {
  Model model(snapshot.RowCount());
  std::vector<std::string_view> cells;
  for (int r = 0; r < snapshot.RowCount(); ++r) {
    snapshot.ReadRow(r, cells);
    for (int c = 0; c < snapshot.ColCount(); ++c) {
      EXPECT_EQ(cells[c], snapshot.Cell(c, r)) << "cell " << c << ", " << r;
      model[r].emplace_back(cells[c]);
    }
  }
  return model;
}

Model ReadAll(const GridData& grid) {
  Model model(grid.RowCount());
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColCount(); ++c) model[r].emplace_back(grid.Cell(c, r));
  }
  return model;
}

// A grid of `rows` rows whose cells name their place ("r12c3"), all of one length
// per row, so a rewrite of the same length fits where the old text was.
GridData NumberedGrid(int cols, int rows) {
  GridData grid(cols, rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      char text[32];
      std::snprintf(text, sizeof text, "r%dc%d", 1000 + r, c);
      grid.SetCell(c, r, text);
    }
  }
  return grid;
}

struct Change {
  const char* what;
  std::function<void(GridData&, Model&)> apply;  // on the grid and on what it should hold
};

const Change kChanges[] = {
    {"a cell rewritten with a text of the same length",
     [](GridData& g, Model& m) {
       g.SetCell(2, 5, "XXXXXXXX");
       m[5][2] = std::string("XXXXXXXX");
     }},
    {"a cell rewritten shorter",
     [](GridData& g, Model& m) {
       g.SetCell(1, 3, "y");
       m[3][1] = std::string("y");
     }},
    {"a whole row replaced",
     [](GridData& g, Model& m) {
       g.SetRow(7, {"a", "b"});
       m[7] = {"a", "b", "", ""};
     }},
    {"rows removed",
     [](GridData& g, Model& m) {
       for (int i = 0; i < 10; ++i) {
         g.RemoveRow(4);
         m.erase(m.begin() + 4);
       }
     }},
    {"rows reordered",
     [](GridData& g, Model& m) {
       std::vector<int> order(m.size() - 1);
       std::iota(order.rbegin(), order.rend(), 0);
       g.PermuteRows(1, order);
       std::reverse(m.begin() + 1, m.end());
     }},
    {"a row moved",
     [](GridData& g, Model& m) {
       g.MoveRow(2, 30);
       std::rotate(m.begin() + 2, m.begin() + 3, m.begin() + 31);
     }},
    {"every row rewritten many times (the storage is compacted)",
     [](GridData& g, Model& m) {
       for (int round = 0; round < 40; ++round) {
         for (int r = 0; r < g.RowCount(); ++r) {
           const std::string text(200 + round, static_cast<char>('a' + round % 26));
           g.SetCell(0, r, text);
           m[r][0] = text;
         }
       }
     }},
    {"the row count cut and grown",
     [](GridData& g, Model& m) {
       g.SetRowCount(20);
       g.SetRowCount(25);
       m.resize(20);
       m.resize(25, std::vector<std::string>(4));
     }},
    {"a column cut",
     [](GridData& g, Model& m) {
       g.SetColCount(3);
       g.SetColCount(4);
       for (auto& row : m) row[3].clear();
     }},
    {"the data rows swapped with another grid's",
     [](GridData& g, Model& m) {
       GridData other(4, 3);
       other.SetCell(1, 1, "other");
       g.SwapDataRows(other);
       m.resize(3);
       m[1] = {"", "other", "", ""};
       m[2] = {"", "", "", ""};
     }},
};

TEST(GridSnapshot, StaysAsTakenWhateverTheGridDoesAfter) {
  for (const Change& change : kChanges) {
    GridData grid = NumberedGrid(4, 60);
    const GridSnapshot snapshot = grid.Snapshot();
    const Model taken = ReadAll(grid);
    Model expected = taken;
    change.apply(grid, expected);
    EXPECT_EQ(ReadAll(snapshot), taken) << change.what;
    EXPECT_EQ(ReadAll(grid), expected) << change.what;
    // A snapshot taken now sees the change, and the first one still does not.
    const GridSnapshot later = grid.Snapshot();
    const Model changed = expected;
    change.apply(grid, expected);
    EXPECT_EQ(ReadAll(later), changed) << change.what;
    EXPECT_EQ(ReadAll(grid), expected) << change.what;
    EXPECT_EQ(ReadAll(snapshot), taken) << change.what;
  }
}

TEST(GridSnapshot, OutlivesItsGridAndCopiesShareTheRows) {
  std::optional<GridSnapshot> copy;
  Model taken;
  {
    GridData grid = NumberedGrid(3, 10);
    taken = ReadAll(grid);
    const GridSnapshot snapshot = grid.Snapshot();
    copy = snapshot;
    grid.SetCell(0, 0, "gone");
  }
  EXPECT_EQ(ReadAll(*copy), taken);
  EXPECT_EQ(copy->Cell(5, 0), "");  // beyond the columns
  EXPECT_EQ(copy->Cell(0, 10), "");  // beyond the rows
}

TEST(GridSnapshot, GridWritesInPlaceAgainOnceNoSnapshotLives) {
  // Rewrites of the same length while a snapshot lives each take new storage; once
  // it is gone they go where the old text was and the storage stops growing. Seen
  // from outside: the grid still reads right either way.
  GridData grid = NumberedGrid(2, 5);
  {
    const GridSnapshot snapshot = grid.Snapshot();
    grid.SetCell(1, 1, "r1001cX");
    EXPECT_EQ(snapshot.Cell(1, 1), "r1001c1");
  }
  grid.SetCell(1, 1, "r1001cY");
  EXPECT_EQ(grid.Cell(1, 1), "r1001cY");
  EXPECT_EQ(grid.Cell(0, 1), "r1001c0");
}

TEST(GridSnapshot, ReadOnAnotherThreadWhileTheGridChanges) {
  GridData grid = NumberedGrid(4, 2000);
  const GridSnapshot snapshot = grid.Snapshot();
  const Model taken = ReadAll(grid);
  std::atomic<bool> done{false};
  std::atomic<int> mismatches{0};
  std::thread reader([&] {
    std::vector<std::string_view> cells;
    while (!done.load()) {
      for (int r = 0; r < snapshot.RowCount(); ++r) {
        snapshot.ReadRow(r, cells);
        for (int c = 0; c < 4; ++c) {
          if (cells[c] != taken[r][c]) mismatches.fetch_add(1);
        }
      }
    }
  });
  std::mt19937 random(3);
  for (int step = 0; step < 3000; ++step) {
    const int row = static_cast<int>(random() % grid.RowCount());
    switch (step % 3) {
      case 0: grid.SetCell(static_cast<int>(random() % 4), row, "r9999c9"); break;
      case 1: grid.MoveRow(row, static_cast<int>(random() % grid.RowCount())); break;
      default: grid.SetCell(0, row, std::string(random() % 300, 'z')); break;
    }
  }
  done = true;
  reader.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(ReadAll(snapshot), taken);
}

TEST(GridData, RowOriginsFollowMovesSortsAndRemovals) {
  GridData grid = NumberedGrid(2, 40);
  EXPECT_EQ(grid.RowOrigin(3), -1);  // not tracked
  const GridSnapshot snapshot = grid.Snapshot();
  grid.TrackRowOrigins();
  std::vector<int> order(39);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  grid.PermuteRows(1, order);
  grid.MoveRow(5, 20);
  grid.MoveRow(33, 2);
  grid.RemoveRow(10);
  grid.RemoveRow(1);
  grid.SetRowCount(grid.RowCount() + 3);  // three new rows
  grid.SetCell(0, 4, "edited");           // an edit keeps the row's origin
  std::vector<bool> seen(snapshot.RowCount(), false);
  for (int r = 0; r < grid.RowCount(); ++r) {
    const int origin = grid.RowOrigin(r);
    if (r >= grid.RowCount() - 3) {
      EXPECT_EQ(origin, -1) << "row " << r;
      continue;
    }
    ASSERT_GE(origin, 0) << "row " << r;
    EXPECT_FALSE(seen[origin]) << "origin " << origin << " twice";
    seen[origin] = true;
    EXPECT_EQ(grid.Cell(1, r), snapshot.Cell(1, origin)) << "row " << r;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 2);  // the two removed rows
  grid.StopTrackingRowOrigins();
  EXPECT_EQ(grid.RowOrigin(2), -1);
}

TEST(GridData, ContentRevisionCountsTextChangesNotMoves) {
  struct Case {
    const char* what;
    std::function<void(GridData&)> apply;
    bool changesContent;
  };
  const Case cases[] = {
      {"a cell", [](GridData& g) { g.SetCell(1, 2, "x"); }, true},
      {"a row", [](GridData& g) { g.SetRow(2, {"x"}); }, true},
      {"a removal", [](GridData& g) { g.RemoveRow(3); }, true},
      {"the row count", [](GridData& g) { g.SetRowCount(4); }, true},
      {"the column count", [](GridData& g) { g.SetColCount(1); }, true},
      {"a swap of rows", [](GridData& g) { GridData o(3, 2); g.SwapDataRows(o); }, true},
      {"a move", [](GridData& g) { g.MoveRow(1, 5); }, false},
      {"a reorder", [](GridData& g) { g.PermuteRows(1, {2, 0, 1}); }, false},
      {"the selection", [](GridData& g) { g.SetSelection({1, 1, 2, 2}); }, false},
      {"a column width", [](GridData& g) { g.SetColWidth(1, 99); }, false},
  };
  for (const Case& c : cases) {
    GridData grid = NumberedGrid(3, 8);
    const std::uint64_t before = grid.ContentRevision();
    c.apply(grid);
    EXPECT_EQ(grid.ContentRevision() != before, c.changesContent) << c.what;
  }
}

}  // namespace
}  // namespace rz47
