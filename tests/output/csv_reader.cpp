#include "csv_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace rz47::testing {
namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `command` through the shell; its standard output and error, and its status.
std::string Run(const std::string& command, int& status) {
  std::string output;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  std::array<char, 65536> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) output.append(buf.data(), n);
  status = ::pclose(pipe);
  return output;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

}  // namespace

CsvRecords ReadCsvRecords(const std::filesystem::path& file, char separator) {
  const std::string command = "/usr/bin/python3 " + Quote(RZ47_OUTPUT_TEST_DIR "/read_csv.py") + " " +
                              Quote(file.string()) + " " + Quote(separator == '\t' ? "tab" : std::string(1, separator));
  int status = 0;
  const std::string output = Run(command, status);
  if (status != 0) {
    ADD_FAILURE() << "the csv reader refused " << file << ":\n" << output.substr(0, 4000);
    return {};
  }
  CsvRecords records;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields = SplitTabs(line);
    if (fields.empty() || fields[0] != "row") {
      ADD_FAILURE() << "unexpected reader output: " << line;
      continue;
    }
    records.emplace_back();
    for (std::size_t i = 1; i < fields.size(); ++i) records.back().push_back(Unescape(fields[i]));
  }
  return records;
}

std::filesystem::path ConvertCsvWithLibreOffice(const std::filesystem::path& csv, char separator,
                                                const std::filesystem::path& scratch, int columns) {
  int status = 0;
  Run("command -v soffice", status);
  if (status != 0) {
    ADD_FAILURE() << "LibreOffice (soffice) is not installed; the CSV read-back needs it "
                     "(scripts/deps.sh installs libreoffice-calc-nogui)";
    return {};
  }
  // CSV import options: separator, quote character (34), UTF-8 (76), from line 1,
  // then every column's format as 2 (text), so that nothing is read as a number or
  // a date and the texts can be compared as they are.
  std::string options = "CSV:" + std::to_string(static_cast<int>(separator)) + ",34,76,1,";
  for (int col = 1; col <= columns; ++col) {
    if (col > 1) options += '/';
    options += std::to_string(col);
    options += "/2";
  }
  const std::filesystem::path out = scratch / "libreoffice";
  const std::string command = "soffice --headless --norestore -env:UserInstallation=file://" +
                              (scratch / "profile").string() + " --infilter=" + Quote(options) +
                              " --convert-to xlsx --outdir " + Quote(out.string()) + " " + Quote(csv.string());
  const std::string output = Run(command, status);
  const std::filesystem::path workbook = out / (csv.stem().string() + ".xlsx");
  if (status != 0 || !std::filesystem::exists(workbook)) {
    ADD_FAILURE() << "LibreOffice did not convert " << csv << ":\n" << output.substr(0, 4000);
    return {};
  }
  return workbook;
}

}  // namespace rz47::testing
