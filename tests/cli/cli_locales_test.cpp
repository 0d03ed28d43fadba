// Archives travel between desktops and scripts with different regional formats: a
// table read from the (simulated) gauge under one locale is merged into, sorted and
// summed up under each other one. The merge adds no record twice, the sort refuses
// nothing, the statistics are the same everywhere, and what a run writes follows its
// own locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli_run.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::RunCli;
using test::TempFolder;

const std::vector<std::string> kLocales = {"C.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8"};

// The first data row of `copy`'s text (CR LF lines, TAB-separated, padded).
std::vector<std::string> FirstDataRow(const std::string& copy) {
  const std::size_t start = copy.find("\r\n") + 2;
  const std::string line = copy.substr(start, copy.find("\r\n", start) - start);
  std::vector<std::string> cells;
  std::size_t from = 0;
  while (from <= line.size()) {
    std::size_t tab = line.find('\t', from);
    if (tab == std::string::npos) tab = line.size();
    std::string cell = line.substr(from, tab - from);
    if (!cell.empty()) cells.push_back(cell);
    from = tab + 1;
  }
  return cells;
}

int RowCount(const std::string& copy) {
  int lines = 0;
  for (std::size_t at = copy.find("\r\n"); at != std::string::npos; at = copy.find("\r\n", at + 2)) ++lines;
  return lines - 1;  // the heading line
}

class CliAcrossLocales : public ::testing::Test {
 protected:
  test::CliRun Run(const std::string& locale, std::vector<std::string> args) {
    args.insert(args.begin(), "--quiet");
    return RunCli(args, {"LC_ALL=" + locale, "RZ47_DEVICE=sim", "XDG_DATA_HOME=" + temp_ / "data",
                         "XDG_CONFIG_HOME=" + temp_ / "config"});
  }
  // The simulated gauge's archive read under `locale`, saved once per locale.
  std::string ReadUnder(const std::string& locale) {
    const std::string out = temp_ / ("read-" + locale + ".rz4");
    const test::CliRun run = Run(locale, {"read", "-o", out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return out;
  }
  TempFolder temp_;
};

TEST_F(CliAcrossLocales, MergeSortAndStatisticsReadAnArchiveFromAnyLocale) {
  std::map<std::string, std::string> archives;
  for (const std::string& writer : kLocales) archives[writer] = ReadUnder(writer);
  const test::CliRun reference = Run("C.UTF-8", {"stats", archives["C.UTF-8"], "--json"});
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  const int records = RowCount(Run("C.UTF-8", {"copy", archives["C.UTF-8"]}).out);
  ASSERT_GT(records, 100);

  for (const std::string& writer : kLocales) {
    for (const std::string& reader : kLocales) {
      SCOPED_TRACE("written under " + writer + ", read under " + reader);
      const std::string& archive = archives[writer];

      // The same records again: nothing to add.
      const std::string merged = temp_ / "merged.rz4";
      const test::CliRun merge = Run(reader, {"read", "--merge", archive, "-o", merged});
      ASSERT_EQ(merge.exitCode, 0) << merge.err;
      EXPECT_EQ(RowCount(Run(reader, {"copy", merged}).out), records);

      // Every typed column sorts.
      for (const char* column : {"1", "2", "6"}) {
        const test::CliRun sort = Run(reader, {"sort", archive, column, "asc", "-o", temp_ / "sorted.rz4"});
        EXPECT_EQ(sort.exitCode, 0) << "column " << column << ": " << sort.err;
      }

      // The figures do not depend on who reads; only the first/last texts do, which
      // are the archive's own.
      const test::CliRun stats = Run(reader, {"stats", archive, "--json"});
      ASSERT_EQ(stats.exitCode, 0) << stats.err;
      const test::CliRun statsInC = Run("C.UTF-8", {"stats", archive, "--json"});
      EXPECT_EQ(stats.out, statsInC.out);
      EXPECT_EQ(stats.out.find("\"n\":0,"), std::string::npos) << stats.out.substr(0, 400);
    }
  }
}

// What each locale writes: four-digit years, its own date order and decimal mark.
TEST_F(CliAcrossLocales, EachLocaleWritesItsOwnFormatWithTheCentury) {
  const std::map<std::string, std::pair<std::string, char>> expected = {
      {"C.UTF-8", {"yyyy-mm-dd", '.'}},   {"en_US.UTF-8", {"m/d/yyyy", '.'}},
      {"en_GB.UTF-8", {"dd/mm/yyyy", '.'}}, {"de_DE.UTF-8", {"dd.mm.yyyy", ','}},
      {"ru_RU.UTF-8", {"dd.mm.yyyy", ','}},
  };
  for (const auto& [locale, form] : expected) {
    SCOPED_TRACE(locale);
    const std::vector<std::string> row = FirstDataRow(Run(locale, {"copy", ReadUnder(locale)}).out);
    ASSERT_GE(row.size(), 8u);
    const std::string& date = row[2];
    const std::string& pattern = form.first;
    // Same separators in the same places, four year digits, no letters.
    std::string shape;
    for (char c : date) shape += (c >= '0' && c <= '9') ? '9' : c;
    std::string expectedShape;
    for (char c : pattern) expectedShape += (c == 'd' || c == 'm' || c == 'y') ? '9' : c;
    if (pattern.starts_with("m/d")) {
      // Month and day without leading zeros: only the separators and the year are fixed.
      EXPECT_EQ(std::count(date.begin(), date.end(), '/'), 2) << date;
      EXPECT_EQ(date.size() - date.rfind('/') - 1, 4u) << date;
    } else {
      EXPECT_EQ(shape, expectedShape) << date;
    }
    EXPECT_NE(row[6].find(form.second), std::string::npos) << row[6];
  }
}

}  // namespace
}  // namespace rz47
