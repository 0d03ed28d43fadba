/*
 * Turns exported cell texts into numbers, dates or times, keeping a typed value only when the
 * number format chosen for it would print exactly the same text again. The CellTyper constructor
 * builds the list of date patterns without duplicates, a four-digit-year and a two-digit-year
 * writer for each, and the list of number formats in the order the format constants below rely on.
 * TableCell sends each cell, by the kind of its column, to one of the readers. Date texts go
 * through ReadDate, which maps the pattern the date reader matched back to a date pattern index;
 * that index also picks the cell's number format.
 */
#include "output/cell_types.h"

#include <algorithm>
#include <charconv>

#include "table/columns.h"

namespace rz47 {
namespace {

// Indices into formats_ as the constructor fills it: 0 General, 1 "0", 2 "0.00", 3 the time
// format, and date formats from 4 on.
constexpr int kInteger = 1;
constexpr int kFixed2 = 2;
constexpr int kTime = 3;
constexpr int kFirstDate = 4;

constexpr double kSecondsPerDay = 86400.0;
// Below this many digits a decimal read as mantissa / 100 is the nearest double, and
// the two-decimal writer gives the same digits back.
constexpr int kExactDigits = 15;
constexpr CivilDate kFirstTypedDate{1900, 3, 1};
constexpr CivilDate kSpreadsheetDayZero{1899, 12, 30};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `pattern` with its year field written with two digits ("M/d/yyyy" -> "M/d/yy").
std::string WithTwoDigitYear(std::string_view pattern) {
  std::string out(pattern);
  const std::size_t at = out.find("yyyy");
  if (at != std::string::npos) out.replace(at, 4, "yy");
  return out;
}

FormatSettings DateSettings(std::string pattern) {
  FormatSettings fs;
  fs.shortDateFormat = std::move(pattern);
  return fs;
}

// Reads "hh:mm:ss" as the table writes times; nothing else displays the same.
bool ReadHms(std::string_view text, int& seconds) {
  // Each field must be exactly two digits, with colons at offsets 2 and 5, so "7:05:00" and
  // "24:00:00" stay texts; "01:02:03" gives 3723 seconds.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  for (int i : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(text[static_cast<std::size_t>(i)])) return false;
  }
  const int hour = (text[0] - '0') * 10 + (text[1] - '0');
  const int minute = (text[3] - '0') * 10 + (text[4] - '0');
  const int second = (text[6] - '0') * 10 + (text[7] - '0');
  if (hour > 23 || minute > 59 || second > 59) return false;
  seconds = hour * 3600 + minute * 60 + second;
  return true;
}

// isText false marks the cell as typed; `format` indexes formats_.
TypedCell Number(int format, double value) { return {false, static_cast<std::uint8_t>(format), value}; }

}  // namespace

double SpreadsheetSerialDay(const CivilDate& date) {
  // Example: 1 March 1900 lies 2 + 31 + 28 days after 30 December 1899, so it gives 61.
  return static_cast<double>(DaysFromCivil(date) - DaysFromCivil(kSpreadsheetDayZero));
}

std::string SpreadsheetDateFormatCode(std::string_view pattern) {
  std::string code;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == 'd' || c == 'y' || c == 'h' || c == 's') {
      code.push_back(c);
    } else if (c == 'M' || c == 'm') {
      code.push_back('m');  // months and minutes alike: the reader tells them by their neighbours
    } else if (c == '\'') {
      // Every character up to the closing quote is escaped; a quote that is never closed runs to
      // the end of the pattern, and the loop's ++i steps past the closing quote.
      const std::size_t close = std::min(pattern.find('\'', i + 1), pattern.size());
      for (std::size_t k = i + 1; k < close; ++k) code.append({'\\', pattern[k]});
      i = close;
    } else {
      code.append({'\\', c});
    }
  }
  return code;
}

CellTyper::CellTyper(const FormatSettings& fs) : settings_(fs) {
  // Widened patterns that come out alike share one date pattern, but each source pattern still
  // gets its own readPatterns_ entry, so the date reader may report any of them.
  const auto addPattern = [this](std::string_view pattern) {
    const std::string widened = MakeFormatSettings(pattern, '.').shortDateFormat;
    auto it = std::find(datePatterns_.begin(), datePatterns_.end(), widened);
    if (it == datePatterns_.end()) {
      datePatterns_.push_back(widened);
      dateWriters_.push_back(DateSettings(widened));
      twoDigitDateWriters_.push_back(DateSettings(WithTwoDigitYear(widened)));
      it = datePatterns_.end() - 1;
    }
    readPatterns_.emplace_back(std::string(pattern), static_cast<int>(it - datePatterns_.begin()));
  };
  // The user's own pattern goes first, so it gets date pattern 0 and number format 4.
  addPattern(fs.shortDateFormat);
  for (std::string_view pattern : kOtherDatePatterns) addPattern(pattern);

  // The order must match kInteger, kFixed2, kTime and kFirstDate. Date formats then take 4 to
  // 4+n-1 and date-time formats 4+n to 4+2n-1, as DateTime computes.
  formats_ = {{"General", 0}, {"0", 1}, {"0.00", 2}, {"hh:mm:ss", -1}};
  for (const std::string& pattern : datePatterns_) formats_.push_back({SpreadsheetDateFormatCode(pattern), -1});
  for (const std::string& pattern : datePatterns_) {
    formats_.push_back({SpreadsheetDateFormatCode(pattern + " hh:mm:ss"), -1});
  }
}

