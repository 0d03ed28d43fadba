// MainWindow: spreadsheet export and the printed report.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <QTimer>
#include <atomic>
#include <thread>

#include "app/main_window.h"
#include "app/main_texts.h"
#include "app/message_boxes.h"
#include "app/output_guard_texts.h"
#include "archive/file_commands.h"
#include "output/qt/report_pages.h"
#include "output/qt/report_preview.h"
#include "platform/message_box.h"
#include "platform/cp1251.h"
#include "platform/file_identity.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

// "Name|pattern|Name|pattern" as the dialog's "Name (pattern)" entries.
QStringList NameFilters(const char* filter) {
  const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + ')';
  return filters;
}

// A name typed without an extension gets the one of the selected type; under
// "All Files" it stays as typed.
QString DefaultSuffixForType(int type) {
  return type > 0 && type < kExportTypeCount ? QString::fromLatin1(ExtensionForType(type) + 1) : QString();
}

ExportResult ExportWithProgress(QWidget* parent, const GridData& grid, const std::string& prefix,
                                const std::filesystem::path& file, const ExportOptions& options, int lang) {
  std::atomic<int> permille{0};
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  ExportResult result;
  QProgressDialog progress(parent);
  progress.setObjectName(QStringLiteral("ExportProgress"));
  progress.setWindowTitle(QText(texts::kSaveExel, lang));
  progress.setLabelText(QFile::decodeName(file.filename().c_str()));
  progress.setCancelButtonText(ToQString(ButtonCaptions(lang).Cancel));
  progress.setRange(0, 1000);
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.setMinimumDuration(0);
  progress.setWindowModality(Qt::WindowModal);

  std::thread worker([&] {
    try {
      result = ExportWorkbook(
          grid, prefix, file,
          [&](int value) {
            permille.store(value);
            return !cancel.load();
          },
          options);
    } catch (...) {
      result = {ExportStatus::Failed, "unexpected error"};
    }
    done.store(true);
  });
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    progress.setValue(permille.load());
    if (done.load()) loop.quit();
  });
  // The worker stops within a row; waiting for it here, without running events,
  // keeps the table untouched until it has let go.
  QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
    cancel.store(true);
    loop.quit();
  });
  progress.show();
  poll.start();
  loop.exec();
  worker.join();
  return result;
}

// An export or a report written over the archive open in the window would destroy
// the table's own file: refused, with a message, before anything is written.
bool RefusedOverOpenArchive(const std::string& output, const std::string& archive, int lang) {
  if (archive.empty() || !WouldReplaceFile(output, archive)) return false;
  ShowMessageBox(Text(output_guard_texts::kOverOpenArchive, lang) + "\n" + Utf8ToCp1251(output) + "\n" +
                     Text(output_guard_texts::kChooseAnotherName, lang),
                 Text(texts::kWarning, lang), kMbStopOk, lang);
  return true;
}

// The preview paints the report into whatever its print dialog chose; a PDF file
// named like the open archive is refused before the report is painted into it, so
// the file is never opened for writing.
void GuardPdfOutput(QPrintPreviewDialog& preview, ReportPages& report, const std::string& archive, int lang) {
  QObject::disconnect(&preview, &QPrintPreviewDialog::paintRequested, &report, nullptr);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &report, [&report, archive, lang](QPrinter* printer) {
    const QString target = printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    if (!target.isEmpty() && RefusedOverOpenArchive(QFile::encodeName(target).toStdString(), archive, lang)) return;
    printer->setDocName(report.DocumentName());
    report.Paint(printer);
  });
}

// The widget dialog's name field (the dialog's own object name).
QLineEdit* ExportDialogNameEdit(QFileDialog* dialog) {
  return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

}  // namespace

void MainWindow::PrepareExportDialog() {
  if (saveDialog1Prepared_) return;
  saveDialog1Prepared_ = true;
  exportDialog->setNameFilters(NameFilters(kExportFilter));
  // Replacing an existing workbook is confirmed by the dialog's own question.
  exportDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
  // On a type change the dialog swaps the typed name's extension for the new
  // type's before telling us. Keep the name as the user left it: typed, or taken
  // from the file list (the dialog's own rewrites come by neither way).
  if (QLineEdit* edit = ExportDialogNameEdit(exportDialog)) {
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { saveDialog1TypedName_ = text; });
  }
  connect(exportDialog, &QFileDialog::currentChanged, this, [this](const QString& path) {
    const QFileInfo info(path);
    if (!path.isEmpty() && !info.isDir()) saveDialog1TypedName_ = info.fileName();
  });
  connect(exportDialog, &QFileDialog::filterSelected, this, &MainWindow::ExportDialogTypeChange);
}

