// A frozen view of a GridData's cells: the row order and the bytes of every row as
// they were when GridData::Snapshot was called. It shares the grid's storage blocks
// instead of copying cell texts (a million rows cost 16 bytes each); while any
// snapshot of a grid lives, the grid writes no byte a snapshot can see: a changed
// row goes to fresh storage, and blocks left behind stay alive until the last
// snapshot holding them goes.
// Immutable: any thread may read it, several at once, while the owning thread goes
// on changing the grid. Copying is cheap (shared).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rz47 {

class GridSnapshot {
 public:
  GridSnapshot() = default;

  int ColCount() const { return state_ ? state_->colCount : 0; }
  int RowCount() const { return state_ ? static_cast<int>(state_->rows.size()) : 0; }
  std::string_view Cell(int col, int row) const;
  // All cells of `row` in column order (ColCount() views, empty ones included).
  void ReadRow(int row, std::vector<std::string_view>& cells) const;
  // Asks the processor to fetch the bytes of `row` ahead of a ReadRow: after a sort
  // neighbouring rows live far apart, and a pass over them waits on memory.
  void PrefetchRow(int row) const {
    if (row < 0 || row >= RowCount() || state_->rows[static_cast<std::size_t>(row)].empty()) return;
    const std::string_view bytes = state_->rows[static_cast<std::size_t>(row)];
    __builtin_prefetch(bytes.data());
    __builtin_prefetch(bytes.data() + bytes.size() - 1);  // a row may end on the next cache line
  }

 private:
  friend class GridData;
  // Counts the snapshots alive over one generation of a grid's storage.
  using LiveCount = std::atomic<int>;

  struct State {
    int colCount = 0;
    std::vector<std::string_view> rows;                 // each row's encoded cells
    std::vector<std::shared_ptr<const char[]>> blocks;  // where those bytes live
    std::shared_ptr<LiveCount> live;
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
      if (live) live->fetch_sub(1, std::memory_order_release);
    }
  };

  explicit GridSnapshot(std::shared_ptr<const State> state) : state_(std::move(state)) {}

  std::shared_ptr<const State> state_;
};

}  // namespace rz47
