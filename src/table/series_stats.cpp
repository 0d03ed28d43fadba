#include "table/series_stats.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "platform/convert_error.h"

namespace rz47 {
namespace {

enum StatsColumn { kColTime = 1, kColDate = 2, kColSeries = 3, kColMaterial = 5, kColThickness = 6, kColSpeed = 7 };

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kNoMoment = std::numeric_limits<std::int64_t>::min();

// What tells groups apart; the views point into the grid, which does not change meanwhile.
struct GroupKey {
  std::string_view series;
  std::string_view material;
  std::string_view date;
  friend bool operator==(const GroupKey&, const GroupKey&) = default;
};

std::size_t HashOf(const GroupKey& key) {
  const std::hash<std::string_view> hash;
  std::size_t h = hash(key.series);
  h = h * 1000003u ^ hash(key.material);
  return h * 1000003u ^ hash(key.date);
}

// Open addressing over the groups' indices with their hashes kept beside them: a
// sorted table sends nearly every row to another group, and a node per entry made
// the lookups the whole cost.
class GroupIndex {
 public:
  GroupIndex() : slots_(1024) {}

  // The index stored for `key`, or `fresh` after storing it when there is none.
  template <typename KeyOf>
  int FindOrAdd(const GroupKey& key, int fresh, const KeyOf& keyOf) {
    const std::size_t hash = HashOf(key);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.index < 0) break;
      if (slot.hash == hash && keyOf(slot.index) == key) return slot.index;
    }
    if (++used_ * 2 > slots_.size()) Grow();
    mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].index >= 0) at = (at + 1) & mask;
    slots_[at] = {hash, fresh};
    return fresh;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    int index = -1;
  };

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.index < 0) continue;
      std::size_t at = slot.hash & mask;
      while (slots_[at].index >= 0) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// Running figures of one group (Welford), merged into the total with Chan's formula.
struct Accumulator {
  std::int64_t n = 0;
  double mean = 0;
  double m2 = 0;
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();

  void Add(double x) {
    ++n;
    const double delta = x - mean;
    mean += delta / static_cast<double>(n);
    m2 += delta * (x - mean);
    if (x < min) min = x;
    if (x > max) max = x;
  }

  void Merge(const Accumulator& other) {
    if (other.n == 0) return;
    if (n == 0) {
      *this = other;
      return;
    }
    const double total = static_cast<double>(n + other.n);
    const double delta = other.mean - mean;
    mean += delta * static_cast<double>(other.n) / total;
    m2 += other.m2 + delta * delta * static_cast<double>(n) * static_cast<double>(other.n) / total;
    n += other.n;
    min = std::min(min, other.min);
    max = std::max(max, other.max);
  }
};

// A row's date and time as one key; kNoMoment when either does not parse.
struct Moment {
  std::int64_t key = kNoMoment;
  int row = 0;
};

struct Group {
  GroupKey key;
  std::int64_t day = kNoMoment;  // the date's day number, parsed once per group
  std::string_view speed;
  bool speedMixed = false;
  std::int64_t invalid = 0;
  Accumulator acc;
  Moment first;
  Moment last;
  int firstRow = 0;
};

bool RowIsBlank(const GridData& grid, int row) {
  for (int col = 0; col < grid.ColCount(); ++col) {
    if (!grid.Cell(col, row).empty()) return false;
  }
  return true;
}

std::int64_t DayOf(std::string_view date, const FormatSettings& fs) {
  try {
    return DaysFromCivil(ParseDate(date, fs));
  } catch (const EConvertError&) {
    return kNoMoment;
  }
}

std::int64_t SecondOf(std::string_view time, const FormatSettings& fs) {
  // The table's own "hh:mm:ss" directly; other shapes through the general reader.
  const auto digit = [&](std::size_t i) { return time[i] >= '0' && time[i] <= '9' ? time[i] - '0' : -100; };
  if (time.size() == 8 && time[2] == fs.timeSeparator && time[5] == fs.timeSeparator) {
    const int hour = digit(0) * 10 + digit(1);
    const int minute = digit(3) * 10 + digit(4);
    const int second = digit(6) * 10 + digit(7);
    if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60) {
      return hour * 3600 + minute * 60 + second;
    }
  }
  try {
    const TimeOfDay t = ParseTime(time, fs);
    return t.hour * 3600 + t.minute * 60 + t.second;
  } catch (const EConvertError&) {
    return kNoMoment;
  }
}

void Track(Moment& first, Moment& last, const Moment& m) {
  if (m.key == kNoMoment) return;
  if (first.key == kNoMoment || m.key < first.key) first = m;
  if (last.key == kNoMoment || m.key > last.key) last = m;
}

void FillFigures(SeriesStatsRow& out, const Accumulator& acc) {
  out.n = acc.n;
  if (acc.n == 0) {
    out.mean = out.min = out.max = out.range = out.sd = out.cv = kNaN;
    return;
  }
  out.mean = acc.mean;
  out.min = acc.min;
  out.max = acc.max;
  out.range = acc.max - acc.min;
  out.sd = acc.n < 2 ? kNaN : std::sqrt(acc.m2 / static_cast<double>(acc.n - 1));
  out.cv = std::isnan(out.sd) || acc.mean == 0 ? kNaN : out.sd / acc.mean * 100.0;
}

