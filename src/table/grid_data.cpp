/*
 * Stores a grid's cells as one encoded byte run per row, bump-allocated from a list of shared
 * blocks. Each row is a run of 7-bit length prefixes, each followed by its cell's bytes, with
 * trailing empty cells dropped; a row is rewritten in place when it fits and no snapshot shares
 * the blocks, and elsewhere otherwise. When spare bytes outweigh the live ones, all rows are
 * repacked into one block. Structural changes are bracketed by before/after reset notices, which
 * BeginUpdate/EndUpdate fold into one pair, and an optional origin list follows each row through
 * moves.
 */
#include "table/grid_data.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <type_traits>

#include "platform/huge_pages.h"
#include "table/grid_row_encoding.h"

namespace rz47 {
namespace {

// Rows are encoded as grid_row_encoding.h describes.
std::size_t LengthSize(std::size_t length) {
  // One byte per 7 bits of the length: 127 takes 1 byte, 128 takes 2, 16384 takes 3.
  std::size_t bytes = 1;
  for (; length >= 0x80; length >>= 7) ++bytes;
  return bytes;
}

char* PutLength(char* out, std::size_t length) {
  // Low 7 bits first, every byte but the last with its top bit set; 300 is written as 0xAC 0x02.
  while (length >= 0x80) {
    *out++ = static_cast<char>(0x80 | (length & 0x7F));
    length >>= 7;
  }
  *out++ = static_cast<char>(length);
  return out;
}

// Blocks start small (most grids hold a few rows) and grow with the table up to a
// size where one more block costs nothing noticeable, and that holds whole huge
// pages wherever the allocator places it.
constexpr std::size_t kFirstBlockBytes = 4096;
constexpr std::size_t kLargestBlockBytes = std::size_t{8} << 20;
// Released bytes below this are never worth copying the rows for.
constexpr std::size_t kSpareBytesKept = std::size_t{1} << 20;

// Cells past the column count are cut off and trailing empty cells are not stored, so a row of
// only empty cells encodes to nothing.
std::size_t UsedCells(const std::vector<std::string_view>& cells, std::size_t limit) {
  std::size_t used = std::min(cells.size(), limit);
  while (used > 0 && cells[used - 1].empty()) --used;
  return used;
}

// Each stored cell costs its length prefix plus its bytes; cells "" and "ab" take 1 + 3 = 4 bytes.
std::size_t EncodedSize(const std::vector<std::string_view>& cells, std::size_t used) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < used; ++i) size += LengthSize(cells[i].size()) + cells[i].size();
  return size;
}

void Encode(const std::vector<std::string_view>& cells, std::size_t used, char* out) {
  for (std::size_t i = 0; i < used; ++i) {
    out = PutLength(out, cells[i].size());
    // The copy is skipped for empty cells, whose data pointer may be null.
    if (!cells[i].empty()) std::memcpy(out, cells[i].data(), cells[i].size());
    out += cells[i].size();
  }
}

}  // namespace

// Counts below one are raised to one, so row 0 and column 0 always exist.
GridData::GridData(int colCount, int rowCount)
    : colCount_(std::max(colCount, 1)), rows_(std::max(rowCount, 1)),
      colWidths_(colCount_, kDefaultColWidth) {}

// The copy takes the observer and update depth but not the live-snapshot counter; its rows are
// packed into fresh blocks of its own.
GridData::GridData(const GridData& other)
    : colCount_(other.colCount_), colWidths_(other.colWidths_), selection_(other.selection_),
      updateDepth_(other.updateDepth_), observer_(other.observer_) {
  CopyRowsFrom(other);
}

GridData& GridData::operator=(const GridData& other) {
  if (this != &other) {
    // A full copy is built first and then moved in, so this grid's storage is only replaced once
    // the copy exists.
    GridData copy(other);
    *this = std::move(copy);
  }
  return *this;
}

