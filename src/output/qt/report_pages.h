// ReportPages: the printed report of the measurement table. The constructor
// builds everything (title, heading line, body lines) from the table as it is at
// that moment; afterwards the report needs no further input and may outlive any
// change to the table.
//
// Pages are A4 portrait laid out in millimetres (output/report_layout.h): the page
// header carries the title (sans 10 pt bold) and the heading line, the body one
// monospaced 8 pt line per band, the page footer the page number. Where the widest
// line would not fit the band at 8 pt, heading and body lines are set in one smaller
// size that fits it (report_layout.h has the floor); so is the statistics table.
// Every rendering pass (preview, print, PDF) paints all pages and takes its texts
// from the two print handlers, so repeated passes show the same pages.
//
// The statistics page (off until switched on) follows the rows on pages of its own,
// numbered on: the series statistics as monospaced columns under their heading,
// which every statistics page repeats. It is computed with the table.
// GUI thread (or the CLI's main thread).
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "output/report_lines.h"
#include "output/report_stats_lines.h"
#include "platform/file_result.h"
#include "platform/text_pair.h"
#include "table/grid_data.h"

class QIODevice;
class QPagedPaintDevice;

namespace rz47 {

// Every path (preview, paper, PDF) lays the pages out at a printer's high
// resolution. Fonts snap their glyph advances to whole device pixels: at screen
// resolution a monospaced line comes out about 3 % wider, and the heading line runs
// past the right margin or off the paper.
inline constexpr int kReportDpi = 1200;

// Caption of the preview window.
inline constexpr TextPair kReportTitle{"Предпросмотр печати", "Print Preview"};

class ReportPages : public QObject {
  Q_OBJECT
 public:
  // `titlePrefixCp1251` starts the title label ("Archive of measurements " or its
  // Russian twin), `lang` picks the report title, `moment` is the time of printing.
  ReportPages(const GridData& grid, std::string_view titlePrefixCp1251, int lang, const LocalMoment& moment,
                QObject* owner = nullptr);

  // The report title (the preview window's caption).
  QString ReportTitle() const { return reportTitle_; }
  // The document's name: the print job's name and the PDF file's title, where a
  // viewer shows it instead of the file name. The archive's name as the main window
  // shows it; empty (no title) until set.
  void SetDocumentName(const QString& name) { documentName_ = name; }
  QString DocumentName() const { return documentName_; }
  // The title label.
  QString TitleCaption() const { return titleCaption_; }
  int BuiltLineCount() const { return lines_.BuiltLineCount(); }
  // All pages: the rows' and, when switched on, the statistics pages.
  int PageCount() const;
  int Lang() const { return lang_; }

  void SetStatisticsPage(bool on) { statisticsPage_ = on; }
  bool StatisticsPage() const { return statisticsPage_; }
  const StatsReportText& StatisticsText() const { return statsText_; }

  // Print handlers: the text the body-line field `QRExpr1` and the heading-line
  // field `QRExpr2` print next.
  void QRExpr1Print(QString& value);
  void QRExpr2Print(QString& value);

  // One full pass over the pages onto `device`, a printer or a PDF writer (page size
  // and margins are set here). False when the device cannot be painted on.
  bool Paint(QPagedPaintDevice* device);
  // Renders the report to a PDF file, written under a temporary name and renamed
  // into place (platform/atomic_file.h). Fails, with the reason, when any write or
  // the final flush fails or the pass does not complete; the old file then stays.
  FileResult PrintToPdf(const QString& path);
  // The same for a path in the operating system's bytes, which a QString cannot
  // always hold (a name that is not UTF-8).
  FileResult PrintToPdf(const std::string& osPath);
  // Renders the report as PDF into `device`, open for writing (standard output, a
  // buffer). False when the pass did not complete; a failed write is the device's.
  bool PaintPdf(QIODevice* device);

 private:
  int StatisticsPageCount() const;

  ReportBodyLines lines_;
  StatsReportText statsText_;
  int lang_ = 0;
  bool statisticsPage_ = false;
  QString reportTitle_;
  QString titleCaption_;
  QString documentName_;
};

// The local date and time now.
LocalMoment CurrentLocalMoment();

}  // namespace rz47
