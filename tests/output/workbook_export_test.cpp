// Workbook export, read back by independent readers: sheet names and split,
// texts as strings, layout (fitted widths, centred cells), and the file handling
// (atomic replace, failures, cancel).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <set>
#include <utility>

#include "output/workbook_export.h"
#include "platform/c_numeric_locale.h"
#include "platform/cp1251.h"
#include "sample_tables.h"
#include "table/columns.h"
#include "workbook_reader.h"

namespace rz47::testing {
namespace {

const std::string kPrefixRu = Cp("Архив измерений ");
const std::string kPrefixEn = "Archive of measurements ";

std::string Extension(WorkbookFormat format) { return format == WorkbookFormat::Xls ? ".xls" : ".xlsx"; }

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a spreadsheet must hold for a data cell of MakeMeasurementGrid's table: the
// numbers, dates and times it would make of the texts typed in by hand, each in a
// number format that shows the same text; the material a string.
ReadCell ExpectedSampleCell(int sheetRow, int col, std::string_view text) {
  const std::string s(text);
  switch (col) {
    case 0: case 3: case 4: case 7:  // №, series, number, speed of sound: "123"
      return {sheetRow, col, "n", true, s, "0"};
    case 1:  // "hh:mm:ss"
      return {sheetRow, col, "d", true, s, "hh:mm:ss"};
    case 2:  // "dd.MM.yyyy"
      return {sheetRow, col, "d", true, s.substr(6, 4) + "-" + s.substr(3, 2) + "-" + s.substr(0, 2),
              "dd\\.mm\\.yyyy"};
    case 6: {  // "12,34": the number in its shortest form
      std::string value = s.substr(0, s.find(',')) + "." + s.substr(s.find(',') + 1);
      while (value.back() == '0') value.pop_back();
      if (value.back() == '.') value.pop_back();
      return {sheetRow, col, "n", true, value, "0.00"};
    }
    default:
      return {sheetRow, col, "s", true, Cp1251ToUtf8(text), "General"};
  }
}

// The cells a sheet must hold: every non-empty table cell of its rows, centred, at
// (row on the sheet, column); the heading row and the cells in `texts` (changed
// from the sample) as UTF-8 strings, the sample's data as ExpectedSampleCell says.
std::vector<ReadCell> ExpectedCells(const GridData& grid, int firstRow, int rowCount,
                                    const std::set<std::pair<int, int>>& texts = {}) {
  std::vector<ReadCell> cells;
  for (int i = 0; i < rowCount; ++i) {
    const int row = firstRow + i;
    for (int c = 0; c < grid.ColCount(); ++c) {
      std::string_view text = grid.Cell(c, row);
      if (text.empty()) continue;
      if (row == 0 || c >= kStandardColCount || texts.contains({c, row})) {
        cells.push_back({i, c, "s", true, Cp1251ToUtf8(text), "General"});
      } else {
        cells.push_back(ExpectedSampleCell(i, c, text));
      }
    }
  }
  return cells;
}

// Whether a column format stays inside the exported block: an .xls sheet is exactly
// the block's height, while an .xlsx column runs on to row 1,048,576, so there the
// centring belongs on the cells (the content test checks that they carry it).
bool ColumnFormatStaysInTheBlock(WorkbookFormat format) { return format == WorkbookFormat::Xls; }

// Compares cell lists, reporting the first difference only.
void ExpectSameCells(const std::vector<ReadCell>& expected, const std::vector<ReadCell>& actual,
                     const std::string& sheet) {
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    const ReadCell& e = expected[i];
    const ReadCell& a = actual[i];
    if (e.row != a.row || e.col != a.col || e.type != a.type || e.centred != a.centred || e.value != a.value ||
        (e.type != "s" && e.format != a.format)) {
      ADD_FAILURE() << sheet << ": cell " << i << " expected (" << e.row << "," << e.col << ") " << e.type
                    << " centred '" << e.value << "' [" << e.format << "], read (" << a.row << "," << a.col << ") "
                    << a.type << (a.centred ? " centred" : " not centred") << " '" << a.value << "' [" << a.format
                    << "]";
      return;
    }
  }
  EXPECT_EQ(expected.size(), actual.size()) << sheet << ": number of cells";
}

class WorkbookExportTest : public ::testing::TestWithParam<WorkbookFormat> {
 protected:
  std::filesystem::path Target(const std::string& stem = "table") const {
    return folder_ / (stem + Extension(GetParam()));
  }
  TempFolder folder_;
};

TEST_P(WorkbookExportTest, WritesTheFormatTheNameAsksFor) {
  const GridData grid = MakeMeasurementGrid(3);
  ASSERT_EQ(ExportWorkbook(grid, kPrefixRu, Target()).status, ExportStatus::Ok);
  const std::string head = Slurp(Target()).substr(0, 4);
  EXPECT_EQ(head, GetParam() == WorkbookFormat::Xls ? std::string("\xD0\xCF\x11\xE0") : std::string("PK\x03\x04"));
}

struct LanguageCase {
  int lang;
  const char* sheetName;  // UTF-8
};

class WorkbookContentTest : public ::testing::TestWithParam<std::tuple<WorkbookFormat, LanguageCase>> {};

TEST_P(WorkbookContentTest, ValuesAreTypedAndEveryOtherCellIsItsTextAsAString) {
  const auto [format, language] = GetParam();
  GridData grid = MakeMeasurementGrid(20, language.lang);
  // Texts a converter or a trimming writer would get wrong.
  grid.SetCell(5, 2, Cp("  Бетон "));                 // blanks at both ends stay
  grid.SetCell(6, 3, "0,50");                          // a thickness below 1
  grid.SetCell(7, 4, "007");                           // leading zeros stay
  grid.SetCell(6, 5, "NAN");                           // a thickness that is no value
  grid.SetCell(6, 6, "INF");
  grid.SetCell(6, 7, "293,1");                         // a number "0.00" would not show so
  grid.SetCell(1, 8, "9:05:00");                       // a time "hh:mm:ss" would not show so
  grid.SetCell(2, 9, "31.02.2015");                    // no such day
  grid.SetCell(5, 5, Cp("Ёлка ё № «x» €"));          // letters outside the basic range
  grid.SetCell(5, 6, "<a & b=\"c\">");                 // markup characters
  grid.SetCell(3, 7, "");                              // an empty cell stays empty
  grid.SetCell(5, 8, std::string(300, 'W'));           // a long text
  grid.SetCell(5, 9, Cp("табуляция\tвнутри"));
  // Texts shaped like the workbook's own escapes for characters XML cannot hold.
  grid.SetCell(5, 10, "x_x000D_y");
  grid.SetCell(5, 11, "_x005F_");
  grid.SetCell(5, 12, "_x005F_x000D_");                // escapes sharing an underscore
  grid.SetCell(5, 13, "_x00e9_ _X0041_ _x12G4_ _x41_"); // lower-case hex; three that are no escapes
  grid.SetCell(5, 14, "a\rb\x01" "c");                // characters XML cannot hold
  grid.SetCell(5, 16, "_x0401\r_x0041\x01");         // a form closed by an escaped character's "_"
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  grid.SetCell(5, 15, everyByte);
  TempFolder folder;
  const std::filesystem::path file = folder / (std::string("t") + Extension(format));
  const std::string prefix = language.lang == 0 ? kPrefixRu : kPrefixEn;
  ASSERT_EQ(ExportWorkbook(grid, prefix, file).status, ExportStatus::Ok);

  const std::vector<ReadSheet> sheets = ReadWorkbookCells(file);
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].name, language.sheetName);
  const std::set<std::pair<int, int>> texts{{6, 5}, {6, 6}, {6, 7}, {1, 8}, {2, 9}, {7, 4}};
  ExpectSameCells(ExpectedCells(grid, 0, grid.RowCount(), texts), sheets[0].cells, sheets[0].name);
  // Row 1 of the sheet is the heading row of the language.
  ASSERT_GE(sheets[0].cells.size(), 8u);
  EXPECT_EQ(sheets[0].cells[1].value, Cp1251ToUtf8(Text(kColumns[1].heading, language.lang)));
}

