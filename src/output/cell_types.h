// How a table cell goes into a workbook: as the number, date or time a spreadsheet
// would make of its text, with a number format that displays that same text, or
// as the text itself. A spreadsheet user can then compute, chart and filter on the
// exported data as on data typed in by hand.
//
// A cell is typed only when the value written back with its number format gives
// exactly the cell's text ("293,10" -> 293.1 shown "0.00" with the reader's decimal
// separator; "007", "293,1", "NAN" or a hand-edited text stay texts). Dates read
// in any of the regional formats an archive may have been written in and keep the
// pattern they were written with, shown with a four-digit year.
//
// Both writers share the list of number formats: TypedCell::format indexes
// NumberFormats(). Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/format_settings.h"

namespace rz47 {

struct TypedCell {
  bool isText = true;
  std::uint8_t format = 0;  // index into CellTyper::NumberFormats(), for numbers
  double value = 0;         // the number, or the spreadsheet's serial day and fraction
};

struct NumberFormat {
  std::string code;      // the spreadsheet's format code
  int builtinId = -1;    // the id both file formats know it by, -1 for our own
};

// Days from the spreadsheet's day 0 (30 December 1899) to `date`. Dates before
// 1 March 1900 are never typed: spreadsheets disagree about them.
double SpreadsheetSerialDay(const CivilDate& date);

// The spreadsheet's format code for a date/time pattern in our pattern letters
// (d dd M MM yyyy h hh mm ss): "dd.MM.yyyy" -> "dd\.mm\.yyyy". Every character that
// is not a field is escaped, so a reader shows it as it stands whatever its own
// date separator.
std::string SpreadsheetDateFormatCode(std::string_view pattern);

class CellTyper {
 public:
  explicit CellTyper(const FormatSettings& fs);

  // Format 0 is "General"; then the integer, the two-decimal, the time formats, one
  // date format per date pattern, then one date-and-time format per date pattern.
  const std::vector<NumberFormat>& NumberFormats() const { return formats_; }

  // A cell of the measurement table's `column` (its kind as the sort reads it); the
  // heading row is not typed by the callers.
  TypedCell TableCell(int column, std::string_view text) const;

  // Single cells of the statistics sheet.
  TypedCell Integer(std::string_view text) const;
  // "date time" as the statistics show the first and last measurement.
  TypedCell DateTime(std::string_view text) const;

 private:
  TypedCell Fixed2(std::string_view text) const;
  TypedCell Time(std::string_view text) const;
  TypedCell Date(std::string_view text) const;
  // The date's serial day and the index of its pattern, or false.
  bool ReadDate(std::string_view text, double& serial, int& pattern) const;

  FormatSettings settings_;
  std::vector<std::string> datePatterns_;  // four-digit years, no duplicates
  std::vector<FormatSettings> dateWriters_;          // one per date pattern
  std::vector<FormatSettings> twoDigitDateWriters_;  // the same with "yy"
  // Each pattern the date reader may report, with the index of its date pattern.
  std::vector<std::pair<std::string, int>> readPatterns_;
  std::vector<NumberFormat> formats_;
};

}  // namespace rz47
