/*
 * Checks the regional settings that MakeFormatSettings builds from a short date pattern, a decimal
 * separator and, for one locale, a time pattern. It also checks the conversions that read those
 * settings: dates, times, two-decimal numbers and 32-bit integers. Five settings built once at
 * namespace scope serve every test. Most tests write a value under one of them and read it back,
 * or read text written under another locale. Patterns are normalized when built: month names give
 * way to a numeric yyyy-MM-dd, and short years widen to four digits, so dates are always written
 * with the full year while shorter forms still read. A failed read throws EConvertError from the
 * Parse functions and gives an empty optional from the Try functions.
 */
#include "platform/format_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "platform/convert_error.h"

namespace rz47 {
namespace {

// Only kUs is given a time pattern, a twelve-hour one with an AM/PM marker. kIso is named for what
// its month-name pattern becomes.
const FormatSettings kRu = MakeFormatSettings("dd.MM.yyyy", ',');
const FormatSettings kUs = MakeFormatSettings("M/d/yy", '.', "h:mm:ss AP");
const FormatSettings kIso = MakeFormatSettings("d MMM yyyy", '.');
const FormatSettings kGb = MakeFormatSettings("dd/MM/yyyy", '.');
const FormatSettings kDe = MakeFormatSettings("dd.MM.yy", ',');

// The date separator comes from the normalized pattern, not from the decimal separator passed in:
// '-' for kIso's "yyyy-MM-dd", '.' and '/' for the others.
TEST(FormatSettings, PatternWithMonthNamesBecomesNumeric) {
  EXPECT_EQ(kIso.shortDateFormat, "yyyy-MM-dd");
  EXPECT_EQ(kIso.dateSeparator, '-');
  EXPECT_EQ(kRu.dateSeparator, '.');
  EXPECT_EQ(kUs.dateSeparator, '/');
}

// Only the year field widens. Both "yy" and "y" become "yyyy", and a month-name pattern becomes
// "yyyy-MM-dd" whatever its year width. The quoted 'yy' stays as it is, because quoted text is
// literal.
TEST(FormatSettings, ShortDatePatternAlwaysHasAFourDigitYear) {
  const std::pair<const char*, const char*> cases[] = {
      {"M/d/yy", "M/d/yyyy"},          {"dd.MM.yy", "dd.MM.yyyy"},  {"dd.MM.yyyy", "dd.MM.yyyy"},
      {"yy-MM-dd", "yyyy-MM-dd"},      {"d MMM yy", "yyyy-MM-dd"},  {"dd/MM/y", "dd/MM/yyyy"},
      {"d.M.yy 'yy'", "d.M.yyyy 'yy'"},  // quoted text is no field
  };
  for (const auto& [pattern, widened] : cases) {
    EXPECT_EQ(MakeFormatSettings(pattern, '.').shortDateFormat, widened) << pattern;
  }
  // M and d are unpadded, so 13 April 2015 is written "4/13/2015".
  EXPECT_EQ(FormatDate({2015, 4, 13}, kUs), "4/13/2015");
}

struct DateCase {
  const FormatSettings* fs;
  CivilDate date;
  const char* text;
};

class DateFormat : public testing::TestWithParam<DateCase> {};

// Both directions are checked on each row, so the text that is written is exactly what is read
// back.
TEST_P(DateFormat, WritesAndReadsBack) {
  const DateCase& c = GetParam();
  EXPECT_EQ(FormatDate(c.date, *c.fs), c.text);
  EXPECT_EQ(ParseDate(c.text, *c.fs), c.date);
}

// The rows include the leap day 29.02.2000, kUs's unpadded "1/5/2000", years before 2000 and after
// 2099 written in full, and kGb's zero-padded "05/04/2015", which is read day first.
INSTANTIATE_TEST_SUITE_P(
    Locales, DateFormat,
    testing::Values(DateCase{&kRu, {2014, 6, 10}, "10.06.2014"}, DateCase{&kRu, {2015, 1, 1}, "01.01.2015"},
                    DateCase{&kRu, {2000, 2, 29}, "29.02.2000"}, DateCase{&kUs, {2014, 6, 10}, "6/10/2014"},
                    DateCase{&kUs, {2099, 12, 31}, "12/31/2099"}, DateCase{&kUs, {2000, 1, 5}, "1/5/2000"},
                    DateCase{&kUs, {2100, 3, 4}, "3/4/2100"}, DateCase{&kUs, {1999, 3, 4}, "3/4/1999"},
                    DateCase{&kDe, {2015, 4, 13}, "13.04.2015"}, DateCase{&kGb, {2015, 4, 5}, "05/04/2015"},
                    DateCase{&kIso, {2255, 11, 30}, "2255-11-30"}));

// DaysFromCivil and CivilFromDays walk a day count from 1990 up to, but not including, 2190: about
// 73,000 days per locale, every leap day included. ASSERT stops at the first failure and prints
// the text that failed.
TEST(DateFormat, EveryDayOfTwoCenturiesRoundTripsInEachLocale) {
  for (const FormatSettings* fs : {&kRu, &kUs, &kIso, &kGb}) {
    for (std::int64_t day = DaysFromCivil({1990, 1, 1}); day < DaysFromCivil({2190, 1, 1}); ++day) {
      CivilDate date = CivilFromDays(day);
      ASSERT_EQ(ParseDate(FormatDate(date, *fs), *fs), date) << FormatDate(date, *fs);
    }
  }
}

struct BadText {
  const FormatSettings* fs;
  const char* text;
};

class DateParseError : public testing::TestWithParam<BadText> {};

// The message must quote the input in single quotes, so "31.02.2014" must appear as "'31.02.2014'"
// and the empty text as "''".
TEST_P(DateParseError, ThrowsConvertErrorNamingTheText) {
  const BadText& c = GetParam();
  try {
    ParseDate(c.text, *c.fs);
    FAIL() << "parsed " << c.text;
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find(std::string("'") + c.text + "'"), std::string::npos) << e.what();
  }
}

// The rows are malformed or impossible dates: an empty text, a word, a missing year, 31 February,
// month 13, trailing junk, month 0, a wrong separator, a missing ISO day, and a year-first text
// under kGb.
INSTANTIATE_TEST_SUITE_P(Table, DateParseError,
                         testing::Values(BadText{&kRu, ""}, BadText{&kRu, "NAN"}, BadText{&kRu, "6-10"},
                                         BadText{&kRu, "31.02.2014"}, BadText{&kRu, "10.13.2014"},
                                         BadText{&kRu, "10.06.2014x"}, BadText{&kUs, "10 06 2014"},
                                         BadText{&kUs, "0/1/14"}, BadText{&kUs, "13/13/2014"},
                                         BadText{&kIso, "2014-06"}, BadText{&kGb, "2014/06/10"}));

// An archive may have been written under any regional format; each reads in every
// other. The same day in every written form, read under each locale's settings.
struct ForeignDateCase {
  const char* text;
  CivilDate date;
  const char* pattern;  // the pattern that reads it, under settings that are not its own
};

class ForeignDate : public testing::TestWithParam<ForeignDateCase> {};

// TryParseDate reports in matched the pattern that read the text. When that is not the locale's
// own shortDateFormat, it must be the fallback listed in the row. For example, "13.04.15" under
// kUs is read by "dd.MM.yyyy", so that four-digit pattern also accepts "15" as 2015.
TEST_P(ForeignDate, ReadsUnderEveryLocale) {
  const ForeignDateCase& c = GetParam();
  for (const FormatSettings* fs : {&kRu, &kUs, &kIso, &kGb, &kDe}) {
    std::string_view matched;
    const std::optional<CivilDate> date = TryParseDate(c.text, *fs, &matched);
    ASSERT_TRUE(date.has_value()) << c.text << " under " << fs->shortDateFormat;
    EXPECT_EQ(*date, c.date) << c.text << " under " << fs->shortDateFormat;
    if (matched != fs->shortDateFormat) {
      EXPECT_EQ(matched, c.pattern) << c.text;
    }
    // ParseDate must give the same date as TryParseDate for every locale.
    EXPECT_EQ(ParseDate(c.text, *fs), c.date);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForeignDate,
    testing::Values(ForeignDateCase{"13.04.2015", {2015, 4, 13}, "dd.MM.yyyy"},
                    ForeignDateCase{"13.04.15", {2015, 4, 13}, "dd.MM.yyyy"},  // an old German archive
                    ForeignDateCase{"2015-04-13", {2015, 4, 13}, "yyyy-MM-dd"},
                    ForeignDateCase{"4/13/2015", {2015, 4, 13}, "M/d/yyyy"},
                    ForeignDateCase{"4/13/15", {2015, 4, 13}, "M/d/yyyy"},  // an old English archive
                    ForeignDateCase{"13/04/2015", {2015, 4, 13}, "d/M/yyyy"}));

TEST(ForeignDate, ADayTwoPatternsCouldReadIsReadByTheCurrentLocale) {
  const std::tuple<const FormatSettings*, CivilDate> cases[] = {
      {&kUs, {2015, 4, 5}},   // M/d: April 5
      {&kGb, {2015, 5, 4}},   // d/M: 4 May
      {&kRu, {2015, 4, 5}},   // neither: the first other pattern that reads it, M/d/yyyy
      {&kIso, {2015, 4, 5}},
  };
  // "4/5/15" is read first by the locale's own pattern when that can read it, so only kRu and kIso
  // reach the fallback order.
  for (const auto& [fs, date] : cases) EXPECT_EQ(ParseDate("4/5/15", *fs), date) << fs->shortDateFormat;
}

struct TimeCase {
  const FormatSettings* fs;
  const char* text;
  TimeOfDay time;
};

class TimeParse : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeParse, ReadsTheTime) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(ParseTime(c.text, *c.fs), c.time);
}

