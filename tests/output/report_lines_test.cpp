// The report's text: padded heading and body lines, trimming, columns widened to
// their longest text, the body-line counter across passes, the title with the
// regional formats.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "output/report_lines.h"
#include "platform/cp1251.h"
#include "sample_tables.h"
#include "table/columns.h"

namespace rz47::testing {
namespace {

// Builds the runs of padding blanks that the expected lines are made of.
std::string Blanks(int n) { return std::string(n, ' '); }

// Heading texts are padded to the column widths: 10 for columns 0 and 1, 15 for the rest. The last
// heading gets no padding. Example: "Время" (5) + 5 blanks = 10, and "Толщина, мм" (11) + 4 = 15.
// With language 1 the headings are English, but "№" is kept.
TEST(ReportLineTest, HeadingLinesPadEveryHeadingButTheLast) {
  GridData grid(8, 2);
  WriteHeadings(grid, 0);
  EXPECT_EQ(Cp1251ToUtf8(BuildReportLine(grid, 0)),
            "№" + Blanks(9) + "Время" + Blanks(5) + "Дата" + Blanks(11) + "Серия" + Blanks(10) + "Номер" +
                Blanks(10) + "Материал" + Blanks(7) + "Толщина, мм" + Blanks(4) + "Скорость звука, м/с");
  WriteHeadings(grid, 1);
  EXPECT_EQ(BuildReportLine(grid, 0), Cp("№") + Blanks(9) + "Time" + Blanks(6) + "Date" + Blanks(11) + "Series" +
                                          Blanks(9) + "Number" + Blanks(9) + "Material" + Blanks(7) +
                                          "Thickness, mm" + Blanks(2) + "Speed Sound, m/s");
}

// One body row given cell by cell; the expected line is what BuildReportLine makes of row 1.
struct CellCase {
  const char* name;
  std::vector<std::string> cells;  // UTF-8, columns 0..
  std::string line;                // UTF-8
};

class ReportCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(ReportCellTest, CellsAreTrimmedThenPadded) {
  // Row 0 is left as the heading row, and the cells go into row 1.
  GridData grid(static_cast<int>(GetParam().cells.size()), 2);
  for (std::size_t c = 0; c < GetParam().cells.size(); ++c) {
    grid.SetCell(static_cast<int>(c), 1, Cp(GetParam().cells[c].c_str()));
  }
  EXPECT_EQ(Cp1251ToUtf8(BuildReportLine(grid, 1)), GetParam().line);
}

// In body lines, unlike heading lines, the last column is padded too: "Бетон" + 10 blanks = 15. A
// text at or over its column's width widens the column to its length + 1, so "0123456789" is
// followed by one blank. Blanks and control characters are trimmed only from the ends. In
// tenth_column_and_past, column 8 is 13 wide, and "x" in column 9 is followed by 26 blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportCellTest,
    ::testing::Values(
        CellCase{"trailing_blank", {"1", "", "", "", "", "Бетон "}, "1" + Blanks(9 + 10 + 15 * 3) + "Бетон" + Blanks(10)},
        CellCase{"control_characters", {"\t 7\r\n", "\x01x\x1f"}, "7" + Blanks(9) + "x" + Blanks(9)},
        CellCase{"inner_blanks_stay", {" a  b "}, "a  b" + Blanks(6)},
        CellCase{"one_short_of_the_width", {"012345678", "x"}, "012345678 x" + Blanks(9)},
        CellCase{"exactly_the_width", {"0123456789", "x"}, "0123456789 x" + Blanks(9)},
        CellCase{"longer_widens_its_column", {"01234567890123", "next"}, "01234567890123 next" + Blanks(6)},
        CellCase{"trimmed_length_counts", {" 012345678 ", "x"}, "012345678 x" + Blanks(9)},
        CellCase{"last_column_keeps_its_width", {"", "01234567890123"}, Blanks(10) + "01234567890123"},
        CellCase{"empty_row", {"", "", ""}, Blanks(10 + 10 + 15)},
        CellCase{"tenth_column_and_past", {"", "", "", "", "", "", "", "", "", "x", "y"},
                 Blanks(10 + 10 + 15 * 6 + 13) + "x" + Blanks(26) + "y" + Blanks(kReportExtraColumnWidth - 1)}),
    [](const auto& test) { return std::string(test.param.name); });

// A long text anywhere in a column widens it on every line, the heading's too, so
// the columns after it stay in line; a long heading widens its column likewise.
TEST(ReportLineTest, LongTextsWidenTheirColumnOnEveryLine) {
  // A 20-character material in column 5 widens that column from 15 to 21, and the 17-character
  // heading widens column 3 to 18. Every body line thus grows from 110 to 110 + 6 + 3 = 119.
  GridData grid = MakeMeasurementGrid(3, 0);
  grid.SetCell(5, 2, Cp("Керамзитобетон М-500"));
  grid.SetCell(3, 0, Cp("Серия измерений №"));  // 17 characters in a 15-wide column
  const ReportLines lines = BuildReportLines(grid);
  ASSERT_EQ(lines.Count(), 4);
  EXPECT_EQ(Cp1251ToUtf8(lines.Line(0)), "№" + Blanks(9) + "Время" + Blanks(5) + "Дата" + Blanks(11) +
                                             "Серия измерений №" + Blanks(1) + "Номер" + Blanks(10) + "Материал" +
                                             Blanks(13) + "Толщина, мм" + Blanks(4) + "Скорость звука, м/с");
  EXPECT_EQ(Cp1251ToUtf8(lines.Line(1)), "1" + Blanks(9) + "00:00:00" + Blanks(2) + "01.01.2014" + Blanks(5) + "1" +
                                             Blanks(17) + "1" + Blanks(14) + "Бетон" + Blanks(16) + "20,00" +
                                             Blanks(10) + "4200" + Blanks(11));
  EXPECT_EQ(Cp1251ToUtf8(lines.Line(2)), "2" + Blanks(9) + "00:00:37" + Blanks(2) + "02.01.2014" + Blanks(5) + "1" +
                                             Blanks(17) + "2" + Blanks(14) + "Керамзитобетон М-500" + Blanks(1) +
                                             "21,07" + Blanks(10) + "3501" + Blanks(11));
  // The heading is left out here because its unpadded last text makes it longer than the body
  // lines.
  for (int r = 1; r < 4; ++r) EXPECT_EQ(lines.Line(r).size(), 119u) << r;
  // BuildReportLine on a single row applies the same widening as the whole-table build.
  EXPECT_EQ(BuildReportLine(grid, 2), lines.Line(2));
  // 123 = 119 − 15 + 19: the heading's last text, "Скорость звука, м/с", is 19 characters and is
  // not cut to its 15-wide column.
  EXPECT_EQ(lines.WidestLine(), 123u);  // the heading, whose last text runs past its width
  // ReportBodyLines keeps the widest-line measure of the lines it is built from.
  EXPECT_EQ(ReportBodyLines(BuildReportLines(grid)).WidestLine(), 123u);
}

// Tables whose texts all fit their columns keep the lines they always had: these
// were written by the fixed-width layout (a '|' closes each line).
TEST(ReportLineTest, TablesThatFitKeepTheirLinesByteForByte) {
  // The golden file is read in binary so line endings are left as they are. Each expected line
  // ends in '|', which the test appends to its own lines too, so trailing blanks are compared.
  std::ifstream file(RZ47_OUTPUT_TEST_DIR "/report_lines_golden.txt", std::ios::binary);
  ASSERT_TRUE(file.good());
  std::vector<std::string> expected;
  for (std::string line; std::getline(file, line);) expected.push_back(line);
  std::vector<std::string> actual;
  // Two grids are checked: 40 rows with language 0, and 2 rows with language 1.
  for (const GridData& grid : {MakeMeasurementGrid(40, 0), MakeMeasurementGrid(2, 1)}) {
    const ReportLines lines = BuildReportLines(grid);
    for (int i = 0; i < lines.Count(); ++i) actual.push_back(Cp1251ToUtf8(lines.Line(i)) + "|");
  }
  EXPECT_EQ(actual, expected);
}

TEST(ReportLineTest, OneLinePerTableRow) {
  const GridData grid = MakeMeasurementGrid(5);
  const ReportLines lines = BuildReportLines(grid);
  ASSERT_EQ(lines.Count(), 6);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(lines.Line(r), BuildReportLine(grid, r));
  // Body lines start with the row's number, "3" for row 3, padded to the 10-wide first column.
  EXPECT_EQ(lines.Line(3).substr(0, 10), "3" + Blanks(9));
  // 110 = 10 + 10 + 6 × 15: eight columns, all padded, with no text wider than its column.
  EXPECT_EQ(lines.Line(5).size(), 110u);
}

// NextBodyLine gives a blank line in the heading's place, then the rows. It starts over after
// BuiltLineCount lines, so each pass yields the same four lines, and HeadingLine is unaffected.
TEST(ReportBodyLinesTest, FirstBodyLineIsBlankAndPassesRepeat) {
  ReportBodyLines body({"heading", "row 1", "row 2", "row 3"});
  EXPECT_EQ(body.HeadingLine(), "heading");
  EXPECT_EQ(body.BuiltLineCount(), 4);
  const std::vector<std::string> pass{"", "row 1", "row 2", "row 3"};
  for (int repeat = 0; repeat < 3; ++repeat) {
    std::vector<std::string> printed;
    for (int i = 0; i < body.BuiltLineCount(); ++i) printed.push_back(body.NextBodyLine());
    EXPECT_EQ(printed, pass) << "pass " << repeat;
  }
  EXPECT_EQ(body.HeadingLine(), "heading");
}

// With only a heading, each pass is a single line, so every call returns the blank.
TEST(ReportBodyLinesTest, HeadingOnlyTablePrintsOneBlankLine) {
  ReportBodyLines body({"heading"});
  EXPECT_EQ(body.BuiltLineCount(), 1);
  EXPECT_EQ(body.NextBodyLine(), "");
  EXPECT_EQ(body.NextBodyLine(), "");
}

struct TitleCase {
  const char* name;
  FormatSettings fs;
  LocalMoment moment;
  const char* title;  // after the prefix
};

class ReportTitleTest : public ::testing::TestWithParam<TitleCase> {};

// The title is the prefix followed by the moment formatted with the given FormatSettings.
TEST_P(ReportTitleTest, DateThenTimeInTheRegionalFormats) {
  EXPECT_EQ(ReportTitle(Cp("Архив измерений "), GetParam().moment, GetParam().fs),
            Cp("Архив измерений ") + GetParam().title);
}

// The Russian formats: day-first date, a decimal comma and a 24-hour time.
const FormatSettings kRussian = MakeFormatSettings("dd.MM.yyyy", ',', "hh:mm:ss");
// The US formats: month-first date, a decimal point and a 12-hour time with AM/PM.
const FormatSettings kUs = MakeFormatSettings("M/d/yy", '.', "h:mm:ss AP");

// At midnight with the moment's last field 0, the title shows the date alone. With that field 1,
// or one second past midnight, the time is shown too. The US case expects the four-digit year
// "2024".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportTitleTest,
    ::testing::Values(TitleCase{"russian", kRussian, {{2024, 3, 9}, {14, 5, 7}, 0}, "09.03.2024 14:05:07"},
                      TitleCase{"us", kUs, {{2024, 3, 9}, {14, 5, 7}, 0}, "3/9/2024 2:05:07 PM"},
                      TitleCase{"midnight", kRussian, {{2024, 12, 31}, {0, 0, 0}, 0}, "31.12.2024"},
                      TitleCase{"just_after_midnight", kRussian, {{2024, 12, 31}, {0, 0, 0}, 1}, "31.12.2024 00:00:00"},
                      TitleCase{"one_second_past", kRussian, {{2024, 1, 1}, {0, 0, 1}, 0}, "01.01.2024 00:00:01"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace rz47::testing
