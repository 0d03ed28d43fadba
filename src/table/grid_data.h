// The measurement table's data: a grid of Windows-1251 text cells addressed as
// (column, row) from 0, with one fixed heading row and one fixed row-number column,
// column widths, and the selected block.
//
// Storage is compact for tables of a million rows: each row is one run of bytes
// holding its cells length-prefixed, the runs live in large shared blocks (not one
// heap allocation per row), and a vector of row handles orders them, so deleting,
// moving and reordering rows moves handles, never cell texts. A cell read returns a
// view into its row that stays valid until that row is next written or the rows change.
// A snapshot (Snapshot) freezes the rows for readers on other threads: the blocks are
// shared with it, and while one lives no row is rewritten in place.
// Not synchronised: the UI thread owns it (workers reach it through Synchronize or a
// snapshot).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/grid_snapshot.h"

namespace rz47 {

// An inclusive block of cells. A cleared selection is {-1, -1, -1, -1}.
struct GridRect {
  int left = -1;
  int top = -1;
  int right = -1;
  int bottom = -1;
  friend bool operator==(const GridRect&, const GridRect&) = default;
};

constexpr GridRect kNoSelection{};
constexpr int kDefaultColWidth = 40;
constexpr int kDefaultRowHeight = 20;

class GridData {
 public:
  // Observers get told what changed; the Qt model turns these into its signals.
  struct Observer {
    std::function<void()> beforeReset;  // counts or many rows are about to change
    std::function<void()> afterReset;
    std::function<void(int col, int row)> cellChanged;
    std::function<void()> selectionChanged;
  };

  GridData(int colCount = 8, int rowCount = 9);
  GridData(const GridData& other);
  GridData& operator=(const GridData& other);
  GridData(GridData&&) noexcept = default;
  GridData& operator=(GridData&&) noexcept = default;
  ~GridData() = default;

