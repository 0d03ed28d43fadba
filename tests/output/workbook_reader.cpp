/*
 * Runs the Python reader script through the shell with a mode word and arguments, and turns the
 * tab-separated lines it prints into the structs the tests compare. Each mode prints its own
 * record kinds: "sheet" and "cell", "col", "number" or "entry" lines. Any line of another shape
 * fails the test, but parsing goes on. A nonzero exit status also fails the test, yet the output
 * is still parsed. TempFolder makes a uniquely named folder under the system temp directory and
 * removes it, with all it holds, when destroyed.
 */
#include "workbook_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "script_output.h"

namespace rz47::testing {
namespace {

// Runs the script and returns its standard output; errors fail the test.
std::string RunReader(const std::vector<std::string>& args) {
  std::string command = "/usr/bin/python3 ";
  command += ShellQuote(RZ47_OUTPUT_TEST_DIR "/read_workbook.py");
  for (const std::string& a : args) {
    command += ' ';
    command += ShellQuote(a);
  }
  int status = 0;
  const std::string output = RunShellCommand(command, status);
  // At most 4000 characters of the output go into the failure message.
  if (status != 0) ADD_FAILURE() << "reader failed: " << command << "\n" << output.substr(0, 4000);
  return output;
}

std::vector<ReadSheet> ParseSheets(const std::string& output) {
  std::vector<ReadSheet> sheets;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    // A tag is accepted only with its exact field count: "sheet", name, rows, cols.
    if (f[0] == "sheet" && f.size() == 4) {
      sheets.push_back({f[1], std::stoi(f[2]), std::stoi(f[3]), {}});
    } else if (f[0] == "cell" && f.size() == 7 && !sheets.empty()) {
      // A value may itself hold no tabs (they are escaped), so f has 7 fields.
      sheets.back().cells.push_back({std::stoi(f[1]), std::stoi(f[2]), f[3], f[4] == "1", UnescapeField(f[5]), f[6]});
    } else {
      ADD_FAILURE() << "unexpected reader line: " << line;
    }
  }
  return sheets;
}

}  // namespace

std::vector<ReadSheet> ReadWorkbookCells(const std::filesystem::path& file) {
  return ParseSheets(RunReader({"cells", file.string()}));
}

std::vector<ReadSheet> ReadWorkbookSummary(const std::filesystem::path& file) {
  return ParseSheets(RunReader({"summary", file.string()}));
}

std::vector<ReadColumns> ReadWorkbookColumns(const std::filesystem::path& file, int count) {
  std::vector<ReadColumns> sheets;
  std::istringstream in(RunReader({"columns", file.string(), std::to_string(count)}));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    if (f[0] == "sheet" && f.size() == 2) {
      sheets.push_back({f[1], {}});
    } else if (f[0] == "col" && f.size() == 4 && !sheets.empty()) {
      ReadColumn col;
      // "none" in the width field means the workbook says nothing of the column; width then stays
      // 0, so tests check present first.
      col.present = f[2] != "none";
      col.width = col.present ? std::stod(f[2]) : 0.0;
      col.centred = f[3] == "1";
      sheets.back().columns.push_back(col);
    } else {
      ADD_FAILURE() << "unexpected reader line: " << line;
    }
  }
  return sheets;
}

std::vector<std::string> ReadXlsxPackageNumbers(const std::filesystem::path& file) {
  std::vector<std::string> numbers;
  std::istringstream in(RunReader({"numbers", file.string()}));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    if (f[0] == "number" && f.size() == 3) {
      // Only the third field, the number as written, is kept.
      numbers.push_back(f[2]);
    } else {
      ADD_FAILURE() << "unexpected reader line: " << line;
    }
  }
  return numbers;
}

std::vector<ReadZipEntry> ReadZipEntries(const std::filesystem::path& file) {
  std::vector<ReadZipEntry> entries;
  std::istringstream in(RunReader({"zip", file.string()}));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    if (f[0] == "entry" && f.size() == 5) {
      // Fields: name, compression method, size, and the CRC as hex text.
      entries.push_back({f[1], std::stoi(f[2]), static_cast<std::size_t>(std::stoull(f[3])), f[4]});
    } else {
      ADD_FAILURE() << "zip reader: " << line;
    }
  }
  return entries;
}

std::string ReadCompoundStream(const std::filesystem::path& file, const std::string& name) {
  // The script writes the stream to a file beside the workbook, named with ".stream" appended; it
  // is read, then removed. If the script wrote nothing, the result is empty.
  const std::filesystem::path target = file.string() + ".stream";
  RunReader({"stream", file.string(), name, target.string()});
  std::ifstream in(target, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(target);
  return bytes;
}

TempFolder::TempFolder() {
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "rz47-output-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Files() const {
  std::vector<std::string> names;
  // Directory order is unspecified, so the names are sorted before tests compare them with a fixed
  // list; subfolders are listed too.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rz47::testing
