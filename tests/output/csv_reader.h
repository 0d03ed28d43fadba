// Runs tests/output/read_csv.py (Python's csv module: a reader that shares no code
// with ours) and returns the records it read. A file the reader refuses (no
// byte-order mark, a malformed quote) fails the calling test with its output.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rz47::testing {

using CsvRecords = std::vector<std::vector<std::string>>;  // UTF-8 fields, record by record

CsvRecords ReadCsvRecords(const std::filesystem::path& file, char separator);

// Converts `csv` with LibreOffice (soffice --headless, a profile of its own in
// `scratch`) into an .xlsx workbook in `scratch`, every column imported as text, and
// returns the workbook's path. Fails the calling test, and returns an empty path,
// when LibreOffice is missing or the conversion fails.
std::filesystem::path ConvertCsvWithLibreOffice(const std::filesystem::path& csv, char separator,
                                                const std::filesystem::path& scratch, int columns);

}  // namespace rz47::testing
