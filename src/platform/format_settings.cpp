/*
 * Converts dates, times and numbers to and from text under a FormatSettings, kept in one
 * process-wide instance that SetFormatSettings overwrites and CurrentFormatSettings reads. Writing
 * walks a Qt-style pattern one run of repeated letters at a time (FormatPattern). Reading a date
 * walks the same kind of pattern, taking digits for field letters and matching every other
 * character exactly (DateWithPattern). TryParseDate tries the settings' pattern before the fixed
 * fallback table. MakeFormatSettings normalises a locale's patterns first, so FormatDate always
 * writes four-digit years and numeric months. Each Parse form wraps its Try form and throws
 * EConvertError through ThrowConvert when that gives nothing.
 */
#include "platform/format_settings.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/convert_error.h"
#include "platform/cp1251.h"

namespace rz47 {
namespace {

FormatSettings& MutableSettings() {
  // Built on first use with the struct's defaults. SetFormatSettings copies over it, so references
  // from CurrentFormatSettings see later changes.
  static FormatSettings settings;
  return settings;
}

[[noreturn]] void ThrowConvert(std::string_view text, std::string_view what) {
  // The message quotes the text as given, untrimmed, after passing it through Cp1251ToUtf8.
  throw EConvertError("'" + Cp1251ToUtf8(text) + "' is not a valid " + std::string(what));
}

// Only spaces and tabs count as blanks; any other whitespace stays part of the text.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of letter `c` at the start of `pattern`.
std::size_t RunLength(std::string_view pattern, std::size_t at) {
  // Counts the run starting at `at`, with n starting at 1 for the character itself: "yyyy" at 0
  // gives 4, and "dd.MM" at 0 gives 2.
  std::size_t n = 1;
  while (at + n < pattern.size() && pattern[at + n] == pattern[at]) ++n;
  return n;
}

// Writes the magnitude, with the minus sign placed before the zero padding: 7 with minDigits 2
// gives "07", and -7 gives "-07".
void AppendNumber(std::string& out, int value, int minDigits) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, value < 0 ? -value : value);
  int digits = static_cast<int>(res.ptr - buf);
  if (value < 0) out.push_back('-');
  for (int i = digits; i < minDigits; ++i) out.push_back('0');
  out.append(buf, res.ptr);
}

void AppendYear(std::string& out, int year, std::size_t letters) {
  // Only a year inside the window is shortened under one or two letters, so "yy" writes 2015 as
  // "15" but 1999 as "1999". DateWithPattern reads more than two digits as the full year, so both
  // forms parse back.
  if (letters <= 2 && year >= kCenturyWindowStart && year < kCenturyWindowStart + 100) {
    AppendNumber(out, year - kCenturyWindowStart, 2);
  } else {
    AppendNumber(out, year, 4);
  }
}

struct DateTimeFields {
  CivilDate date{1899, 12, 30};
  TimeOfDay time{};
  bool pm = false;
  bool hasAmPm = false;
};

