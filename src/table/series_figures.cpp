/*
 * Keeps a line's count, mean, squared deviations and extremes up to date one value at a time,
 * joins two lines' figures into one, and turns date and time texts into day and second numbers, or
 * kNoDay and kNoSecond when a text does not parse.
 */
#include "table/series_figures.h"

#include <algorithm>
#include <optional>


namespace rz47::series_figures {

void Add(SeriesLine& line, double x) {
  // The first value resets the extremes to infinities, so it becomes both min and max.
  if (line.n == 0) {
    line.min = std::numeric_limits<double>::infinity();
    line.max = -std::numeric_limits<double>::infinity();
  }
  ++line.n;
  const double delta = x - line.mean;
  line.mean += delta / static_cast<double>(line.n);
  // Uses the mean from before and after the step: adding 2 then 4 gives mean 3 and m2 = 2 * (4 -
  // 3) = 2.
  line.m2 += delta * (x - line.mean);
  if (x < line.min) line.min = x;
  if (x > line.max) line.max = x;
}

void Merge(SeriesLine& into, const SeriesLine& other) {
  if (other.n == 0) return;
  // An empty target takes the other line's figures whole.
  if (into.n == 0) {
    into.n = other.n;
    into.mean = other.mean;
    into.m2 = other.m2;
    into.min = other.min;
    into.max = other.max;
    return;
  }
  const double total = static_cast<double>(into.n) + static_cast<double>(other.n);
  const double delta = other.mean - into.mean;
  into.mean += delta * static_cast<double>(other.n) / total;
  // The term with delta squared accounts for the distance between the two means, weighted by both
  // counts.
  into.m2 += other.m2 + delta * delta * static_cast<double>(into.n) * static_cast<double>(other.n) / total;
  into.n += other.n;
  into.min = std::min(into.min, other.min);
  into.max = std::max(into.max, other.max);
}

std::int64_t DayOf(std::string_view date, const FormatSettings& fs) {
  const std::optional<CivilDate> day = TryParseDate(date, fs);
  return day ? DaysFromCivil(*day) : kNoDay;
}

std::int32_t SecondOf(std::string_view time, const FormatSettings& fs) {
  // The table's own "hh:mm:ss" directly; other shapes through the general reader.
  const auto digit = [&](std::size_t i) { return time[i] >= '0' && time[i] <= '9' ? time[i] - '0' : -100; };
  if (time.size() == 8 && time[2] == fs.timeSeparator && time[5] == fs.timeSeparator) {
    const int hour = digit(0) * 10 + digit(1);
    const int minute = digit(3) * 10 + digit(4);
    const int second = digit(6) * 10 + digit(7);
    // A non-digit gives -100 and makes its field negative, so this check fails and the general
    // reader below handles the text.
    if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60) {
      return hour * 3600 + minute * 60 + second;
    }
  }
  const std::optional<TimeOfDay> t = TryParseTime(time, fs);
  return t ? t->hour * 3600 + t->minute * 60 + t->second : kNoSecond;
}

}  // namespace rz47::series_figures
