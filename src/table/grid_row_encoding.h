// How GridData stores a row: its cells in column order, each as a length (7 bits a
// byte, low bits first, high bit set on all but the last byte) followed by the text
// bytes. Trailing empty cells may be missing. Shared by the grid and its snapshots.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace rz47::grid_rows {

inline std::size_t ReadLength(std::string_view row, std::size_t& at) {
  std::size_t length = 0;
  int shift = 0;
  while (at < row.size()) {
    auto byte = static_cast<unsigned char>(row[at++]);
    length |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
    shift += 7;
  }
  return length;
}

inline std::string_view CellOf(std::string_view row, int col) {
  std::size_t at = 0;
  for (int c = 0; at < row.size(); ++c) {
    std::size_t length = ReadLength(row, at);
    if (c == col) return row.substr(at, length);
    at += length;
  }
  return {};
}

// `cells` becomes `colCount` views, empty ones included.
inline void DecodeInto(std::string_view row, int colCount, std::vector<std::string_view>& cells) {
  cells.assign(static_cast<std::size_t>(colCount), std::string_view());
  std::size_t at = 0;
  for (std::size_t c = 0; at < row.size() && c < cells.size(); ++c) {
    std::size_t length = ReadLength(row, at);
    cells[c] = row.substr(at, length);
    at += length;
  }
}

}  // namespace rz47::grid_rows