  int ColCount() const { return colCount_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  static constexpr int FixedCols() { return 1; }
  static constexpr int FixedRows() { return 1; }

  // Surplus columns/rows disappear; new ones are empty (new columns: width 40).
  void SetColCount(int count);
  void SetRowCount(int count);

  std::string_view Cell(int col, int row) const;
  std::string CellString(int col, int row) const { return std::string(Cell(col, row)); }
  void SetCell(int col, int row, std::string_view text);
  // Replaces a whole row at once (cells beyond `cells` become empty): the fast path
  // for loading and decoding.
  void SetRow(int row, const std::vector<std::string_view>& cells);
  // All cells of `row` in column order (ColCount() views, empty ones included) in one
  // pass over the row, for readers of whole rows such as the file writer.
  void ReadRow(int row, std::vector<std::string_view>& cells) const;

  // The table counts as empty when cell (0, 1) holds the empty text.
  bool IsEmpty() const;

  int ColWidth(int col) const;
  void SetColWidth(int col, int width);

  GridRect Selection() const { return selection_; }
  void SetSelection(const GridRect& rect);

  // Moves row `from` to position `to` (rows between shift by one), as dragging a
  // row number does.
  void MoveRow(int from, int to);
  // Reorders rows first..first+order.size()-1: new row first+i takes old row
  // first+order[i]. `order` must be a permutation of 0..n-1 (else
  // std::invalid_argument, nothing moved).
  void PermuteRows(int first, const std::vector<int>& order);
  // Takes PermuteRows(first, order) back: old row first+order[i] returns from first+i.
  void UnpermuteRows(int first, const std::vector<int>& order);
  // Removes `row` (later rows shift up); the row count drops by one.
  void RemoveRow(int row);
  // Puts a new row holding `cells` at `row` (0..RowCount(); later rows shift down):
  // what RemoveRow took, given back.
  void InsertRow(int row, const std::vector<std::string_view>& cells);
  // Exchanges the data rows (1 on) of this grid and `other`, whose column counts must
  // be equal (else std::invalid_argument); each keeps its row 0. The rows' bytes
  // change hands without being copied: a loader fills a grid of its own and hands
  // its rows over only when the whole file has proved sound.
  void SwapDataRows(GridData& other);

  // The cells as they are now, for reading on any thread while this grid changes.
  GridSnapshot Snapshot() const;

  // Counts changes of cell texts, counts and the set of rows, but not of the rows'
  // order: a reader whose figures do not depend on order skips moves and sorts.
  std::uint64_t ContentRevision() const { return contentRevision_; }
  // Counts the same changes but removals of rows: while it stands still, every
  // change of ContentRevision removed rows, which a reader can take out of its
  // figures (the rows' origins tell which) instead of reading the table anew.
  std::uint64_t EditRevision() const { return editRevision_; }

  // From now on, RowOrigin(r) tells where row r stood at this call (-1 for a row
  // added since), through moves, sorts and removals: a reader of an earlier snapshot
  // maps the rows it knows to their new places without comparing texts. Costs an int
  // per row until StopTrackingRowOrigins.
  void TrackRowOrigins();
  void StopTrackingRowOrigins();
  bool TracksRowOrigins() const { return trackingOrigins_; }
  int RowOrigin(int row) const;

  // Groups changes so observers see one reset instead of many cell signals.
  void BeginUpdate();
  void EndUpdate();

  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  // How many measurement records the loaded archive holds: set by the read from the
  // gauge and by opening or starting a file. 0 means no archive has been loaded, and
  // the copy commands refuse to run then. Not a row count: rows come and go with
  // deletions without changing it.
  std::uint32_t ArchiveRecordCount() const { return archiveRecordCount_; }
  void SetArchiveRecordCount(std::uint32_t count) { archiveRecordCount_ = count; }

 private:
  // Where a row's bytes are; `capacity` bytes at `data` belong to it (nothing when 0).
  struct RowSpan {
    char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
  };

  std::string_view RowBytes(int row) const { return {rows_[row].data, rows_[row].size}; }
  std::vector<std::string_view> DecodeRow(int row) const;
  // Makes `row` hold the encoding of `cells` (trailing empty cells dropped).
  void StoreRow(int row, const std::vector<std::string_view>& cells);
  char* Allocate(std::size_t size);
  // Row `row` becomes exactly `bytes` (a row's encoding) in fresh storage.
  void PutRowBytes(int row, std::string_view bytes);
  void Release(const RowSpan& span) { spareBytes_ += span.capacity; }
  // Copies the rows into fresh blocks when released bytes outweigh the rows', so
  // rewrites and removals do not grow the storage without end. Only where the rows
  // change (views into any row end there anyway).
  void CompactIfWasteful();
  void CopyRowsFrom(const GridData& other);
  enum class RowOrderWay { Forward, Back };
  void MoveRowsBy(int first, const std::vector<int>& order, RowOrderWay way);
  void NotifyReset(bool before);
  // A snapshot may see the bytes of this grid's blocks: no row may be rewritten in place.
  bool SnapshotsLive() const { return liveSnapshots_ && liveSnapshots_->load(std::memory_order_acquire) > 0; }
  // New blocks replace all old ones: snapshots keep theirs, and nothing here is shared.
  void StartStorageGeneration() { liveSnapshots_.reset(); }
  void ContentChanged() {
    ++contentRevision_;
    ++editRevision_;
  }
  void RowsRemoved() { ++contentRevision_; }

  int colCount_;
  std::vector<RowSpan> rows_;
  std::vector<std::shared_ptr<char[]>> blocks_;
  // Snapshots alive over the current blocks (created with the first snapshot).
  mutable std::shared_ptr<GridSnapshot::LiveCount> liveSnapshots_;
  char* blockNext_ = nullptr;     // the unused end of the last block
  std::size_t blockFree_ = 0;     // and its length
  std::size_t blockBytes_ = 0;    // all blocks together
  std::size_t spareBytes_ = 0;    // bytes of blocks no row owns any more
  std::vector<int> colWidths_;
  GridRect selection_{1, 1, 1, 1};
  int updateDepth_ = 0;
  std::uint32_t archiveRecordCount_ = 0;
  std::uint64_t contentRevision_ = 0;
  std::uint64_t editRevision_ = 0;
  bool trackingOrigins_ = false;
  std::vector<int> origins_;  // parallel to rows_ while tracking
  Observer observer_;
};

}  // namespace rz47