TEST_P(WorkbookContentTest, ColumnsAreFittedAndCentredNoFurtherThanTheBlock) {
  const auto [format, language] = GetParam();
  GridData grid = MakeMeasurementGrid(5, language.lang);
  grid.SetCell(5, 3, std::string(60, 'x'));
  TempFolder folder;
  const std::filesystem::path file = folder / (std::string("t") + Extension(format));
  ASSERT_EQ(ExportWorkbook(grid, kPrefixEn, file).status, ExportStatus::Ok);

  const int blockCols = grid.ColCount() + 1;
  const std::vector<ReadColumns> sheets = ReadWorkbookColumns(file, blockCols);
  ASSERT_EQ(sheets.size(), 1u);
  const std::vector<ReadColumn>& cols = sheets[0].columns;
  ASSERT_EQ(cols.size(), static_cast<std::size_t>(blockCols));
  for (int c = 0; c < blockCols; ++c) {
    SCOPED_TRACE("column " + std::to_string(c));
    ASSERT_TRUE(cols[c].present);
    EXPECT_EQ(cols[c].centred, ColumnFormatStaysInTheBlock(format));
    std::size_t widest = 0;
    for (int r = 0; r < grid.RowCount(); ++r) widest = std::max(widest, Cp1251ToUtf16(grid.Cell(c, r)).size());
    if (widest == 0) {
      // The block's extra column keeps the spreadsheet's default width.
      EXPECT_NEAR(cols[c].width, 8.43, 0.75);
    } else {
      // Wide enough for the text at an average glyph, not absurdly wider.
      EXPECT_GE(cols[c].width, 0.75 * widest);
      EXPECT_LE(cols[c].width, 1.7 * widest + 2);
    }
  }
  // The record-number column is narrower than the long-text column.
  EXPECT_LT(cols[0].width, cols[5].width);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WorkbookContentTest,
    ::testing::Combine(::testing::Values(WorkbookFormat::Xlsx, WorkbookFormat::Xls),
                       ::testing::Values(LanguageCase{0, "Архив измерений 1"},
                                         LanguageCase{1, "Archive of measurements 1"})));

