#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "table/series_figures.h"
#include "table/series_lines.h"
#include "table/series_stats.h"

namespace rz47 {
namespace {

using namespace series_figures;

// What working a line out again needs beside the line: its first row's speed and
// day, and the extreme times of day so far.
struct LineRedo {
  int line = 0;
  int rows = 0;
  std::string_view speed;
  std::int64_t day = kNoDay;
  std::int32_t firstSecond = kNoSecond;
  std::int32_t lastSecond = kNoSecond;
};

// Row `row` joins the line as the pass over the whole table adds it.
void AddRow(SeriesLine& line, LineRedo& redo, int row, const std::vector<std::string_view>& cells,
            const FormatSettings& fs) {
  if (redo.rows++ == 0) {
    line.keyRow = row;
    redo.speed = cells[kColSpeed];
    redo.day = DayOf(cells[kColDate], fs);
  } else if (cells[kColSpeed] != redo.speed) {
    line.speedMixed = true;
  }
  double value = 0;
  if (ReadThickness(cells[kColThickness], fs, value)) {
    Add(line, value);
  } else {
    ++line.invalid;
  }
  if (redo.day == kNoDay) return;
  const std::int32_t second = SecondOf(cells[kColTime], fs);
  if (second == kNoSecond) return;
  if (line.firstMoment < 0 || second < redo.firstSecond) {
    redo.firstSecond = second;
    line.firstMoment = row;
  }
  if (line.lastMoment < 0 || second > redo.lastSecond) {
    redo.lastSecond = second;
    line.lastMoment = row;
  }
}

// The series whose lines said "split" and of which a line went: their remaining
// lines are split only while more than one is left. Lines are matched by their
// series number, and by text only where the table had too many series to number.
template <class Key, class KeyOf>
void RecountSplits(SeriesLines& s, const std::vector<Key>& seriesOfGoneSplitLines, const KeyOf& keyOf) {
  if (seriesOfGoneSplitLines.empty()) return;
  std::unordered_map<Key, int> counts;
  for (const Key& series : seriesOfGoneSplitLines) counts.emplace(series, 0);
  for (const SeriesLine& line : s.lines) {
    auto it = counts.find(keyOf(line));
    if (it != counts.end()) ++it->second;
  }
  for (SeriesLine& line : s.lines) {
    auto it = counts.find(keyOf(line));
    if (it != counts.end()) line.split = it->second > 1;
  }
}

// Drops the lines without rows, keeping the others' order, and renumbers rowLine.
void DropEmptyLines(SeriesLines& s, const std::vector<char>& empty) {
  std::vector<int> renumbered(s.lines.size(), -1);
  std::size_t kept = 0;
  for (std::size_t g = 0; g < s.lines.size(); ++g) {
    if (empty[g]) continue;
    renumbered[g] = static_cast<int>(kept);
    s.lines[kept++] = s.lines[g];
  }
  s.lines.resize(kept);
  for (int& line : s.rowLine) {
    if (line >= 0) line = renumbered[static_cast<std::size_t>(line)];
  }
}

// The total over the lines as the pass over the table sums it up; the flags and
// moments that removing rows cannot have changed are kept from `before`.
SeriesLine TotalOf(const SeriesLines& s, const SeriesLine& before, const std::vector<char>& present,
                   const FormatSettings& fs) {
  SeriesLine total;
  if (s.lines.empty()) return total;
  const GridSnapshot& grid = s.snapshot;
  const SeriesLine* first = &s.lines.front();
  for (const SeriesLine& line : s.lines) {
    Merge(total, line);
    total.invalid += line.invalid;
    if (line.keyRow < first->keyRow) first = &line;
  }
  total.keyRow = first->keyRow;
  // Fewer rows cannot mix what was not mixed.
  if (before.materialMixed) {
    const std::string_view material = grid.Cell(kColMaterial, first->keyRow);
    for (const SeriesLine& line : s.lines) {
      if (grid.Cell(kColMaterial, line.keyRow) != material) {
        total.materialMixed = true;
        break;
      }
    }
  }
  if (before.speedMixed) {
    const std::string_view speed = grid.Cell(kColSpeed, first->keyRow);
    for (const SeriesLine& line : s.lines) {
      if (line.speedMixed || grid.Cell(kColSpeed, line.keyRow) != speed) {
        total.speedMixed = true;
        break;
      }
    }
  }
  const auto gone = [&present](int row) { return row >= 0 && !present[static_cast<std::size_t>(row)]; };
  if (!gone(before.firstMoment) && !gone(before.lastMoment)) {
    total.firstMoment = before.firstMoment;
    total.lastMoment = before.lastMoment;
    return total;
  }
  // The earliest or the latest row went: every line's moments are read again.
  MomentRange moments;
  const auto track = [&](int row) {
    const std::int64_t day = DayOf(grid.Cell(kColDate, row), fs);
    const std::int32_t second = SecondOf(grid.Cell(kColTime, row), fs);
    if (day != kNoDay && second != kNoSecond) moments.Track(day * 86400 + second, row);
  };
  for (const SeriesLine& line : s.lines) {
    if (line.firstMoment < 0) continue;
    track(line.firstMoment);
    track(line.lastMoment);
  }
  total.firstMoment = moments.firstRow;
  total.lastMoment = moments.lastRow;
  return total;
}

}  // namespace

bool RemoveGoneRows(SeriesLines& s, const std::vector<char>& present, const FormatSettings& fs) {
  // The lines that lose rows, each worked out again from the rows it keeps.
  std::vector<int> redoOf(s.lines.size(), -1);
  std::vector<LineRedo> redos;
  for (std::size_t row = 0; row < s.rowLine.size(); ++row) {
    const int line = s.rowLine[row];
    if (line < 0 || (row < present.size() && present[row])) continue;
    s.rowLine[row] = -1;
    int& redo = redoOf[static_cast<std::size_t>(line)];
    if (redo < 0) {
      redo = static_cast<int>(redos.size());
      redos.push_back({.line = line});
    }
  }
  if (redos.empty()) return false;

  std::vector<std::string_view> seriesBefore(redos.size());
  for (std::size_t i = 0; i < redos.size(); ++i) {
    SeriesLine& line = s.lines[static_cast<std::size_t>(redos[i].line)];
    seriesBefore[i] = s.snapshot.Cell(kColSeries, line.keyRow);
    SeriesLine fresh;
    fresh.series = line.series;
    fresh.split = line.split;
    line = fresh;
  }
  std::vector<std::string_view> cells;
  for (std::size_t row = 0; row < s.rowLine.size(); ++row) {
    const int line = s.rowLine[row];
    if (line < 0 || redoOf[static_cast<std::size_t>(line)] < 0) continue;
    s.snapshot.ReadRow(static_cast<int>(row), cells);
    if (cells.size() <= kColSpeed) cells.resize(kColSpeed + 1);
    AddRow(s.lines[static_cast<std::size_t>(line)], redos[static_cast<std::size_t>(redoOf[static_cast<std::size_t>(line)])],
           static_cast<int>(row), cells, fs);
  }

  std::vector<char> empty(s.lines.size(), 0);
  bool anyEmpty = false;
  bool numbered = true;
  std::vector<std::uint32_t> numbersOfGoneSplitLines;
  std::vector<std::string_view> textsOfGoneSplitLines;
  for (std::size_t i = 0; i < redos.size(); ++i) {
    if (redos[i].rows > 0) continue;
    const SeriesLine& line = s.lines[static_cast<std::size_t>(redos[i].line)];
    empty[static_cast<std::size_t>(redos[i].line)] = 1;
    anyEmpty = true;
    if (!line.split) continue;
    numbered = numbered && line.series != kUnnumberedSeries;
    numbersOfGoneSplitLines.push_back(line.series);
    textsOfGoneSplitLines.push_back(seriesBefore[i]);
  }
  if (anyEmpty) DropEmptyLines(s, empty);
  if (numbered) {
    RecountSplits(s, numbersOfGoneSplitLines, [](const SeriesLine& line) -> std::uint32_t { return line.series; });
  } else {
    RecountSplits(s, textsOfGoneSplitLines,
                  [&s](const SeriesLine& line) { return s.snapshot.Cell(kColSeries, line.keyRow); });
  }
  s.total = TotalOf(s, s.total, present, fs);
  return true;
}

}  // namespace rz47