// Walks a Qt-style pattern and writes the fields it names.
std::string FormatPattern(std::string_view pattern, const CivilDate& date, const TimeOfDay& time) {
  // An AP or ap anywhere in the pattern switches every 'h' run to the 12-hour clock; 'H' stays on
  // the 24-hour clock.
  bool twelveHour = pattern.find("AP") != std::string_view::npos ||
                    pattern.find("ap") != std::string_view::npos;
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    std::size_t n = RunLength(pattern, i);
    switch (c) {
      // One letter writes the number unpadded, and two or more pad it to two digits. "MMM"
      // therefore writes a two-digit month, not a month name.
      case 'd': AppendNumber(out, date.day, n >= 2 ? 2 : 1); break;
      case 'M': AppendNumber(out, date.month, n >= 2 ? 2 : 1); break;
      case 'y': AppendYear(out, date.year, n); break;
      case 'h': case 'H': {
        int hour = time.hour;
        // On the 12-hour clock, hours 0 and 12 show as 12, and 13 shows as 1.
        if (c == 'h' && twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        AppendNumber(out, hour, n >= 2 ? 2 : 1);
        break;
      }
      case 'm': AppendNumber(out, time.minute, n >= 2 ? 2 : 1); break;
      case 's': AppendNumber(out, time.second, n >= 2 ? 2 : 1); break;
      case 'A': case 'a':
        // Only 'A' or 'a' directly followed by 'P' or 'p' is the marker, and it consumes exactly
        // two characters; a lone 'A' is copied as written. The marker reads AM below hour 12.
        if (i + 1 < pattern.size() && (pattern[i + 1] == 'P' || pattern[i + 1] == 'p')) {
          bool upper = c == 'A';
          out += time.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
          n = 2;
        } else {
          out.push_back(c);
          n = 1;
        }
        break;
      case '\'': {
        // An unclosed quote runs to the end of the pattern, and n then steps one past the end,
        // which still ends the loop. Only the text between the quotes is written.
        std::size_t close = pattern.find('\'', i + 1);
        if (close == std::string_view::npos) close = pattern.size();
        out.append(pattern.substr(i + 1, close - i - 1));
        n = close - i + 1;
        break;
      }
      // Any other character, letters included, is copied as many times as it repeats.
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

// Reads up to `maxDigits` digits; false when there is none.
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t maxDigits, int& value,
                std::size_t* digitsRead = nullptr) {
  // Stops after maxDigits digits even if more follow, so "2015" under a two-digit field reads "20"
  // and leaves "15". `at` is unchanged on failure. Six digits at most fit easily in the long long.
  std::size_t start = at;
  long long v = 0;
  while (at < text.size() && IsDigit(text[at]) && at - start < maxDigits) {
    v = v * 10 + (text[at] - '0');
    ++at;
  }
  if (at == start) return false;
  value = static_cast<int>(v);
  if (digitsRead) *digitsRead = at - start;
  return true;
}

std::optional<CivilDate> DateWithPattern(std::string_view original, std::string_view pattern) {
  // The date starts as CivilDate{} zeros; the have flags, not the values, prove that each field
  // was read.
  std::string_view text = TrimBlanks(original);
  CivilDate date{};
  bool haveDay = false, haveMonth = false, haveYear = false;
  std::size_t at = 0;
  for (std::size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    std::size_t n = RunLength(pattern, i);
    if (c == 'd' || c == 'M' || c == 'y') {
      int value = 0;
      std::size_t digits = 0;
      // Day and month take up to two digits; the year takes up to six.
      if (!ReadNumber(text, at, c == 'y' ? 6 : 2, value, &digits)) return std::nullopt;
      if (c == 'd') { date.day = value; haveDay = true; }
      if (c == 'M') { date.month = value; haveMonth = true; }
      if (c == 'y') {
        // The count of digits, not the value, picks the window: "15" reads as 2015, and "0015"
        // reads as year 15.
        date.year = digits <= 2 ? kCenturyWindowStart + value : value;
        haveYear = true;
      }
    } else if (c == '\'') {
      std::size_t close = pattern.find('\'', i + 1);
      if (close == std::string_view::npos) close = pattern.size();
      std::string_view literal = pattern.substr(i + 1, close - i - 1);
      // Quoted text must appear verbatim at the current position.
      if (text.substr(at, literal.size()) != literal) return std::nullopt;
      at += literal.size();
      n = close - i + 1;
    } else {
      // A repeated character must be matched once per repetition: ".." in the pattern needs two
      // dots in the text.
      for (std::size_t k = 0; k < n; ++k) {
        if (at >= text.size() || text[at] != c) return std::nullopt;
        ++at;
      }
    }
    i += n;
  }
  // Trailing text, a missing field or an impossible day such as 31.04 makes this pattern fail, and
  // TryParseDate then moves on to the next pattern.
  if (at != text.size() || !haveDay || !haveMonth || !haveYear || !IsValidDate(date)) return std::nullopt;
  return date;
}

// Where the quoted literal that opens at `at` ends (past its closing quote).
std::size_t QuotedEnd(std::string_view pattern, std::size_t at) {
  // An unclosed quote extends to the end of the pattern.
  const std::size_t close = pattern.find('\'', at + 1);
  return close == std::string_view::npos ? pattern.size() : close + 1;
}

// `pattern` with every one- or two-letter year field written as "yyyy".
std::string WithFourDigitYear(std::string_view pattern) {
  // Quoted literals are copied unchanged, so a 'y' inside quotes is not treated as a year field. A
  // run of three y's is left as it is.
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '\'') {
      const std::size_t end = QuotedEnd(pattern, i);
      out.append(pattern.substr(i, end - i));
      i = end;
      continue;
    }
    const std::size_t n = RunLength(pattern, i);
    if (pattern[i] == 'y' && n <= 2) out += "yyyy";
    else out.append(pattern.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

const FormatSettings& CurrentFormatSettings() { return MutableSettings(); }

void SetFormatSettings(const FormatSettings& settings) { MutableSettings() = settings; }

FormatSettings MakeFormatSettings(std::string_view shortDatePattern, char decimalSeparator,
                                  std::string_view longTimePattern) {
  FormatSettings fs;
  fs.shortDateFormat = std::string(shortDatePattern);
  // Searching for "MMM" also catches "MMMM". An empty pattern gets the same numeric fallback.
  if (shortDatePattern.find("MMM") != std::string_view::npos || shortDatePattern.empty()) {
    fs.shortDateFormat = "yyyy-MM-dd";
  }
  fs.shortDateFormat = WithFourDigitYear(fs.shortDateFormat);
  fs.dateSeparator = '/';
  // Scans the normalised pattern: "yyyy-MM-dd" gives '-' and "dd.MM.yyyy" gives '.'. A pattern of
  // field letters alone keeps '/'. The time separator is not derived here and keeps its default.
  for (char c : fs.shortDateFormat) {
    if (c != 'd' && c != 'M' && c != 'y' && c != '\'') {
      fs.dateSeparator = c;
      break;
    }
  }
  fs.decimalSeparator = decimalSeparator;
  // A pattern that is nothing but a zone field strips to empty and falls back to "hh:mm:ss".
  fs.longTimeFormat = WithoutTimeZone(longTimePattern);
  if (fs.longTimeFormat.empty()) fs.longTimeFormat = "hh:mm:ss";
  return fs;
}

// Quoted text is copied as is, so a 't' inside quotes survives. For example, "hh:mm:ss t" gives
// "hh:mm:ss", "t hh:mm" gives "hh:mm", and "hh t mm" keeps one blank: "hh mm".
std::string WithoutTimeZone(std::string_view pattern) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '\'') {
      const std::size_t end = QuotedEnd(pattern, i);
      out.append(pattern.substr(i, end - i));
      i = end;
    } else if (pattern[i] == 't') {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      // Blanks before the run were already popped. The run and the blanks after it are skipped,
      // and one blank is put back only when text remains on both sides.
      i += RunLength(pattern, i);
      while (i < pattern.size() && pattern[i] == ' ') ++i;
      if (!out.empty() && i < pattern.size()) out.push_back(' ');
    } else {
      out.push_back(pattern[i++]);
    }
  }
  return out;
}

