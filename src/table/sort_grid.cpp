#include "table/sort_grid.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/collation.h"
#include "platform/format_settings.h"
#include "table/columns.h"

namespace rz47 {
namespace {

constexpr int kTimeColumn = 1;
constexpr std::int64_t kSecondsPerDay = 86400;
// Distinct texts whose collation keys are remembered; material names repeat a lot,
// free-form columns of a million distinct texts must not grow the cache without end.
constexpr std::size_t kMaxCachedTextKeys = 65536;


// One data row's key and where the row stood (counted from the first data row).
template <class Key>
struct Entry {
  Key key;
  int row;
};

std::int64_t SecondsOfDay(std::string_view text, const FormatSettings& fs) {
  TimeOfDay t = ParseTime(text, fs);
  return t.hour * 3600 + t.minute * 60 + t.second;
}

// Whether key `a` goes before key `b` in the direction of the sort. A NaN ("NAN"
// cells) goes neither before nor after anything, as a plain greater/less test reads
// it; collation keys order as plain unsigned bytes.
template <class Key>
struct Ascending {
  bool operator()(const Key& a, const Key& b) const { return a < b; }
};
template <class Key>
struct Descending {
  bool operator()(const Key& a, const Key& b) const { return b < a; }
};

// Runs `first` on this thread and `second` on one more (or after `first` when no
// thread can be had). An exception of either comes out once both have ended, the
// first's before the second's, so the caller sees what a run one after the other
// would have thrown first.
void RunBoth(const std::function<void()>& first, const std::function<void()>& second) {
  std::exception_ptr secondError;
  std::thread helper;
  try {
    helper = std::thread([&] {
      try {
        second();
      } catch (...) {
        secondError = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    first();
    second();
    return;
  }
  std::exception_ptr firstError;
  try {
    first();
  } catch (...) {
    firstError = std::current_exception();
  }
  helper.join();
  if (firstError) std::rethrow_exception(firstError);
  if (secondError) std::rethrow_exception(secondError);
}

// The table's classic quicksort step on entries lo..hi: the middle entry as pivot
// (the entry, not its position), Hoare-style partition that also exchanges entries
// equal to the pivot. What is left to sort is lo..j and i..hi.
template <class Key, class Before>
std::pair<int, int> Partition(std::vector<Entry<Key>>& entries, int lo, int hi, Before before) {
  int i = lo;
  int j = hi;
  const Key pivot = entries[lo + (hi - lo) / 2].key;
  do {
    while (before(entries[i].key, pivot)) ++i;
    while (before(pivot, entries[j].key)) --j;
    if (i <= j) {
      std::swap(entries[i], entries[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  return {i, j};
}

// The quicksort of entries lo..hi: partition, then the left part and the right
// part. The two parts are disjoint, so working on them in another order, or at the
// same time, gives the same result; keeping the larger part on a list and going on
// with the smaller bounds the bookkeeping at O(log n) for any input.
template <class Key, class Before>
void QuickSortRange(std::vector<Entry<Key>>& entries, int lo0, int hi0, Before before) {
  if (lo0 >= hi0) return;
  struct Range {
    int lo;
    int hi;
  };
  std::vector<Range> pending{{lo0, hi0}};
  while (!pending.empty()) {
    auto [lo, hi] = pending.back();
    pending.pop_back();
    for (;;) {
      const auto [i, j] = Partition(entries, lo, hi, before);
      const bool left = lo < j;
      const bool right = i < hi;
      if (left && right) {
        if (j - lo > hi - i) {
          pending.push_back({lo, j});
          lo = i;
        } else {
          pending.push_back({i, hi});
          hi = j;
        }
      } else if (left) {
        hi = j;
      } else if (right) {
        lo = i;
      } else {
        break;
      }
    }
  }
}

template <class Key, class Before>
void QuickSortEntries(std::vector<Entry<Key>>& entries, Before before, int parallelFrom) {
  int lo = 0;
  int hi = static_cast<int>(entries.size()) - 1;
  // A large table: partition until both parts are large, then sort them side by side.
  while (hi - lo + 1 >= parallelFrom) {
    const auto [i, j] = Partition(entries, lo, hi, before);
    if (j - lo + 1 >= parallelFrom / 4 && hi - i + 1 >= parallelFrom / 4) {
      RunBoth([&, lo = lo, j = j] { QuickSortRange(entries, lo, j, before); },
              [&, i = i, hi = hi] { QuickSortRange(entries, i, hi, before); });
      return;
    }
    // One part is small: sort it here and go on with the other.
    if (j - lo < hi - i) {
      QuickSortRange(entries, lo, j, before);
      lo = i;
    } else {
      QuickSortRange(entries, i, hi, before);
      hi = j;
    }
  }
  QuickSortRange(entries, lo, hi, before);
}

// Reads every data row's key first (a conversion error leaves the grid untouched),
// sorts, then moves the rows once.
// A large table's keys are read by two threads, each half of the rows; `readKey`
// must then be safe to call from both at once.
template <class Key, class ReadKey>
void SortRowsBy(GridData& grid, int sign, int parallelFrom, ReadKey readKey) {
  const int first = GridData::FixedRows();
  const int count = grid.RowCount() - first;
  std::vector<Entry<Key>> entries(static_cast<std::size_t>(count));
  const auto readRange = [&](int from, int to) {
    for (int k = from; k < to; ++k) entries[k] = {readKey(first + k), k};
  };
  if (count >= parallelFrom) {
    RunBoth([&] { readRange(0, count / 2); }, [&] { readRange(count / 2, count); });
  } else {
    readRange(0, count);
  }
  if (sign > 0) QuickSortEntries(entries, Ascending<Key>{}, parallelFrom);
  else QuickSortEntries(entries, Descending<Key>{}, parallelFrom);
  std::vector<int> order;
  order.reserve(entries.size());
  for (const Entry<Key>& e : entries) order.push_back(e.row);
  grid.PermuteRows(first, order);
}

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Collation keys of the column's texts, one arena for all rows, computed once per
// distinct text while the cache has room.
void SortTextColumn(GridData& grid, int column, int sign, int parallelFrom, const TextCollator& collator) {
  const int first = GridData::FixedRows();
  std::string arena;
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset, length per data row
  spans.reserve(grid.RowCount() - first);
  std::unordered_map<std::string, std::pair<std::size_t, std::size_t>, TextHash, std::equal_to<>> cache;
  for (int r = first; r < grid.RowCount(); ++r) {
    std::string_view text = grid.Cell(column, r);
    if (auto hit = cache.find(text); hit != cache.end()) {
      spans.push_back(hit->second);
      continue;
    }
    std::string key = collator.SortKey(text);
    std::pair<std::size_t, std::size_t> span{arena.size(), key.size()};
    arena += key;
    spans.push_back(span);
    if (cache.size() < kMaxCachedTextKeys) cache.emplace(std::string(text), span);
  }
  const std::string_view keys = arena;
  SortRowsBy<std::string_view>(grid, sign, parallelFrom, [&](int r) {
    const auto& [offset, length] = spans[r - first];
    return keys.substr(offset, length);
  });
}

void SortGridWith(GridData& grid, int column, int direction, const FormatSettings& fs,
                  const std::function<const TextCollator&()>& collator, int parallelFrom = kSortParallelFrom) {
  if (column < 0 || column >= grid.ColCount()) throw std::out_of_range("sort column out of range");
  if (direction == 0 || grid.RowCount() <= GridData::FixedRows()) return;
  const int sign = direction == 1 ? 1 : -1;
  switch (KindOfColumn(column)) {
    case ColumnKind::Integer:
      SortRowsBy<std::int64_t>(grid, sign, parallelFrom, [&](int r) { return ParseInt32(grid.Cell(column, r)); });
      break;
    case ColumnKind::Time:
      SortRowsBy<std::int64_t>(grid, sign, parallelFrom, [&](int r) { return SecondsOfDay(grid.Cell(column, r), fs); });
      break;
    case ColumnKind::DateTime:
      // The date orders as the full timestamp: its day plus the time of column 1.
      SortRowsBy<std::int64_t>(grid, sign, parallelFrom, [&](int r) {
        return DaysFromCivil(ParseDate(grid.Cell(column, r), fs)) * kSecondsPerDay +
               SecondsOfDay(grid.Cell(kTimeColumn, r), fs);
      });
      break;
    case ColumnKind::Real:
      SortRowsBy<double>(grid, sign, parallelFrom, [&](int r) { return ParseDouble(grid.Cell(column, r), fs); });
      break;
    case ColumnKind::Text:
      SortTextColumn(grid, column, sign, parallelFrom, collator());
      break;
  }
}

}  // namespace

void SortGrid(GridData& grid, int column, int direction) {
  std::optional<TextCollator> collator;
  SortGridWith(grid, column, direction, CurrentFormatSettings(), [&]() -> const TextCollator& {
    if (!collator) collator.emplace();
    return *collator;
  });
}

void SortGrid(GridData& grid, int column, int direction, const FormatSettings& settings,
              const TextCollator& collator) {
  SortGridWith(grid, column, direction, settings, [&]() -> const TextCollator& { return collator; });
}

void SortGridWithParallelFrom(GridData& grid, int column, int direction, const FormatSettings& settings,
                              const TextCollator& collator, int parallelFrom) {
  SortGridWith(grid, column, direction, settings, [&]() -> const TextCollator& { return collator; },
               std::max(parallelFrom, 2));
}

}  // namespace rz47