// The program's start under a comma-decimal locale: the application object has set
// every category from the environment, then the program's start-up puts the
// numeric one back. The locale belongs to the process, so it is restored after.
class CommaLocaleExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "locale ru_RU.UTF-8 is not installed";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    UseCNumericLocale();
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(CommaLocaleExportTest, XlsxNumbersKeepTheirPointAndCellsReadBack) {
  const GridData grid = MakeMeasurementGrid(20, 0);
  TempFolder folder;
  const std::filesystem::path file = folder / "t.xlsx";
  ASSERT_EQ(ExportWorkbook(grid, kPrefixRu, file).status, ExportStatus::Ok);

  // Fitted widths and page margins are fractions: some numbers carry a point.
  std::vector<std::string> withPoint, withComma;
  for (const std::string& n : ReadXlsxPackageNumbers(file)) {
    if (n.find('.') != std::string::npos) withPoint.push_back(n);
    if (n.find(',') != std::string::npos) withComma.push_back(n);
  }
  EXPECT_FALSE(withPoint.empty());
  EXPECT_EQ(withComma, std::vector<std::string>{});
  const std::vector<ReadSheet> sheets = ReadWorkbookCells(file);
  ASSERT_EQ(sheets.size(), 1u);
  ExpectSameCells(ExpectedCells(grid, 0, grid.RowCount()), sheets[0].cells, sheets[0].name);
}