bool IsValidDate(const CivilDate& d) {
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
  bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
  return d.day <= days;
}

bool IsValidTime(const TimeOfDay& t) {
  return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 &&
         t.second < 60;
}

// Howard Hinnant's days-from-civil algorithm (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(const CivilDate& date) {
  // Counts years from March, so January and February belong to the year before and the leap day
  // falls last in the counted year. Example: 1970-01-01 gives y 1969, era 4, yoe 369, mp 10, doy
  // 306 and doe 135080, and 4*146097 + 135080 - 719468 = 0.
  std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t mp = (date.month + 9) % 12;
  std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
  // Inverse of DaysFromCivil: 0 gives 1970-01-01, and -1 gives era 4, doe 135079, yoe 369, doy
  // 305, mp 9, which yields 1969-12-31.
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return CivilDate{year, month, day};
}

std::string FormatDate(const CivilDate& date, const FormatSettings& fs) {
  // Midnight is passed for the time letters, so a date pattern that names hours writes zeros.
  return FormatPattern(fs.shortDateFormat, date, TimeOfDay{});
}

std::string FormatTimeOfDay(const TimeOfDay& time, std::string_view pattern) {
  // Date letters in a time pattern write 30.12.1899.
  return FormatPattern(pattern, CivilDate{1899, 12, 30}, time);
}

std::string FormatTimeHms(const TimeOfDay& time) { return FormatTimeOfDay(time, "hh:mm:ss"); }

std::optional<CivilDate> TryParseDate(std::string_view text, const FormatSettings& fs, std::string_view* matched) {
  std::string_view pattern = fs.shortDateFormat;
  std::optional<CivilDate> date = DateWithPattern(text, pattern);
  // The settings' own pattern wins even when a later one could also read the text. Under
  // dd.MM.yyyy, "04/05/15" fails the first two patterns and is read by "M/d/yyyy" as 2015-04-05.
  for (std::size_t k = 0; !date && k < std::size(kOtherDatePatterns); ++k) {
    pattern = kOtherDatePatterns[k];
    date = DateWithPattern(text, pattern);
  }
  // `matched` views either the settings' string or the static table.
  if (date && matched != nullptr) *matched = pattern;
  return date;
}

CivilDate ParseDate(std::string_view text, const FormatSettings& fs) {
  if (std::optional<CivilDate> date = TryParseDate(text, fs)) return *date;
  ThrowConvert(text, "date");
}

