#include "table/series_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/huge_pages.h"
#include "table/series_figures.h"

namespace rz47 {
namespace {

using namespace series_figures;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Rows between two questions whether the work is still wanted.
constexpr int kRowsBetweenStopChecks = 1 << 16;

// Cell texts are short: compared and hashed inline, a library call per text cost
// more than the work itself.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Spreads every bit of `h` over all bits (the finaliser of MurmurHash3): the tables
// below take their slot from the low bits, and linear probing needs them even.
std::size_t Spread(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return static_cast<std::size_t>(h ^ (h >> 33));
}

// Eight bytes at a time: a byte-wise hash costs more than the lookup it serves.
std::size_t HashText(std::string_view text) {
  std::uint64_t h = text.size() * 0x9E3779B97F4A7C15ull;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  if (at < text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, text.size() - at);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
  }
  return Spread(h);
}

// The distinct texts of one column, numbered in the order they first appear, so
// rows are grouped by comparing numbers instead of texts. A text of up to sixteen
// bytes is kept in its slot and compared there: the rows its first appearances live
// in are scattered over memory, and fetching them cost more than the rest of a
// lookup. Longer texts are compared with those first appearances.
class TextIds {
 public:
  TextIds() : slots_(256) {}

  std::uint32_t IdOf(std::string_view text) {
    const Slot key = KeyOf(text);
    // Neighbouring rows mostly repeat a column's text.
    if (!texts_.empty() && key.size == last_.size && key.head == last_.head && key.tail == last_.tail &&
        (key.size <= kInline || SameText(text, texts_[last_.id]))) {
      return last_.id;
    }
    const std::size_t hash = SlotHash(key);
    std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.id == kFree) break;
      if (slot.size == key.size && slot.head == key.head && slot.tail == key.tail &&
          (key.size <= kInline || SameText(texts_[slot.id], text))) {
        last_ = slot;
        return slot.id;
      }
    }
    const auto id = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(text);
    if (texts_.size() * 2 > slots_.size()) {
      Grow();
      mask = slots_.size() - 1;
      at = hash & mask;
      while (slots_[at].id != kFree) at = (at + 1) & mask;
    }
    slots_[at] = key;
    slots_[at].id = id;
    last_ = slots_[at];
    return id;
  }

  std::size_t Count() const { return texts_.size(); }

 private:
  static constexpr std::uint32_t kFree = ~std::uint32_t{0};
  static constexpr std::size_t kInline = 16;
  // A short text's bytes (zero-padded), or a long one's hash in `head`.
  struct Slot {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::uint32_t size = 0;
    std::uint32_t id = kFree;
  };

  static Slot KeyOf(std::string_view text) {
    Slot key;
    key.size = static_cast<std::uint32_t>(text.size());
    if (text.size() <= kInline) {
      const std::size_t headBytes = std::min<std::size_t>(text.size(), 8);
      if (headBytes > 0) std::memcpy(&key.head, text.data(), headBytes);
      if (text.size() > 8) std::memcpy(&key.tail, text.data() + 8, text.size() - 8);
    } else {
      key.head = HashText(text);
    }
    return key;
  }

  static std::size_t SlotHash(const Slot& key) {
    return Spread((key.head ^ key.size * 0x9E3779B97F4A7C15ull) + key.tail * 0xC2B2AE3D27D4EB4Full);
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id == kFree) continue;
      std::size_t at = SlotHash(slot) & mask;
      while (slots_[at].id != kFree) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  std::vector<std::string_view> texts_;
  std::vector<Slot> slots_;
  Slot last_;  // the text found last
};

// Room for `count` elements, on huge pages where there are some: a pass that fills
// a hundred megabytes would otherwise spend a good part of its time in page faults.
template <class T>
void ReserveHuge(std::vector<T>& v, std::size_t count) {
  v.reserve(count);
  AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}

// What tells groups apart: the numbers of the series, material and date texts.
struct GroupKey {
  std::uint32_t series = 0;
  std::uint32_t material = 0;
  std::uint32_t date = 0;
  friend bool operator==(const GroupKey&, const GroupKey&) = default;
};

std::size_t HashOf(const GroupKey& key) {
  return Spread((std::uint64_t{key.series} << 32 | key.material) ^ std::uint64_t{key.date} * 0x9E3779B97F4A7C15ull);
}

// What a group needs while the rows are read and not after: its key, the first
// row's speed and the extreme times of day (the date is the group's own).
struct GroupWork {
  GroupKey key;
  std::uint32_t speed = 0;
  std::int32_t firstSecond = kNoSecond;
  std::int32_t lastSecond = kNoSecond;
};

