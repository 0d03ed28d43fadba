/*
 * Checks a CSV file with two outside tools that share no code with the writer. ReadCsvRecords has
 * read_csv.py parse the file and turns the lines it prints back into records.
 * ConvertCsvWithLibreOffice has soffice import the file and write an .xlsx workbook. Both build a
 * shell command from quoted arguments and run it through RunShellCommand. On a nonzero status they
 * add a gtest failure and return an empty result, so the calling test goes on with nothing to
 * compare.
 */
#include "csv_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "script_output.h"

namespace rz47::testing {

CsvRecords ReadCsvRecords(const std::filesystem::path& file, char separator) {
  // A tab is passed as the word "tab", and any other separator as its single character.
  const std::string command = "/usr/bin/python3 " + ShellQuote(RZ47_OUTPUT_TEST_DIR "/read_csv.py") + " " +
                              ShellQuote(file.string()) + " " + ShellQuote(separator == '\t' ? "tab" : std::string(1, separator));
  int status = 0;
  const std::string output = RunShellCommand(command, status);
  if (status != 0) {
    ADD_FAILURE() << "the csv reader refused " << file << ":\n" << output.substr(0, 4000);
    return {};
  }
  CsvRecords records;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields = SplitTabs(line);
    // Every line the script prints must start with the field "row". Any other line is reported and
    // skipped, so one stray line does not lose the records after it.
    if (fields.empty() || fields[0] != "row") {
      ADD_FAILURE() << "unexpected reader output: " << line;
      continue;
    }
    records.emplace_back();
    // Field 0 is the "row" marker, so the record's values are fields 1 onward, each unescaped.
    for (std::size_t i = 1; i < fields.size(); ++i) records.back().push_back(UnescapeField(fields[i]));
  }
  return records;
}

std::filesystem::path ConvertCsvWithLibreOffice(const std::filesystem::path& csv, char separator,
                                                const std::filesystem::path& scratch, int columns) {
  int status = 0;
  // soffice is looked up first, so a missing install gets its own message instead of a failed
  // conversion.
  RunShellCommand("command -v soffice", status);
  if (status != 0) {
    ADD_FAILURE() << "LibreOffice (soffice) is not installed; the CSV read-back needs it "
                     "(scripts/deps.sh installs libreoffice-calc-nogui)";
    return {};
  }
  // CSV import options: separator, quote character (34), UTF-8 (76), from line 1,
  // then every column's format as 2 (text), so that nothing is read as a number or
  // a date and the texts can be compared as they are.
  std::string options = "CSV:" + std::to_string(static_cast<int>(separator)) + ",34,76,1,";
  // Example: columns = 3 appends "1/2/2/2/3/2", so each of the three columns is imported as text.
  for (int col = 1; col <= columns; ++col) {
    if (col > 1) options += '/';
    options += std::to_string(col);
    options += "/2";
  }
  const std::filesystem::path out = scratch / "libreoffice";
  // UserInstallation points LibreOffice at a profile under `scratch` rather than the user's own
  // profile.
  const std::string command = "soffice --headless --norestore -env:UserInstallation=file://" +
                              (scratch / "profile").string() + " --infilter=" + ShellQuote(options) +
                              " --convert-to xlsx --outdir " + ShellQuote(out.string()) + " " + ShellQuote(csv.string());
  const std::string output = RunShellCommand(command, status);
  // soffice names the workbook after the input's stem, so "data.csv" becomes out/data.xlsx. The
  // existence check catches a run that exits with status 0 but writes no workbook.
  const std::filesystem::path workbook = out / (csv.stem().string() + ".xlsx");
  if (status != 0 || !std::filesystem::exists(workbook)) {
    ADD_FAILURE() << "LibreOffice did not convert " << csv << ":\n" << output.substr(0, 4000);
    return {};
  }
  return workbook;
}

}  // namespace rz47::testing
