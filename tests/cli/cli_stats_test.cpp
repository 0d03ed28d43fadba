// rz47cli stats run end to end: TSV and JSON of a small archive whose figures are
// worked out by hand, the regional decimal separator, and the refusals.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <string>
#include <vector>

#include "archive_bytes.h"
#include "case_name.h"
#include "cli_run.h"
#include "platform/cp1251.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::ArchiveBytes;
using test::CliRun;
using test::RunCli;
using test::TempFolder;

// Series 7: 2, 4, 6 mm (mean 4, sd 2, CV 50 %); series 8: one NAN. `date` and the
// decimal separator as a read under that locale writes them.
std::string FourRows(const std::string& date, char separator) {
  // Builds a thickness cell with the file's own decimal mark, so mm("4") gives "4.00" with '.' and
  // "4,00" with ','.
  const auto mm = [separator](const char* whole) { return std::string(whole) + separator + "00"; };
  ArchiveBytes file;
  // Each row below gives eight cells, matching the leading 8; the second integer is one more than
  // the four rows, as in ThreeRows, where three rows go with 4.
  file.Int(8).Int(5);
  // Worked figures for series 7: mean (2+4+6)/3 = 4, deviations -2, 0, 2 give sd sqrt((4+0+4)/2) =
  // 2, and 2/4 is a CV of 50 %. Series 8's only thickness is NAN, so it counts as not valid and
  // has no figures, and its CP1251 material must come back out as UTF-8.
  for (const auto& row : {std::vector<std::string>{"1", "10:00:00", date, "7", "1", "Concrete", mm("2"), "1500"},
                          std::vector<std::string>{"2", "10:00:01", date, "7", "2", "Concrete", mm("4"), "1500"},
                          std::vector<std::string>{"3", "10:00:02", date, "7", "3", "Concrete", mm("6"), "1500"},
                          std::vector<std::string>{"4", "10:00:03", date, "8", "1", Utf8ToCp1251("Сталь \"Ст3\""),
                                                   "NAN", "4000"}}) {
    // Cells are appended row after row, in the order the row lists them.
    for (const std::string& cell : row) file.Cell(cell);
  }
  return file.str();
}

class CliStats : public ::testing::Test {
 protected:
  // The en_US form, matching the LC_ALL that StartCli sets by default, so the fixture's runs need
  // no locale of their own.
  void SetUp() override { test::WriteFileBytes(in, FourRows("2/1/24", '.')); }
  TempFolder folder;
  std::string in = folder / "in.rz4";
};

TEST_F(CliStats, TsvPerSeriesAndInTotal) {
  // Without --lang the headings come out in Russian, so the exact text below needs --lang en.
  CliRun run = RunCli({"--lang", "en", "stats", in});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Range is 6 - 2 = 4, and figures are printed with fixed places: three for mean and sd, two for
  // min, max and range, one for CV. Series 8 leaves its figure cells empty. Total takes n, not
  // valid and figures from every row, has no material or speed, and runs from series 7's first
  // time to series 8's 10:00:03.
  EXPECT_EQ(run.out,
            "Series\tMaterial\tSpeed Sound, m/s\tn\tnot valid\tMean, mm\tMin, mm\tMax, mm\tRange, mm\tSD, mm\t"
            "CV, %\tFirst measurement\tLast measurement\tNote\n"
            "7\tConcrete\t1500\t3\t0\t4.000\t2.00\t6.00\t4.00\t2.000\t50.0\t2/1/24 10:00:00\t2/1/24 10:00:02\t\n"
            "8\tСталь \"Ст3\"\t4000\t0\t1\t\t\t\t\t\t\t2/1/24 10:00:03\t2/1/24 10:00:03\t\n"
            "Total\t\t\t3\t1\t4.000\t2.00\t6.00\t4.00\t2.000\t50.0\t2/1/24 10:00:00\t2/1/24 10:00:03\t\n");
}

// One JSON document on one line; members are compared as JSON (their order is the
// writer's), numbers as the doubles they read back as.
TEST_F(CliStats, JsonForScripts) {
  CliRun run = RunCli({"stats", "--json", in});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Together with the next check this proves a single line: the only newline is the last
  // character.
  ASSERT_TRUE(run.out.ends_with("}\n")) << run.out;
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  QJsonParseError error{};
  const QJsonDocument got = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << run.out;
  // Series 8's figures and the total's speed are null rather than absent or zero.
  const QJsonDocument expected = QJsonDocument::fromJson(
      "{\"series\":["
      "{\"series\":\"7\",\"material\":\"Concrete\",\"speed\":1500,\"n\":3,\"invalid\":0,\"mean\":4,\"min\":2,"
      "\"max\":6,\"range\":4,\"sd\":2,\"cv\":50,\"first\":\"2/1/24 10:00:00\",\"last\":\"2/1/24 10:00:02\","
      "\"split\":false},"
      "{\"series\":\"8\",\"material\":\"Сталь \\\"Ст3\\\"\",\"speed\":4000,\"n\":0,\"invalid\":1,\"mean\":null,"
      "\"min\":null,\"max\":null,\"range\":null,\"sd\":null,\"cv\":null,\"first\":\"2/1/24 10:00:03\","
      "\"last\":\"2/1/24 10:00:03\",\"split\":false}],"
      "\"total\":{\"material\":\"\",\"speed\":null,\"n\":3,\"invalid\":1,\"mean\":4,\"min\":2,\"max\":6,"
      "\"range\":4,\"sd\":2,\"cv\":50,\"first\":\"2/1/24 10:00:00\",\"last\":\"2/1/24 10:00:03\"}}");
  // Catches a typo in the literal above, which would otherwise surface only as a confusing
  // mismatch.
  ASSERT_FALSE(expected.isNull());
  EXPECT_EQ(got, expected) << run.out;
}

