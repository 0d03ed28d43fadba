// The CSV export: fields quoted as RFC 4180 asks, the exact bytes of a small table,
// a table of awkward cells read back by Python's csv module and by LibreOffice, the
// separator the locale picks and the one asked for, the choice of format by name,
// cancel and failure leaving the old file, and the rows streamed in bounded pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "csv_reader.h"
#include "output/csv_export.h"
#include "platform/cp1251.h"
#include "sample_tables.h"
#include "table/columns.h"
#include "workbook_reader.h"

namespace rz47::testing {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const FormatSettings kRussian = MakeFormatSettings("dd.MM.yyyy", ',');
const FormatSettings kAmerican = MakeFormatSettings("M/d/yyyy", '.');

// Every character a CSV field must carry through: both separators, quotes (alone,
// doubled, at the ends), line breaks of every kind, a TAB, blanks at the ends,
// Cyrillic, "№", the one byte the code page leaves undefined, empty cells and an
// empty row.
GridData AwkwardGrid() {
  GridData grid(kStandardColCount, 5);
  WriteHeadings(grid, 0);  // "Толщина, мм" holds a comma
  grid.SetRow(1, {"1", "10:00:00", "01.02.2024", "1", "1", Cp("Сталь \"Ст3\""), "12,45", "5920"});
  grid.SetRow(2, {"2", "a;b", "c,d", "line1\nline2", "crlf\r\nend", "lone\rcr", "\"", "\"\""});
  grid.SetRow(3, {"3", " padded ", "\"quoted\"", Cp("ёЁ№ щука"), "", ";", ",", "tab\there"});
  grid.SetRow(4, {"", "", "", "", "", "", "", std::string("\x98", 1)});
  return grid;
}

// The table as a reader should see it: every row, every cell in UTF-8.
CsvRecords Expected(const GridData& grid) {
  CsvRecords rows;
  for (int row = 0; row < grid.RowCount(); ++row) {
    rows.emplace_back();
    for (int col = 0; col < grid.ColCount(); ++col) rows.back().push_back(Cp1251ToUtf8(grid.Cell(col, row)));
  }
  return rows;
}

struct FieldCase {
  const char* name;
  std::string cp1251;
  char separator;
  std::string utf8;
};

class CsvFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, QuotedOnlyWhenItMustBe) {
  std::string out = "x";
  AppendCsvField(out, GetParam().cp1251, GetParam().separator);
  EXPECT_EQ(out, "x" + GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFieldTest,
    ::testing::Values(FieldCase{"plain", "12,45", ';', "12,45"}, FieldCase{"empty", "", ';', ""},
                      FieldCase{"own_separator", "12,45", ',', "\"12,45\""},
                      FieldCase{"semicolon", "a;b", ';', "\"a;b\""},
                      FieldCase{"other_separator_stays_bare", "a;b", ',', "a;b"},
                      FieldCase{"tab_separator", "a\tb", '\t', "\"a\tb\""},
                      FieldCase{"tab_under_semicolon", "a\tb", ';', "a\tb"},
                      FieldCase{"quotes_doubled", "say \"hi\"", ',', "\"say \"\"hi\"\"\""},
                      FieldCase{"only_a_quote", "\"", ',', "\"\"\"\""},
                      FieldCase{"line_feed", "a\nb", ',', "\"a\nb\""},
                      FieldCase{"carriage_return", "a\rb", ',', "\"a\rb\""},
                      FieldCase{"blanks_kept", " a ", ',', " a "},
                      FieldCase{"cyrillic", Cp("Сталь №1"), ',', "Сталь №1"},
                      FieldCase{"cyrillic_quoted", Cp("«Ст3», лист"), ',', "\"«Ст3», лист\""},
                      FieldCase{"undefined_byte", std::string("\x98", 1), ',', "\xC2\x98"}),
    [](const auto& test) { return std::string(test.param.name); });

class CsvFileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

struct BytesCase {
  const char* name;
  char separator;
  std::string bytes;
};

class CsvBytesTest : public CsvFileTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(CsvBytesTest, ByteOrderMarkFieldsAndCrLf) {
  GridData grid(3, 2);
  grid.SetRow(0, {Cp("№"), Cp("Толщина, мм"), Cp("Материал")});
  grid.SetRow(1, {"1", "12,45", Cp("Бетон")});
  const std::filesystem::path file = folder_ / "t.csv";
  const ExportResult result = ExportCsv(grid, file, GetParam().separator);
  ASSERT_EQ(result.status, ExportStatus::Ok) << result.detail;
  EXPECT_EQ(ReadBytes(file), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, CsvBytesTest,
    ::testing::Values(
        BytesCase{"semicolon", ';', "\xEF\xBB\xBF№;Толщина, мм;Материал\r\n1;12,45;Бетон\r\n"},
        BytesCase{"comma", ',', "\xEF\xBB\xBF№,\"Толщина, мм\",Материал\r\n1,\"12,45\",Бетон\r\n"},
        BytesCase{"tab", '\t', "\xEF\xBB\xBF№\tТолщина, мм\tМатериал\r\n1\t12,45\tБетон\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

class CsvReadBackTest : public CsvFileTest, public ::testing::WithParamInterface<char> {};

TEST_P(CsvReadBackTest, PythonsCsvModuleReadsEveryCell) {
  const GridData grid = AwkwardGrid();
  const std::filesystem::path file = folder_ / "awkward.csv";
  ASSERT_EQ(ExportCsv(grid, file, GetParam()).status, ExportStatus::Ok);
  EXPECT_EQ(ReadCsvRecords(file, GetParam()), Expected(grid));
}

INSTANTIATE_TEST_SUITE_P(Separators, CsvReadBackTest, ::testing::Values(';', ',', '\t'),
                         [](const auto& test) {
                           return std::string(test.param == ';' ? "semicolon" : test.param == ',' ? "comma" : "tab");
                         });

// A spreadsheet keeps a line break inside a cell as LF, whatever the file had.
std::string SpreadsheetLineBreaks(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

TEST_F(CsvFileTest, LibreOfficeReadsEveryCell) {
  const GridData grid = AwkwardGrid();
  const std::filesystem::path file = folder_ / "awkward.csv";
  // The Russian locale's separator, as a Russian spreadsheet user gets the file.
  ASSERT_EQ(ExportCsv(grid, file, CsvSeparatorFor(kRussian)).status, ExportStatus::Ok);
  const std::filesystem::path workbook = ConvertCsvWithLibreOffice(file, ';', folder_.Path(), grid.ColCount());
  ASSERT_FALSE(workbook.empty());
  const std::vector<ReadSheet> sheets = ReadWorkbookCells(workbook);
  ASSERT_EQ(sheets.size(), 1u);
  std::vector<std::string> got, want;
  for (const ReadCell& cell : sheets[0].cells) {
    got.push_back(std::to_string(cell.row) + "," + std::to_string(cell.col) + ": " + cell.value);
  }
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      const std::string text = SpreadsheetLineBreaks(Cp1251ToUtf8(grid.Cell(col, row)));
      if (!text.empty()) want.push_back(std::to_string(row) + "," + std::to_string(col) + ": " + text);
    }
  }
  EXPECT_EQ(got, want);
}

TEST(CsvSeparatorTest, FollowsTheLocalesDecimalSeparator) {
  EXPECT_EQ(CsvSeparatorFor(kRussian), ';');
  EXPECT_EQ(CsvSeparatorFor(kAmerican), ',');
}

struct NameCase {
  const char* name;
  std::optional<WorkbookFormat> format;
};

class ExportFormatNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExportFormatNameTest, ExtensionInAnyCase) {
  EXPECT_EQ(WorkbookFormatOfExtension(GetParam().name), GetParam().format);
  // The save dialog's "All Files" type writes a workbook for any other name.
  EXPECT_EQ(WorkbookFormatFor(GetParam().name), GetParam().format.value_or(WorkbookFormat::Xlsx));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ExportFormatNameTest,
    ::testing::Values(NameCase{"a.xlsx", WorkbookFormat::Xlsx}, NameCase{"/d/A.XLSX", WorkbookFormat::Xlsx},
                      NameCase{"a.xls", WorkbookFormat::Xls}, NameCase{"a.Xls", WorkbookFormat::Xls},
                      NameCase{"a.csv", WorkbookFormat::Csv}, NameCase{"/d/Замеры.CSV", WorkbookFormat::Csv},
                      NameCase{"a.txt", std::nullopt}, NameCase{"a", std::nullopt},
                      NameCase{"a.csv.txt", std::nullopt}, NameCase{"/d/x.csv/a", std::nullopt},
                      NameCase{"a.xlsm", std::nullopt}));

// Through the one export entry point the window and the CLI call: the name picks
// CSV, the locale's settings the separator unless one is asked for.
struct SeparatorCase {
  const char* name;
  FormatSettings formats;
  std::optional<char> asked;
  char used;
};

class ExportSeparatorTest : public CsvFileTest, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(ExportSeparatorTest, LocaleOrAsked) {
  const GridData grid = MakeMeasurementGrid(20, 1);
  const std::filesystem::path file = folder_ / "m.CSV";
  ExportOptions options{.statisticsSheet = true, .lang = 1, .formats = GetParam().formats};
  options.csvSeparator = GetParam().asked;
  const ExportResult result = ExportWorkbook(grid, Cp("Archive of measurements "), file, {}, options);
  ASSERT_EQ(result.status, ExportStatus::Ok) << result.detail;
  // Read with the expected separator, every row falls into the table's columns.
  EXPECT_EQ(ReadCsvRecords(file, GetParam().used), Expected(grid));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportSeparatorTest,
                         ::testing::Values(SeparatorCase{"russian", kRussian, std::nullopt, ';'},
                                           SeparatorCase{"american", kAmerican, std::nullopt, ','},
                                           SeparatorCase{"russian_asks_comma", kRussian, ',', ','},
                                           SeparatorCase{"american_asks_tab", kAmerican, '\t', '\t'}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CsvFileTest, CancelLeavesTheOldFileAndNoTemporaryFile) {
  const std::filesystem::path file = folder_ / "old.csv";
  std::ofstream(file) << "old";
  int calls = 0;
  const ExportResult result = ExportCsv(MakeMeasurementGrid(5000), file, ';', [&](int) { return ++calls < 3; });
  EXPECT_EQ(result.status, ExportStatus::Cancelled);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(folder_.Files(), std::vector<std::string>{"old.csv"});
}

TEST_F(CsvFileTest, UnwritableFolderFailsNamingTheFile) {
  const std::filesystem::path file = folder_ / "missing" / "t.csv";
  const ExportResult result = ExportCsv(MakeMeasurementGrid(3), file, ';');
  EXPECT_EQ(result.status, ExportStatus::Failed);
  EXPECT_TRUE(result.detail.starts_with(file.string() + ": ")) << result.detail;
  EXPECT_TRUE(folder_.Files().empty());
}

// A million-row table must not need a buffer of its size: the sink gets pieces of
// bounded size, in order, and the progress runs up to the end.
TEST(CsvStreamTest, RowsGoOutInBoundedPieces) {
  constexpr int kRows = 100000;
  const GridData grid = MakeMeasurementGrid(kRows);
  std::size_t pieces = 0, largest = 0, total = 0, lineEnds = 0;
  std::vector<int> permilles;
  const ExportResult result = WriteCsv(
      grid, ';',
      [&](std::string_view piece) {
        ++pieces;
        largest = std::max(largest, piece.size());
        total += piece.size();
        for (std::size_t at = piece.find("\r\n"); at != std::string_view::npos; at = piece.find("\r\n", at + 2)) {
          ++lineEnds;
        }
        return true;
      },
      [&](int permille) {
        permilles.push_back(permille);
        return true;
      });
  ASSERT_EQ(result.status, ExportStatus::Ok);
  EXPECT_EQ(lineEnds, static_cast<std::size_t>(kRows + 1));
  EXPECT_GT(pieces, 10u);
  EXPECT_LE(largest, 80u * 1024u);
  EXPECT_GT(total, 40u * static_cast<std::size_t>(kRows));
  ASSERT_FALSE(permilles.empty());
  EXPECT_TRUE(std::is_sorted(permilles.begin(), permilles.end()));
  EXPECT_EQ(permilles.back(), 1000);
}

TEST(CsvStreamTest, ARefusedPieceFailsTheExport) {
  int offered = 0;
  const ExportResult result = WriteCsv(MakeMeasurementGrid(20000), ',', [&](std::string_view) {
    ++offered;
    return false;
  });
  EXPECT_EQ(result.status, ExportStatus::Failed);
  EXPECT_EQ(offered, 1);
}

}  // namespace
}  // namespace rz47::testing