TEST_P(WorkbookExportTest, NineColumnsAreAllExported) {
  GridData grid = MakeMeasurementGrid(4);
  grid.SetColCount(9);
  for (int r = 0; r < grid.RowCount(); ++r) grid.SetCell(8, r, Cp("доп ").append(std::to_string(r)));
  ASSERT_EQ(ExportWorkbook(grid, kPrefixRu, Target()).status, ExportStatus::Ok);
  const std::vector<ReadSheet> sheets = ReadWorkbookCells(Target());
  ASSERT_EQ(sheets.size(), 1u);
  ExpectSameCells(ExpectedCells(grid, 0, grid.RowCount()), sheets[0].cells, sheets[0].name);
  const std::vector<ReadColumns> cols = ReadWorkbookColumns(Target(), 10);
  ASSERT_EQ(cols.size(), 1u);
  EXPECT_TRUE(cols[0].columns[9].present);
  EXPECT_EQ(cols[0].columns[9].centred, ColumnFormatStaysInTheBlock(GetParam()));
}

TEST_P(WorkbookExportTest, TableOf65535RowsFillsOneSheet) {
  const GridData grid = MakeMeasurementGrid(65534);  // + heading row = 65535 rows
  ASSERT_EQ(ExportWorkbook(grid, kPrefixRu, Target()).status, ExportStatus::Ok);
  const std::vector<ReadSheet> sheets = ReadWorkbookSummary(Target());
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].name, "Архив измерений 1");
  EXPECT_EQ(sheets[0].rows, 65535);
}

TEST_P(WorkbookExportTest, Row65536StartsTheSecondSheet) {
  const GridData grid = MakeMeasurementGrid(65535);  // + heading row = 65536 rows
  ASSERT_EQ(ExportWorkbook(grid, kPrefixEn, Target()).status, ExportStatus::Ok);
  const std::vector<ReadSheet> sheets = ReadWorkbookCells(Target());
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, "Archive of measurements 1");
  EXPECT_EQ(sheets[1].name, "Archive of measurements 2");
  ExpectSameCells(ExpectedCells(grid, 0, 65535), sheets[0].cells, sheets[0].name);
  // The last table row alone, in row 1 of the second sheet, without headings.
  ExpectSameCells(ExpectedCells(grid, 65535, 1), sheets[1].cells, sheets[1].name);
}

TEST_P(WorkbookExportTest, ReplacesAnExistingFileWhole) {
  { std::ofstream(Target()) << std::string(1 << 20, 'z'); }
  const GridData grid = MakeMeasurementGrid(2);
  ASSERT_EQ(ExportWorkbook(grid, kPrefixRu, Target()).status, ExportStatus::Ok);
  const std::vector<ReadSheet> sheets = ReadWorkbookCells(Target());
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].cells.size(), 24u);
  EXPECT_EQ(folder_.Files(), std::vector<std::string>{Target().filename().string()});
}

TEST_P(WorkbookExportTest, ReportsProgressUpToTheEnd) {
  const GridData grid = MakeMeasurementGrid(3000);
  std::vector<int> seen;
  ASSERT_EQ(ExportWorkbook(grid, kPrefixRu, Target(), [&](int p) { seen.push_back(p); return true; }).status,
            ExportStatus::Ok);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 1000);
  EXPECT_GT(seen.size(), 10u);
}

// Failures and cancels leave no file and no temporary file behind, and an
// existing target untouched.
struct FailureCase {
  const char* name;
  bool cancel;        // the progress callback cancels
  int cellLength;     // a cell this long (characters) is more than a workbook cell holds
  bool missingFolder; // the target's folder does not exist
};

class WorkbookFailureTest : public ::testing::TestWithParam<std::tuple<WorkbookFormat, FailureCase>> {};

