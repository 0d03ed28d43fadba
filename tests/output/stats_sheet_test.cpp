// The workbook's statistics sheet, read back by independent readers: its place and
// name, the headings and texts as strings, the figures as numbers equal to the
// statistics the program computes, series and speeds as numbers, the first and last
// measurement as dates with times, undefined figures as empty cells; the table's
// sheets unchanged by it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "output/stats_sheet.h"
#include "output/workbook_export.h"
#include "platform/cp1251.h"
#include "sample_tables.h"
#include "table/columns.h"
#include "table/series_stats.h"
#include "table/series_stats_text.h"
#include "workbook_reader.h"

namespace rz47::testing {
namespace {

// Both the statistics computation and the export get these settings, so the texts built from them
// and the sheet's figures agree. The comma matches thicknesses written as "10,10".
const FormatSettings kCommaSettings = MakeFormatSettings("dd.MM.yyyy", ',');

// Series 7 of three values, a NAN and an empty thickness; series 8 of one value
// (no standard deviation); series 9 on two dates (split); series 5 of equal values.
GridData StatsGrid(int lang) {
  const std::string kBrick = Cp("Кирпич");
  // Series 7 keeps 10.10, 10.40 and 9.70, and counts the NAN and the empty cell as invalid, so n =
  // 3 and invalid = 2. The mean is 30.2 / 3 = 10.0667. Its deviations square to 0.00111 + 0.11111
  // + 0.13444 = 0.24667, and 0.24667 / (3 - 1) gives an sd of 0.35119; these are the figures
  // checked at the end.
  const std::vector<std::vector<std::string_view>> rows = {
      {"1", "10:00:00", "01.02.2024", "7", "1", "Concrete", "10,10", "4000"},
      {"2", "10:00:05", "01.02.2024", "7", "2", "Concrete", "10,40", "4000"},
      {"3", "10:00:09", "01.02.2024", "7", "3", "Concrete", "NAN", "4000"},
      {"4", "10:00:12", "01.02.2024", "7", "4", "Concrete", "9,70", "4000"},
      {"5", "10:00:15", "01.02.2024", "7", "5", "Concrete", "", "4000"},
      {"6", "11:30:00", "01.02.2024", "8", "1", kBrick, "25,00", "3500"},
      {"7", "09:00:00", "02.02.2024", "9", "1", "Concrete", "5,50", "4000"},
      {"8", "09:00:00", "03.02.2024", "9", "1", "Concrete", "5,25", "4000"},
      {"9", "12:00:00", "03.02.2024", "5", "1", "Concrete", "3,30", "4000"},
      {"10", "12:00:01", "03.02.2024", "5", "2", "Concrete", "3,30", "4000"},
  };
  // One heading row above the ten data rows.
  GridData grid(kStandardColCount, static_cast<int>(rows.size()) + 1);
  WriteHeadings(grid, lang);
  // Data starts at row 1 because WriteHeadings fills row 0.
  for (std::size_t i = 0; i < rows.size(); ++i) grid.SetRow(static_cast<int>(i) + 1, rows[i]);
  return grid;
}

// These are the columns whose figures the sheet must store as numbers. The test indexes Figures by
// col - Count, so these enum values must run consecutively from Count in this order.
bool IsNumberColumn(int col) {
  switch (static_cast<StatsColumn>(col)) {
    case StatsColumn::Count:
    case StatsColumn::Invalid:
    case StatsColumn::Mean:
    case StatsColumn::Min:
    case StatsColumn::Max:
    case StatsColumn::Range:
    case StatsColumn::Sd:
    case StatsColumn::Cv:
      return true;
    default:
      return false;
  }
}

// Same order as the enum's number columns, from Count to Cv; reordering either side misaligns
// every comparison.
std::vector<double> Figures(const SeriesStatsRow& row) {
  return {static_cast<double>(row.n), static_cast<double>(row.invalid), row.mean, row.min, row.max,
          row.range, row.sd, row.cv};
}

// The .xlsx writer stores 16 significant digits; BIFF8 stores the double itself.
void ExpectSameNumber(double expected, const ReadCell& cell, const std::string& where) {
  // The reader marks string cells with type "s"; a figure written as text fails here.
  EXPECT_NE(cell.type, "s") << where << " is a string: " << cell.value;
  const double read = std::stod(cell.value);
  // The tolerance is relative, so an expected 0 must read back exactly 0. Series 5's equal values
  // give such a range and sd.
  EXPECT_NEAR(read, expected, std::abs(expected) * 1e-15) << where;
}

// One export format and language, with the statistics sheet's expected name.
struct SheetCase {
  WorkbookFormat format;
  int lang;
  const char* name;  // UTF-8
};

class StatsSheetTest : public ::testing::TestWithParam<SheetCase> {
 protected:
  // The same stem yields .xls or .xlsx from the format, so the two exports of a case stay apart.
  std::filesystem::path Target(const std::string& stem) const {
    return folder_ / (stem + (GetParam().format == WorkbookFormat::Xls ? ".xls" : ".xlsx"));
  }
  TempFolder folder_;
};

TEST_P(StatsSheetTest, FollowsTheTableWithNumbersAsNumbers) {
  const SheetCase& c = GetParam();
  const GridData grid = StatsGrid(c.lang);
  const SeriesStatistics stats = ComputeSeriesStatistics(grid, kCommaSettings);
  // Five rows: series 7, 8 and 5, and series 9 split in two by its two dates.
  ASSERT_EQ(stats.series.size(), 5u);

  // The export without statistics is the baseline; adding the statistics sheet must leave the
  // table sheet identical in values and formats.
  ASSERT_EQ(ExportWorkbook(grid, "T", Target("plain")).status, ExportStatus::Ok);
  ASSERT_EQ(ExportWorkbook(grid, "T", Target("stats"), {}, {.statisticsSheet = true, .lang = c.lang, .formats = kCommaSettings}).status,
            ExportStatus::Ok);
  const std::vector<ReadSheet> plain = ReadWorkbookCells(Target("plain"));
  const std::vector<ReadSheet> sheets = ReadWorkbookCells(Target("stats"));
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, plain[0].name);
  ASSERT_EQ(sheets[0].cells.size(), plain[0].cells.size());
  for (std::size_t i = 0; i < plain[0].cells.size(); ++i) {
    EXPECT_EQ(sheets[0].cells[i].value, plain[0].cells[i].value) << "table sheet cell " << i;
    EXPECT_EQ(sheets[0].cells[i].format, plain[0].cells[i].format) << "table sheet cell " << i;
  }