void MainWindow::ShowExportChoice() {
  const QSignalBlocker quiet(exportDialog);
  // An export starts in the current archive's folder; without one, where the last
  // ended. A remembered full name below still takes its own folder.
  const QString folder = ArchiveFolder();
  if (!folder.isEmpty()) exportDialog->setDirectory(folder);
  const int type = exportChoice_.type;
  exportDialog->selectNameFilter(exportDialog->nameFilters().value(type - 1));
  exportDialog->setDefaultSuffix(DefaultSuffixForType(type));
  const QString name = QString::fromUtf8(exportChoice_.fileName);
  saveDialog1TypedName_ = QFileInfo(name).fileName();
  if (name.isEmpty()) {
    // selectFile ignores an empty name; the field still holds the last one.
    if (QLineEdit* edit = ExportDialogNameEdit(exportDialog)) edit->clear();
  } else {
    exportDialog->selectFile(name);
  }
}

void MainWindow::ExportDialogTypeChange(const QString& filter) {
  const int type = static_cast<int>(exportDialog->nameFilters().indexOf(filter)) + 1;
  QString shown;
  if (QLineEdit* edit = ExportDialogNameEdit(exportDialog)) {
    // The shown name stays as typed; only the remembered name follows the rule.
    edit->setText(saveDialog1TypedName_);
    shown = saveDialog1TypedName_.isEmpty() ? QString()
                                            : QDir(exportDialog->directory()).absoluteFilePath(saveDialog1TypedName_);
  } else {
    shown = exportDialog->selectedFiles().value(0);
  }
  exportChoice_.TypeChanged(shown.toStdString(), type);
  exportDialog->setDefaultSuffix(DefaultSuffixForType(type));
}

void MainWindow::ExportClick() {
  PrepareExportDialog();
  ShowExportChoice();
  if (exportDialog->exec() != QDialog::Accepted) return;
  const QString path = exportDialog->selectedFiles().value(0);
  const int type = static_cast<int>(exportDialog->nameFilters().indexOf(exportDialog->selectedNameFilter())) + 1;
  exportChoice_.Confirmed(path.toStdString(), type);

  const int lang = language_.Index();
  if (RefusedOverOpenArchive(QFile::encodeName(path).toStdString(), OpenArchivePath(), lang)) return;
  if (grid_.IsEmpty()) {
    ShowMessageBox(Text(texts::kArchiveNotRead, lang), Text(texts::kError, lang), kMbStopOk, lang);
    return;
  }
  const ExportResult result = ExportTable(path);
  switch (result.status) {
    case ExportStatus::Ok:
      exportChoice_.ExportSucceeded();
      ShowMessageBox(Text(texts::kExportDone, lang) + "\n" + FromQString(QDir::toNativeSeparators(path)),
                     Text(texts::kSaveExel, lang), kMbInformationOk, lang);
      break;
    case ExportStatus::Failed:
      // The cause goes on a second line, as a failed save shows it.
      ShowMessageBox(Text(texts::kExportError, lang) + "\n" + Utf8ToCp1251(result.detail), Text(texts::kWarning, lang),
                     kMbStopOk, lang);
      break;
    case ExportStatus::Cancelled:
      break;
  }
}

ExportResult MainWindow::ExportTable(const QString& path) {
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  const int lang = language_.Index();
  const std::string prefix = Text(texts::kArchiveTitle, lang);
  if (grid_.RowCount() <= kQuietExportRows) {
    // A fraction of a second: no window that would only flash.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportResult result = ExportWorkbook(grid_, prefix, file, {}, CurrentExportOptions());
    QApplication::restoreOverrideCursor();
    return result;
  }
  return ExportWithProgress(this, grid_, prefix, file, CurrentExportOptions(), lang);
}

void MainWindow::PrintClick() {
  try {
    const int lang = language_.Index();
    ReportPages report(grid_, Text(texts::kArchiveTitle, lang), lang, CurrentLocalMoment());
    report.SetDocumentName(ToQString(PrintedDocumentName(document_, lang)));
    const std::unique_ptr<QPrintPreviewDialog> preview = CreateReportPreview(report, this);
    GuardPdfOutput(*preview, report, OpenArchivePath(), lang);
    preview->exec();
  } catch (...) {
    // A report that cannot be made or shown is dropped without a message.
  }
}

}  // namespace rz47
