#include "table/copy_html.h"

#include <algorithm>
#include <string_view>

#include "platform/cp1251.h"

namespace rz47 {
namespace {

constexpr std::string_view kDocumentStart =
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n</head>\r\n<body>\r\n<table>\r\n";
constexpr std::string_view kDocumentEnd = "</table>\r\n</body>\r\n</html>\r\n";

// `utf8` as HTML text. Only markup characters and quotes become references: a
// numeric reference to a control character is read back as another character or none
// (&#152; as a tilde), while the raw character passes through.
void AppendEscaped(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

void AppendRow(std::string& out, const GridData& grid, int row, int left, int right) {
  // The grid's heading row keeps its role in the spreadsheet: it heads the columns.
  const std::string_view tag = row == 0 ? "th" : "td";
  out += "<tr>";
  for (int col = left; col <= right; ++col) {
    out += '<';
    out += tag;
    out += '>';
    AppendEscaped(out, Cp1251ToUtf8(grid.Cell(col, row)));
    out += "</";
    out += tag;
    out += '>';
  }
  out += "</tr>\r\n";
}

std::string BuildHtml(const GridData& grid, int left, int top, int right, int bottom) {
  std::string out(kDocumentStart);
  for (int row = top; row <= bottom; ++row) AppendRow(out, grid, row, left, right);
  out += kDocumentEnd;
  return out;
}

}  // namespace

std::string BuildTableCopyHtml(const GridData& grid) {
  return BuildHtml(grid, 0, 0, grid.ColCount() - 1, grid.RowCount() - 1);
}

std::string BuildBlockCopyHtml(const GridData& grid, const GridRect& block) {
  return BuildHtml(grid, std::min(block.left, block.right), std::min(block.top, block.bottom),
                   std::max(block.left, block.right), std::max(block.top, block.bottom));
}

}  // namespace rz47