char* GridData::Allocate(std::size_t size) {
  // Zero bytes need no storage: an empty row keeps a null data pointer.
  if (size == 0) return nullptr;
  if (size > blockFree_) {
    // A new block takes at least the request, otherwise the total allocated so far clamped to 4
    // KiB..8 MiB, so sizes go 4096, 4096, 8192, 16384 and on up to 8 MiB; whatever was left in the
    // previous block stays unused.
    const std::size_t bytes = std::max(size, std::clamp(blockBytes_, kFirstBlockBytes, kLargestBlockBytes));
    blocks_.push_back(std::shared_ptr<char[]>(new char[bytes]));
    AdviseHugePages(blocks_.back().get(), bytes);
    blockBytes_ += bytes;
    blockNext_ = blocks_.back().get();
    blockFree_ = bytes;
  }
  char* at = blockNext_;
  blockNext_ += size;
  blockFree_ -= size;
  return at;
}

// The rows of `other` (or of this grid itself) packed into one fresh block.
void GridData::CopyRowsFrom(const GridData& other) {
  // The live sizes add up to exactly the bytes needed, so every row fits in the single block made
  // below and Allocate never opens another.
  std::size_t live = 0;
  for (const RowSpan& span : other.rows_) live += span.size;
  std::vector<RowSpan> rows(other.rows_.size());
  // The old blocks stay alive until the function returns, because `other` may be this grid, whose
  // rows still point into them.
  std::vector<std::shared_ptr<char[]>> old = std::move(blocks_);
  blocks_.clear();
  StartStorageGeneration();
  blockNext_ = nullptr;
  blockFree_ = 0;
  blockBytes_ = 0;
  spareBytes_ = 0;
  if (live > 0) {
    blocks_.push_back(std::shared_ptr<char[]>(new char[live]));
    blockBytes_ = live;
    blockNext_ = blocks_.back().get();
    blockFree_ = live;
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const RowSpan& from = other.rows_[r];
    rows[r].data = Allocate(from.size);
    // Capacity is cut back to the size: the spare room rows had is not carried into the packed
    // copy.
    rows[r].size = rows[r].capacity = from.size;
    if (from.size > 0) std::memcpy(rows[r].data, from.data, from.size);
  }
  rows_ = std::move(rows);
}

void GridData::PutRowBytes(int row, std::string_view bytes) {
  Release(rows_[row]);
  char* data = Allocate(bytes.size());
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  // The new row gets exactly its size as capacity.
  rows_[row] = {data, static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint32_t>(bytes.size())};
}

void GridData::CompactIfWasteful() {
  // Repacks only when more than 1 MiB is spare and the spare bytes exceed the live ones: 3 MiB
  // spare of 5 MiB allocated qualifies, 2 MiB of 5 does not.
  if (spareBytes_ > kSpareBytesKept && spareBytes_ > blockBytes_ - spareBytes_) CopyRowsFrom(*this);
}

void GridData::NotifyReset(bool before) {
  // Inside BeginUpdate/EndUpdate the single before/after pair comes from those two calls instead.
  if (updateDepth_ > 0) return;
  const auto& fn = before ? observer_.beforeReset : observer_.afterReset;
  if (fn) fn();
}

void GridData::BeginUpdate() {
  // Only the outermost BeginUpdate notifies; nested calls just count.
  if (updateDepth_ == 0 && observer_.beforeReset) observer_.beforeReset();
  ++updateDepth_;
}

void GridData::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the depth never goes below zero.
  if (updateDepth_ == 0) return;
  --updateDepth_;
  if (updateDepth_ == 0 && observer_.afterReset) observer_.afterReset();
}

void GridData::SetColCount(int count) {
  count = std::max(count, 1);
  if (count == colCount_) return;
  NotifyReset(true);
  ContentChanged();
  // Growing needs no rewrite, since unstored trailing cells read as empty; shrinking re-encodes
  // each row without the dropped columns.
  if (count < colCount_) {
    for (int r = 0; r < RowCount(); ++r) {
      std::vector<std::string_view> cells = DecodeRow(r);
      // The min keeps rows that were already shorter than the new count as they are.
      cells.resize(std::min<std::size_t>(cells.size(), count));
      StoreRow(r, cells);
    }
  }
  colCount_ = count;
  // Added columns get the default width.
  colWidths_.resize(count, kDefaultColWidth);
  NotifyReset(false);
}