std::optional<TimeOfDay> TryParseTime(std::string_view original, const FormatSettings& fs) {
  std::string_view text = TrimBlanks(original);
  // The settings' separator and a colon are both accepted, whatever the settings say.
  const auto isSeparator = [&fs](char c) { return c == fs.timeSeparator || c == ':'; };
  int fields[3] = {0, 0, 0};
  std::size_t at = 0;
  int count = 0;
  while (count < 3) {
    if (!ReadNumber(text, at, 2, fields[count])) return std::nullopt;
    ++count;
    // A separator is consumed only before a third field; one after the seconds stays in the rest
    // and fails the AM/PM check.
    if (at < text.size() && isSeparator(text[at]) && count < 3) {
      ++at;
      continue;
    }
    break;
  }
  // Hours and minutes are required; missing seconds stay 0.
  if (count < 2) return std::nullopt;
  std::string_view rest = TrimBlanks(text.substr(at));
  TimeOfDay time{fields[0], fields[1], fields[2]};
  if (!rest.empty()) {
    bool am = rest == "AM" || rest == "am";
    bool pm = rest == "PM" || rest == "pm";
    // Anything after the digits must be exactly AM or PM in a single case, with an hour from 1 to
    // 12. Both "9:05pm" and "9:05 PM" read, since the rest is trimmed.
    if ((!am && !pm) || time.hour < 1 || time.hour > 12) return std::nullopt;
    // 12 AM gives 0, 12 PM gives 12, and 1 PM gives 13.
    time.hour = time.hour % 12 + (pm ? 12 : 0);
  }
  if (!IsValidTime(time)) return std::nullopt;
  return time;
}

TimeOfDay ParseTime(std::string_view text, const FormatSettings& fs) {
  if (std::optional<TimeOfDay> time = TryParseTime(text, fs)) return *time;
  ThrowConvert(text, "time");
}

std::string FormatFixed2(double value, const FormatSettings& fs) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // The exact decimal expansion, rounded half away from zero at the second decimal.
  char buf[1100];
  // 333 fractional digits keep to_chars' own rounding far from the third decimal. The buffer holds
  // the widest fixed output of any double: 309 integer digits, the point and the 333 decimals.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 3 + 330);
  std::string digits(buf, res.ptr);
  std::size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string frac = digits.substr(point + 1, 2);
  // Only the third decimal decides. 2.675 is stored just below itself, so its third digit is 4 and
  // it writes "2.67".
  bool roundUp = digits[point + 3] >= '5';
  std::string number = whole + frac;  // integer count of hundredths
  if (roundUp) {
    // Carries through the integer count of hundredths: 99.999 gives "9999", which rounds to
    // "10000" and is written "100.00".
    int i = static_cast<int>(number.size()) - 1;
    while (i >= 0 && number[i] == '9') number[i--] = '0';
    if (i < 0) number.insert(number.begin(), '1');
    else ++number[i];
  }
  std::string out;
  // The sign is kept only when the rounded result is nonzero, so -0.001 writes "0.00".
  if (std::signbit(value) && number.find_first_not_of('0') != std::string::npos) out.push_back('-');
  out.append(number, 0, number.size() - 2);
  out.push_back(fs.decimalSeparator);
  out.append(number, number.size() - 2, 2);
  return out;
}

std::optional<double> TryParseDouble(std::string_view original, const FormatSettings& fs) {
  std::string_view text = TrimBlanks(original);
  // Only these exact upper-case words are read as special values.
  if (text == "NAN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "INF" || text == "+INF") return std::numeric_limits<double>::infinity();
  if (text == "-INF") return -std::numeric_limits<double>::infinity();
  std::string normal(text);
  bool haveSeparator = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The regional separator, a point and a comma all count as the decimal point, and at most one
    // may appear. "1,5" therefore reads as 1.5 under any settings.
    if (c == fs.decimalSeparator || c == '.' || c == ',') {
      if (haveSeparator) return std::nullopt;
      haveSeparator = true;
      normal[i] = '.';
    } else if (c == ' ') {
      return std::nullopt;
    } else {
      normal[i] = c;
    }
  }
  std::string_view body = normal;
  // std::from_chars refuses a leading '+', so it is dropped here.
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  if (body.empty() || !(IsDigit(body.front()) || body.front() == '-' || body.front() == '.')) {
    return std::nullopt;
  }
  double value = 0;
  auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  // An out-of-range value and trailing characters both fail this check, giving nothing.
  if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return std::nullopt;
  return value;
}

double ParseDouble(std::string_view text, const FormatSettings& fs) {
  if (std::optional<double> value = TryParseDouble(text, fs)) return *value;
  ThrowConvert(text, "floating point value");
}

std::int32_t ParseInt32(std::string_view original) {
  std::string_view text = TrimBlanks(original);
  // std::from_chars refuses a leading '+', so it is dropped before conversion.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value past 32 bits gives result_out_of_range and throws; the message quotes the untrimmed
  // text.
  if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) {
    ThrowConvert(original, "integer value");
  }
  return value;
}

}  // namespace rz47
