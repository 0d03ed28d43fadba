// The print preview of a report (Qt PrintSupport and Widgets), kept apart from the
// report's pages so that rz47cli, which only renders PDF files, loads neither.
// GUI thread.
#pragma once

#include <memory>

class QPrintPreviewDialog;
class QWidget;

namespace rz47 {

class ReportPages;

// The print preview of `report`, not yet shown: maximised, titled with the report
// title, painting its pages from `report` (which must outlive it) into a printer of
// its own at the report's resolution, so the preview, paper printed from it and a
// PDF file share one layout. The print job (and a PDF printed from the preview)
// takes the report's document name. Its tool bar ends with the check box "Страница
// статистики" / "Statistics page", which switches the report's statistics page.
std::unique_ptr<QPrintPreviewDialog> CreateReportPreview(ReportPages& report, QWidget* parent);
// Shows the modal print preview; returns when it is closed.
void ShowReportPreview(ReportPages& report, QWidget* parent);

}  // namespace rz47
