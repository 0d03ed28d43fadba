/*
 * Builds the report's text lines from a table grid and hands them out to the printed bands.
 * ReportColumnWidths takes one pass over every row to fix the column widths, and AppendReportLine
 * then trims each cell and pads it to those widths, so every line keeps one grid. ReportLines
 * stores all lines end to end in one string, with a vector of end offsets. ReportBodyLines wraps
 * them and keeps a counter that each NextBodyLine call advances, so its calls must come in band
 * order.
 */
#include "output/report_lines.h"

#include <algorithm>

namespace rz47 {

int ReportColumnWidth(int col) {
  return col >= 0 && col < static_cast<int>(kReportColumnWidths.size()) ? kReportColumnWidths[col]
                                                                       : kReportExtraColumnWidth;
}

std::string_view TrimReportCell(std::string_view text) {
  // Comparing as unsigned char keeps bytes above 127, such as Windows-1251 Cyrillic letters, from
  // counting as blanks, which they would as negative chars.
  auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::size_t> ReportColumnWidths(const GridData& grid) {
  const int cols = grid.ColCount();
  std::vector<std::size_t> widths(static_cast<std::size_t>(std::max(cols, 0)));
  for (int col = 0; col < cols; ++col) widths[col] = static_cast<std::size_t>(ReportColumnWidth(col));
  for (int row = 0; row < grid.RowCount(); ++row) {
    // The last column is skipped, so it keeps its minimum width; a 12-character text in column 0
    // (minimum 10) widens that column to 13.
    for (int col = 0; col + 1 < cols; ++col) {
      widths[col] = std::max(widths[col], TrimReportCell(grid.Cell(col, row)).size() + 1);
    }
  }
  return widths;
}

namespace {

void AppendReportLine(const GridData& grid, int row, const std::vector<std::size_t>& widths, std::string& line) {
  for (int col = 0; col < grid.ColCount(); ++col) {
    std::string_view cell = TrimReportCell(grid.Cell(col, row));
    line.append(cell);
    // A text at least as wide as its column gets no padding, and only a last-column text can be
    // that wide, so only that text runs past its width.
    if (cell.size() < widths[col]) line.append(widths[col] - cell.size(), ' ');
  }
}

}  // namespace

std::string BuildReportLine(const GridData& grid, int row) {
  std::string line;
  AppendReportLine(grid, row, ReportColumnWidths(grid), line);
  return line;
}

ReportLines::ReportLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) Append(line);
}

std::string_view ReportLines::Line(int index) const {
  // Line i runs from the end of line i-1 (or from 0) to its own end; nothing checks that index
  // lies in [0, Count()).
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(begin, ends_[index] - begin);
}

std::size_t ReportLines::WidestLine() const {
  std::size_t widest = 0;
  std::size_t begin = 0;
  for (std::size_t end : ends_) {
    widest = std::max(widest, end - begin);
    begin = end;
  }
  return widest;
}

void ReportLines::Append(std::string_view line) {
  text_.append(line);
  ends_.push_back(text_.size());
}

void ReportLines::Reserve(std::size_t lines, std::size_t bytes) {
  ends_.reserve(lines);
  text_.reserve(bytes);
}

ReportLines BuildReportLines(const GridData& grid) {
  ReportLines lines;
  const std::vector<std::size_t> widths = ReportColumnWidths(grid);
  std::size_t lineWidth = 0;
  for (std::size_t width : widths) lineWidth += width;
  // Padded cells make most lines exactly this long; the slack covers a heading or
  // a few texts of the last column running on without regrowing (and copying) the
  // whole buffer.
  const auto rows = static_cast<std::size_t>(grid.RowCount());
  // For 1000 rows of 150 characters this reserves 150000 + 125 + 4096 = 154221 bytes.
  lines.Reserve(rows, rows * lineWidth + rows / 8 + 4096);
  std::string scratch;
  for (int row = 0; row < grid.RowCount(); ++row) {
    scratch.clear();
    AppendReportLine(grid, row, widths, scratch);
    lines.Append(scratch);
  }
  return lines;
}

std::string ReportTitle(std::string_view prefixCp1251, const LocalMoment& moment, const FormatSettings& fs) {
  std::string title(prefixCp1251);
  title += FormatDate(moment.date, fs);
  const bool midnight = moment.time == TimeOfDay{} && moment.millisecond == 0;
  if (!midnight) {
    title += ' ';
    title += FormatTimeOfDay(moment.time, fs.longTimeFormat);
  }
  return title;
}

ReportBodyLines::ReportBodyLines(ReportLines lines) : lines_(std::move(lines)) {
  if (lines_.Count() == 0) lines_.Append({});  // a grid always has its heading row
  widest_ = lines_.WidestLine();
}

std::string_view ReportBodyLines::HeadingLine() const { return lines_.Line(0); }

std::string ReportBodyLines::NextBodyLine() {
  std::string text = counter_ == 0 ? std::string() : std::string(lines_.Line(counter_));
  if (counter_ < BuiltLineCount() - 1) {
    ++counter_;
  } else {
    counter_ = 0;
  }
  return text;
}

}  // namespace rz47
