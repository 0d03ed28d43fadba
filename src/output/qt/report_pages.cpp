#include "output/qt/report_pages.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QIODevice>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "output/report_layout.h"
#include "platform/atomic_file.h"
#include "platform/platform_texts.h"
#include "platform/qt/qt_text.h"
#include "table/series_stats.h"

namespace rz47 {
namespace {

using namespace report_mm;

QFont SansFont(double points, bool bold) {
  // Arial where it exists; Debian resolves the name to its metric twin.
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QFont MonoFont(double points) {
  QFont font;
  font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"),
                    QStringLiteral("Liberation Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(points);
  return font;
}

// Millimetres to device pixels of the painter's device.
class MmScale {
 public:
  explicit MmScale(double dpi) : pxPerMm_(dpi / 25.4) {}
  double operator()(double mm) const { return mm * pxPerMm_; }
  QRectF Rect(double left, double top, double width, double height) const {
    return {(*this)(left), (*this)(top), (*this)(width), (*this)(height)};
  }

 private:
  double pxPerMm_;
};

// An auto-sized, left-aligned field on one line. The monospaced tables are set to
// fit the band (FittedFont); a line that is still longer runs on into the right
// margin rather than lose its end; only the paper's edge cuts it.
void DrawField(QPainter& painter, const QFont& font, const QRectF& box, const QString& text) {
  painter.setFont(font);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

// The monospaced font made smaller when a line of `characters` would not fit the
// band: the columns must stay on the paper and in line, and the print preview
// washes out whatever lies in the margins.
QFont FittedFont(const QFont& font, std::size_t characters, double bandPixels, QPaintDevice* device) {
  QFont fitted = font;
  const auto lineWidth = [&] {
    return QFontMetricsF(fitted, device).horizontalAdvance(QLatin1Char('0')) * static_cast<double>(characters);
  };
  const double natural = lineWidth();
  if (natural <= bandPixels) return fitted;
  // Glyphs are made in whole device pixels of size, which may round the estimate
  // up: step down a pixel at a time until the line fits.
  const double pointsPerPixel = 72.0 / device->logicalDpiY();
  for (double points = font.pointSizeF() * bandPixels / natural;; points -= pointsPerPixel) {
    fitted.setPointSizeF(std::max(kMinLinePointSize, points));
    if (points <= kMinLinePointSize || lineWidth() <= bandPixels) break;
  }
  return fitted;
}

// The statistics table's widest line; the footnote is a sentence, not a column.
std::size_t WidestStatsLine(const StatsReportText& text) {
  std::size_t widest = 0;
  for (const std::string& line : text.heading) widest = std::max(widest, line.size());
  for (const std::string& line : text.body) {
    if (!line.empty() && line.front() != '*') widest = std::max(widest, line.size());
  }
  return widest;
}

// The PDF engine's output device: hands every byte to the replacement and keeps
// the first failure (the replacement's Error() holds its reason), after which it
// takes nothing more. It remembers the document's last bytes for the trailer check.
class ReplacementDevice : public QIODevice {
 public:
  explicit ReplacementDevice(FileReplacement& out) : out_(out) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

  bool isSequential() const override { return true; }
  bool Failed() const { return failed_; }
  // A complete PDF file ends with its end-of-file marker (and perhaps a line end).
  bool EndsWithTrailer() const {
    std::string_view end(tail_);
    while (!end.empty() && (end.back() == '\n' || end.back() == '\r')) end.remove_suffix(1);
    return end.ends_with("%%EOF");
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    const std::string_view piece(data, static_cast<std::size_t>(size));
    if (failed_ || !out_.Write(piece)) {
      failed_ = true;
      return -1;
    }
    tail_.append(piece);
    if (tail_.size() > kTailBytes) tail_.erase(0, tail_.size() - kTailBytes);
    return size;
  }

 private:
  static constexpr std::size_t kTailBytes = 16;
  FileReplacement& out_;
  std::string tail_;
  bool failed_ = false;
};

}  // namespace

ReportPages::ReportPages(const GridData& grid, std::string_view titlePrefixCp1251, int lang,
                             const LocalMoment& moment, QObject* owner)
    : QObject(owner),
      lines_(BuildReportLines(grid)),
      statsText_(BuildStatsReportText(ComputeSeriesStatistics(grid), lang)),
      lang_(lang),
      reportTitle_(QText(kReportTitle, lang)),
      titleCaption_(ToQString(rz47::ReportTitle(titlePrefixCp1251, moment))) {
  setObjectName(QStringLiteral("QuickReport6"));
}

int ReportPages::StatisticsPageCount() const {
  if (!statisticsPage_) return 0;
  // Every statistics page starts with the heading and a blank line.
  const int perPage = std::max(1, BodyLinesPerPage() - static_cast<int>(statsText_.heading.size()) - 1);
  const int lines = static_cast<int>(statsText_.body.size());
  return std::max(1, (lines + perPage - 1) / perPage);
}

int ReportPages::PageCount() const {
  return report_mm::PageCount(lines_.BuiltLineCount()) + StatisticsPageCount();
}

void ReportPages::QRExpr1Print(QString& value) { value = ToQString(lines_.NextBodyLine()); }

void ReportPages::QRExpr2Print(QString& value) { value = ToQString(lines_.HeadingLine()); }

bool ReportPages::Paint(QPagedPaintDevice* device) {
  device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(device)) return false;
  // The painter's origin is the top-left corner inside the margins.
  const MmScale mm(device->logicalDpiY());
  const QFont titleFont = SansFont(kTitlePointSize, true);
  // Heading and body lines share one font, so their columns stay in line.
  const QFont lineFont = FittedFont(MonoFont(kLinePointSize), lines_.WidestLine(), mm(kBandWidth), device);
  const QFont footerFont = SansFont(kFooterPointSize, false);
  const double footerTop = kPageHeight - 2 * kMargin - kFooterHeight;
  const int perPage = BodyLinesPerPage();
  const int bodyLines = lines_.BuiltLineCount();
  const int tablePages = report_mm::PageCount(bodyLines);
  const int pages = PageCount();
  const auto drawHeader = [&](const QString& line) {
    DrawField(painter, titleFont, mm.Rect(kTitleLeft, kTitleTop, kBandWidth - kTitleLeft, kHeaderHeight),
              titleCaption_);
    DrawField(painter, lineFont, mm.Rect(0, kHeadingTop, kBandWidth, kHeaderHeight - kHeadingTop), line);
  };
  const QFont statsFont = FittedFont(MonoFont(kLinePointSize), WidestStatsLine(statsText_), mm(kBandWidth), device);
  const auto drawStatsLine = [&](int i, const QString& line) {
    DrawField(painter, statsFont, mm.Rect(0, kHeaderHeight + i * kBodyLineHeight, kBandWidth, kBodyLineHeight),
              line);
  };
  const auto drawBodyLine = [&](int i, const QString& line) {
    DrawField(painter, lineFont, mm.Rect(0, kHeaderHeight + i * kBodyLineHeight, kBandWidth, kBodyLineHeight),
              line);
  };

  int printed = 0;
  std::size_t statsPrinted = 0;
  for (int page = 0; page < pages; ++page) {
    if (page > 0) device->newPage();
    QString text;
    if (page < tablePages) {
      // Page header: title label, heading line.
      QRExpr2Print(text);
      drawHeader(text);
      // Body bands.
      for (int i = 0; i < perPage && printed < bodyLines; ++i, ++printed) {
        QRExpr1Print(text);
        drawBodyLine(i, text);
      }
    } else {
      drawHeader(ToQString(statsText_.title));
      int i = 0;
      for (const std::string& line : statsText_.heading) drawStatsLine(i++, ToQString(line));
      ++i;  // a blank line under the heading
      for (; i < perPage && statsPrinted < statsText_.body.size(); ++i, ++statsPrinted) {
        drawStatsLine(i, ToQString(statsText_.body[statsPrinted]));
      }
    }
    // Page footer: the page number.
    DrawField(painter, footerFont,
              mm.Rect(kPageNumberLeft, footerTop + kPageNumberTop, kPageNumberWidth, kFooterHeight - kPageNumberTop),
              QString::number(page + 1));
  }
  return painter.end();
}

bool ReportPages::PaintPdf(QIODevice* device) {
  QPdfWriter pdf(device);
  pdf.setResolution(kReportDpi);
  pdf.setTitle(documentName_);
  return Paint(&pdf);
}

FileResult ReportPages::PrintToPdf(const QString& path) { return PrintToPdf(QFile::encodeName(path).toStdString()); }

FileResult ReportPages::PrintToPdf(const std::string& osPath) {
  FileReplacement out(osPath);
  if (!out.Ok()) return FileResult::Fail(out.Message(lang_));
  // Qt's PDF engine does not look at the results of its writes: every byte goes
  // through the replacement here, which does, so a full disk fails the report.
  ReplacementDevice device(out);
  const bool painted = PaintPdf(&device);
  if (device.Failed()) return FileResult::Fail(out.Message(lang_));
  // A pass that did not end (or ended without the trailer) made no whole document.
  if (!painted || !device.EndsWithTrailer()) {
    return FileResult::Fail(FileErrorMessage(platform_texts::kCannotWrite, lang_, osPath, EIO));
  }
  if (!out.Commit()) return FileResult::Fail(out.Message(lang_));
  return FileResult::Ok();
}

LocalMoment CurrentLocalMoment() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return {{d.year(), d.month(), d.day()}, {t.hour(), t.minute(), t.second()}, t.msec()};
}

}  // namespace rz47
