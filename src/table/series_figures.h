// The pieces of the series figures that the pass over a table and the removal of
// rows from its result share: the table's columns they read, adding a value to a
// line, merging two lines, and reading a row's moment. Internal to table/.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/format_settings.h"
#include "table/series_lines.h"

namespace rz47::series_figures {

enum Column { kColTime = 1, kColDate = 2, kColSeries = 3, kColMaterial = 5, kColThickness = 6, kColSpeed = 7 };

inline constexpr std::int64_t kNoDay = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int32_t kNoSecond = std::numeric_limits<std::int32_t>::min();

// Welford's step: `x` joins the line's figures.
void Add(SeriesLine& line, double x);
// Chan's formula: the figures of `into` and `other` as one set.
void Merge(SeriesLine& into, const SeriesLine& other);

// The day number of a date text, kNoDay when it is none.
std::int64_t DayOf(std::string_view date, const FormatSettings& fs);
// The second of the day of a time text, kNoSecond when it is none.
std::int32_t SecondOf(std::string_view time, const FormatSettings& fs);

// The earliest and the latest moment over the groups, as day * 86400 + second.
struct MomentRange {
  std::int64_t first = kNoDay;
  std::int64_t last = kNoDay;
  int firstRow = -1;
  int lastRow = -1;

  void Track(std::int64_t key, int row) {
    if (firstRow < 0 || key < first) {
      first = key;
      firstRow = row;
    }
    if (lastRow < 0 || key > last) {
      last = key;
      lastRow = row;
    }
  }
};

}  // namespace rz47::series_figures
