// Regional settings as each locale gives them: the short date, the decimal separator
// and the long time of the report title, over a table of locales. The title's time
// once doubled the seconds (C) or put them after AM/PM (en_US).
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/format_settings.h"
#include "platform/qt/system_format_settings.h"

namespace rz47 {
namespace {

struct LocaleCase {
  const char* locale;
  const char* date;  // 2026-12-12 in the short date form
  char decimal;
  const char* time;  // 12:51:55 and 00:05:09 in the long time form
  const char* morning;
};

class LocaleSettings : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleSettings, DateDecimalAndTitleTime) {
  const LocaleCase& c = GetParam();
  const FormatSettings fs = FormatSettingsForLocale(QLocale(QString::fromLatin1(c.locale)));
  EXPECT_EQ(FormatDate({2026, 12, 12}, fs), c.date);
  EXPECT_EQ(fs.decimalSeparator, c.decimal);
  EXPECT_EQ(FormatTimeOfDay({12, 51, 55}, fs.longTimeFormat), c.time);
  EXPECT_EQ(FormatTimeOfDay({0, 5, 9}, fs.longTimeFormat), c.morning);
  // What the program writes it reads back.
  EXPECT_EQ(ParseDate(FormatDate({2026, 12, 12}, fs), fs), (CivilDate{2026, 12, 12}));
  EXPECT_EQ(ParseTime(FormatTimeOfDay({12, 51, 55}, fs.longTimeFormat), fs), (TimeOfDay{12, 51, 55}));
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleSettings,
                         ::testing::Values(LocaleCase{"C", "2026-12-12", '.', "12:51:55", "00:05:09"},
                                           LocaleCase{"en_US", "12/12/2026", '.', "12:51:55 PM", "12:05:09 AM"},
                                           LocaleCase{"ru_RU", "12.12.2026", ',', "12:51:55", "00:05:09"},
                                           LocaleCase{"de_DE", "12.12.2026", ',', "12:51:55", "00:05:09"},
                                           LocaleCase{"en_GB", "12/12/2026", '.', "12:51:55", "00:05:09"},
                                           LocaleCase{"uk_UA", "12.12.2026", ',', "12:51:55", "00:05:09"},
                                           LocaleCase{"zh_CN", "2026/12/12", '.', "12:51:55", "00:05:09"}),
                         [](const auto& test) { return std::string(test.param.locale); });

struct ZoneCase {
  const char* pattern;
  const char* expected;
};

class TimeZoneField : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(TimeZoneField, IsDroppedWithItsBlanks) { EXPECT_EQ(WithoutTimeZone(GetParam().pattern), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Patterns, TimeZoneField,
                         ::testing::Values(ZoneCase{"HH:mm:ss t", "HH:mm:ss"}, ZoneCase{"t HH:mm:ss", "HH:mm:ss"},
                                           ZoneCase{"h:mm:ss AP t", "h:mm:ss AP"},
                                           ZoneCase{"AP h:mm:ss tttt", "AP h:mm:ss"},
                                           ZoneCase{"HH 't' mm t ss", "HH 't' mm ss"}, ZoneCase{"hh:mm:ss", "hh:mm:ss"},
                                           ZoneCase{"t", ""}));

}  // namespace
}  // namespace rz47