// The rows show that a one-digit hour reads, missing seconds count as 0, 1 PM becomes hour 13, and
// 12 AM becomes hour 0.
INSTANTIATE_TEST_SUITE_P(Table, TimeParse,
                         testing::Values(TimeCase{&kRu, "09:05:07", {9, 5, 7}}, TimeCase{&kRu, "23:59:59", {23, 59, 59}},
                                         TimeCase{&kRu, "0:00:00", {0, 0, 0}}, TimeCase{&kRu, "12:30", {12, 30, 0}},
                                         TimeCase{&kUs, "1:05:00 PM", {13, 5, 0}},
                                         TimeCase{&kUs, "12:00:01 AM", {0, 0, 1}}));

// FormatTimeHms takes no settings and always pads to two digits on the 24-hour clock.
// FormatTimeOfDay follows the pattern it is given. The loop steps 7 seconds at a time, about
// 12,300 times; for example, s = 3661 gives {1, 1, 1} and "01:01:01".
TEST(TimeFormat, HmsIsTwoDigitsEachOnTheTwentyFourHourClock) {
  EXPECT_EQ(FormatTimeHms({9, 5, 7}), "09:05:07");
  EXPECT_EQ(FormatTimeHms({23, 0, 59}), "23:00:59");
  EXPECT_EQ(FormatTimeOfDay({13, 5, 0}, "h:mm:ss AP"), "1:05:00 PM");
  for (int s = 0; s < 86400; s += 7) {
    TimeOfDay t{s / 3600, s / 60 % 60, s % 60};
    ASSERT_EQ(ParseTime(FormatTimeHms(t), kRu), t);
  }
}

