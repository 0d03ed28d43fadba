// output_report_docs OUTDIR: renders the demo report for the README: OUTDIR/report-demo.pdf,
// OUTDIR/screenshots/print-preview.png (the preview window as it opens) and
// OUTDIR/screenshots/print-preview-long-names.png (the page's top at the width of the
// window, over a table with material names of 20 characters).
#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <cstdio>

#include "output/qt/report_pages.h"
#include "output/qt/report_preview.h"
#include "platform/format_settings.h"
#include "sample_tables.h"

namespace {

// Grabs the preview of `report` at a desktop's size; offscreen there is no window
// manager to maximise it.
bool SavePreview(rz47::ReportPages& report, bool fitToWidth, const QString& png) {
  std::unique_ptr<QPrintPreviewDialog> preview = rz47::CreateReportPreview(report, nullptr);
  preview->setWindowState(Qt::WindowNoState);
  preview->resize(1280, 800);
  preview->show();
  QApplication::processEvents();
  if (fitToWidth) {
    if (auto* pages = preview->findChild<QPrintPreviewWidget*>()) pages->fitToWidth();
    QApplication::processEvents();
  }
  if (!preview->grab().save(png)) return std::fprintf(stderr, "cannot write %s\n", qPrintable(png)), false;
  std::printf("%s\n", qPrintable(png));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
  out.mkpath(QStringLiteral("screenshots"));
  rz47::SetFormatSettings(rz47::MakeFormatSettings("dd.MM.yyyy", ',', "hh:mm:ss"));

  const rz47::GridData grid = rz47::testing::MakeMeasurementGrid(150, 0);
  rz47::ReportPages report(grid, rz47::testing::Cp("Архив измерений "), 0, {{2024, 6, 14}, {10, 42, 5}, 0});
  const QString pdf = out.filePath(QStringLiteral("report-demo.pdf"));
  if (!report.PrintToPdf(pdf)) return std::fprintf(stderr, "cannot write %s\n", qPrintable(pdf)), 1;
  std::printf("%s\n", qPrintable(pdf));

  if (!SavePreview(report, false, out.filePath(QStringLiteral("screenshots/print-preview.png")))) return 1;

  rz47::GridData longNames = rz47::testing::MakeMeasurementGrid(150, 0);
  for (int row = 2; row < longNames.RowCount(); row += 3) {
    longNames.SetCell(5, row, rz47::testing::Cp("Керамзитобетон М-500"));
  }
  rz47::ReportPages longReport(longNames, rz47::testing::Cp("Архив измерений "), 0, {{2024, 6, 14}, {10, 42, 5}, 0});
  if (!SavePreview(longReport, true, out.filePath(QStringLiteral("screenshots/print-preview-long-names.png")))) {
    return 1;
  }
  return 0;
}
