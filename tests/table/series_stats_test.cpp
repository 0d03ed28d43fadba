// Series statistics against figures worked out by hand on small tables, and against a
// second, two-pass computation in long double on a large random table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "grid_fixture.h"
#include "platform/cp1251.h"
#include "platform/format_settings.h"
#include "table/series_stats.h"
#include "table/series_stats_text.h"

namespace rz47 {
namespace {

using test::MakeGrid;
using test::Row;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The two settings differ only in the decimal separator, and both read dates as dd.MM.yyyy; a case
// picks one through its fs pointer.
const FormatSettings kComma = MakeFormatSettings("dd.MM.yyyy", ',');
const FormatSettings kPoint = MakeFormatSettings("dd.MM.yyyy", '.');

// Time, date, series, material, thickness, speed; the number columns do not matter.
Row M(const char* time, const char* date, const char* series, const char* material, const char* thickness,
      const char* speed = "4000") {
  // Column order is number, time, date, series, measurement number, material, thickness, speed;
  // both number cells are fixed at "1", so grouping here depends only on series, material and
  // date.
  return {"1", time, date, series, "1", material, thickness, speed};
}

// first and last are the date and time joined by one space, or "" when the line has no readable
// moment; split is expected true for every line whose series text also appears with another
// material or date.
struct Expected {
  std::string series;  // UTF-8
  std::string material;
  std::int64_t n;
  std::int64_t invalid;
  double mean, min, max, sd, cv;
  std::string first;  // "date time"
  std::string last;
  bool split = false;
};

// Expected series lines are listed in the order the computation is expected to give them, which is
// the order of each line's first row in the table.
struct Case {
  const char* name;
  const FormatSettings* fs;
  std::vector<Row> rows;
  std::vector<Expected> series;
  Expected total;
};

// NaN never compares equal, so a NaN expectation is checked with isnan alone. Otherwise the
// tolerance is relative above magnitude 1 and absolute below it: expected 4.4 allows 4.4e-12,
// expected 0.5 allows 1e-12.
void ExpectFigure(double actual, double expected, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " = " << actual;
  } else {
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
  }
}

// The row's texts are CP1251 and are converted to UTF-8 before they are compared with the
// literals. Range is expected to be max minus min, so with NaN extremes the expected range is NaN
// as well.
void ExpectRow(const SeriesStatsRow& row, const Expected& e) {
  SCOPED_TRACE("series " + e.series);
  EXPECT_EQ(Cp1251ToUtf8(row.series), e.series);
  EXPECT_EQ(Cp1251ToUtf8(row.material), e.material);
  EXPECT_EQ(row.n, e.n);
  EXPECT_EQ(row.invalid, e.invalid);
  ExpectFigure(row.mean, e.mean, "mean");
  ExpectFigure(row.min, e.min, "min");
  ExpectFigure(row.max, e.max, "max");
  ExpectFigure(row.range, e.max - e.min, "range");
  ExpectFigure(row.sd, e.sd, "sd");
  ExpectFigure(row.cv, e.cv, "cv");
  // The space is added only when a date is present, so a line whose moments all fail to parse
  // compares as "".
  EXPECT_EQ(Cp1251ToUtf8(row.firstDate + (row.firstDate.empty() ? "" : " ") + row.firstTime), e.first);
  EXPECT_EQ(Cp1251ToUtf8(row.lastDate + (row.lastDate.empty() ? "" : " ") + row.lastTime), e.last);
  EXPECT_EQ(row.split, e.split);
}

// Sample SD of {1, 3}: mean 2, squared deviations 1 + 1 = 2, divided by n - 1 = 1 and rooted gives
// √2; CV is √2 / 2 × 100 ≈ 70.7.
const double kSqrt2 = std::sqrt(2.0);

// SD is the sample one (divisor n - 1). For the Дуб case, deviations from 2.75 square to 1.5625 +
// 0.0625 + 0.5625 + 0.5625 = 2.75, giving √(2.75 / 3). The split-marking total over 1, 2, 3, 7, 9
// has mean 4.4 and squares summing to 47.2, so 47.2 / 4 = 11.8. In the unparsed-moment case the
// "xx" date makes its own line, and the 25:00:00 row counts as a value but not as a moment. The
// total keeps a material only when all rows share it.
const Case kCases[] = {
    {"single measurement",
     &kComma,
     {M("10:00:00", "17.06.2014", "1", "Бетон", "5,00")},
     {{"1", "Бетон", 1, 0, 5, 5, 5, kNaN, kNaN, "17.06.2014 10:00:00", "17.06.2014 10:00:00"}},
     {"", "Бетон", 1, 0, 5, 5, 5, kNaN, kNaN, "17.06.2014 10:00:00", "17.06.2014 10:00:00"}},
    {"equal values give zero spread",
     &kComma,
     {M("10:00:00", "17.06.2014", "3", "Сталь", "2,50"), M("10:00:05", "17.06.2014", "3", "Сталь", "2,50"),
      M("10:00:09", "17.06.2014", "3", "Сталь", "2,50")},
     {{"3", "Сталь", 3, 0, 2.5, 2.5, 2.5, 0, 0, "17.06.2014 10:00:00", "17.06.2014 10:00:09"}},
     {"", "Сталь", 3, 0, 2.5, 2.5, 2.5, 0, 0, "17.06.2014 10:00:00", "17.06.2014 10:00:09"}},
    {"NAN, INF and empty cells are not valid",
     &kComma,
     {M("10:00:00", "01.02.2020", "7", "Гипс", "1,00"), M("10:00:01", "01.02.2020", "7", "Гипс", "NAN"),
      M("10:00:02", "01.02.2020", "7", "Гипс", "3,00"), M("10:00:03", "01.02.2020", "7", "Гипс", ""),
      M("10:00:04", "01.02.2020", "7", "Гипс", "-INF"), M("10:00:05", "01.02.2020", "7", "Гипс", "INF")},
     {{"7", "Гипс", 2, 4, 2, 1, 3, kSqrt2, kSqrt2 / 2 * 100, "01.02.2020 10:00:00", "01.02.2020 10:00:05"}},
     {"", "Гипс", 2, 4, 2, 1, 3, kSqrt2, kSqrt2 / 2 * 100, "01.02.2020 10:00:00", "01.02.2020 10:00:05"}},
    {"decimal point settings; a comma text of an archive from a comma locale reads too",
     &kPoint,
     {M("08:00:00", "01.02.2020", "1", "Дуб", "1.5"), M("08:00:01", "01.02.2020", "1", "Дуб", "2.5"),
      M("08:00:02", "01.02.2020", "1", "Дуб", "3,5"), M("08:00:03", "01.02.2020", "1", "Дуб", "3.5")},
     {{"1", "Дуб", 4, 0, 2.75, 1.5, 3.5, std::sqrt(2.75 / 3), std::sqrt(2.75 / 3) / 2.75 * 100,
       "01.02.2020 08:00:00", "01.02.2020 08:00:03"}},
     {"", "Дуб", 4, 0, 2.75, 1.5, 3.5, std::sqrt(2.75 / 3), std::sqrt(2.75 / 3) / 2.75 * 100,
      "01.02.2020 08:00:00", "01.02.2020 08:00:03"}},
    {"texts that do not parse; blanks around a number are read",
     &kComma,
     {M("08:00:00", "01.02.2020", "2", "Дуб", "abc"), M("08:00:01", "01.02.2020", "2", "Дуб", " 4,00 "),
      M("08:00:02", "01.02.2020", "2", "Дуб", "4,0,0"), M("08:00:03", "01.02.2020", "2", "Дуб", "-"),
      M("08:00:04", "01.02.2020", "2", "Дуб", "6")},
     {{"2", "Дуб", 2, 3, 5, 4, 6, kSqrt2, kSqrt2 / 5 * 100, "01.02.2020 08:00:00", "01.02.2020 08:00:04"}},
     {"", "Дуб", 2, 3, 5, 4, 6, kSqrt2, kSqrt2 / 5 * 100, "01.02.2020 08:00:00", "01.02.2020 08:00:04"}},
    {"series in the order of their first row; total over all; first and last by date and time",
     &kComma,
     {M("12:00:00", "02.01.2020", "5", "Бетон", "1,00"), M("09:00:00", "02.01.2020", "5", "Бетон", "2,00"),
      M("15:00:00", "01.01.2020", "2", "Кирпич", "4,00"), M("15:30:00", "02.01.2020", "5", "Бетон", "3,00"),
      M("16:00:00", "01.01.2020", "2", "Кирпич", "5,00")},
     {{"5", "Бетон", 3, 0, 2, 1, 3, 1, 50, "02.01.2020 09:00:00", "02.01.2020 15:30:00"},
      {"2", "Кирпич", 2, 0, 4.5, 4, 5, std::sqrt(0.5), std::sqrt(0.5) / 4.5 * 100, "01.01.2020 15:00:00",
       "01.01.2020 16:00:00"}},
     {"", "", 5, 0, 3, 1, 5, std::sqrt(2.5), std::sqrt(2.5) / 3 * 100, "01.01.2020 15:00:00",
      "02.01.2020 15:30:00"}},
    {"one number with another material or date is kept apart and marked",
     &kComma,
     {M("10:00:00", "01.01.2020", "1", "Бетон", "1,00"), M("10:00:01", "01.01.2020", "1", "Сталь", "2,00"),
      M("10:00:02", "01.01.2020", "1", "Бетон", "3,00"), M("10:00:00", "05.01.2020", "1", "Бетон", "7,00"),
      M("10:00:03", "01.01.2020", "4", "Бетон", "9,00")},
     {{"1", "Бетон", 2, 0, 2, 1, 3, kSqrt2, kSqrt2 / 2 * 100, "01.01.2020 10:00:00", "01.01.2020 10:00:02", true},
      {"1", "Сталь", 1, 0, 2, 2, 2, kNaN, kNaN, "01.01.2020 10:00:01", "01.01.2020 10:00:01", true},
      {"1", "Бетон", 1, 0, 7, 7, 7, kNaN, kNaN, "05.01.2020 10:00:00", "05.01.2020 10:00:00", true},
      {"4", "Бетон", 1, 0, 9, 9, 9, kNaN, kNaN, "01.01.2020 10:00:03", "01.01.2020 10:00:03"}},
     {"", "", 5, 0, 4.4, 1, 9, std::sqrt(11.8), std::sqrt(11.8) / 4.4 * 100, "01.01.2020 10:00:00",
      "05.01.2020 10:00:00"}},
    {"dates and times that do not parse take no part in first and last",
     &kComma,
     {M("10:00:00", "xx", "1", "Бетон", "1,00"), M("25:00:00", "01.01.2020", "1", "Бетон", "2,00"),
      M("11:00:00", "01.01.2020", "1", "Бетон", "3,00")},
     {{"1", "Бетон", 1, 0, 1, 1, 1, kNaN, kNaN, "", "", true},
      {"1", "Бетон", 2, 0, 2.5, 2, 3, std::sqrt(0.5), std::sqrt(0.5) / 2.5 * 100, "01.01.2020 11:00:00",
       "01.01.2020 11:00:00", true}},
     {"", "Бетон", 3, 0, 2, 1, 3, 1, 50, "01.01.2020 11:00:00", "01.01.2020 11:00:00"}},
    {"blank rows of a new table are no measurement", &kComma, {Row(8), Row(8)}, {},
     {"", "", 0, 0, kNaN, kNaN, kNaN, kNaN, kNaN, "", ""}},
    {"a row with an empty thickness is counted as not valid",
     &kComma,
     {M("10:00:00", "01.01.2020", "3", "Бетон", "")},
     {{"3", "Бетон", 0, 1, kNaN, kNaN, kNaN, kNaN, kNaN, "01.01.2020 10:00:00", "01.01.2020 10:00:00"}},
     {"", "Бетон", 0, 1, kNaN, kNaN, kNaN, kNaN, kNaN, "01.01.2020 10:00:00", "01.01.2020 10:00:00"}},
};

TEST(SeriesStats, HandComputedTables) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const GridData grid = MakeGrid(c.rows);
    // The format settings passed here decide the separator for reading thickness, independent of
    // the process-wide settings.
    const SeriesStatistics stats = ComputeSeriesStatistics(grid, *c.fs);
    ASSERT_EQ(stats.series.size(), c.series.size());
    for (std::size_t i = 0; i < c.series.size(); ++i) ExpectRow(stats.series[i], c.series[i]);
    ExpectRow(stats.total, c.total);
  }
}

