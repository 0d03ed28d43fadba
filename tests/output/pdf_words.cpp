/*
 * Runs poppler's pdftotext and pdfinfo through popen and parses what they print. ReadPdfPages cuts
 * the -bbox XML into page sections and pulls each word's box and text out with a regex. It then
 * sorts the words into reading order and groups them into PdfLine objects by their y.
 * PdfLine::Words and Monospaced turn a line back into text, and ReadPdfTitle picks the Title field
 * out of pdfinfo's listing. When either tool fails, the function adds a gtest failure and returns
 * an empty result.
 */
#include "pdf_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string_view>

namespace rz47::testing {
namespace {

// Decodes the five XML entities. "&amp;" goes last so that an escaped "&amp;lt;" ends up as the
// text "&lt;" rather than "<". Each search resumes one past the spot just replaced, so a
// replacement is not scanned again.
std::string Unescape(std::string s) {
  static const std::array<std::pair<const char*, const char*>, 5> kEntities{
      {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}};
  for (const auto& [entity, text] : kEntities) {
    for (std::size_t at = s.find(entity); at != std::string::npos; at = s.find(entity, at + 1)) {
      s.replace(at, std::strlen(entity), text);
    }
  }
  return s;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). "Бетон" is 10 bytes but 5
// characters, and counting characters keeps Monospaced's columns aligned.
std::size_t Utf8Length(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string PdfLine::Words() const {
  std::string out;
  for (const PdfWord& w : words) out += (out.empty() ? "" : " ") + w.text;
  return out;
}

std::string PdfLine::Monospaced(double x0, double advance) const {
  std::string out;
  std::size_t column = 0;
  for (const PdfWord& w : words) {
    // Example: with x0 = 50 and advance = 6, a word at x = 80 goes to column 5. A word that rounds
    // to a column already passed gets no blanks and follows straight on.
    const auto at = static_cast<std::size_t>(std::lround((w.x - x0) / advance));
    if (at > column) out.append(at - column, ' ');
    column = std::max(column, at);
    out += w.text;
    column += Utf8Length(w.text);
  }
  return out;
}

namespace {

// A coordinate as poppler writes it, with a decimal point whatever the locale (a
// Russian locale's decimal comma would cut std::stod short at the point).
double Coordinate(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::vector<PdfPage> ReadPdfPages(const std::filesystem::path& file) {
  // 2>&1 sends pdftotext's error messages into `xml`, so the failure report can show them.
  const std::string command = "pdftotext -bbox '" + file.string() + "' - 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string xml;
  std::array<char, 65536> buf;
  std::size_t n;
  while (pipe != nullptr && (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) xml.append(buf.data(), n);
  // A nonzero pclose status means pdftotext failed, and whatever it printed is reported.
  if (pipe == nullptr || ::pclose(pipe) != 0) {
    ADD_FAILURE() << "pdftotext failed: " << xml.substr(0, 2000);
    return {};
  }
  std::vector<PdfPage> pages;
  // The pattern expects the attributes in the order xMin, yMin, xMax; [^>]* skips the rest of the
  // tag.
  static const std::regex kWord(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  std::size_t at = 0;
  for (;;) {
    const std::size_t page = xml.find("<page ", at);
    if (page == std::string::npos) break;
    const std::size_t end = xml.find("</page>", page);
    const std::string body = xml.substr(page, end - page);
    at = end;
    std::vector<PdfWord> words;
    for (std::sregex_iterator it(body.begin(), body.end(), kWord), last; it != last; ++it) {
      // The braces follow PdfWord's field order: x, y, text, right.
      words.push_back({Coordinate((*it)[1]), Coordinate((*it)[2]), Unescape((*it)[4]), Coordinate((*it)[3])});
    }
    // Words whose y values differ by at most 0.5 pt count as the same line and are ordered by x;
    // all others are ordered by y.
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
      return std::abs(a.y - b.y) > 0.5 ? a.y < b.y : a.x < b.x;
    });
    PdfPage result;
    for (const PdfWord& w : words) {
      // A new line starts when a word's y is more than 0.5 pt from the current line's y, which is
      // the y of that line's first word.
      if (result.lines.empty() || std::abs(result.lines.back().y - w.y) > 0.5) result.lines.push_back({w.y, {}});
      result.lines.back().words.push_back(w);
    }
    pages.push_back(std::move(result));
  }
  return pages;
}

std::string ReadPdfTitle(const std::filesystem::path& file) {
  const std::string command = "pdfinfo -enc UTF-8 '" + file.string() + "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string info;
  std::array<char, 4096> buf;
  std::size_t n;
  while (pipe != nullptr && (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) info.append(buf.data(), n);
  if (pipe == nullptr || ::pclose(pipe) != 0) {
    ADD_FAILURE() << "pdfinfo failed: " << info.substr(0, 2000);
    return {};
  }
  // "Title:          the title", the value after the blanks that align it.
  constexpr std::string_view kKey = "Title:";
  // Walks pdfinfo's output line by line. The last line may lack a newline.
  for (std::size_t start = 0; start < info.size();) {
    std::size_t end = info.find('\n', start);
    if (end == std::string::npos) end = info.size();
    const std::string_view line(info.data() + start, end - start);
    if (line.starts_with(kKey)) {
      // The blanks after "Title:" are skipped, so a Title line with no value gives an empty
      // string.
      const std::size_t value = line.find_first_not_of(' ', kKey.size());
      return value == std::string_view::npos ? std::string() : std::string(line.substr(value));
    }
    start = end + 1;
  }
  return {};
}

}  // namespace rz47::testing
