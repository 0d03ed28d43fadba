#include "table/series_stats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>


namespace rz47 {
namespace {

enum StatsColumn { kColTime = 1, kColDate = 2, kColSeries = 3, kColMaterial = 5, kColThickness = 6, kColSpeed = 7 };

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Up to 15 digits a whole number is exact in a double, and so is every power of ten
// up to 10^15.
constexpr int kExactDigits = 15;
constexpr std::array<double, kExactDigits + 1> kPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr std::int64_t kNoMoment = std::numeric_limits<std::int64_t>::min();

// The distinct texts of one column, numbered in the order they first appear, so
// rows are grouped by comparing numbers instead of texts. The views point into the
// grid, which does not change meanwhile; the texts a lookup compares against are
// few and stay in the cache, whatever the order of the rows.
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

std::size_t HashText(std::string_view text) {
  std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return Spread(h);
}

class TextIds {
 public:
  TextIds() : slots_(256) {}

  std::uint32_t IdOf(std::string_view text) {
    // Neighbouring rows mostly repeat a column's text.
    if (!texts_.empty() && SameText(text, texts_[lastId_])) return lastId_;
    const std::size_t hash = HashText(text);
    std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.id == kFree) break;
      if (slot.hash == hash && SameText(texts_[slot.id], text)) return lastId_ = slot.id;
    }
    const auto id = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(text);
    if (texts_.size() * 2 > slots_.size()) {
      Grow();
      mask = slots_.size() - 1;
      at = hash & mask;
      while (slots_[at].id != kFree) at = (at + 1) & mask;
    }
    slots_[at] = {hash, id};
    return lastId_ = id;
  }

  std::string_view Text(std::uint32_t id) const { return texts_[id]; }
  std::size_t Count() const { return texts_.size(); }

 private:
  static constexpr std::uint32_t kFree = ~std::uint32_t{0};
  struct Slot {
    std::size_t hash = 0;
    std::uint32_t id = kFree;
  };

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id == kFree) continue;
      std::size_t at = slot.hash & mask;
      while (slots_[at].id != kFree) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  std::vector<std::string_view> texts_;
  std::vector<Slot> slots_;
  std::uint32_t lastId_ = 0;
};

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

// Open addressing with the keys in the slots: a sorted table sends nearly every row
// to another group, and a probe then touches one slot and nothing else.
class GroupIndex {
 public:
  GroupIndex() : slots_(1024) {}

  // Asks the processor to fetch the slot `hash` starts at, ahead of its use.
  void Prefetch(std::size_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

  // The index stored for `key` (whose HashOf is `hash`), or `fresh` after storing it
  // when there is none.
  int FindOrAdd(const GroupKey& key, std::size_t hash, int fresh) {
    std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.index < 0) break;
      if (slot.key == key) return slot.index;
    }
    if (++used_ * 2 > slots_.size()) {
      Grow();
      mask = slots_.size() - 1;
      at = hash & mask;
      while (slots_[at].index >= 0) at = (at + 1) & mask;
    }
    slots_[at] = {key, fresh};
    return fresh;
  }

 private:
  struct Slot {
    GroupKey key;
    int index = -1;
  };

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.index < 0) continue;
      std::size_t at = HashOf(slot.key) & mask;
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
  std::string_view date;  // the row's cell texts
  std::string_view time;
};

// A cell text with its first bytes kept beside it: most texts fit, and comparing a row's
// text with them needs no visit to the grid row the text came from.
class ShortText {
 public:
  ShortText() = default;
  explicit ShortText(std::string_view text) : view_(text) {
    const std::size_t kept = std::min(text.size(), bytes_.size());
    std::copy_n(text.data(), kept, bytes_.data());
  }
  std::string_view View() const { return view_; }
  bool Equals(std::string_view text) const {
    if (text.size() != view_.size()) return false;
    if (text.size() > bytes_.size()) return SameText(text, view_);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != bytes_[i]) return false;
    }
    return true;
  }

 private:
  std::string_view view_;
  std::array<char, 16> bytes_{};
};

struct Group {
  GroupKey key;
  std::int64_t day = kNoMoment;  // the date's day number
  ShortText speed;               // the first row's speed text
  bool speedMixed = false;
  std::int64_t invalid = 0;
  Accumulator acc;
  Moment first;
  Moment last;
  int firstRow = 0;
};

bool RowIsBlank(const std::vector<std::string_view>& cells) {
  for (std::string_view cell : cells) {
    if (!cell.empty()) return false;
  }
  return true;
}

std::int64_t DayOf(std::string_view date, const FormatSettings& fs) {
  const std::optional<CivilDate> day = TryParseDate(date, fs);
  return day ? DaysFromCivil(*day) : kNoMoment;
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
  const std::optional<TimeOfDay> t = TryParseTime(time, fs);
  return t ? t->hour * 3600 + t->minute * 60 + t->second : kNoMoment;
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

void FillMoments(SeriesStatsRow& out, const Moment& first, const Moment& last) {
  if (first.key == kNoMoment) return;
  out.firstDate = first.date;
  out.firstTime = first.time;
  out.lastDate = last.date;
  out.lastTime = last.time;
}

}  // namespace