// The speed text is reported only when every row of the line carries the same text; lines with
// 4100 and 4200 give "", and so does the total. firstRow counts grid rows, where row 1 is the
// first data row.
TEST(SeriesStats, CommonSpeedOrNone) {
  const GridData grid = MakeGrid({M("10:00:00", "01.01.2020", "1", "Бетон", "1,00", "4000"),
                                  M("10:00:01", "01.01.2020", "1", "Бетон", "2,00", "4000"),
                                  M("10:00:02", "01.01.2020", "2", "Бетон", "2,00", "4100"),
                                  M("10:00:03", "01.01.2020", "2", "Бетон", "2,00", "4200")});
  const SeriesStatistics stats = ComputeSeriesStatistics(grid, kComma);
  ASSERT_EQ(stats.series.size(), 2u);
  EXPECT_EQ(stats.series[0].speed, "4000");
  EXPECT_EQ(stats.series[1].speed, "");
  EXPECT_EQ(stats.total.speed, "");
  EXPECT_EQ(stats.series[0].firstRow, 1);
  EXPECT_EQ(stats.series[1].firstRow, 3);
}

TEST(SeriesStats, ReadThicknessFollowsTheRegionalSeparator) {
  struct ReadCase {
    const char* text;
    char separator;
    bool valid;
    double value;
  };
  // Either separator is accepted whatever the settings say, but a text with both, with a repeated
  // separator, with a doubled sign or with an inner blank is rejected. An exponent and a leading
  // blank are read, and NAN or INF never count as valid.
  const ReadCase cases[] = {
      {"12,34", ',', true, 12.34}, {"12.34", '.', true, 12.34}, {"12.34", ',', true, 12.34},
      {"12,34", '.', true, 12.34}, {"1,2.3", '.', false, 0},    {"1.2,3", ',', false, 0},    {"-0,5", ',', true, -0.5},   {"7", '.', true, 7},
      {" 1,5", ',', true, 1.5},    {"1,5e1", ',', true, 15},    {"NAN", '.', false, 0},
      {"INF", ',', false, 0},      {"", ',', false, 0},         {",", ',', false, 0},
      {"1,2,3", ',', false, 0},    {"--1", ',', false, 0},      {"1 000", ',', false, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " with '" + c.separator + "'");
    // The value is compared only when the text is valid, so its contents after a failed read do
    // not matter.
    double value = 0;
    const bool valid = ReadThickness(c.text, MakeFormatSettings("dd.MM.yyyy", c.separator), value);
    EXPECT_EQ(valid, c.valid);
    if (c.valid) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
  }
}

