#include "output/xlsx_sheet_xml.h"

#include <array>
#include <charconv>
#include <cmath>

#include "output/workbook_layout.h"
#include "platform/cp1251.h"

namespace rz47 {
namespace {

constexpr std::size_t kFlushAt = 256 * 1024;
constexpr double kDigitPixels = 7;
constexpr double kPaddingPixels = 5;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The control characters XML cannot carry (all but tab and line feed; also the
// carriage return, which an XML reader would turn into a line feed).
bool IsEscapedControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n'; }

// True when the text written for `text` would read "_xHHHH_" (hex digits in either
// case) from `at` on: the form in which a workbook stores a character XML cannot
// carry, and which readers decode wherever it appears. The closing underscore may
// be the text's own or the first of an escaped control character's "_x00HH_".
bool StartsEscapeForm(std::string_view text, std::size_t at) {
  constexpr std::size_t kLength = 7;
  if (text.size() - at < kLength || text[at] != '_' || text[at + 1] != 'x') return false;
  if (text[at + 6] != '_' && !IsEscapedControl(text[at + 6])) return false;
  return IsHexDigit(text[at + 2]) && IsHexDigit(text[at + 3]) && IsHexDigit(text[at + 4]) && IsHexDigit(text[at + 5]);
}

// What each Windows-1251 byte becomes inside a cell's text, built once.
struct CellTextTable {
  std::array<std::array<char, 8>, 256> bytes{};
  std::array<unsigned char, 256> length{};
  CellTextTable() {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < 256; ++i) {
      std::string form;
      if (i == '&') {
        form = "&amp;";
      } else if (i == '<') {
        form = "&lt;";
      } else if (i == '>') {
        form = "&gt;";
      } else if (IsEscapedControl(static_cast<char>(i))) {
        form = std::string("_x00") + kHex[i >> 4] + kHex[i & 15] + '_';
      } else {
        form = Cp1251ToUtf8(std::string(1, static_cast<char>(i)));
      }
      length[i] = static_cast<unsigned char>(form.size());
      std::copy(form.begin(), form.end(), bytes[i].begin());
    }
  }
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void AppendNumber(double value, std::string& out) {
  std::array<char, 32> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), result.ptr);
}

void AppendInt(int value, std::string& out) {
  std::array<char, 16> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), result.ptr);
}

constexpr std::string_view kWorksheetStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
// The page margins spreadsheets default to, in inches.
constexpr std::string_view kWorksheetEnd =
    "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
    "footer=\"0.3\"/></worksheet>";

}  // namespace

std::string XlsxColumnName(int column) {
  std::string name;
  for (int n = column + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

double XlsxStoredColumnWidth(double width) {
  // A worksheet stores whole pixels (text and padding) over the digit width, in
  // 1/256 steps; under one digit the padding shrinks with the text.
  const double pixels = width < 1 ? std::floor(width * (kDigitPixels + kPaddingPixels) + 0.5)
                                  : std::floor(width * kDigitPixels + 0.5) + kPaddingPixels;
  return std::floor(pixels / kDigitPixels * 256.0) / 256.0;
}

void AppendXlsxText(std::string_view cp1251, std::string& out) {
  static const CellTextTable table;
  static constexpr std::string_view kEscapedUnderscore = "_x005F_";
  for (std::size_t i = 0; i < cp1251.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp1251[i]);
    if (b == '_' && StartsEscapeForm(cp1251, i)) {
      out.append(kEscapedUnderscore);
      continue;
    }
    out.append(table.bytes[b].data(), table.length[b]);
  }
}

XlsxSheetXml::XlsxSheetXml(ZipWriter& zip, const XlsxSheetHeader& header) : zip_(zip) {
  buffer_.reserve(kFlushAt + 4096);
  buffer_.append(kWorksheetStart);
  buffer_.append("<dimension ref=\"A1");
  if (header.lastRow >= 0 && header.lastColumn >= 0 && (header.lastRow > 0 || header.lastColumn > 0)) {
    buffer_.append(":").append(XlsxColumnName(header.lastColumn));
    AppendInt(header.lastRow + 1, buffer_);
  }
  buffer_.append("\"/><sheetViews><sheetView ");
  if (header.selected) buffer_.append("tabSelected=\"1\" ");
  buffer_.append("workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>");
  if (!header.widths.empty()) {
    buffer_.append("<cols>");
    for (std::size_t c = 0; c < header.widths.size(); ++c) {
      buffer_.append("<col min=\"");
      AppendInt(static_cast<int>(c) + 1, buffer_);
      buffer_.append("\" max=\"");
      AppendInt(static_cast<int>(c) + 1, buffer_);
      buffer_.append("\" width=\"");
      AppendNumber(XlsxStoredColumnWidth(header.widths[c]), buffer_);
      buffer_.append(header.widths[c] == kDefaultSheetColumnWidth ? "\"/>" : "\" customWidth=\"1\"/>");
    }
    buffer_.append("</cols>");
  }
  buffer_.append("<sheetData>");
}

void XlsxSheetXml::BeginRow(int row) {
  rowNumber_.clear();
  AppendInt(row + 1, rowNumber_);
  buffer_.append("<row r=\"").append(rowNumber_).append("\">");
}

void XlsxSheetXml::CellStart(int column) {
  while (columnNames_.size() <= static_cast<std::size_t>(column)) {
    columnNames_.push_back(XlsxColumnName(static_cast<int>(columnNames_.size())));
  }
  buffer_.append("<c r=\"").append(columnNames_[static_cast<std::size_t>(column)]).append(rowNumber_);
}

bool XlsxSheetXml::TextCell(int column, std::string_view cp1251) {
  // One Windows-1251 byte is one character.
  if (cp1251.size() > kXlsxMaxCellCharacters) return false;
  CellStart(column);
  // A reader may drop whitespace at either end unless told to keep it.
  const bool keepSpaces = !cp1251.empty() && (IsXmlSpace(cp1251.front()) || IsXmlSpace(cp1251.back()));
  buffer_.append(keepSpaces ? "\" s=\"1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                            : "\" s=\"1\" t=\"inlineStr\"><is><t>");
  AppendXlsxText(cp1251, buffer_);
  buffer_.append("</t></is></c>");
  return true;
}

void XlsxSheetXml::NumberCell(int column, double value, int style) {
  CellStart(column);
  buffer_.append("\" s=\"");
  AppendInt(style, buffer_);
  buffer_.append("\"><v>");
  AppendNumber(value, buffer_);
  buffer_.append("</v></c>");
}

void XlsxSheetXml::EndRow() {
  buffer_.append("</row>");
  FlushIfFull();
}

void XlsxSheetXml::FlushIfFull() {
  if (buffer_.size() < kFlushAt) return;
  zip_.Write(buffer_);
  buffer_.clear();
}

bool XlsxSheetXml::Finish() {
  buffer_.append(kWorksheetEnd);
  zip_.Write(buffer_);
  buffer_.clear();
  return zip_.Ok();
}

}  // namespace rz47