TEST_P(WorkbookFailureTest, LeavesNothingHalfWritten) {
  const auto [format, c] = GetParam();
  TempFolder folder;
  const std::filesystem::path target =
      c.missingFolder ? folder / "missing" / (std::string("t") + Extension(format)) : folder / (std::string("t") + Extension(format));
  if (!c.missingFolder) std::ofstream(target) << "old contents";
  GridData grid = MakeMeasurementGrid(5000);
  if (c.cellLength > 0) grid.SetCell(5, 4000, std::string(c.cellLength, 'a'));
  int calls = 0;
  const ExportResult result = ExportWorkbook(grid, kPrefixRu, target, [&](int) { return !(c.cancel && ++calls > 3); });

  EXPECT_EQ(result.status, c.cancel ? ExportStatus::Cancelled : ExportStatus::Failed);
  if (result.status == ExportStatus::Failed) {
    // The user's file is named, never the hidden temporary one beside it.
    EXPECT_TRUE(result.detail.starts_with(target.string() + ": ")) << result.detail;
    EXPECT_EQ(result.detail.find("/." + target.filename().string()), std::string::npos) << result.detail;
  }
  if (c.missingFolder) {
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
  } else {
    EXPECT_EQ(folder.Files(), std::vector<std::string>{target.filename().string()});
    EXPECT_EQ(Slurp(target), "old contents");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WorkbookFailureTest,
    ::testing::Combine(::testing::Values(WorkbookFormat::Xlsx, WorkbookFormat::Xls),
                       ::testing::Values(FailureCase{"cancel", true, 0, false},
                                         FailureCase{"cell too long", false, 32768, false},
                                         FailureCase{"no folder", false, 0, true})),
    [](const auto& test) {
      std::string name = Extension(std::get<0>(test.param)).substr(1) + "_" + std::get<1>(test.param).name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// A target the export may not replace is refused in the language of the export.
TEST(WorkbookTargetTest, ARefusedTargetIsExplainedInTheExportsLanguage) {
  TempFolder folder;
  const GridData grid = MakeMeasurementGrid(2);
  for (const char* name : {"pipe.xlsx", "pipe.xls", "pipe.csv"}) {
    const std::filesystem::path fifo = folder / name;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [lang, reason] : {std::pair{0, "это не обычный файл"}, std::pair{1, "not a regular file"}}) {
      const ExportResult result = ExportWorkbook(grid, kPrefixRu, fifo, {}, {.lang = lang});
      EXPECT_EQ(result.status, ExportStatus::Failed) << name;
      EXPECT_EQ(result.detail, fifo.string() + ": " + reason) << name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkbookExportTest, ::testing::Values(WorkbookFormat::Xlsx, WorkbookFormat::Xls),
                         [](const auto& test) { return Extension(test.param).substr(1); });

struct FormatNameCase {
  const char* name;
  WorkbookFormat format;
};

class WorkbookFormatNameTest : public ::testing::TestWithParam<FormatNameCase> {};

TEST_P(WorkbookFormatNameTest, FollowsTheEndOfTheName) {
  EXPECT_EQ(WorkbookFormatFor(GetParam().name), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Names, WorkbookFormatNameTest,
                         ::testing::Values(FormatNameCase{"a.xls", WorkbookFormat::Xls},
                                           FormatNameCase{"/tmp/A.XLS", WorkbookFormat::Xls},
                                           FormatNameCase{"a.xlsx.xls", WorkbookFormat::Xls},
                                           FormatNameCase{"a.xlsx", WorkbookFormat::Xlsx},
                                           FormatNameCase{"a.xls.xlsx", WorkbookFormat::Xlsx},
                                           FormatNameCase{"archive", WorkbookFormat::Xlsx},
                                           FormatNameCase{"xls", WorkbookFormat::Xlsx},
                                           FormatNameCase{"/tmp/a.xls/b", WorkbookFormat::Xlsx}));

}  // namespace
}  // namespace rz47::testing
