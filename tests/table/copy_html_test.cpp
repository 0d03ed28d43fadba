// The clipboard's HTML table read back by an independent HTML parser (Python's
// html.parser), as a spreadsheet pasting it would: one value per cell in the grid's
// columns, whatever the texts' lengths, markup characters and Cyrillic intact.
#include "table/copy_html.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "script_output.h"
#include "table/copy_text.h"

namespace rz47 {
namespace {

using test::MakeGrid;
using test::Row;

// What the parser found: the declared charsets and the rows, each cell as "th:TEXT"
// or "td:TEXT" (UTF-8).
struct PastedTable {
  std::vector<std::string> charsets;
  std::vector<Row> rows;
};

PastedTable Paste(const std::string& html) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("rz47-copy-html-" + std::to_string(::getpid()) + ".html");
  std::ofstream(file, std::ios::binary) << html;
  const std::string command = "/usr/bin/python3 '" RZ47_TABLE_TEST_DIR "/read_html_table.py' '" + file.string() + "'";
  PastedTable table;
  int status = 0;
  const std::string output = testing::RunShellCommand(command, status);
  EXPECT_EQ(status, 0) << command << "\n" << output;
  std::filesystem::remove(file);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields = testing::SplitTabs(line);
    if (fields.empty()) continue;
    if (fields[0] == "charset" && fields.size() == 2) table.charsets.push_back(fields[1]);
    if (fields[0] != "row") continue;
    Row row;
    for (std::size_t i = 1; i < fields.size(); ++i) row.push_back(testing::UnescapeField(fields[i]));
    table.rows.push_back(row);
  }
  return table;
}

// Rows on different materials, with texts that are markup in HTML.
GridData SampleGrid() {
  return MakeGrid({{"1", "12:30:05", "17.06.2014", "1", "2", "Бетон", "10,50", "1500"},
                   {"2", "08:15:00", "18.06.2014", "1", "3", "Газобетон D500", "9,75", "980"},
                   {"3", "08:16:00", "18.06.2014", "2", "1", "Газоблок <D500> & \"Ко\"", "125,00", "2600"},
                   {"4", "08:17:00", "18.06.2014", "2", "2", "Дуб 'Ок' «№1» &amp;", "", "1800"}},
                  0);
}

struct PasteCase {
  const char* name;
  GridRect block;
  std::vector<Row> cells;  // "th:" or "td:" and the text, UTF-8
};

class BlockPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(BlockPaste, GivesOneValuePerCell) {
  const PastedTable pasted = Paste(BuildBlockCopyHtml(SampleGrid(), GetParam().block));
  EXPECT_EQ(pasted.charsets, std::vector<std::string>{"utf-8"});
  EXPECT_EQ(pasted.rows, GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockPaste,
    ::testing::Values(
        PasteCase{"materials_thickness_speed",
                  {5, 1, 7, 4},
                  {{"td:Бетон", "td:10,50", "td:1500"},
                   {"td:Газобетон D500", "td:9,75", "td:980"},
                   {"td:Газоблок <D500> & \"Ко\"", "td:125,00", "td:2600"},
                   {"td:Дуб 'Ок' «№1» &amp;", "td:", "td:1800"}}},
        // The heading row inside a block heads its columns.
        PasteCase{"with_headings",
                  {4, 0, 6, 2},
                  {{"th:Номер", "th:Материал", "th:Толщина, мм"},
                   {"td:2", "td:Бетон", "td:10,50"},
                   {"td:3", "td:Газобетон D500", "td:9,75"}}},
        PasteCase{"reversed_corners",
                  {6, 4, 5, 3},
                  {{"td:Газоблок <D500> & \"Ко\"", "td:125,00"}, {"td:Дуб 'Ок' «№1» &amp;", "td:"}}},
        // Cells past the table are empty, as in the text.
        PasteCase{"past_the_edges", {7, 4, 8, 5}, {{"td:1800", "td:"}, {"td:", "td:"}}},
        PasteCase{"single_cell", {1, 2, 1, 2}, {{"td:08:15:00"}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TablePaste, EveryCellInItsColumnWithTheHeadingsOnTop) {
  const GridData grid = SampleGrid();
  const PastedTable pasted = Paste(BuildTableCopyHtml(grid));
  EXPECT_EQ(pasted.charsets, std::vector<std::string>{"utf-8"});
  std::vector<Row> expected;
  for (const Row& row : test::AllCells(grid)) {
    Row cells;
    for (const std::string& cell : row) cells.push_back((expected.empty() ? "th:" : "td:") + cell);
    expected.push_back(cells);
  }
  EXPECT_EQ(pasted.rows, expected);
}

// The fault the HTML table is for: in the text, alignment TABs put a thickness into a
// different TAB-separated field on rows with materials of different lengths; pasted
// from HTML, each thickness is in the same column.
TEST(TablePaste, ThicknessStaysInOneColumnWhereTheTextShiftsIt) {
  const GridData grid = SampleGrid();
  const GridRect block{5, 1, 6, 2};
  const std::string text = Cp1251ToUtf8(BuildBlockCopyText(grid, block, 0));
  const std::vector<std::string> row1 = testing::SplitTabs(text.substr(0, text.find("\r\n")));
  const std::vector<std::string> row2 = testing::SplitTabs(text.substr(text.find("\r\n") + 2));
  ASSERT_GE(row1.size(), 3u);
  ASSERT_GE(row2.size(), 2u);
  EXPECT_EQ(row1[2], "10,50");  // "Бетон", an alignment TAB, then the thickness
  EXPECT_EQ(row2[1], "9,75");   // the longer name takes no alignment TAB
  const PastedTable pasted = Paste(BuildBlockCopyHtml(grid, block));
  ASSERT_EQ(pasted.rows.size(), 2u);
  EXPECT_EQ(pasted.rows[0], (Row{"td:Бетон", "td:10,50"}));
  EXPECT_EQ(pasted.rows[1], (Row{"td:Газобетон D500", "td:9,75"}));
}

}  // namespace
}  // namespace rz47