// Open addressing over group numbers, with 32 bits of the hash beside each to
// skip most foreign slots without looking at the group: eight bytes a slot keep the
// table small for a million groups.
class GroupIndex {
 public:
  // Sized for `most` groups at once: growing on the way would rehash every group
  // several times and hold the old slots beside the new ones.
  GroupIndex(const std::vector<GroupWork>& groups, std::size_t most) : groups_(groups) {
    ReserveHuge(slots_, std::bit_ceil(std::max<std::size_t>(most * 2, 1024)));
    slots_.resize(slots_.capacity());
  }

  // Asks the processor to fetch the slot `hash` starts at, ahead of its use.
  void Prefetch(std::size_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

  // The group of `key` (whose HashOf is `hash`), or `fresh` after recording it as
  // that when there is none.
  int FindOrAdd(const GroupKey& key, std::size_t hash, int fresh) {
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.group < 0) break;
      if (slot.tag == tag && groups_[slot.group].key == key) return slot.group;
    }
    if (++used_ * 2 > slots_.size()) {
      Grow();
      mask = slots_.size() - 1;
      at = hash & mask;
      while (slots_[at].group >= 0) at = (at + 1) & mask;
    }
    slots_[at] = {tag, fresh};
    return fresh;
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    int group = -1;
  };

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.group < 0) continue;
      std::size_t at = HashOf(groups_[slot.group].key) & mask;
      while (slots_[at].group >= 0) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  const std::vector<GroupWork>& groups_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

bool RowIsBlank(const std::vector<std::string_view>& cells) {
  for (std::string_view cell : cells) {
    if (!cell.empty()) return false;
  }
  return true;
}

// What the pass over the rows keeps of one row between finding its group and
// adding its figures.
struct PendingRow {
  int row = 0;
  GroupKey key;
  std::size_t hash = 0;
  std::uint32_t speed = 0;
  std::string_view time;
  std::string_view thickness;
  int group = -1;
};

}  // namespace