// The direct reading of plain decimals gives the very double the general reader gives,
// for short and long texts, both separators, signs and leading or trailing separators.
TEST(SeriesStats, PlainDecimalsReadAsTheGeneralReaderReadsThem) {
  // The fixed seed makes the 20000 texts per separator the same on every run.
  std::mt19937 random(77);
  for (const char separator : {',', '.'}) {
    const FormatSettings fs = MakeFormatSettings("dd.MM.yyyy", separator);
    for (int i = 0; i < 20000; ++i) {
      // About one text in five gets a minus sign.
      std::string text = random() % 5 == 0 ? "-" : "";
      const int whole = static_cast<int>(random() % 10);
      const int fraction = static_cast<int>(random() % 12);
      for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
      // A separator is written only when there is a fraction or no whole part. A text like ",123"
      // therefore starts with its separator, and "123" has none.
      if (fraction > 0 || whole == 0) text += separator;
      for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
      // Texts with no digit, such as "," or "-,", come up when both counts are zero and are
      // skipped.
      if (text.find_first_of("0123456789") == std::string::npos) continue;
      SCOPED_TRACE(text);
      double value = 0;
      ASSERT_TRUE(ReadThickness(text, fs, value));
      const double expected = ParseDouble(text, fs);
      // The sign bit is compared on its own because ASSERT_EQ counts -0.0 equal to 0.0. A text
      // like "-0,0" must keep its negative zero as the general reader does.
      ASSERT_EQ(std::signbit(value), std::signbit(expected));
      ASSERT_EQ(value, expected);
    }
  }
}