bool ReadThickness(std::string_view text, const FormatSettings& fs, double& value) {
  // The usual cell ("12,34" or "-0.5", whichever separator the archive was written
  // with) is read directly; anything else goes through the general reader, whose
  // rules decide.
  bool plain = !text.empty();
  bool separatorSeen = false;
  int digits = 0;
  int decimals = 0;
  std::uint64_t mantissa = 0;
  for (std::size_t i = 0; i < text.size() && plain; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
      if (separatorSeen) ++decimals;
    } else if ((c == fs.decimalSeparator || c == '.' || c == ',') && !separatorSeen) {
      separatorSeen = true;
    } else if (!(c == '-' && i == 0)) {
      plain = false;
    }
  }
  if (plain && digits > 0 && digits <= kExactDigits) {
    // Both operands are exact doubles, so the one rounding of the division gives the
    // nearest double to the decimal, which is what any correct reader returns.
    value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
    if (text[0] == '-') value = -value;
    return true;
  }
  if (plain && digits > 0) {
    char normal[32];
    std::string_view body = text;
    if (separatorSeen && text.size() <= sizeof normal) {
      for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        normal[i] = c == fs.decimalSeparator || c == ',' ? '.' : c;
      }
      body = std::string_view(normal, text.size());
    }
    const auto res = std::from_chars(body.data(), body.data() + body.size(), value);
    if (res.ec == std::errc() && res.ptr == body.data() + body.size()) return true;
  }
  const std::optional<double> parsed = TryParseDouble(text, fs);
  if (!parsed) return false;
  value = *parsed;
  return std::isfinite(value);
}

namespace {

// What the pass over the rows keeps of one row between finding its group and
// adding its figures.
struct PendingRow {
  int row = 0;
  GroupKey key;
  std::size_t hash = 0;
  std::string_view speed;
  std::string_view date;
  std::string_view time;
  std::string_view thickness;
  int group = -1;
};

}  // namespace

SeriesStatistics ComputeSeriesStatistics(const GridData& grid, const FormatSettings& fs) {
  std::vector<Group> groups;
  GroupIndex index;
  TextIds seriesIds, materialIds, dateIds;
  std::vector<std::int64_t> dayOfDate;  // by date number: each date text is parsed once
  std::vector<std::string_view> cells;
  // Rows go in blocks: the group slots and groups a block needs are fetched for all
  // its rows before the first is used, so the memory's delays overlap instead of
  // adding up when the groups interleave. Rows are still added in table order.
  constexpr int kBlockRows = 64;
  std::array<PendingRow, kBlockRows> block;
  int current = -1;
  for (int row = GridData::FixedRows(); row < grid.RowCount();) {
    int pending = 0;
    for (; pending < kBlockRows && row < grid.RowCount(); ++row) {
      // One pass over the row's bytes for all its cells.
      grid.ReadRow(row, cells);
      if (cells.size() <= kColSpeed) cells.resize(kColSpeed + 1);
      const std::string_view series = cells[kColSeries];
      const std::string_view material = cells[kColMaterial];
      const std::string_view date = cells[kColDate];
      if (series.empty() && material.empty() && date.empty() && RowIsBlank(cells)) continue;
      PendingRow& p = block[pending++];
      p.row = row;
      p.key = {seriesIds.IdOf(series), materialIds.IdOf(material), dateIds.IdOf(date)};
      p.hash = HashOf(p.key);
      p.speed = cells[kColSpeed];
      p.date = date;
      p.time = cells[kColTime];
      p.thickness = cells[kColThickness];
      index.Prefetch(p.hash);
    }
    for (int i = 0; i < pending; ++i) {
      PendingRow& p = block[i];
      // Rows of one group usually follow each other: try the last group first.
      if (current < 0 || groups[current].key != p.key) {
        const int fresh = static_cast<int>(groups.size());
        current = index.FindOrAdd(p.key, p.hash, fresh);
        if (current == fresh) {
          if (p.key.date == dayOfDate.size()) dayOfDate.push_back(DayOf(p.date, fs));
          Group& group = groups.emplace_back();
          group.key = p.key;
          group.day = dayOfDate[p.key.date];
          group.speed = ShortText(p.speed);
          group.firstRow = p.row;
        }
      }
      p.group = current;
      __builtin_prefetch(&groups[current]);
    }
    for (int i = 0; i < pending; ++i) {
      const PendingRow& p = block[i];
      Group& group = groups[p.group];
      if (!group.speedMixed && !group.speed.Equals(p.speed)) group.speedMixed = true;
      double value = 0;
      if (ReadThickness(p.thickness, fs, value)) {
        group.acc.Add(value);
      } else {
        ++group.invalid;
      }
      if (group.day != kNoMoment) {
        const std::int64_t second = SecondOf(p.time, fs);
        if (second != kNoMoment) Track(group.first, group.last, {group.day * 86400 + second, p.date, p.time});
      }
    }
  }

  // A number that recurs with another material or date marks each of its groups.
  std::vector<int> groupsPerSeries(seriesIds.Count(), 0);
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
    out.series = seriesIds.Text(group.key.series);
    out.material = materialIds.Text(group.key.material);
    if (!group.speedMixed) out.speed = group.speed.View();
    out.invalid = group.invalid;
    FillFigures(out, group.acc);
    FillMoments(out, group.first, group.last);
    out.split = groupsPerSeries[group.key.series] > 1;
    out.firstRow = group.firstRow;

    total.Merge(group.acc);
    result.total.invalid += group.invalid;
    Track(first, last, group.first);
    Track(first, last, group.last);
    materialMixed = materialMixed || group.key.material != groups.front().key.material;
    speedMixed = speedMixed || group.speedMixed || !groups.front().speed.Equals(group.speed.View());
  }
  SeriesStatsRow& out = result.total;
  FillFigures(out, total);
  FillMoments(out, first, last);
  if (!groups.empty()) {
    out.firstRow = groups.front().firstRow;
    if (!materialMixed) out.material = materialIds.Text(groups.front().key.material);
    if (!speedMixed) out.speed = groups.front().speed.View();
  }
  return result;
}

}  // namespace rz47
