#include "output/qt/report_preview.h"

#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include "output/qt/report_pages.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

// The dialog's default printer would be at screen resolution. The printer is made
// before the dialog and deleted after it.
struct ReportPrinter {
  QPrinter highResolutionPrinter{QPrinter::HighResolution};
};

constexpr TextPair kStatisticsPageBox{"Страница статистики", "Statistics page"};

// The statistics page's check box at the end of the preview's tool bar; switching
// it repaints the pages.
void AddStatisticsPageBox(QPrintPreviewDialog& dialog, ReportPages& report) {
  auto* toolBar = dialog.findChild<QToolBar*>();
  auto* preview = dialog.findChild<QPrintPreviewWidget*>();
  if (toolBar == nullptr || preview == nullptr) return;
  auto* box = new QCheckBox(QText(kStatisticsPageBox, report.Lang()), toolBar);
  box->setObjectName(QStringLiteral("statisticsPageBox"));
  box->setChecked(report.StatisticsPage());
  toolBar->addSeparator();
  toolBar->addWidget(box);
  QObject::connect(box, &QCheckBox::toggled, preview, [&report, preview](bool on) {
    report.SetStatisticsPage(on);
    preview->updatePreview();
  });
}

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
    printer->setDocName(report.DocumentName());
    report.Paint(printer);
  });
  AddStatisticsPageBox(*dialog, report);
  dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
  return dialog;
}

void ShowReportPreview(ReportPages& report, QWidget* parent) { CreateReportPreview(report, parent)->exec(); }

}  // namespace rz47