// A colon is always accepted next to the locale's separator, so "09:05:07" reads even with '.'
// set. A '-' is neither, so "09-05-07" is refused.
TEST(TimeParse, ReadsAColonWhateverTheLocaleSeparator) {
  FormatSettings dotted = kRu;
  dotted.timeSeparator = '.';
  EXPECT_EQ(ParseTime("09.05.07", dotted), (TimeOfDay{9, 5, 7}));
  EXPECT_EQ(ParseTime("09:05:07", dotted), (TimeOfDay{9, 5, 7}));
  EXPECT_EQ(ParseTime("9:05", dotted), (TimeOfDay{9, 5, 0}));
  EXPECT_FALSE(TryParseTime("09-05-07", dotted).has_value());
}

// Each text fails for its own reason: an hour, minute or second out of range, an empty text, a
// lone hour, letters, or hour 13 combined with a PM marker.
TEST(TimeParse, RejectsImpossibleTimes) {
  for (const char* text : {"24:00:00", "12:60:00", "12:00:60", "", "12", "ab:cd:ef", "13:00:00 PM"}) {
    EXPECT_THROW(ParseTime(text, kUs), EConvertError) << text;
  }
}

struct DecimalCase {
  double value;
  const char* ru;
  const char* us;
};

class Decimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(Decimal, FormatsWithTheRegionalSeparator) {
  const DecimalCase& c = GetParam();
  EXPECT_EQ(FormatFixed2(c.value, kRu), c.ru);
  EXPECT_EQ(FormatFixed2(c.value, kUs), c.us);
}