// The same figures by another route: rows grouped in an ordered map, mean and
// variance in two passes in long double.
TEST(SeriesStats, AgreesWithTwoPassOnALargeRandomTable) {
  constexpr int kRows = 200000;
  const char* const materials[] = {"Бетон", "Сталь", "Дуб"};
  std::mt19937 random(2024);
  std::vector<Row> rows;
  rows.reserve(kRows);
  using Key = std::tuple<std::string, std::string, std::string>;
  std::map<Key, std::vector<double>> values;
  std::map<Key, std::int64_t> invalid;
  std::map<Key, int> seconds;  // latest second of the day seen
  for (int i = 0; i < kRows; ++i) {
    // About 300 series over 200000 rows gives several hundred values per line, enough for the
    // precision check to matter.
    const int series = std::uniform_int_distribution<int>(1, 300)(random);
    // Most series keep one material and date; a few vary.
    const int variant = std::uniform_int_distribution<int>(0, 99)(random) < 3 ? 1 : 0;
    const std::string material = materials[(series + variant) % 3];
    // The day is 1 + (series % 7 + variant) % 9, always 1 to 9, so prefixing "0" gives a two-digit
    // day from "01" to "09".
    const std::string date = "0" + std::to_string(1 + (series % 7 + variant) % 9) + ".03.2021";
    // Times count up one second per row and wrap after 86400 rows.
    const int second = i % 86400;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
    // The key holds the material in UTF-8; it is converted to CP1251 only when it is looked up
    // against the computed rows.
    const Key key{std::to_string(series), material, date};
    std::string thickness;
    // About 5 rows in 1000 get "NAN" and are counted as invalid for their key.
    if (std::uniform_int_distribution<int>(0, 999)(random) < 5) {
      thickness = "NAN";
      ++invalid[key];
    } else {
      // Large offset, small spread: where a naive sum of squares loses its digits.
      const double value = 1000 + std::uniform_int_distribution<int>(0, 9999)(random) / 1000.0;
      // The value is formatted to two decimals and parsed back, so the reference list holds
      // exactly the double the grid's text stands for.
      thickness = FormatFixed2(value, kComma);
      values[key].push_back(ParseDouble(thickness, kComma));
    }
    rows.push_back({std::to_string(i + 1), time, date, std::to_string(series), "1", material, thickness, "5900"});
  }
  const GridData grid = MakeGrid(rows);
  const SeriesStatistics stats = ComputeSeriesStatistics(grid, kComma);

  std::map<Key, const SeriesStatsRow*> byKey;
  // Each line has a single date, so series, CP1251 material and first date identify it. firstDate
  // is always readable here because every generated date parses.
  for (const SeriesStatsRow& row : stats.series) byKey[{row.series, row.material, row.firstDate}] = &row;
  std::size_t keys = values.size();
  // Keys that only ever received NAN rows still form a line of their own, so they are added to the
  // count.
  for (const auto& [key, list] : invalid) keys += values.count(key) == 0 ? 1 : 0;
  ASSERT_EQ(byKey.size(), keys);

  long double allSum = 0;
  std::size_t allCount = 0;
  // Each key is checked by two passes: first the sum for the mean, then the squared deviations
  // from that mean. Long double keeps the offset of 1000 from eating the small spread.
  for (const auto& [key, list] : values) {
    SCOPED_TRACE(std::get<0>(key) + " " + std::get<2>(key));
    const auto found = byKey.find({std::get<0>(key), Utf8ToCp1251(std::get<1>(key)), std::get<2>(key)});
    ASSERT_NE(found, byKey.end());
    const SeriesStatsRow& row = *found->second;
    long double sum = 0;
    for (double v : list) sum += v;
    const long double mean = sum / list.size();
    long double squares = 0;
    for (double v : list) squares += (v - mean) * (v - mean);
    EXPECT_EQ(row.n, static_cast<std::int64_t>(list.size()));
    EXPECT_EQ(row.invalid, invalid[key]);
    EXPECT_NEAR(row.mean, static_cast<double>(mean), 1e-9);
    EXPECT_EQ(row.min, *std::min_element(list.begin(), list.end()));
    EXPECT_EQ(row.max, *std::max_element(list.begin(), list.end()));
    // With one value, n - 1 is zero and no SD exists, so the SD is checked only for longer lists.
    if (list.size() > 1) {
      EXPECT_NEAR(row.sd, static_cast<double>(std::sqrt(squares / (list.size() - 1))), 1e-9);
    }
    allSum += sum;
    allCount += list.size();
  }
  const long double allMean = allSum / allCount;
  long double allSquares = 0;
  // The total's deviations are taken from the mean over all values, not from the per-line means.
  for (const auto& [key, list] : values) {
    for (double v : list) allSquares += (v - allMean) * (v - allMean);
  }
  EXPECT_EQ(stats.total.n, static_cast<std::int64_t>(allCount));
  EXPECT_NEAR(stats.total.mean, static_cast<double>(allMean), 1e-9);
  EXPECT_NEAR(stats.total.sd, static_cast<double>(std::sqrt(allSquares / (allCount - 1))), 1e-9);
}