void GridData::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == RowCount()) return;
  NotifyReset(true);
  ContentChanged();
  // Rows beyond the new count give up their bytes before the vector drops them; added rows start
  // as empty spans.
  for (int r = count; r < RowCount(); ++r) Release(rows_[r]);
  rows_.resize(count);
  // Added rows have no origin (-1).
  if (trackingOrigins_) origins_.resize(count, -1);
  CompactIfWasteful();
  NotifyReset(false);
}

std::string_view GridData::Cell(int col, int row) const {
  // Out-of-range coordinates read as an empty view rather than throwing.
  if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) return {};
  return grid_rows::CellOf(RowBytes(row), col);
}

std::vector<std::string_view> GridData::DecodeRow(int row) const {
  std::vector<std::string_view> cells;
  // Only the stored cells come back, so the vector may be shorter than the column count; the views
  // point into the row's storage and can change once the row is stored again.
  std::string_view data = RowBytes(row);
  std::size_t at = 0;
  while (at < data.size()) {
    // ReadLength moves `at` past the prefix, leaving it at the cell's first byte.
    std::size_t length = grid_rows::ReadLength(data, at);
    cells.push_back(data.substr(at, length));
    at += length;
  }
  return cells;
}

void GridData::ReadRow(int row, std::vector<std::string_view>& cells) const {
  if (row < 0 || row >= RowCount()) {
    // A missing row yields one empty view per column.
    cells.assign(static_cast<std::size_t>(colCount_), std::string_view());
    return;
  }
  grid_rows::DecodeInto(RowBytes(row), colCount_, cells);
}

void GridData::StoreRow(int row, const std::vector<std::string_view>& cells) {
  const std::size_t used = UsedCells(cells, static_cast<std::size_t>(colCount_));
  const std::size_t size = EncodedSize(cells, used);
  RowSpan& span = rows_[row];
  // Overwriting in place is allowed only when the encoding fits and no snapshot shares the blocks,
  // because a live snapshot still views these bytes.
  if (size <= span.capacity && !SnapshotsLive()) {
    // The cells may view this very row: encode them aside before overwriting it.
    std::string bytes(size, '\0');
    Encode(cells, used, bytes.data());
    if (size > 0) std::memcpy(span.data, bytes.data(), size);
    span.size = static_cast<std::uint32_t>(size);
    return;
  }
  // A row that grows is likely to grow again (cells written one by one): leave room.
  const std::size_t capacity = span.capacity > 0 ? size + size / 2 : size;
  char* data = Allocate(capacity);
  // Encoding goes into the new span before the old one is released, since `cells` may view the old
  // bytes.
  Encode(cells, used, data);
  Release(span);
  span = {data, static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(capacity)};
}

void GridData::SetCell(int col, int row, std::string_view text) {
  if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) {
    throw std::out_of_range("grid cell out of range");
  }
  std::vector<std::string_view> cells = DecodeRow(row);
  // Pads with empty cells up to `col`; StoreRow drops trailing empty ones again.
  if (cells.size() <= static_cast<std::size_t>(col)) cells.resize(col + 1);
  std::string copy(text);  // `text` may view this very row
  cells[col] = copy;
  StoreRow(row, cells);
  ContentChanged();
  // A per-cell notice only outside an update; inside one, the closing afterReset covers it.
  if (updateDepth_ == 0 && observer_.cellChanged) observer_.cellChanged(col, row);
}

void GridData::SetRow(int row, const std::vector<std::string_view>& cells) {
  if (row < 0 || row >= RowCount()) throw std::out_of_range("grid row out of range");
  StoreRow(row, cells);
  ContentChanged();
  if (updateDepth_ == 0 && observer_.cellChanged) {
    // Every column is reported, including those the new row leaves empty.
    for (int c = 0; c < colCount_; ++c) observer_.cellChanged(c, row);
  }
}

