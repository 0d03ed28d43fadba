// The .xlsx details a spreadsheet is strict about: column letters, the stored
// column width, and which sheet names it accepts.
#include <gtest/gtest.h>

#include "output/xlsx_package.h"
#include "output/xlsx_sheet_xml.h"

namespace rz47 {
namespace {

TEST(XlsxPartsTest, ColumnLettersRollOverLikeASpreadsheets) {
  const std::pair<int, const char*> cases[] = {{0, "A"},    {1, "B"},     {25, "Z"},     {26, "AA"},
                                               {51, "AZ"},  {52, "BA"},   {701, "ZZ"},   {702, "AAA"},
                                               {16383, "XFD"}};
  for (const auto& [column, name] : cases) EXPECT_EQ(XlsxColumnName(column), name) << column;
}

TEST(XlsxPartsTest, StoredWidthIsWhatASpreadsheetWritesForTheShownWidth) {
  // The default 8.43 digits is stored as 9.140625 in spreadsheets' own files; the
  // rest round to whole pixels the same way, and under one digit the padding
  // shrinks with the text.
  const std::pair<double, double> cases[] = {{8.43, 9.140625}, {4.71, 5.42578125}, {0.5, 0.85546875}};
  for (const auto& [shown, stored] : cases) EXPECT_DOUBLE_EQ(XlsxStoredColumnWidth(shown), stored) << shown;
}

TEST(XlsxPartsTest, SheetNamesASpreadsheetRefusesAreRefused) {
  const std::pair<const char*, bool> cases[] = {
      {"Архив измерений 1", true},
      {"Архив измерений 123456789012345", true},  // 31 characters in 46 bytes
      {"Архив измерений 1234567890123456", false},
      {"", false},
      {"a:b", false},
      {"a/b", false},
      {"a\\b", false},
      {"a?", false},
      {"a*", false},
      {"[a]", false},
      {"'a", false},
      {"a'", false},
      {"a'b", true},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidSheetName(name), valid) << name;
}

}  // namespace
}  // namespace rz47