  const ReadSheet& sheet = sheets[1];
  EXPECT_EQ(sheet.name, c.name);
  std::map<std::pair<int, int>, ReadCell> cells;
  // Cells keyed by (row, column); a missing key is an empty cell.
  for (const ReadCell& cell : sheet.cells) cells[{cell.row, cell.col}] = cell;

  const std::vector<std::string> headings = StatsHeadingCells(c.lang);
  for (int col = 0; col < kStatsColumnCount; ++col) {
    const auto found = cells.find({0, col});
    ASSERT_NE(found, cells.end()) << "heading " << col;
    EXPECT_EQ(found->second.type, "s");
    EXPECT_EQ(found->second.value, Cp1251ToUtf8(headings[col]));
  }
  // The count starts with the headings and adds each non-empty cell checked below. It is compared
  // with the sheet's total, so any extra cell fails.
  std::size_t expectedCells = kStatsColumnCount;
  // The inclusive bound adds one more pass, for the total row.
  for (std::size_t r = 0; r <= stats.series.size(); ++r) {
    const bool isTotal = r == stats.series.size();
    const SeriesStatsRow& row = isTotal ? stats.total : stats.series[r];
    // Sheet rows sit one below their series because of the heading row.
    const int sheetRow = static_cast<int>(r) + 1;
    const std::vector<std::string> texts = StatsRowCells(row, isTotal, c.lang, kCommaSettings);
    const std::vector<double> figures = Figures(row);
    for (int col = 0; col < kStatsColumnCount; ++col) {
      const std::string where = "row " + std::to_string(sheetRow) + " column " + std::to_string(col);
      const auto cell = cells.find({sheetRow, col});
      if (IsNumberColumn(col)) {
        const double expected = figures[col - static_cast<int>(StatsColumn::Count)];
        // An undefined figure, such as the sd of series 8 with its single value, must leave its
        // cell empty.
        if (std::isnan(expected)) {
          EXPECT_EQ(cell, cells.end()) << where << " should be empty";
          continue;
        }
        ASSERT_NE(cell, cells.end()) << where;
        ExpectSameNumber(expected, cell->second, where);
        ++expectedCells;
      } else if (texts[col].empty()) {
        EXPECT_EQ(cell, cells.end()) << where << " should be empty";
      } else if ((col == static_cast<int>(StatsColumn::Series) || col == static_cast<int>(StatsColumn::Speed)) &&
                 texts[col].find_first_not_of("0123456789") == std::string::npos) {
        // Whole numbers as the table shows them ("Итого" stays a text).
        ASSERT_NE(cell, cells.end()) << where;
        // Whole-number series and speeds are stored as numbers in the integer format "0".
        EXPECT_EQ(cell->second.type, "n") << where;
        EXPECT_EQ(cell->second.value, texts[col]) << where;
        EXPECT_EQ(cell->second.format, "0") << where;
        ++expectedCells;
      } else if (col == static_cast<int>(StatsColumn::First) || col == static_cast<int>(StatsColumn::Last)) {
        // "dd.MM.yyyy hh:mm:ss" as a date with its time, shown as the window shows it.
        ASSERT_NE(cell, cells.end()) << where;
        const std::string& t = texts[col];
        EXPECT_EQ(cell->second.type, "d") << where;
        // The text is rearranged to ISO order: "01.02.2024 10:00:00" becomes "2024-02-01
        // 10:00:00".
        EXPECT_EQ(cell->second.value, t.substr(6, 4) + "-" + t.substr(3, 2) + "-" + t.substr(0, 2) + " " + t.substr(11))
            << where;
        EXPECT_EQ(cell->second.format, "dd\\.mm\\.yyyy\\ hh\\:mm\\:ss") << where;
        ++expectedCells;
      } else {
        ASSERT_NE(cell, cells.end()) << where;
        EXPECT_EQ(cell->second.type, "s") << where;
        EXPECT_EQ(cell->second.value, Cp1251ToUtf8(texts[col])) << where;
        ++expectedCells;
      }
    }
  }
  // Nothing may be written beyond the cells counted above.
  EXPECT_EQ(sheet.cells.size(), expectedCells);
  // Hand-computed figures of series 7, so a sheet and a computation that agree on
  // a wrong value still fail.
  const ReadCell& mean7 = cells[{1, static_cast<int>(StatsColumn::Mean)}];
  // Row 1 holds series 7, the first in the computed order. The value is the hand-worked 30.2 / 3.
  EXPECT_NEAR(std::stod(mean7.value), 10.066666666666666, 1e-12);
  EXPECT_EQ(std::stod(cells[{1, static_cast<int>(StatsColumn::Invalid)}].value), 2.0);
  EXPECT_NEAR(std::stod(cells[{1, static_cast<int>(StatsColumn::Sd)}].value), 0.35118845842842, 1e-12);
}

// Each format is paired with each language, four cases in all.
INSTANTIATE_TEST_SUITE_P(Sheets, StatsSheetTest,
                         ::testing::Values(SheetCase{WorkbookFormat::Xlsx, 0, "Статистика"},
                                           SheetCase{WorkbookFormat::Xlsx, 1, "Statistics"},
                                           SheetCase{WorkbookFormat::Xls, 0, "Статистика"},
                                           SheetCase{WorkbookFormat::Xls, 1, "Statistics"}),
                         [](const ::testing::TestParamInfo<SheetCase>& param) {
                           // Test names such as "XlsxRussian" come from the format and the
                           // language.
                           return std::string(param.param.format == WorkbookFormat::Xls ? "Xls" : "Xlsx") +
                                  (param.param.lang == 0 ? "Russian" : "English");
                         });

// A table of more series than a sheet of the older format has rows.
TEST(StatsSheetLimitTest, AnXlsSheetRefusesMoreSeriesThanRows) {
  // Each data row gets its own series number, so there are 65536 series. With the heading and the
  // total row, the sheet would need more than the 65536 rows a BIFF8 sheet holds.
  constexpr int kRows = 65536;
  GridData grid(kStandardColCount, kRows + 1);
  WriteHeadings(grid, 1);
  for (int i = 1; i <= kRows; ++i) {
    const std::string n = std::to_string(i);
    grid.SetRow(i, {n, "10:00:00", "01.02.2024", n, "1", "Concrete", "1.5", "4000"});
  }
  TempFolder folder;
  // No formats are passed, so the export uses its defaults.
  const ExportResult result =
      ExportWorkbook(grid, "T", folder / "many.xls", {}, {.statisticsSheet = true, .lang = 1});
  EXPECT_EQ(result.status, ExportStatus::Failed);
  // The failure must name the statistics sheet as its cause.
  EXPECT_NE(result.detail.find("statistics sheet"), std::string::npos) << result.detail;
  // A refused export must leave no file, partial or otherwise.
  EXPECT_TRUE(folder.Files().empty());
}

}  // namespace
}  // namespace rz47::testing