// Empty means the first data row's first cell is empty; with only a heading row, Cell returns an
// empty view, so such a grid counts as empty.
bool GridData::IsEmpty() const { return Cell(0, 1).empty(); }

int GridData::ColWidth(int col) const {
  // Out-of-range columns report the default width, and SetColWidth ignores them.
  return col >= 0 && col < colCount_ ? colWidths_[col] : kDefaultColWidth;
}

void GridData::SetColWidth(int col, int width) {
  if (col >= 0 && col < colCount_) colWidths_[col] = width;
}

void GridData::SetSelection(const GridRect& rect) {
  selection_ = rect;
  // Notifies even inside an update and when the rectangle is unchanged.
  if (observer_.selectionChanged) observer_.selectionChanged();
}

void GridData::MoveRow(int from, int to) {
  // Out-of-range or equal positions do nothing and send no notice.
  if (from < 0 || from >= RowCount() || to < 0 || to >= RowCount() || from == to) return;
  NotifyReset(true);
  const auto rotate = [from, to](auto& rows) {
    if (from < to) {
      // Moving down: rows from+1..to shift up one and `from` lands at `to`; from 1 to 3 turns A B
      // C D into A C D B.
      std::rotate(rows.begin() + from, rows.begin() + from + 1, rows.begin() + to + 1);
    } else {
      // Moving up: rows to..from-1 shift down one and `from` lands at `to`.
      std::rotate(rows.begin() + to, rows.begin() + from, rows.begin() + from + 1);
    }
  };
  rotate(rows_);
  if (trackingOrigins_) rotate(origins_);
  NotifyReset(false);
}

// Forward: new row first+i takes old row first+order[i]; UnpermuteRows with the same order
// restores the rows.
void GridData::PermuteRows(int first, const std::vector<int>& order) { MoveRowsBy(first, order, RowOrderWay::Forward); }

void GridData::UnpermuteRows(int first, const std::vector<int>& order) { MoveRowsBy(first, order, RowOrderWay::Back); }

void GridData::MoveRowsBy(int first, const std::vector<int>& order, RowOrderWay way) {
  // Bounds and the permutation are both checked before anything moves, so a duplicate or
  // out-of-range entry throws with the grid unchanged.
  if (first < 0 || first + static_cast<int>(order.size()) > RowCount()) {
    throw std::out_of_range("row permutation out of range");
  }
  const std::size_t count = order.size();
  std::vector<bool> seen(count);
  for (int source : order) {
    if (source < 0 || static_cast<std::size_t>(source) >= count || seen[source]) {
      throw std::invalid_argument("not a row permutation");
    }
    seen[source] = true;
  }
  NotifyReset(true);
  // Through a list of the moved rows: the reads (or writes) do not wait on each other,
  // where following the permutation's cycles in place would wait on memory at every row.
  const auto reorder = [&](auto& rows) {
    using Item = typename std::remove_reference_t<decltype(rows)>::value_type;
    // Items are row spans or origins copied by value; the cell bytes stay where they are.
    std::vector<Item> moved(count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto other = first + static_cast<std::size_t>(order[i]);
      // Forward gathers: order {2,0,1} at first 1 puts old rows 3, 1, 2 at rows 1, 2, 3; Back
      // scatters row first+i to position order[i].
      if (way == RowOrderWay::Forward) moved[i] = rows[other];
      else moved[static_cast<std::size_t>(order[i])] = rows[first + i];
    }
    std::copy(moved.begin(), moved.end(), rows.begin() + first);
  };
  reorder(rows_);
  if (trackingOrigins_) reorder(origins_);
  NotifyReset(false);
}

