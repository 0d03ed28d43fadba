// rz47cli export of wide tables: a workbook holds as many columns as its format does
// (.xlsx A to XFD, .xls A to IV), read back whole by an independent reader; one more
// is refused with the reason, and no file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "cli_run.h"
#include "workbook_reader.h"

namespace rz47::testing {
namespace {

struct WidthCase {
  const char* name;
  const char* file;
  int columns;  // the table's, row-number column included
  bool fits;
};

class WideExport : public ::testing::TestWithParam<WidthCase> {
 protected:
  TempFolder folder_;
};

// The sheet's block has a column beyond the table's: the largest table that fits
// ends one column before the format's last.
TEST_P(WideExport, FitsTheFormatOrIsRefused) {
  const WidthCase& c = GetParam();
  GridData grid(c.columns, 2);
  for (int col = 0; col < c.columns; ++col) grid.SetCell(col, 1, std::to_string(col % 10));
  grid.SetCell(0, 1, "1");
  const std::string in = (folder_ / "wide.rz4").string();
  ASSERT_TRUE(SaveGridToFile(grid, in, 1).ok);
  const std::string out = (folder_ / c.file).string();

  const test::CliRun run = test::RunCli({"--lang", "en", "--quiet", "export", in, out});
  if (c.fits) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<ReadSheet> sheets = ReadWorkbookSummary(out);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_GE(sheets[0].cols, c.columns);
  } else {
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("too many columns"), std::string::npos) << run.err;
    EXPECT_EQ(folder_.Files(), std::vector<std::string>{"wide.rz4"});
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WideExport,
                         ::testing::Values(WidthCase{"XlsxUpToXfd", "w.xlsx", 16383, true},
                                           WidthCase{"XlsxPastXfd", "w.xlsx", 16384, false},
                                           WidthCase{"XlsUpToIv", "w.xls", 255, true},
                                           WidthCase{"XlsPastIv", "w.xls", 256, false}),
                         [](const ::testing::TestParamInfo<WidthCase>& param) { return param.param.name; });

}  // namespace
}  // namespace rz47::testing
