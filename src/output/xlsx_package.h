// The parts of an .xlsx package around its worksheets: content types,
// relationships, the workbook with its sheet names, the styles and the document
// properties. Worksheet k (from 1) is the part "xl/worksheets/sheetk.xml".
//
// The styles hold two cell formats: 0 the default, 1 centred, which every cell
// the export writes uses. No theme part: the font is named directly.
// Pure functions; any thread.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace rz47 {

std::string XlsxWorksheetPartName(std::size_t sheetNumber);  // from 1

std::string XlsxContentTypes(std::size_t sheetCount);
std::string XlsxPackageRelationships();
// `sheetNames` in UTF-8, in tab order.
std::string XlsxWorkbook(const std::vector<std::string>& sheetNames);
std::string XlsxWorkbookRelationships(std::size_t sheetCount);
std::string XlsxStyles();
std::string XlsxCoreProperties(std::time_t created);
std::string XlsxAppProperties();

// Whether a spreadsheet accepts `utf8` as a sheet name: 1 to 31 characters, none
// of : \ / ? * [ ], not starting or ending with an apostrophe.
bool IsValidSheetName(const std::string& utf8);

}  // namespace rz47
