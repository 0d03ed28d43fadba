/*
 * Renders the pages of a QPrintPreviewDialog to images and measures the dark pixels in them.
 * RenderPreviewPages shows the dialog and processes pending events so the preview builds its
 * scene. It takes the scene's top-level items as pages, ordered top to bottom and then left to
 * right. It renders each page's paper area into an image sized from the printer's page layout at
 * the given pixels per millimetre. InkBounds scans a region of such an image.
 */
#include "preview_pages.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <algorithm>

namespace rz47::testing {

std::vector<QImage> RenderPreviewPages(QPrintPreviewDialog& dialog, double pxPerMm) {
  if (!dialog.isVisible()) dialog.show();
  QApplication::processEvents();
  auto* view = dialog.findChild<QGraphicsView*>();
  if (view == nullptr || view->scene() == nullptr) return {};
  // The page items stand one under the other; each is drawn from its paper's corner.
  std::vector<QGraphicsItem*> pages;
  for (QGraphicsItem* item : view->scene()->items()) {
    // Only items without a parent count as pages; child items are drawn as part of their page.
    if (item->parentItem() == nullptr) pages.push_back(item);
  }
  std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
    return a->scenePos().y() != b->scenePos().y() ? a->scenePos().y() < b->scenePos().y()
                                                  : a->scenePos().x() < b->scenePos().x();
  });
  const QPrinter* printer = dialog.printer();
  const QPageLayout layout = printer->pageLayout();
  const QSizeF paperMm = layout.fullRect(QPageLayout::Millimeter).size();
  const QSize paperPixels = layout.fullRectPixels(printer->resolution()).size();
  std::vector<QImage> images;
  for (QGraphicsItem* page : pages) {
    // Example: A4 paper, 210 × 297 mm, at 4 px/mm gives an 840 × 1188 image.
    QImage image(qRound(paperMm.width() * pxPerMm), qRound(paperMm.height() * pxPerMm), QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The source is the paper's size in printer pixels, taken from the item's scene position.
    // Qt::IgnoreAspectRatio stretches it to the whole image even where rounding made the two sizes
    // differ slightly.
    const QRectF source(page->scenePos(), QSizeF(paperPixels));
    view->scene()->render(&painter, QRectF(image.rect()), source, Qt::IgnoreAspectRatio);
    painter.end();
    images.push_back(image);
  }
  return images;
}

QRect InkBounds(const QImage& image, const QRect& within) {
  QRect bounds;
  // The region is clipped to the image, so pixel() is only called on pixels inside it.
  const QRect area = within & image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      // A pixel with a grey level below 128 adds a 1×1 rectangle to the union. With no such pixel,
      // `bounds` stays null.
      if (qGray(image.pixel(x, y)) < 128) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace rz47::testing
