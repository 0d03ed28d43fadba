// The HTML alternative of the clipboard copy: the same rows and columns as the texts
// of copy_text.h, as a table with one cell per grid cell and no alignment, so that a
// spreadsheet pastes every value into its own column whatever the lengths of the
// texts beside it. Row 0 of the grid, where a copy takes it, becomes heading cells.
// UTF-8, every text escaped. UI-free; UI thread (the grid's owner).
#pragma once

#include <string>

#include "table/grid_data.h"

namespace rz47 {

// Above this many rows a copy puts the text alone on the clipboard: the HTML of a
// million rows is some 135 MB (twice that as the clipboard's UTF-16) and takes half
// a second to build, for a paste no spreadsheet finishes in reasonable time.
inline constexpr int kMaxHtmlCopyRows = 100'000;

// Whether a copy of `rows` rows carries the HTML table too.
inline bool CopyOffersHtml(int rows) { return rows <= kMaxHtmlCopyRows; }

// Whole table, rows 0..last.
std::string BuildTableCopyHtml(const GridData& grid);
// The cells of `block` (inclusive, corners in any order); cells outside the table are
// empty, as in the block's text.
std::string BuildBlockCopyHtml(const GridData& grid, const GridRect& block);

}  // namespace rz47