TEST(SeriesStatsText, LinesInBothLanguages) {
  const GridData grid = MakeGrid({M("10:00:00", "01.01.2020", "1", "Бетон", "1,00"),
                                  M("10:00:01", "01.01.2020", "1", "Бетон", "2,00"),
                                  M("10:00:02", "01.01.2020", "2", "Бетон", "NAN")});
  // The NaN row makes series 2 a line with zero valid values and one invalid value.
  const SeriesStatistics stats = ComputeSeriesStatistics(grid, kComma);
  struct TextCase {
    int lang;
    const FormatSettings* fs;
    const char* tsv;
  };
  // Language 1 gives English headers and 0 Russian. Mean and SD get three decimals, min, max and
  // range two, and CV one: 0.7071 / 1.5 × 100 = 47.14 prints as 47,1. A line without valid values
  // keeps its counts and moments but leaves the figure cells empty. The Note column is empty
  // throughout.
  const TextCase cases[] = {
      {1, &kComma,
       "Series\tMaterial\tSpeed Sound, m/s\tn\tnot valid\tMean, mm\tMin, mm\tMax, mm\tRange, mm\tSD, mm\tCV, %\t"
       "First measurement\tLast measurement\tNote\n"
       "1\tБетон\t4000\t2\t0\t1,500\t1,00\t2,00\t1,00\t0,707\t47,1\t01.01.2020 10:00:00\t01.01.2020 10:00:01\t\n"
       "2\tБетон\t4000\t0\t1\t\t\t\t\t\t\t01.01.2020 10:00:02\t01.01.2020 10:00:02\t\n"
       "Total\tБетон\t4000\t2\t1\t1,500\t1,00\t2,00\t1,00\t0,707\t47,1\t01.01.2020 10:00:00\t01.01.2020 10:00:02\t\n"},
      {0, &kPoint,
       "Серия\tМатериал\tСкорость звука, м/с\tn\tне в счёт\tСреднее, мм\tМин., мм\tМакс., мм\tРазмах, мм\tСКО, мм\t"
       "CV, %\tПервое измерение\tПоследнее измерение\tПримечание\n"
       "1\tБетон\t4000\t2\t0\t1.500\t1.00\t2.00\t1.00\t0.707\t47.1\t01.01.2020 10:00:00\t01.01.2020 10:00:01\t\n"
       "2\tБетон\t4000\t0\t1\t\t\t\t\t\t\t01.01.2020 10:00:02\t01.01.2020 10:00:02\t\n"
       "Всего\tБетон\t4000\t2\t1\t1.500\t1.00\t2.00\t1.00\t0.707\t47.1\t01.01.2020 10:00:00\t01.01.2020 10:00:02\t\n"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.lang);
    // BuildStatsTsv returns CP1251 text, so it is converted to UTF-8 before it is compared with
    // the literal.
    EXPECT_EQ(Cp1251ToUtf8(BuildStatsTsv(stats, c.lang, "\n", *c.fs)), c.tsv);
  }
}

TEST(SeriesStatsText, NumbersRoundAndLoseNegativeZero) {
  EXPECT_EQ(FormatStatsNumber(2.0 / 3, 3, kComma), "0,667");
  // -0.0001 rounds to a negative zero, which must print without its minus sign. NaN prints as an
  // empty cell.
  EXPECT_EQ(FormatStatsNumber(-0.0001, 2, kPoint), "0.00");
  EXPECT_EQ(FormatStatsNumber(kNaN, 2, kPoint), "");
  EXPECT_EQ(FormatStatsNumber(12.5, 1, kPoint), "12.5");
}

}  // namespace
}  // namespace rz47
