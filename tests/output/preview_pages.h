// The pages of a print preview as the user sees them: the preview's own page items
// (the paper, the recorded page drawn on it, the margins washed out) rendered into
// images of the whole paper at a chosen scale, first page first.
#pragma once

#include <QImage>
#include <vector>

class QPrintPreviewDialog;

namespace rz47::testing {

// Shows the dialog if it is not shown yet and renders each page at `pxPerMm`.
std::vector<QImage> RenderPreviewPages(QPrintPreviewDialog& dialog, double pxPerMm);

// The extent of the ink in `image` (pixels darker than mid grey; washed-out text in
// a margin is lighter), or a null rectangle on a blank image.
QRect InkBounds(const QImage& image, const QRect& within);

}  // namespace rz47::testing