// The statistics line of series 7 under the environment's regional settings.
struct LocaleCase {
  const char* name;
  const char* locale;
  const char* date;
  char separator;  // in the file's cells
  // The whole second line of the output, series 7's, with its trailing newline.
  const char* line;
};

// No fixture: each case writes its own archive from its parameters.
class CliStatsLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CliStatsLocale, ReadsAndWritesTheRegionalSeparator) {
  TempFolder folder;
  const std::string in = folder / "in.rz4";
  test::WriteFileBytes(in, FourRows(GetParam().date, GetParam().separator));
  // Entries in the change list come after StartCli's defaults, so this LC_ALL replaces en_US.
  CliRun run = RunCli({"stats", in}, {std::string("LC_ALL=") + GetParam().locale});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Skips the heading line and takes the next one up to and including its newline.
  const std::size_t start = run.out.find('\n') + 1;
  EXPECT_EQ(run.out.substr(start, run.out.find('\n', start) + 1 - start), GetParam().line);
}

// The date text is the archive's own and passes through unchanged (CommaUnderEnglish keeps
// "01.02.2024"), while the figures always take the reader's decimal mark, whichever mark the
// file's cells used.
INSTANTIATE_TEST_SUITE_P(
    Locales, CliStatsLocale,
    ::testing::Values(LocaleCase{"CommaUnderRussian", "ru_RU.UTF-8", "01.02.2024", ',',
                                 "7\tConcrete\t1500\t3\t0\t4,000\t2,00\t6,00\t4,00\t2,000\t50,0\t"
                                 "01.02.2024 10:00:00\t01.02.2024 10:00:02\t\n"},
                      LocaleCase{"PointUnderEnglish", "en_US.UTF-8", "2/1/24", '.',
                                 "7\tConcrete\t1500\t3\t0\t4.000\t2.00\t6.00\t4.00\t2.000\t50.0\t"
                                 "2/1/24 10:00:00\t2/1/24 10:00:02\t\n"},
                      // An archive from a decimal-point machine read on a Russian one: the
                      // values count, the figures come out in the reader's own form.
                      LocaleCase{"PointUnderRussian", "ru_RU.UTF-8", "01.02.2024", '.',
                                 "7\tConcrete\t1500\t3\t0\t4,000\t2,00\t6,00\t4,00\t2,000\t50,0\t"
                                 "01.02.2024 10:00:00\t01.02.2024 10:00:02\t\n"},
                      // And a Russian archive on an English machine.
                      LocaleCase{"CommaUnderEnglish", "en_US.UTF-8", "01.02.2024", ',',
                                 "7\tConcrete\t1500\t3\t0\t4.000\t2.00\t6.00\t4.00\t2.000\t50.0\t"
                                 "01.02.2024 10:00:00\t01.02.2024 10:00:02\t\n"}),
    test::CaseName());

struct StatsExitCase {
  const char* name;
  std::vector<std::string> args;  // "IN", "BAD", "MISSING" stand for paths
  // 1 for a refused command line, 2 for an archive that is missing or cannot be decoded.
  int exitCode;
};

// Reuses CliStats, so SetUp has already written the good archive at `in`.
class CliStatsExit : public CliStats, public ::testing::WithParamInterface<StatsExitCase> {};

TEST_P(CliStatsExit, FailsWithItsCodeAMessageAndNoOutput) {
  // A second integer far larger than the single cell that follows, so decoding has to fail.
  test::WriteFileBytes(folder / "bad.rz4", ArchiveBytes().Int(8).Int(1000).Cell("1").str());
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) {
    if (arg == "IN") args.push_back(in);
    else if (arg == "BAD") args.push_back(folder / "bad.rz4");
    else if (arg == "MISSING") args.push_back(folder / "missing.rz4");
    else args.push_back(arg);
  }
  CliRun run = RunCli(args);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
  // A failure prints nothing on standard output and always explains itself on standard error.
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err, "");
}

// A second --json is refused like an unknown option.
INSTANTIATE_TEST_SUITE_P(Cases, CliStatsExit,
                         ::testing::Values(StatsExitCase{"WithoutInput", {"stats"}, 1},
                                           StatsExitCase{"TwoInputs", {"stats", "IN", "IN"}, 1},
                                           StatsExitCase{"UnknownOption", {"stats", "IN", "--csv"}, 1},
                                           StatsExitCase{"JsonTwice", {"stats", "IN", "--json", "--json"}, 1},
                                           StatsExitCase{"MalformedArchive", {"stats", "BAD"}, 2},
                                           StatsExitCase{"MissingArchive", {"stats", "MISSING"}, 2}),
                         test::CaseName());

}  // namespace
}  // namespace rz47
