// Which table texts become workbook values, which value and which number format:
// a value only where the format shows exactly the table's text, in every locale the
// archive may have been written in.
#include "output/cell_types.h"

#include <gtest/gtest.h>

#include <cctype>

namespace rz47 {
namespace {

// Three locales as date pattern and decimal separator: Russian with a comma, US with a two-digit
// year, and a third whose own pattern "d MMM yyyy" matches none of the table's date texts.
const FormatSettings kRu = MakeFormatSettings("dd.MM.yyyy", ',');
const FormatSettings kUs = MakeFormatSettings("M/d/yy", '.');
const FormatSettings kC = MakeFormatSettings("d MMM yyyy", '.');

// Columns 0 and 8 appear by number in the cases: 0 types integers like the series column, 8 keeps
// even digits as text.
constexpr int kTime = 1, kDate = 2, kSeries = 3, kMaterial = 5, kThickness = 6, kSpeed = 7;
constexpr double kApril13 = 42107;  // 13 April 2015 as a spreadsheet counts days

struct TypingCase {
  const char* name;
  const FormatSettings* fs;
  int column;
  const char* text;
  const char* format;  // nullptr: stays a text
  double value;
};

class CellTyping : public testing::TestWithParam<TypingCase> {};

TEST_P(CellTyping, TypesOnlyWhatTheFormatShowsAsTheText) {
  const TypingCase& c = GetParam();
  const CellTyper typer(*c.fs);
  // TableCell picks the format from the column and the text alone, under the typer's locale
  // settings.
  const TypedCell cell = typer.TableCell(c.column, c.text);
  if (c.format == nullptr) {
    // On a wrong typing the message names the format code and value it got.
    EXPECT_TRUE(cell.isText) << "typed as " << typer.NumberFormats()[cell.format].code << " " << cell.value;
    return;
  }
  ASSERT_FALSE(cell.isText);
  EXPECT_EQ(typer.NumberFormats()[cell.format].code, c.format);
  EXPECT_DOUBLE_EQ(cell.value, c.value);
}

// Time 09:05:07 is 32707 seconds, 32707 / 86400 of a day; only texts whose exact shape the format
// gives back are typed, so "007", "+7", "-0", "293,1" and "9:05:07" stay text.
INSTANTIATE_TEST_SUITE_P(
    Table, CellTyping,
    testing::Values(
        TypingCase{"integer", &kRu, kSeries, "12", "0", 12},
        TypingCase{"speed", &kUs, kSpeed, "4200", "0", 4200},
        TypingCase{"negative integer", &kRu, 0, "-3", "0", -3},
        TypingCase{"leading zero", &kRu, kSeries, "007", nullptr, 0},
        TypingCase{"plus sign", &kRu, kSeries, "+7", nullptr, 0},
        TypingCase{"blank around", &kRu, kSeries, " 7", nullptr, 0},
        TypingCase{"minus zero", &kRu, kSeries, "-0", nullptr, 0},
        TypingCase{"empty", &kRu, kSeries, "", nullptr, 0},
        TypingCase{"thickness comma", &kRu, kThickness, "293,10", "0.00", 293.1},
        TypingCase{"thickness point under ru", &kRu, kThickness, "293.10", "0.00", 293.1},
        TypingCase{"thickness comma under en", &kUs, kThickness, "0,05", "0.00", 0.05},
        TypingCase{"negative thickness", &kUs, kThickness, "-2.50", "0.00", -2.5},
        TypingCase{"one decimal", &kRu, kThickness, "293,1", nullptr, 0},
        TypingCase{"no whole part", &kRu, kThickness, ",50", nullptr, 0},
        TypingCase{"leading zero thickness", &kRu, kThickness, "01,50", nullptr, 0},
        TypingCase{"minus zero thickness", &kRu, kThickness, "-0,00", nullptr, 0},
        TypingCase{"NAN", &kRu, kThickness, "NAN", nullptr, 0},
        TypingCase{"INF", &kUs, kThickness, "INF", nullptr, 0},
        TypingCase{"time", &kRu, kTime, "09:05:07", "hh:mm:ss", (9 * 3600 + 5 * 60 + 7) / 86400.0},
        TypingCase{"time without seconds", &kRu, kTime, "09:05", nullptr, 0},
        TypingCase{"time without leading zero", &kRu, kTime, "9:05:07", nullptr, 0},
        TypingCase{"impossible time", &kRu, kTime, "24:00:00", nullptr, 0},
        TypingCase{"date ru", &kRu, kDate, "13.04.2015", "dd\\.mm\\.yyyy", kApril13},
        TypingCase{"date en", &kUs, kDate, "4/13/2015", "m\\/d\\/yyyy", kApril13},
        TypingCase{"date C", &kC, kDate, "2015-04-13", "yyyy\\-mm\\-dd", kApril13},
        // Read under another locale: the pattern it was written with shows it.
        TypingCase{"ru date under en", &kUs, kDate, "13.04.2015", "dd\\.mm\\.yyyy", kApril13},
        TypingCase{"en date under ru", &kRu, kDate, "4/13/2015", "m\\/d\\/yyyy", kApril13},
        // An old archive's two-digit year gets its century back.
        TypingCase{"two-digit year", &kRu, kDate, "4/13/15", "m\\/d\\/yyyy", kApril13},
        TypingCase{"missing leading zero", &kRu, kDate, "1.04.2015", nullptr, 0},
        TypingCase{"no such day", &kRu, kDate, "31.02.2015", nullptr, 0},
        TypingCase{"before 1 March 1900", &kRu, kDate, "28.02.1900", nullptr, 0},
        TypingCase{"material", &kRu, kMaterial, "123", nullptr, 0},
        TypingCase{"ninth column", &kRu, 8, "123", nullptr, 0}),
    [](const auto& test) {
      // Test names may hold only letters, digits and underscores, so "thickness comma" becomes
      // "thickness_comma".
      std::string name = test.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(CellTyping, StatisticsDateTimeIsTheDayPlusTheTime) {
  const CellTyper typer(kRu);
  const TypedCell cell = typer.DateTime("13.04.2015 06:00:00");
  ASSERT_FALSE(cell.isText);
  // 06:00:00 is a quarter of a day, so the value is the April 13 serial plus 0.25; a date without
  // a time, or an empty text, stays text.
  EXPECT_DOUBLE_EQ(cell.value, kApril13 + 0.25);
  EXPECT_EQ(typer.NumberFormats()[cell.format].code, "dd\\.mm\\.yyyy\\ hh\\:mm\\:ss");
  EXPECT_TRUE(typer.DateTime("13.04.2015").isText);
  EXPECT_TRUE(typer.DateTime("").isText);
}

TEST(CellTyping, TheLocalePatternComesFirstAndNoFormatIsListedTwice) {
  const CellTyper typer(kUs);
  const std::vector<NumberFormat>& formats = typer.NumberFormats();
  // At least five formats are listed: General at index 0 and the US locale's date code at index 4.
  ASSERT_GE(formats.size(), 5u);
  EXPECT_EQ(formats[0].code, "General");
  EXPECT_EQ(formats[4].code, "m\\/d\\/yyyy");
  for (std::size_t i = 0; i < formats.size(); ++i) {
    for (std::size_t j = i + 1; j < formats.size(); ++j) EXPECT_NE(formats[i].code, formats[j].code);
  }
}

TEST(SpreadsheetDateFormatCode, EscapesEverythingButTheFields) {
  EXPECT_EQ(SpreadsheetDateFormatCode("dd.MM.yyyy"), "dd\\.mm\\.yyyy");
  EXPECT_EQ(SpreadsheetDateFormatCode("M/d/yyyy"), "m\\/d\\/yyyy");
  EXPECT_EQ(SpreadsheetDateFormatCode("yyyy-MM-dd"), "yyyy\\-mm\\-dd");
  // Letters of a field are lowered (MM to mm), every other character is escaped, and a quoted
  // literal loses its quotes while each of its characters and the blank before it is escaped.
  EXPECT_EQ(SpreadsheetDateFormatCode("d.M.yyyy 'r.'"), "d\\.m\\.yyyy\\ \\r\\.");
}

}  // namespace
}  // namespace rz47
