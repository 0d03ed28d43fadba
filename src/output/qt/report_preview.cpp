#include "output/qt/report_preview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "output/qt/report_pages.h"

namespace rz47 {
namespace {

// The dialog's default printer would be at screen resolution. The printer is made
// before the dialog and deleted after it.
struct ReportPrinter {
  QPrinter highResolutionPrinter{QPrinter::HighResolution};
};

class ReportPreviewDialog : private ReportPrinter, public QPrintPreviewDialog {
 public:
  explicit ReportPreviewDialog(QWidget* parent) : QPrintPreviewDialog(&highResolutionPrinter, parent) {}
};

}  // namespace

std::unique_ptr<QPrintPreviewDialog> CreateReportPreview(ReportPages& report, QWidget* parent) {
  // Printing from the preview goes to the printer (or PDF file) the user picks in
  // its print dialog, through the same printer and so in the same layout.
  std::unique_ptr<QPrintPreviewDialog> dialog = std::make_unique<ReportPreviewDialog>(parent);
  dialog->setObjectName(QStringLiteral("PrintPreview"));
  dialog->setWindowTitle(report.ReportTitle());
  QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, &report, [&report](QPrinter* printer) {
    printer->setDocName(report.ReportTitle());
    report.Paint(printer);
  });
  dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
  return dialog;
}

void ShowReportPreview(ReportPages& report, QWidget* parent) { CreateReportPreview(report, parent)->exec(); }

}  // namespace rz47
