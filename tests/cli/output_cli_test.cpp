// rz47cli export and report end to end: workbooks, CSV and PDF read back by
// independent readers, CSV to standard output, the separator by locale and by option,
// the empty-table refusal, files that cannot be written, usage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "archive/archive_file.h"
#include "cli_run.h"
#include "csv_reader.h"
#include "pdf_words.h"
#include "platform/cp1251.h"
#include "sample_tables.h"
#include "table/columns.h"
#include "workbook_reader.h"

namespace rz47::testing {
namespace {

using test::RunCli;

// Shared fixture for the end-to-end runs: each test gets its own TempFolder, so the file listings
// checked after a run see only what that test and the command left there.
class OutputCliTest : public ::testing::Test {
 protected:
  // Names the file after its row count, so Archive(30) writes "30rows.rz4" and a second call with
  // the same count rewrites that file. It uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's
  // ASSERT macros can only return from a void function.
  std::string Archive(int rows) {
    const std::string path = (folder_ / (std::to_string(rows) + "rows.rz4")).string();
    EXPECT_TRUE(SaveGridToFile(MakeMeasurementGrid(rows), path, 0).ok);
    return path;
  }
  // A table as the window starts with: 8 data rows, all empty.
  std::string EmptyArchive() {
    // GridData takes columns, then rows. A 30-row archive reads back as 31 × 8 cells, so this is 8
    // columns and 9 rows: the heading row and 8 empty ones. Export refuses this table, while
    // report still prints it.
    const std::string path = (folder_ / "empty.rz4").string();
    EXPECT_TRUE(SaveGridToFile(GridData(8, 9), path, 0).ok);
    return path;
  }
  TempFolder folder_;
};

TEST_F(OutputCliTest, ExportsBothFormatsInTheChosenLanguage) {
  const std::string in = Archive(30);
  // Both workbook formats get the same checks, and SCOPED_TRACE names the one that failed.
  for (const char* name : {"out.xls", "out.xlsx"}) {
    SCOPED_TRACE(name);
    const std::string out = (folder_ / name).string();
    const test::CliRun run = RunCli({"--lang", "en", "--quiet", "export", in, out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Any progress text carries a percent sign, so the absence of any '%' on standard error shows
    // that --quiet drew nothing.
    EXPECT_EQ(run.err.find('%'), std::string::npos) << "--quiet shows no progress";
    const std::vector<ReadSheet> sheets = ReadWorkbookCells(out);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Archive of measurements 1");
    // 30 data rows plus the heading row, 8 columns each, gives 248 cells in row order. So cells[8
    // * row + col] is that row and column, and cells[1] is the heading of column 1.
    ASSERT_EQ(sheets[0].cells.size(), 31u * 8u);
    EXPECT_EQ(sheets[0].cells[1].value, "Time");  // headings of the run's language
    // Rows as the archive holds them (material names stay as stored).
    const GridData grid = MakeMeasurementGrid(30);
    // cells[8 * 30 + 5] is column 5 of the last row, the material. The grid keeps it as CP1251
    // bytes and the workbook as UTF-8, so it is converted before comparing.
    EXPECT_EQ(sheets[0].cells[8 * 30 + 5].value, Cp1251ToUtf8(grid.Cell(5, 30)));
  }
}

TEST_F(OutputCliTest, ReportsProgressUnlessQuiet) {
  // Without --quiet the same export reports progress on standard error, reaching 100% by the end.
  const test::CliRun run = RunCli({"export", Archive(5000), (folder_ / "p.xlsx").string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("100%"), std::string::npos) << run.err;
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;  // "IN" and "DIR" are replaced
  // In the cases below, 1 marks arguments refused before any work starts, and 2 marks a failure
  // reading the archive or writing the output.
  int exitCode;
  const char* message;  // expected on standard error (UTF-8)
};

class OutputCliRefusalTest : public OutputCliTest, public ::testing::WithParamInterface<RefusalCase> {};

// Every case runs with empty.rz4 already made, whether used or not. Afterwards the command's own
// output must be absent.
TEST_P(OutputCliRefusalTest, WritesNothingAndSaysWhy) {
  const std::string empty = EmptyArchive();
  std::vector<std::string> args;
  for (std::string arg : GetParam().args) {
    if (arg == "IN") arg = empty;
    // Each FULL writes a 3-row archive, 3rows.rz4; no case names it twice.
    if (arg == "FULL") arg = Archive(3);
    // "DIR/missing/e.xls" becomes a path inside a folder that was never made, which is how the
    // unwritable cases fail.
    if (arg.starts_with("DIR/")) arg = (folder_ / arg.substr(4)).string();
    args.push_back(arg);
  }
  const test::CliRun run = RunCli(args);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  // Not even the "-" case may write anything to standard output once it refuses.
  EXPECT_EQ(run.out, "");
  // Only archives may remain: no output file and no leftover file of any other name.
  for (const std::string& file : folder_.Files()) EXPECT_TRUE(file.ends_with(".rz4")) << file;
}

// Cases without --lang expect the Russian message, and empty_table against empty_table_english
// shows --lang en switching the same refusal. unknown_extension_of_no_archive exits with 1, not
// the 2 of unreadable_archive.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputCliRefusalTest,
    ::testing::Values(
        RefusalCase{"empty_table", {"export", "IN", "DIR/e.xlsx"}, 2, "Архив не считан!"},
        RefusalCase{"empty_table_english", {"--lang", "en", "export", "IN", "DIR/e.xls"}, 2, "Archive not read!"},
        RefusalCase{"unwritable_workbook", {"export", "FULL", "DIR/missing/e.xls"}, 2, "Экспорт данных - Ошибка !!!"},
        RefusalCase{"unreadable_archive", {"export", "DIR/none.rz4", "DIR/e.xlsx"}, 2, "none.rz4"},
        RefusalCase{"unwritable_pdf", {"report", "FULL", "-o", "DIR/missing/r.pdf"}, 2, "r.pdf"},
        RefusalCase{"export_usage", {"--lang", "en", "export", "FULL"}, 1, "export takes"},
        RefusalCase{"report_usage", {"--lang", "en", "report", "FULL", "DIR/r.pdf"}, 1, "report takes"},
        RefusalCase{"export_stats_twice", {"--lang", "en", "export", "FULL", "DIR/e.xlsx", "--stats", "--stats"}, 1, "export takes"},
        RefusalCase{"export_unknown_option", {"--lang", "en", "export", "FULL", "DIR/e.xlsx", "--stat"}, 1, "export takes"},
        RefusalCase{"report_stats_twice", {"--lang", "en", "report", "FULL", "--stats", "-o", "DIR/r.pdf", "--stats"}, 1,
                    "report takes"},
        // The type comes from the name; a name that names none is refused before
        // anything is read or written.
        RefusalCase{"unknown_extension", {"--lang", "en", "export", "FULL", "DIR/e.txt"}, 1, "export writes .xlsx, .xls or .csv"},
        RefusalCase{"no_extension", {"--lang", "en", "export", "FULL", "DIR/e"}, 1, "export writes .xlsx, .xls or .csv"},
        RefusalCase{"upper_case_unknown", {"export", "FULL", "DIR/E.XLSM"}, 1, "E.XLSM"},
        RefusalCase{"unknown_extension_of_no_archive", {"export", "DIR/none.rz4", "DIR/e.ods"}, 1, "e.ods"},
        RefusalCase{"empty_table_to_standard_output", {"export", "IN", "-"}, 2, "Архив не считан!"},
        RefusalCase{"unwritable_csv", {"export", "FULL", "DIR/missing/e.csv"}, 2, "Экспорт данных - Ошибка !!!"},
        RefusalCase{"bad_separator", {"--lang", "en", "export", "FULL", "DIR/e.csv", "--separator", "|"}, 1, "--separator takes"},
        RefusalCase{"separator_without_value", {"--lang", "en", "export", "FULL", "DIR/e.csv", "--separator"}, 1, "export takes"},
        RefusalCase{"separator_twice", {"--lang", "en", "export", "FULL", "-", "--separator", ";", "--separator", ","}, 1,
                    "export takes"},
        RefusalCase{"separator_for_a_workbook", {"--lang", "en", "export", "FULL", "DIR/e.xlsx", "--separator", "tab"}, 1,
                    "--separator is for CSV"},
        RefusalCase{"stats_for_csv", {"--lang", "en", "export", "FULL", "DIR/e.csv", "--stats"}, 1, "--stats adds a sheet"}),
    [](const auto& test) { return std::string(test.param.name); });

// As cron, ssh or a container start it: no runtime folder, no platform chosen, a
// comma-decimal locale. Nothing but the command's own output may appear.
struct PlainRunCase {
  const char* name;
  std::vector<std::string> args;  // "IN" and "DIR/" are replaced
};

class PlainEnvironment : public OutputCliTest, public ::testing::WithParamInterface<PlainRunCase> {};

TEST_P(PlainEnvironment, NoWarningOnStandardError) {
  // --quiet comes first so that no progress line can account for text on standard error; each
  // case's arguments follow it.
  std::vector<std::string> args{"--quiet"};
  const std::string in = Archive(20);
  for (std::string arg : GetParam().args) {
    if (arg == "IN") arg = in;
    if (arg.starts_with("DIR/")) arg = (folder_ / arg.substr(4)).string();
    args.push_back(arg);
  }
  // Bare names are taken out of the environment and NAME=value entries are set, giving the setting
  // described above: no runtime folder, no platform, a comma-decimal Russian locale.
  const test::CliRun run = RunCli(args, {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "LC_ALL=ru_RU.UTF-8"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Standard error must be exactly empty, so a warning from any library, not only the program's
  // own, fails the case.
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Commands, PlainEnvironment,
                         ::testing::Values(PlainRunCase{"copy", {"copy", "IN"}},
                                           PlainRunCase{"sort", {"sort", "IN", "2", "asc", "-o", "DIR/s.rz4"}},
                                           PlainRunCase{"export", {"export", "IN", "DIR/e.xlsx"}},
                                           PlainRunCase{"export_csv", {"export", "IN", "DIR/e.csv"}},
                                           PlainRunCase{"report", {"report", "IN", "-o", "DIR/r.pdf"}}),
                         [](const auto& test) { return std::string(test.param.name); });

// Under a comma-decimal locale the workbook's XML keeps decimal points (a comma makes
// the package malformed for strict readers) and every cell reads back, typed.
class CommaLocaleExport : public OutputCliTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CommaLocaleExport, NumbersInThePackageUseAPoint) {
  const std::string out = (folder_ / "e.xlsx").string();
  // The locale is set for the command only; this process parses the numbers below on its own.
  const test::CliRun run = RunCli({"--quiet", "export", Archive(30), out}, {std::string("LC_ALL=") + GetParam()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  bool anyFraction = false;
  for (const std::string& number : ReadXlsxPackageNumbers(out)) {
    EXPECT_EQ(number.find(','), std::string::npos) << number;
    anyFraction = anyFraction || number.find('.') != std::string::npos;
  }
  // Without at least one number holding a point, the loop above would also pass when no numbers
  // were read at all.
  EXPECT_TRUE(anyFraction) << "column widths and margins are fractions";
  const std::vector<ReadSheet> sheets = ReadWorkbookCells(out);
  ASSERT_EQ(sheets.size(), 1u);
  ASSERT_EQ(sheets[0].cells.size(), 31u * 8u);
  // The last row: values typed, the material its text, the thickness the table's number.
  const GridData grid = MakeMeasurementGrid(30);
  // Cell types of the last row, by column: n is a number, d a date, s a string. The first six
  // columns are № Time Date Series Number Material, as the report's heading shows, and the
  // material is the only text.
  const char* types[] = {"n", "d", "d", "n", "n", "s", "n", "n"};
  for (int col = 0; col < 8; ++col) EXPECT_EQ(sheets[0].cells[8 * 30 + col].type, types[col]) << "column " << col;
  EXPECT_EQ(sheets[0].cells[8 * 30 + 5].value, Cp1251ToUtf8(grid.Cell(5, 30)));
  // The stored thickness has a decimal comma; a text such as "12,25" becomes "12.25" so std::stod
  // in this process can read it and compare it with the workbook's number.
  std::string thickness = grid.CellString(6, 30);
  thickness[thickness.find(',')] = '.';
  EXPECT_DOUBLE_EQ(std::stod(sheets[0].cells[8 * 30 + 6].value), std::stod(thickness));
}

// Test names take the locale's first two letters, "ru" and "de".
INSTANTIATE_TEST_SUITE_P(Locales, CommaLocaleExport, ::testing::Values("ru_RU.UTF-8", "de_DE.UTF-8"),
                         [](const auto& test) { return std::string(test.param).substr(0, 2); });

TEST_F(OutputCliTest, ExportErrorNamesTheUsersFile) {
  GridData grid = MakeMeasurementGrid(3);
  // Column 5, the material, of row 2.
  grid.SetCell(5, 2, std::string(40000, 'a'));  // more than a workbook cell holds
  const std::string in = (folder_ / "long.rz4").string();
  ASSERT_TRUE(SaveGridToFile(grid, in, 0).ok);
  for (const char* name : {"e.xlsx", "e.xls"}) {
    const std::string out = (folder_ / name).string();
    const test::CliRun run = RunCli({"--quiet", "export", in, out});
    // Each format fails with exit code 2.
    EXPECT_EQ(run.exitCode, 2);
    // The message starts with the path the user gave, followed by ": ".
    EXPECT_NE(run.err.find(out + ": "), std::string::npos) << run.err;
    // No name containing ".part-" may appear in the message.
    EXPECT_EQ(run.err.find(".part-"), std::string::npos) << run.err;
  }
}

// The separator follows the locale's decimal separator unless --separator names one;
// read back with the expected one, every row falls into the table's columns.
struct CsvCase {
  const char* name;
  const char* locale;
  // Appended after the output path.
  std::vector<std::string> options;
  // The separator ReadCsvRecords splits fields with.
  char separator;
};

class CsvExportCli : public OutputCliTest, public ::testing::WithParamInterface<CsvCase> {};

TEST_P(CsvExportCli, SeparatorByLocaleOrOption) {
  const std::string out = (folder_ / "e.csv").string();
  std::vector<std::string> args{"--lang", "en", "--quiet", "export", Archive(40), out};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const test::CliRun run = RunCli(args, {std::string("LC_ALL=") + GetParam().locale});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Writing to a file leaves standard output empty.
  EXPECT_EQ(run.out, "");
  GridData grid = MakeMeasurementGrid(40);
  // Adds the heading row so the expected records start the way the file does.
  WriteHeadings(grid, 1);
  CsvRecords expected;
  // One record per grid row, with each cell converted from CP1251 to UTF-8, since the records read
  // back are compared in UTF-8.
  for (int row = 0; row < grid.RowCount(); ++row) {
    expected.emplace_back();
    for (int col = 0; col < grid.ColCount(); ++col) expected.back().push_back(Cp1251ToUtf8(grid.Cell(col, row)));
  }
  // Read with the wrong separator, fields would be split or merged and the records would differ.
  EXPECT_EQ(ReadCsvRecords(out, GetParam().separator), expected);
}

// ru_RU and de_DE write decimal commas, so the default separator is ';'; en_US writes points and
// gets ','. An option overrides the locale, either as "--separator X" or "--separator=X", given as
// the character itself or as a name, capitalised or not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvExportCli,
    ::testing::Values(CsvCase{"russian", "ru_RU.UTF-8", {}, ';'}, CsvCase{"german", "de_DE.UTF-8", {}, ';'},
                      CsvCase{"american", "en_US.UTF-8", {}, ','},
                      CsvCase{"russian_comma", "ru_RU.UTF-8", {"--separator", ","}, ','},
                      CsvCase{"russian_comma_by_name", "ru_RU.UTF-8", {"--separator", "Comma"}, ','},
                      CsvCase{"american_semicolon", "en_US.UTF-8", {"--separator=;"}, ';'},
                      CsvCase{"american_semicolon_by_name", "en_US.UTF-8", {"--separator", "semicolon"}, ';'},
                      CsvCase{"tab_by_name", "ru_RU.UTF-8", {"--separator", "tab"}, '\t'},
                      CsvCase{"tab_character", "en_US.UTF-8", {"--separator", "\t"}, '\t'}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(OutputCliTest, CsvToStandardOutputIsTheFilesText) {
  const std::string in = Archive(3000);
  const std::string file = (folder_ / "e.csv").string();
  for (const char* locale : {"ru_RU.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    // The same locale applies to both runs, so both choose the same separator.
    const test::EnvChanges env{std::string("LC_ALL=") + locale};
    // First the reference file, written quietly.
    ASSERT_EQ(RunCli({"--quiet", "export", in, file}, env).exitCode, 0);
    // Progress, when shown, goes to standard error and leaves the text alone.
    const test::CliRun run = RunCli({"export", in, "-"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream written(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
    // More than 40 bytes a row, so a truncated or nearly empty output cannot pass.
    EXPECT_GT(bytes.size(), 3000u * 40u);
    // EXPECT_TRUE on == rather than EXPECT_EQ, so a failure does not print both long texts.
    EXPECT_TRUE(run.out == bytes) << "standard output differs from the file's " << bytes.size() << " bytes";
    EXPECT_NE(run.err.find("100%"), std::string::npos) << run.err;
    // "-" makes no file: only the archive and the reference CSV are in the folder.
    EXPECT_EQ(folder_.Files(), (std::vector<std::string>{"3000rows.rz4", "e.csv"}));
  }
}

TEST_F(OutputCliTest, CsvToAFullStandardOutputIsAnError) {
  const std::string in = Archive(300);
  // Every write to /dev/full fails with no space left on the device, so the export can only fail
  // while writing its text.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const std::string err = (folder_ / "err.txt").string();
  // Standard error goes to a file, which is read back once the run has ended.
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(errFd, 0);
  // StartCli takes the descriptors for standard output and standard error and returns the child's
  // pid without waiting for it.
  const pid_t pid = test::StartCli({"--quiet", "export", in, "-"}, full, errFd);
  ::close(full);
  ::close(errFd);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The run must end through exit, not through a signal, for its exit code to count.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream errors(err);
  const std::string text{std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>()};
  // The run has no --lang, so its messages are in Russian.
  EXPECT_NE(text.find("Экспорт данных - Ошибка !!!"), std::string::npos) << text;
  // The run is in Russian, the system's reason named with its stream in the same words.
  EXPECT_NE(text.find("rz47cli: стандартный вывод: "), std::string::npos) << text;
}

TEST_F(OutputCliTest, ReportRendersThePdf) {
  const std::string out = (folder_ / "r.pdf").string();
  const test::CliRun run = RunCli({"--lang", "en", "report", Archive(100), "-o", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<PdfPage> pages = ReadPdfPages(out);
  ASSERT_EQ(pages.size(), 2u);  // 101 body lines, 68 a page
  for (const PdfPage& page : pages) {
    // At least a title, a heading line and a page number.
    ASSERT_GE(page.lines.size(), 3u);
    // Each page repeats the title and the heading line.
    EXPECT_TRUE(page.lines[0].Words().starts_with("Archive of measurements ")) << page.lines[0].Words();
    EXPECT_TRUE(page.lines[1].Words().starts_with("№ Time Date Series Number Material"));
  }
  // The last line of the second page is its number.
  EXPECT_EQ(pages[1].lines.back().Words(), "2");
}

TEST_F(OutputCliTest, StatsAddsTheSheetAndThePage) {
  const std::string in = Archive(30);
  for (const char* name : {"s.xls", "s.xlsx"}) {
    SCOPED_TRACE(name);
    const std::string out = (folder_ / name).string();
    // The sample's thickness texts have a decimal comma.
    const test::CliRun run =
        RunCli({"--lang", "en", "--quiet", "export", "--stats", in, out}, {"LC_ALL=ru_RU.UTF-8"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<ReadSheet> sheets = ReadWorkbookCells(out);
    // The data sheet and the added statistics sheet.
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].cells.size(), 31u * 8u);
    EXPECT_EQ(sheets[1].name, "Statistics");
    ASSERT_GE(sheets[1].cells.size(), 4u);
    EXPECT_EQ(sheets[1].cells[0].value, "Series");
    // The total's count is the number of rows, as a number.
    const auto total = std::find_if(sheets[1].cells.begin(), sheets[1].cells.end(),
                                    [](const ReadCell& cell) { return cell.value == "Total"; });
    ASSERT_NE(total, sheets[1].cells.end());
    // Takes the first cell from the Total label onward that lies in column 3, which is the Total
    // row's count as long as cells come in row order.
    const auto count = std::find_if(total, sheets[1].cells.end(), [&](const ReadCell& cell) { return cell.col == 3; });
    ASSERT_NE(count, sheets[1].cells.end());
    // The count is typed as a number, not text.
    EXPECT_NE(count->type, "s");
    EXPECT_EQ(std::stod(count->value), 30.0);
  }

  const std::string pdf = (folder_ / "s.pdf").string();
  // A report without --lang, so the statistics heading below is in Russian.
  const test::CliRun run = RunCli({"report", Archive(100), "-o", pdf, "--stats"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<PdfPage> pages = ReadPdfPages(pdf);
  // The two pages of rows, then the statistics: the sample's dates differ from row
  // to row, so its 100 rows are 100 groups, more than a page holds.
  ASSERT_EQ(pages.size(), 4u);
  for (std::size_t p = 2; p < pages.size(); ++p) {
    ASSERT_GE(pages[p].lines.size(), 4u);
    EXPECT_EQ(pages[p].lines[1].Words(), "Статистика по сериям");
    // p counts from 0, so the page at index 2 is numbered "3".
    EXPECT_EQ(pages[p].lines.back().Words(), std::to_string(p + 1));
  }
}

// A PDF viewer shows the document's title: the archive's name, as the window's title
// shows it, not "Print Preview".
TEST_F(OutputCliTest, ReportIsTitledWithTheArchivesName) {
  // One name with Cyrillic letters, spaces and the № sign, and one plain name.
  for (const char* name : {"Замеры цеха №3.rz4", "wall-2024.rz4"}) {
    SCOPED_TRACE(name);
    const std::string in = (folder_ / name).string();
    ASSERT_TRUE(SaveGridToFile(MakeMeasurementGrid(5), in, 0).ok);
    // Both runs write the same r.pdf, each checked before the next one overwrites it.
    const std::string out = (folder_ / "r.pdf").string();
    const test::CliRun run = RunCli({"report", in, "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The title is the archive's file name, extension included.
    EXPECT_EQ(ReadPdfTitle(out), name);
  }
}

TEST_F(OutputCliTest, EmptyTableStillPrints) {
  const std::string out = (folder_ / "r.pdf").string();
  // -o comes before the archive here, so the order of options is free.
  const test::CliRun run = RunCli({"report", "-o", out, EmptyArchive()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<PdfPage> pages = ReadPdfPages(out);
  // A single page, since all the rows are blank.
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].lines.size(), 3u);  // title, heading line, page number: the rows are blank
}

}  // namespace
}  // namespace rz47::testing