void FillMoments(SeriesStatsRow& out, const GridData& grid, const Moment& first, const Moment& last) {
  if (first.key == kNoMoment) return;
  out.firstDate = grid.CellString(kColDate, first.row);
  out.firstTime = grid.CellString(kColTime, first.row);
  out.lastDate = grid.CellString(kColDate, last.row);
  out.lastTime = grid.CellString(kColTime, last.row);
}

}  // namespace

bool ReadThickness(std::string_view text, const FormatSettings& fs, double& value) {
  // The usual cell ("12,34" or "-0.5") is read directly; anything else goes through
  // the general reader, whose rules decide.
  bool plain = !text.empty();
  bool separatorSeen = false;
  bool digitSeen = false;
  for (std::size_t i = 0; i < text.size() && plain; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digitSeen = true;
    } else if (c == fs.decimalSeparator && !separatorSeen) {
      separatorSeen = true;
    } else if (!(c == '-' && i == 0)) {
      plain = false;
    }
  }
  if (plain && digitSeen) {
    char normal[32];
    std::string_view body = text;
    if (separatorSeen && fs.decimalSeparator != '.' && text.size() <= sizeof normal) {
      for (std::size_t i = 0; i < text.size(); ++i) normal[i] = text[i] == fs.decimalSeparator ? '.' : text[i];
      body = std::string_view(normal, text.size());
    }
    const auto res = std::from_chars(body.data(), body.data() + body.size(), value);
    if (res.ec == std::errc() && res.ptr == body.data() + body.size()) return true;
  }
  try {
    value = ParseDouble(text, fs);
  } catch (const EConvertError&) {
    return false;
  }
  return std::isfinite(value);
}

SeriesStatistics ComputeSeriesStatistics(const GridData& grid, const FormatSettings& fs) {
  std::vector<Group> groups;
  GroupIndex index;
  const auto keyOf = [&groups](int i) -> const GroupKey& { return groups[i].key; };
  int current = -1;
  for (int row = GridData::FixedRows(); row < grid.RowCount(); ++row) {
    const GroupKey key{grid.Cell(kColSeries, row), grid.Cell(kColMaterial, row), grid.Cell(kColDate, row)};
    // Rows of one group usually follow each other: try the last group first.
    if (current < 0 || groups[current].key != key) {
      if (key.series.empty() && key.material.empty() && key.date.empty() && RowIsBlank(grid, row)) continue;
      const int fresh = static_cast<int>(groups.size());
      current = index.FindOrAdd(key, fresh, keyOf);
      if (current == fresh) {
        Group& group = groups.emplace_back();
        group.key = key;
        group.day = DayOf(key.date, fs);
        group.speed = grid.Cell(kColSpeed, row);
        group.firstRow = row;
      }
    }
    Group& group = groups[current];
    if (!group.speedMixed && grid.Cell(kColSpeed, row) != group.speed) group.speedMixed = true;
    double value = 0;
    if (ReadThickness(grid.Cell(kColThickness, row), fs, value)) {
      group.acc.Add(value);
    } else {
      ++group.invalid;
    }
    if (group.day != kNoMoment) {
      const std::int64_t second = SecondOf(grid.Cell(kColTime, row), fs);
      if (second != kNoMoment) Track(group.first, group.last, {group.day * 86400 + second, row});
    }
  }

  // A number that recurs with another material or date marks each of its groups.
  std::unordered_map<std::string_view, int> groupsPerSeries;
  for (const Group& group : groups) ++groupsPerSeries[group.key.series];

  SeriesStatistics result;
  result.series.reserve(groups.size());
  Accumulator total;
  Moment first;
  Moment last;
  bool materialMixed = false;
  bool speedMixed = false;
  for (const Group& group : groups) {
    SeriesStatsRow& out = result.series.emplace_back();
    out.series = group.key.series;
    out.material = group.key.material;
    if (!group.speedMixed) out.speed = group.speed;
    out.invalid = group.invalid;
    FillFigures(out, group.acc);
    FillMoments(out, grid, group.first, group.last);
    out.split = groupsPerSeries[group.key.series] > 1;
    out.firstRow = group.firstRow;

    total.Merge(group.acc);
    result.total.invalid += group.invalid;
    Track(first, last, group.first);
    Track(first, last, group.last);
    materialMixed = materialMixed || group.key.material != groups.front().key.material;
    speedMixed = speedMixed || group.speedMixed || group.speed != groups.front().speed;
  }
  SeriesStatsRow& out = result.total;
  FillFigures(out, total);
  FillMoments(out, grid, first, last);
  if (!groups.empty()) {
    out.firstRow = groups.front().firstRow;
    if (!materialMixed) out.material = groups.front().key.material;
    if (!speedMixed) out.speed = groups.front().speed;
  }
  return result;
}

}  // namespace rz47