std::optional<SeriesLines> ComputeSeriesLines(GridSnapshot snapshot, const FormatSettings& fs,
                                              const std::function<bool()>& stop) {
  SeriesLines result;
  const int rowCount = snapshot.RowCount();
  ReserveHuge(result.rowLine, static_cast<std::size_t>(std::max(rowCount, 0)));
  result.rowLine.assign(static_cast<std::size_t>(std::max(rowCount, 0)), -1);
  std::vector<SeriesLine>& lines = result.lines;
  std::vector<GroupWork> work;
  // At most one group a row: reserved at that, the vectors never move while they
  // grow, and pages no group reaches are never touched.
  const auto mostGroups = static_cast<std::size_t>(std::max(rowCount - GridData::FixedRows(), 0));
  ReserveHuge(lines, mostGroups);
  ReserveHuge(work, mostGroups);
  GroupIndex index(work, mostGroups);
  TextIds seriesIds, materialIds, dateIds, speedIds;
  std::vector<std::int64_t> dayOfDate;  // by date number: each date text is parsed once
  std::vector<std::string_view> cells;
  // Rows go in blocks: the group slots and groups a block needs are fetched for all
  // its rows before the first is used, so the memory's delays overlap instead of
  // adding up when the groups interleave. Rows are still added in table order.
  constexpr int kBlockRows = 64;
  constexpr int kRowsAhead = 16;  // rows whose bytes are on their way meanwhile
  std::array<PendingRow, kBlockRows> block;
  int current = -1;
  int nextStopCheck = kRowsBetweenStopChecks;
  for (int row = GridData::FixedRows(); row < rowCount;) {
    if (row >= nextStopCheck) {
      if (stop && stop()) return std::nullopt;
      nextStopCheck = row + kRowsBetweenStopChecks;
    }
    int pending = 0;
    for (; pending < kBlockRows && row < rowCount; ++row) {
      snapshot.PrefetchRow(row + kRowsAhead);
      // One pass over the row's bytes for all its cells.
      snapshot.ReadRow(row, cells);
      if (cells.size() <= kColSpeed) cells.resize(kColSpeed + 1);
      const std::string_view series = cells[kColSeries];
      const std::string_view material = cells[kColMaterial];
      const std::string_view date = cells[kColDate];
      if (series.empty() && material.empty() && date.empty() && RowIsBlank(cells)) continue;
      PendingRow& p = block[pending++];
      p.row = row;
      p.key = {seriesIds.IdOf(series), materialIds.IdOf(material), dateIds.IdOf(date)};
      if (p.key.date == dayOfDate.size()) dayOfDate.push_back(DayOf(date, fs));
      p.hash = HashOf(p.key);
      p.speed = speedIds.IdOf(cells[kColSpeed]);
      p.time = cells[kColTime];
      p.thickness = cells[kColThickness];
      index.Prefetch(p.hash);
    }
    for (int i = 0; i < pending; ++i) {
      PendingRow& p = block[i];
      // Rows of one group usually follow each other: try the last group first.
      if (current < 0 || work[current].key != p.key) {
        const int fresh = static_cast<int>(work.size());
        current = index.FindOrAdd(p.key, p.hash, fresh);
        if (current == fresh) {
          work.push_back({p.key, p.speed, kNoSecond, kNoSecond});
          lines.emplace_back().keyRow = p.row;
        }
      }
      p.group = current;
      __builtin_prefetch(&lines[current]);
      __builtin_prefetch(&work[current]);
    }
    for (int i = 0; i < pending; ++i) {
      const PendingRow& p = block[i];
      SeriesLine& line = lines[p.group];
      GroupWork& group = work[p.group];
      result.rowLine[p.row] = p.group;
      if (p.speed != group.speed) line.speedMixed = true;
      double value = 0;
      if (ReadThickness(p.thickness, fs, value)) {
        Add(line, value);
      } else {
        ++line.invalid;
      }
      if (dayOfDate[group.key.date] == kNoDay) continue;
      const std::int32_t second = SecondOf(p.time, fs);
      if (second == kNoSecond) continue;
      if (line.firstMoment < 0 || second < group.firstSecond) {
        group.firstSecond = second;
        line.firstMoment = p.row;
      }
      if (line.lastMoment < 0 || second > group.lastSecond) {
        group.lastSecond = second;
        line.lastMoment = p.row;
      }
    }
  }

  // A number that recurs with another material or date marks each of its groups.
  std::vector<int> groupsPerSeries(seriesIds.Count(), 0);
  for (const GroupWork& group : work) ++groupsPerSeries[group.key.series];

  SeriesLine& total = result.total;
  MomentRange moments;
  for (std::size_t g = 0; g < lines.size(); ++g) {
    SeriesLine& line = lines[g];
    const GroupWork& group = work[g];
    line.split = groupsPerSeries[group.key.series] > 1;
    line.series = std::min(group.key.series, kUnnumberedSeries);
    Merge(total, line);
    total.invalid += line.invalid;
    if (line.firstMoment >= 0) {
      const std::int64_t day = dayOfDate[group.key.date] * 86400;
      moments.Track(day + group.firstSecond, line.firstMoment);
      moments.Track(day + group.lastSecond, line.lastMoment);
    }
    total.materialMixed = total.materialMixed || group.key.material != work.front().key.material;
    total.speedMixed = total.speedMixed || line.speedMixed || group.speed != work.front().speed;
  }
  total.firstMoment = moments.firstRow;
  total.lastMoment = moments.lastRow;
  if (!lines.empty()) total.keyRow = lines.front().keyRow;
  result.snapshot = std::move(snapshot);
  return result;
}

SeriesStatsRow ExpandSeriesLine(const SeriesLines& stats, const SeriesLine& line, bool isTotal) {
  SeriesStatsRow out;
  const GridSnapshot& grid = stats.snapshot;
  const bool named = !isTotal || !stats.lines.empty();
  if (!isTotal) out.series = grid.Cell(kColSeries, line.keyRow);
  if (named && !line.materialMixed) out.material = grid.Cell(kColMaterial, line.keyRow);
  if (named && !line.speedMixed) out.speed = grid.Cell(kColSpeed, line.keyRow);
  out.n = line.n;
  out.invalid = line.invalid;
  if (line.n == 0) {
    out.mean = out.min = out.max = out.range = out.sd = out.cv = kNaN;
  } else {
    out.mean = line.mean;
    out.min = line.min;
    out.max = line.max;
    out.range = line.max - line.min;
    out.sd = line.n < 2 ? kNaN : std::sqrt(line.m2 / static_cast<double>(line.n - 1));
    out.cv = std::isnan(out.sd) || line.mean == 0 ? kNaN : out.sd / line.mean * 100.0;
  }
  if (line.firstMoment >= 0) {
    out.firstDate = grid.Cell(kColDate, line.firstMoment);
    out.firstTime = grid.Cell(kColTime, line.firstMoment);
    out.lastDate = grid.Cell(kColDate, line.lastMoment);
    out.lastTime = grid.Cell(kColTime, line.lastMoment);
  }
  out.split = line.split;
  out.firstRow = line.keyRow;
  return out;
}

}  // namespace rz47