// Rounding is half away from zero on the exact binary value. 0.125 is exact, so it rounds to 0.13.
// 1.005 is stored just below the tie, so it gives 1.00, and 99.995 just above, so it gives 100.00.
// -0.001 rounds to zero and is written without its sign. NAN and INF are written as words,
// whatever the separator.
INSTANTIATE_TEST_SUITE_P(Table, Decimal,
                         testing::Values(DecimalCase{0.5, "0,50", "0.50"}, DecimalCase{0.0, "0,00", "0.00"},
                                         DecimalCase{123.456, "123,46", "123.46"},
                                         DecimalCase{0.125, "0,13", "0.13"},  // a binary tie rounds away
                                         DecimalCase{-2.5, "-2,50", "-2.50"},
                                         DecimalCase{-0.001, "0,00", "0.00"},
                                         DecimalCase{1.005, "1,00", "1.00"},  // 1.00499999... lies below the tie
                                         DecimalCase{99.995, "100,00", "100.00"},  // 99.99500000000000454...
                                         DecimalCase{1e6, "1000000,00", "1000000.00"},
                                         DecimalCase{NAN, "NAN", "NAN"}, DecimalCase{INFINITY, "INF", "INF"},
                                         DecimalCase{-INFINITY, "-INF", "-INF"}));

// i / 100.0 runs from -1000.00 to 1000.00 in steps of 0.37. Writing, reading and writing again
// must give the same text, which a value read back one hundredth off would change.
TEST(Decimal, WhatIsWrittenReadsBackAsTheSameText) {
  for (const FormatSettings* fs : {&kRu, &kUs}) {
    for (int i = -100000; i <= 100000; i += 37) {
      std::string text = FormatFixed2(i / 100.0, *fs);
      ASSERT_EQ(FormatFixed2(ParseDouble(text, *fs), *fs), text);
    }
    EXPECT_TRUE(std::isnan(ParseDouble("NAN", *fs)));
    EXPECT_EQ(ParseDouble("-INF", *fs), -INFINITY);
  }
}

// Both separators are read under either locale, and a leading separator with no digit before it,
// as in ",5", is read as 0.5.
TEST(Decimal, ReadsACommaOrAPointWhateverTheLocale) {
  for (const FormatSettings* fs : {&kRu, &kUs}) {
    EXPECT_DOUBLE_EQ(ParseDouble("293,10", *fs), 293.1);
    EXPECT_DOUBLE_EQ(ParseDouble("293.10", *fs), 293.1);
    EXPECT_DOUBLE_EQ(ParseDouble("-0,5", *fs), -0.5);
    EXPECT_DOUBLE_EQ(TryParseDouble(",5", *fs).value_or(0), 0.5);
  }
}

// Grouping is refused, and so are a mix of separators, doubled signs and doubled separators.
// Spaces around the number are trimmed, and an exponent is read.
TEST(Decimal, JunkAndGroupedNumbersAreConversionErrors) {
  for (const char* text : {"", "abc", "1,5x", "--1", "1 000", "1,000.5", "1.000,5", "1,2,3", "1..5"}) {
    EXPECT_THROW(ParseDouble(text, kRu), EConvertError) << text;
    EXPECT_FALSE(TryParseDouble(text, kUs).has_value()) << text;
  }
  EXPECT_DOUBLE_EQ(ParseDouble(" 1,5 ", kRu), 1.5);
  EXPECT_DOUBLE_EQ(ParseDouble("1e3", kUs), 1000.0);
}

// Both ends of the signed 32-bit range read, and one past either end throws. A '+' and spaces
// around the number are accepted, but a space between the sign and the digits is not.
TEST(Int32, ParsesTheWholeSignedRangeAndRejectsOverflow) {
  EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
  EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
  EXPECT_EQ(ParseInt32(" 42 "), 42);
  EXPECT_EQ(ParseInt32("+7"), 7);
  for (const char* text : {"2147483648", "-2147483649", "", "1.0", "12a", "NAN", "- 1"}) {
    EXPECT_THROW(ParseInt32(text), EConvertError) << text;
  }
}

}  // namespace
}  // namespace rz47
