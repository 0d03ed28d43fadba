// The parts of an .xlsx package around its worksheets: content types,
// relationships, the workbook with its sheet names, the styles and the document
// properties. Worksheet k (from 1) is the part "xl/worksheets/sheetk.xml".
//
// The styles hold the default cell format 0, then one centred cell format per
// number format of the export's cells (see output/cell_types.h): cell format 1 + k
// shows number format k, and 1 (General) carries the texts. No theme part: the font
// is named directly.
// Pure functions; any thread.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "output/cell_types.h"

namespace rz47 {

std::string XlsxWorksheetPartName(std::size_t sheetNumber);  // from 1

std::string XlsxContentTypes(std::size_t sheetCount);
std::string XlsxPackageRelationships();
// `sheetNames` in UTF-8, in tab order.
std::string XlsxWorkbook(const std::vector<std::string>& sheetNames);
std::string XlsxWorkbookRelationships(std::size_t sheetCount);
std::string XlsxStyles(const std::vector<NumberFormat>& numberFormats);
std::string XlsxCoreProperties(std::time_t created);
std::string XlsxAppProperties();

// Whether a spreadsheet accepts `utf8` as a sheet name: 1 to 31 characters, none
// of : \ / ? * [ ], not starting or ending with an apostrophe.
bool IsValidSheetName(const std::string& utf8);

}  // namespace rz47