TypedCell CellTyper::TableCell(int column, std::string_view text) const {
  switch (KindOfColumn(column)) {
    case ColumnKind::Integer: return Integer(text);
    case ColumnKind::Real: return Fixed2(text);
    case ColumnKind::Time: return Time(text);
    case ColumnKind::DateTime: return Date(text);
    case ColumnKind::Text: break;
  }
  // Text columns yield the default TypedCell, which has isText set.
  return {};
}

TypedCell CellTyper::Integer(std::string_view text) const {
  // Only the form the number is written back in: no sign, blank or leading zero.
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  // An empty text fails from_chars before front() is read.
  if (res.ec != std::errc() || res.ptr != end || text.front() == '+') return {};
  const bool leadingZero = text.size() > 1 && (text[0] == '0' || (text[0] == '-' && text[1] == '0'));
  // "007", "-07" and "-0" are rejected. More than 15 characters, the sign included, is also
  // rejected, so the double holds the value exactly.
  if (leadingZero || text == "-0" || text.size() > kExactDigits) return {};
  return Number(kInteger, static_cast<double>(value));
}

TypedCell CellTyper::Fixed2(std::string_view text) const {
  // -?(0|[1-9][0-9]*)[.,][0-9][0-9], as the two-decimal writer writes it (either separator:
  // the reader shows its own).
  std::size_t at = text.starts_with('-') ? 1 : 0;
  const std::size_t wholeStart = at;
  std::uint64_t mantissa = 0;
  while (at < text.size() && IsDigit(text[at])) mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[at++] - '0');
  const std::size_t wholeDigits = at - wholeStart;
  // "0,50" is accepted; ",50" and "00,50" are not.
  if (wholeDigits == 0 || (wholeDigits > 1 && text[wholeStart] == '0')) return {};
  if (wholeDigits + 2 > static_cast<std::size_t>(kExactDigits)) return {};
  // Exactly a separator and two digits must end the text. Example: "293,10" gives 3 whole digits,
  // a mantissa of 29310 and the value 293.1.
  if (text.size() != at + 3 || (text[at] != '.' && text[at] != ',')) return {};
  if (!IsDigit(text[at + 1]) || !IsDigit(text[at + 2])) return {};
  mantissa = mantissa * 100 + static_cast<std::uint64_t>((text[at + 1] - '0') * 10 + (text[at + 2] - '0'));
  if (wholeStart == 1 && mantissa == 0) return {};  // "-0,00" is never written
  const double value = static_cast<double>(mantissa) / 100.0;
  return Number(kFixed2, wholeStart == 1 ? -value : value);
}

TypedCell CellTyper::Time(std::string_view text) const {
  int seconds = 0;
  if (!ReadHms(text, seconds)) return {};
  // Stored as a fraction of a day: "12:00:00" gives 0.5.
  return Number(kTime, seconds / kSecondsPerDay);
}

bool CellTyper::ReadDate(std::string_view text, double& serial, int& pattern) const {
  std::string_view matched;
  const std::optional<CivilDate> date = TryParseDate(text, settings_, &matched);
  // A text the date reader rejects, or a date before 1 March 1900, stays text.
  if (!date || DaysFromCivil(*date) < DaysFromCivil(kFirstTypedDate)) return false;
  const auto read = std::find_if(readPatterns_.begin(), readPatterns_.end(),
                                 [matched](const auto& entry) { return entry.first == matched; });
  if (read == readPatterns_.end()) return false;
  const auto index = static_cast<std::size_t>(read->second);
  // Shown with four digits, a two-digit year of an old archive gets its century back;
  // any other difference (a missing leading zero) keeps the text.
  if (FormatDate(*date, dateWriters_[index]) != text && FormatDate(*date, twoDigitDateWriters_[index]) != text) {
    return false;
  }
  serial = SpreadsheetSerialDay(*date);
  pattern = read->second;
  return true;
}

TypedCell CellTyper::Date(std::string_view text) const {
  double serial = 0;
  int pattern = 0;
  if (!ReadDate(text, serial, pattern)) return {};
  return Number(kFirstDate + pattern, serial);
}

TypedCell CellTyper::DateTime(std::string_view text) const {
  // The last blank splits the date from the time; a text with no blank stays text.
  const std::size_t blank = text.rfind(' ');
  if (blank == std::string_view::npos) return {};
  double serial = 0;
  int pattern = 0;
  int seconds = 0;
  if (!ReadDate(text.substr(0, blank), serial, pattern) || !ReadHms(text.substr(blank + 1), seconds)) return {};
  // Example: with 3 date patterns, pattern 1 gets format 4 + 3 + 1 = 8.
  return Number(kFirstDate + static_cast<int>(datePatterns_.size()) + pattern, serial + seconds / kSecondsPerDay);
}

}  // namespace rz47