void GridData::SwapDataRows(GridData& other) {
  // Column counts must match before anything changes; swapping with itself returns without
  // notices.
  if (other.colCount_ != colCount_) throw std::invalid_argument("grids of different column counts");
  if (&other == this) return;
  NotifyReset(true);
  other.NotifyReset(true);
  // The whole storage changes hands; then each heading row goes back where it was.
  const std::string heading(RowBytes(0));
  // Both headings are copied to strings before the swap, since afterwards each grid's row 0 is the
  // other's.
  const std::string otherHeading(other.RowBytes(0));
  std::swap(rows_, other.rows_);
  std::swap(blocks_, other.blocks_);
  std::swap(blockNext_, other.blockNext_);
  std::swap(blockFree_, other.blockFree_);
  std::swap(blockBytes_, other.blockBytes_);
  std::swap(spareBytes_, other.spareBytes_);
  // The snapshot counter moves with its blocks, so whichever grid now holds shared blocks keeps
  // off in-place writes.
  std::swap(liveSnapshots_, other.liveSnapshots_);
  ContentChanged();
  other.ContentChanged();
  for (GridData* grid : {this, &other}) {
    if (grid->trackingOrigins_) {
      // The heading row stays; every data row is another grid's.
      const int headingOrigin = grid->origins_.empty() ? -1 : grid->origins_[0];
      grid->origins_.assign(grid->rows_.size(), -1);
      grid->origins_[0] = headingOrigin;
    }
  }
  PutRowBytes(0, heading);
  other.PutRowBytes(0, otherHeading);
  // The closing notices run in the reverse order of the opening ones.
  other.NotifyReset(false);
  NotifyReset(false);
}

void GridData::RemoveRow(int row) {
  // The last remaining row is never removed, and out-of-range rows are ignored; neither sends a
  // notice.
  if (row < 0 || row >= RowCount() || RowCount() <= 1) return;
  NotifyReset(true);
  RowsRemoved();
  Release(rows_[row]);
  rows_.erase(rows_.begin() + row);
  if (trackingOrigins_) origins_.erase(origins_.begin() + row);
  CompactIfWasteful();
  NotifyReset(false);
}

void GridData::InsertRow(int row, const std::vector<std::string_view>& cells) {
  if (row < 0 || row > RowCount()) throw std::out_of_range("grid row out of range");
  NotifyReset(true);
  ContentChanged();
  // Inserting at RowCount appends; the new span has no capacity, so StoreRow allocates exactly the
  // row's size.
  rows_.insert(rows_.begin() + row, RowSpan{});
  if (trackingOrigins_) origins_.insert(origins_.begin() + row, -1);
  StoreRow(row, cells);
  NotifyReset(false);
}

GridSnapshot GridData::Snapshot() const {
  auto state = std::make_shared<GridSnapshot::State>();
  state->colCount = colCount_;
  state->rows.reserve(rows_.size());
  // The snapshot holds views of each row's current bytes plus shared owners of every block, so
  // those bytes outlive later changes to this grid.
  for (const RowSpan& span : rows_) state->rows.emplace_back(span.data, span.size);
  state->blocks.assign(blocks_.begin(), blocks_.end());
  // The count is created on first use and shared with each snapshot's state.
  if (!liveSnapshots_) liveSnapshots_ = std::make_shared<GridSnapshot::LiveCount>(0);
  liveSnapshots_->fetch_add(1, std::memory_order_relaxed);
  state->live = liveSnapshots_;
  return GridSnapshot(std::move(state));
}

void GridData::TrackRowOrigins() {
  trackingOrigins_ = true;
  origins_.resize(rows_.size());
  // Each row starts as its own origin: 0, 1, 2 and so on.
  std::iota(origins_.begin(), origins_.end(), 0);
}

void GridData::StopTrackingRowOrigins() {
  trackingOrigins_ = false;
  origins_ = {};
}

int GridData::RowOrigin(int row) const {
  // Untracked grids and out-of-range rows report -1, as do rows inserted, added or swapped in
  // since tracking began.
  return trackingOrigins_ && row >= 0 && row < RowCount() ? origins_[row] : -1;
}

}  // namespace rz47
