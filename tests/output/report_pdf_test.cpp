// The printed report rendered to PDF and read back with poppler: title, heading and
// body lines with their padding, the blank first body line, page numbers and page
// count, repeated passes, a file that cannot be written, and printing from the
// preview laid out as the PDF is.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "output/qt/report_pages.h"
#include "output/qt/report_preview.h"
#include "platform/cp1251.h"
#include "platform/format_settings.h"
#include "sample_tables.h"
#include "table/columns.h"
#include "pdf_words.h"
#include "preview_pages.h"
#include "workbook_reader.h"

namespace rz47::testing {
namespace {

constexpr double kMargin = 10.0 * kPointsPerMm;
const LocalMoment kMoment{{2024, 3, 9}, {14, 5, 7}, 0};

std::string Blanks(int n) { return std::string(n, ' '); }

const std::string kHeadingRu = "№" + Blanks(9) + "Время" + Blanks(5) + "Дата" + Blanks(11) + "Серия" + Blanks(10) +
                               "Номер" + Blanks(10) + "Материал" + Blanks(7) + "Толщина, мм" + Blanks(4) +
                               "Скорость звука, м/с";
const std::string kHeadingEn = "№" + Blanks(9) + "Time" + Blanks(6) + "Date" + Blanks(11) + "Series" + Blanks(9) +
                               "Number" + Blanks(9) + "Material" + Blanks(7) + "Thickness, mm" + Blanks(2) +
                               "Speed Sound, m/s";
// Over a table with "Aerated concrete" (16 characters), whose column it widens.
const std::string kHeadingEnAerated = "№" + Blanks(9) + "Time" + Blanks(6) + "Date" + Blanks(11) + "Series" +
                                      Blanks(9) + "Number" + Blanks(9) + "Material" + Blanks(9) + "Thickness, mm" +
                                      Blanks(2) + "Speed Sound, m/s";

class ReportPdfTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFormatSettings(MakeFormatSettings("dd.MM.yyyy", ',', "hh:mm:ss")); }

  std::vector<PdfPage> Render(const GridData& grid, int lang) {
    ReportPages report(grid, Cp(lang == 0 ? "Архив измерений " : "Archive of measurements "), lang, kMoment);
    const std::filesystem::path file = folder_ / "report.pdf";
    EXPECT_TRUE(report.PrintToPdf(QString::fromStdString(file.string())));
    return ReadPdfPages(file);
  }

  // The character advance and left edge, taken from the heading line: "№" at
  // column 0 and the second heading at column 10.
  static std::pair<double, double> Columns(const PdfLine& heading) {
    const double x0 = heading.words.at(0).x;
    return {x0, (heading.words.at(1).x - x0) / 10.0};
  }

  TempFolder folder_;
};

TEST_F(ReportPdfTest, PageHeaderBodyAndFooterInRussian) {
  GridData grid = MakeMeasurementGrid(3, 0);
  grid.SetCell(5, 2, Cp(" Бетон "));
  grid.SetCell(5, 3, Cp("ОченьДлинноеНазвание"));  // 20 letters widen the 15-wide column to 21
  const std::vector<PdfPage> pages = Render(grid, 0);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<PdfLine>& lines = pages[0].lines;
  // Title, heading line, rows 1..3, page number.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].Words(), "Архив измерений 09.03.2024 14:05:07");
  EXPECT_NEAR(lines[0].words[0].x, kMargin + 64.35 * kPointsPerMm, 1.0);

  const auto [x0, advance] = Columns(lines[1]);
  EXPECT_NEAR(x0, kMargin, 1.0);
  EXPECT_EQ(lines[1].Monospaced(x0, advance), "№" + Blanks(9) + "Время" + Blanks(5) + "Дата" + Blanks(11) + "Серия" +
                                                 Blanks(10) + "Номер" + Blanks(10) + "Материал" + Blanks(13) +
                                                 "Толщина, мм" + Blanks(4) + "Скорость звука, м/с");
  EXPECT_EQ(lines[2].Monospaced(x0, advance),
            "1" + Blanks(9) + "00:00:00" + Blanks(2) + "01.01.2014" + Blanks(5) + "1" + Blanks(14) + "1" +
                Blanks(14) + "Бетон" + Blanks(16) + "20,00" + Blanks(10) + "4200");
  EXPECT_EQ(lines[3].Monospaced(x0, advance),
            "2" + Blanks(9) + "00:00:37" + Blanks(2) + "02.01.2014" + Blanks(5) + "1" + Blanks(14) + "2" +
                Blanks(14) + "Бетон" + Blanks(16) + "21,07" + Blanks(10) + "3501");
  EXPECT_EQ(lines[4].Monospaced(x0, advance),
            "3" + Blanks(9) + "00:01:14" + Blanks(2) + "03.01.2014" + Blanks(5) + "1" + Blanks(14) + "3" +
                Blanks(14) + "ОченьДлинноеНазвание " + "22,14" + Blanks(10) + "2102");
  // The first body band is blank: row 1 sits two bands below the header.
  EXPECT_NEAR(lines[2].y - lines[1].y, (8.47 - 5.08 + 3.81) * kPointsPerMm, 0.5);
  EXPECT_NEAR(lines[3].y - lines[2].y, 3.81 * kPointsPerMm, 0.5);
  EXPECT_EQ(lines[5].Words(), "1");
  EXPECT_NEAR(lines[5].y, 297.0 * kPointsPerMm - kMargin - (8.47 - 3.39) * kPointsPerMm, 2.0);
}

TEST_F(ReportPdfTest, EnglishTitleAndHeadingLine) {
  const std::vector<PdfPage> pages = Render(MakeMeasurementGrid(1, 1), 1);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_GE(pages[0].lines.size(), 3u);
  EXPECT_EQ(pages[0].lines[0].Words(), "Archive of measurements 09.03.2024 14:05:07");
  const auto [x0, advance] = Columns(pages[0].lines[1]);
  EXPECT_EQ(pages[0].lines[1].Monospaced(x0, advance), kHeadingEn);
  EXPECT_NE(pages[0].lines[2].Words().find("Concrete"), std::string::npos);
}

TEST_F(ReportPdfTest, HeadingOnlyTablePrintsOnePage) {
  GridData grid(8, 1);
  WriteHeadings(grid, 0);
  const std::vector<PdfPage> pages = Render(grid, 0);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].lines.size(), 3u);  // title, heading line, page number
  EXPECT_EQ(pages[0].lines[2].Words(), "1");
}

TEST_F(ReportPdfTest, LongTableRunsOverPagesInOrder) {
  // 1,600 rows give 1,601 body lines; 68 fit between header and footer on a page.
  const GridData grid = MakeMeasurementGrid(1600, 0);
  const std::vector<PdfPage> pages = Render(grid, 0);
  ASSERT_EQ(pages.size(), 24u);
  int next = 1;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::vector<PdfLine>& lines = pages[p].lines;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].Words(), "Архив измерений 09.03.2024 14:05:07");
    const auto [x0, advance] = Columns(lines[1]);
    EXPECT_EQ(lines[1].Monospaced(x0, advance), kHeadingRu);
    EXPECT_EQ(lines.back().Words(), std::to_string(p + 1));
    // Page 1 loses its first band to the blank line; the others start with a row.
    const double firstBand = lines[1].y + (8.47 - 5.08 + (p == 0 ? 3.81 : 0.0)) * kPointsPerMm;
    EXPECT_NEAR(lines[2].y, firstBand, 0.5);
    for (std::size_t i = 2; i + 1 < lines.size(); ++i, ++next) {
      ASSERT_EQ(lines[i].words.at(0).text, std::to_string(next));
    }
    EXPECT_EQ(lines.size() - 3, p == 0 ? 67u : p + 1 < pages.size() ? 68u : 1601u - 68u * 23u);
  }
  EXPECT_EQ(next, 1601);
}

TEST_F(ReportPdfTest, SecondPassShowsTheSamePages) {
  const GridData grid = MakeMeasurementGrid(100, 0);
  ReportPages report(grid, Cp("Архив измерений "), 0, kMoment);
  const std::filesystem::path first = folder_ / "1.pdf";
  const std::filesystem::path second = folder_ / "2.pdf";
  ASSERT_TRUE(report.PrintToPdf(QString::fromStdString(first.string())));
  ASSERT_TRUE(report.PrintToPdf(QString::fromStdString(second.string())));
  const std::vector<PdfPage> a = ReadPdfPages(first);
  const std::vector<PdfPage> b = ReadPdfPages(second);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), a.size());
  for (std::size_t p = 0; p < a.size(); ++p) {
    ASSERT_EQ(a[p].lines.size(), b[p].lines.size());
    for (std::size_t i = 0; i < a[p].lines.size(); ++i) EXPECT_EQ(a[p].lines[i].Words(), b[p].lines[i].Words());
  }
  EXPECT_EQ(a[0].lines[2].words.at(0).text, "1");
}

// A PDF viewer shows the title instead of the file name: the document's name as the
// caller gives it (the archive's), Cyrillic included; none without one.
TEST_F(ReportPdfTest, PdfIsTitledWithTheDocumentName) {
  for (const QString& name : {QStringLiteral("Замеры цеха №3.rz4"), QStringLiteral("RZ-4.7"), QString()}) {
    SCOPED_TRACE(name.toStdString());
    ReportPages report(MakeMeasurementGrid(3, 0), Cp("Архив измерений "), 0, kMoment);
    if (!name.isEmpty()) report.SetDocumentName(name);
    const std::filesystem::path file = folder_ / "titled.pdf";
    ASSERT_TRUE(report.PrintToPdf(QString::fromStdString(file.string())));
    EXPECT_EQ(ReadPdfTitle(file), name.toStdString());
  }
}

TEST_F(ReportPdfTest, UnwritableFileFailsAndLeavesNothing) {
  ReportPages report(MakeMeasurementGrid(2, 0), Cp("Архив измерений "), 0, kMoment);
  EXPECT_FALSE(report.PrintToPdf(QString::fromStdString((folder_ / "missing" / "r.pdf").string())));
  EXPECT_TRUE(folder_.Files().empty());
}

// Printing from the preview goes to the printer the preview dialog paints its pages
// into; "print to file" in its print dialog turns that printer into a PDF writer,
// as done here, and the print button then asks the report for the pages again.
// Every word must sit where the PDF path puts it: a layout at a coarser resolution
// widens the monospaced lines and pushes the heading line's end off the page.
struct PrintCase {
  const char* name;
  int lang;
  const std::string* heading;
};

// Where the heading line must end, from the paper's left edge: within the band, the
// Russian one too, which is set a little smaller to fit it.
constexpr double kHeadingEndMm = 10.0 + 190.08 + 0.2;

class PrintFromPreviewTest : public ReportPdfTest, public ::testing::WithParamInterface<PrintCase> {
 protected:
  std::vector<PdfPage> RenderFromPreview(const GridData& grid, int lang) {
    ReportPages report(grid, Cp(lang == 0 ? "Архив измерений " : "Archive of measurements "), lang, kMoment);
    report.SetDocumentName(kDocumentName);
    std::unique_ptr<QPrintPreviewDialog> dialog = CreateReportPreview(report, nullptr);
    auto* pages = dialog->findChild<QPrintPreviewWidget*>();
    EXPECT_NE(pages, nullptr);
    if (pages == nullptr) return {};
    const std::filesystem::path file = folder_ / "printed.pdf";
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(QString::fromStdString(file.string()));
    pages->print();
    // The print job, and so the PDF printed from the preview, is named after the document.
    EXPECT_EQ(dialog->printer()->docName(), kDocumentName);
    EXPECT_EQ(ReadPdfTitle(file), kDocumentName.toStdString());
    return ReadPdfPages(file);
  }
  const QString kDocumentName = QStringLiteral("Стена №2.rz4");
};

// Where two renderings of the pages first differ (a word's text, or its position
// by more than a tenth of a point), or empty when they agree.
std::string FirstDifference(const std::vector<PdfPage>& expected, const std::vector<PdfPage>& actual) {
  if (actual.size() != expected.size()) return "page count " + std::to_string(actual.size());
  for (std::size_t p = 0; p < expected.size(); ++p) {
    const std::string page = "page " + std::to_string(p + 1);
    if (actual[p].lines.size() != expected[p].lines.size()) return page + ": line count";
    for (std::size_t i = 0; i < expected[p].lines.size(); ++i) {
      const std::vector<PdfWord>& want = expected[p].lines[i].words;
      const std::vector<PdfWord>& got = actual[p].lines[i].words;
      const std::string line = page + " line " + std::to_string(i) + ": ";
      if (got.size() != want.size()) return line + "words '" + actual[p].lines[i].Words() + "'";
      for (std::size_t w = 0; w < want.size(); ++w) {
        if (got[w].text != want[w].text || std::abs(got[w].x - want[w].x) > 0.1 || std::abs(got[w].y - want[w].y) > 0.1) {
          return line + "'" + got[w].text + "' at (" + std::to_string(got[w].x) + ", " + std::to_string(got[w].y) +
                 "), in the PDF '" + want[w].text + "' at (" + std::to_string(want[w].x) + ", " +
                 std::to_string(want[w].y) + ")";
        }
      }
    }
  }
  return {};
}

TEST_P(PrintFromPreviewTest, PagesAreLaidOutAsInThePdf) {
  const int lang = GetParam().lang;
  const GridData grid = MakeMeasurementGrid(80, lang);
  const std::vector<PdfPage> pdf = Render(grid, lang);
  const std::vector<PdfPage> printed = RenderFromPreview(grid, lang);
  ASSERT_EQ(pdf.size(), 2u);
  EXPECT_EQ(FirstDifference(pdf, printed), "");
  ASSERT_GE(printed[0].lines.size(), 2u);
  const std::string& heading = *GetParam().heading;
  const auto [x0, advance] = Columns(printed[0].lines[1]);
  EXPECT_EQ(printed[0].lines[1].Monospaced(x0, advance), heading);
  const auto characters = static_cast<double>(QString::fromStdString(heading).size());
  EXPECT_LE((x0 + characters * advance) / kPointsPerMm, kHeadingEndMm);
}

INSTANTIATE_TEST_SUITE_P(Languages, PrintFromPreviewTest,
                         ::testing::Values(PrintCase{"Russian", 0, &kHeadingRu},
                                           PrintCase{"English", 1, &kHeadingEnAerated}),
                         [](const auto& test) { return std::string(test.param.name); });

// A table of `series` series of three rows each (thickness 10, 11, 12 mm).
GridData SeriesGrid(int series) {
  GridData grid(kStandardColCount, 3 * series + 1);
  WriteHeadings(grid, 0);
  for (int i = 0; i < 3 * series; ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string thickness = std::to_string(10 + i % 3) + ",00";
    grid.SetRow(i + 1, {n, "10:00:00", "01.02.2024", std::to_string(1 + i / 3), n, Cp("Бетон"), thickness, "4000"});
  }
  return grid;
}

class StatisticsPageTest : public ReportPdfTest {
 protected:
  std::vector<PdfPage> RenderWithStatistics(const GridData& grid) {
    ReportPages report(grid, Cp("Архив измерений "), 0, kMoment);
    report.SetStatisticsPage(true);
    const std::filesystem::path file = folder_ / "stats.pdf";
    EXPECT_TRUE(report.PrintToPdf(QString::fromStdString(file.string())));
    return ReadPdfPages(file);
  }
};

TEST_F(StatisticsPageTest, FollowsTheRowsOnAPageOfItsOwn) {
  const GridData grid = SeriesGrid(2);
  const std::vector<PdfPage> plain = Render(grid, 0);
  const std::vector<PdfPage> pages = RenderWithStatistics(grid);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(FirstDifference(plain, {pages[0]}), "");
  const std::vector<PdfLine>& lines = pages[1].lines;
  // Title, page title, two heading lines, two series, the total, page number.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].Words(), "Архив измерений 09.03.2024 14:05:07");
  EXPECT_EQ(lines[1].Words(), "Статистика по сериям");
  EXPECT_EQ(lines[2].words.at(0).text, "Серия");
  EXPECT_EQ(lines[4].Words(), "1 Бетон 4000 3 0 11,000 10,00 12,00 2,00 1,000 9,1 01.02.2024 10:00:00 01.02.2024 10:00:00");
  EXPECT_EQ(lines[5].words.at(0).text, "2");
  EXPECT_EQ(lines[6].words.at(0).text, "Всего");
  EXPECT_EQ(lines[6].words.at(3).text, "6");
  EXPECT_EQ(lines[7].Words(), "2");
  // The figures stand in columns: the total's count under the series' counts.
  EXPECT_NEAR(lines[6].words.at(3).x, lines[4].words.at(3).x, 0.5);
}

TEST_F(StatisticsPageTest, ManySeriesContinueOnFurtherPagesUnderTheHeading) {
  constexpr int kSeries = 150;
  const GridData grid = SeriesGrid(kSeries);
  const int tablePages = static_cast<int>(Render(grid, 0).size());
  const std::vector<PdfPage> pages = RenderWithStatistics(grid);
  // 68 bands a page, of which the heading and its blank line take three.
  ASSERT_EQ(static_cast<int>(pages.size()), tablePages + 3);
  int next = 1;
  for (std::size_t p = tablePages; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::vector<PdfLine>& lines = pages[p].lines;
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1].Words(), "Статистика по сериям");
    EXPECT_EQ(lines[2].words.at(0).text, "Серия");
    EXPECT_EQ(lines.back().Words(), std::to_string(p + 1));
    for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
      const std::string first = lines[i].words.at(0).text;
      if (first == "Всего") continue;
      ASSERT_EQ(first, std::to_string(next++));
    }
  }
  EXPECT_EQ(next, kSeries + 1);
  EXPECT_EQ(pages.back().lines[pages.back().lines.size() - 2].words.at(0).text, "Всего");
}

TEST_F(StatisticsPageTest, PreviewCheckBoxSwitchesThePage) {
  const GridData grid = SeriesGrid(2);
  ReportPages report(grid, Cp("Архив измерений "), 0, kMoment);
  std::unique_ptr<QPrintPreviewDialog> dialog = CreateReportPreview(report, nullptr);
  auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("statisticsPageBox"));
  auto* preview = dialog->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("Страница статистики"));
  EXPECT_FALSE(box->isChecked());
  dialog->show();
  QApplication::processEvents();
  EXPECT_EQ(preview->pageCount(), 1);
  box->click();
  QApplication::processEvents();
  EXPECT_TRUE(report.StatisticsPage());
  EXPECT_EQ(preview->pageCount(), 2);
  box->click();
  QApplication::processEvents();
  EXPECT_EQ(preview->pageCount(), 1);
}

// Material names of 20 characters, the longest the gauge keeps, on rows 2 and 4.
const char* const kLongName = "Керамзитобетон М-500";

GridData LongNameGrid(int dataRows) {
  GridData grid = MakeMeasurementGrid(dataRows, 0);
  grid.SetCell(5, 2, Cp(kLongName));
  grid.SetCell(5, 4, Cp(kLongName));
  return grid;
}

// The material column grows to the name and a blank; the others keep their width.
const std::string kLongNameHeading = "№" + Blanks(9) + "Время" + Blanks(5) + "Дата" + Blanks(11) + "Серия" +
                                     Blanks(10) + "Номер" + Blanks(10) + "Материал" + Blanks(13) + "Толщина, мм" +
                                     Blanks(4) + "Скорость звука, м/с";

class LongTextTest : public ReportPdfTest {
 protected:
  // Where the ink of the preview's page ends, in millimetres from the paper's left
  // edge, over the bands from `topMm` to `bottomMm`.
  static double InkRightMm(const QImage& page, double topMm, double bottomMm) {
    const QRect band(0, qRound(topMm * kPxPerMm), page.width(), qRound((bottomMm - topMm) * kPxPerMm));
    const QRect ink = InkBounds(page, band);
    return ink.isNull() ? 0 : (ink.right() + 1) / kPxPerMm;
  }
  // The right end of the words of the PDF page's lines from `first` to `last`.
  static double WordsRightMm(const PdfPage& page, std::size_t first, std::size_t last) {
    double right = 0;
    for (std::size_t i = first; i <= last && i < page.lines.size(); ++i) {
      for (const PdfWord& w : page.lines[i].words) right = std::max(right, w.right);
    }
    return right / kPointsPerMm;
  }
  static constexpr double kPxPerMm = 8.0;
  static constexpr double kBandRightMm = 10.0 + 190.08;
};

TEST_F(LongTextTest, LongNameKeepsItsColumnApartInThePdf) {
  const std::vector<PdfPage> pages = Render(LongNameGrid(4), 0);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<PdfLine>& lines = pages[0].lines;
  ASSERT_EQ(lines.size(), 7u);
  const auto [x0, advance] = Columns(lines[1]);
  EXPECT_EQ(lines[1].Monospaced(x0, advance), kLongNameHeading);
  EXPECT_EQ(lines[3].Monospaced(x0, advance),
            "2" + Blanks(9) + "00:00:37" + Blanks(2) + "02.01.2014" + Blanks(5) + "1" + Blanks(14) + "2" +
                Blanks(14) + "Керамзитобетон М-500" + Blanks(1) + "21,07" + Blanks(10) + "3501");
  EXPECT_EQ(lines[4].Monospaced(x0, advance),
            "3" + Blanks(9) + "00:01:14" + Blanks(2) + "03.01.2014" + Blanks(5) + "1" + Blanks(14) + "3" +
                Blanks(14) + "Газобетон" + Blanks(12) + "22,14" + Blanks(10) + "2102");
  // The thickness of every row starts in one column, the speeds in the next.
  for (int row : {2, 3, 4, 5}) {
    SCOPED_TRACE(row);
    const std::vector<PdfWord>& words = lines[row].words;
    ASSERT_GE(words.size(), 3u);
    EXPECT_NEAR(words[words.size() - 2].x, x0 + 86 * advance, 0.3);
    EXPECT_NEAR(words.back().x, x0 + 101 * advance, 0.3);
  }
  // 120 characters do not fit the band at 8 pt: the lines are set smaller, to fit it.
  const double characters = static_cast<double>(QString::fromStdString(kLongNameHeading).size());
  EXPECT_LT(advance, 0.6 * 8.0 * 0.99);
  EXPECT_LE(WordsRightMm(pages[0], 1, 5), kBandRightMm + 0.2);
  EXPECT_GE((x0 + characters * advance) / kPointsPerMm, kBandRightMm - 1.0);
}

// What the preview shows on its paper ends where the PDF's words end: nothing is
// cut by the paper's edge or washed out in the margin, on the table's page and on
// the statistics page, for short and for long names.
struct PreviewCase {
  const char* name;
  bool longNames;
};

class PreviewShowsAllTest : public LongTextTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewShowsAllTest, PreviewPagesEndWhereThePdfEnds) {
  const GridData grid = GetParam().longNames ? LongNameGrid(6) : MakeMeasurementGrid(6, 0);
  ReportPages report(grid, Cp("Архив измерений "), 0, kMoment);
  report.SetStatisticsPage(true);
  const std::filesystem::path file = folder_ / "whole.pdf";
  ASSERT_TRUE(report.PrintToPdf(QString::fromStdString(file.string())));
  const std::vector<PdfPage> pdf = ReadPdfPages(file);
  ASSERT_EQ(pdf.size(), 2u);
  std::unique_ptr<QPrintPreviewDialog> dialog = CreateReportPreview(report, nullptr);
  dialog->setWindowState(Qt::WindowNoState);
  dialog->resize(900, 700);
  const std::vector<QImage> shown = RenderPreviewPages(*dialog, kPxPerMm);
  ASSERT_EQ(shown.size(), 2u);
  for (std::size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::vector<PdfLine>& lines = pdf[p].lines;
    ASSERT_GE(lines.size(), 4u);
    // From the heading line to the last table line (the page number aside).
    const double top = lines[1].y / kPointsPerMm - 1.0;
    const double bottom = lines[lines.size() - 2].y / kPointsPerMm + 4.0;
    const double pdfRight = WordsRightMm(pdf[p], 1, lines.size() - 2);
    EXPECT_LE(pdfRight, kBandRightMm + 0.2);
    EXPECT_NEAR(InkRightMm(shown[p], top, bottom), pdfRight, 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, PreviewShowsAllTest,
                         ::testing::Values(PreviewCase{"Short", false}, PreviewCase{"Long", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ReportTitleTextTest, PreviewCaptionAndTitleLabel) {
  SetFormatSettings(MakeFormatSettings("dd.MM.yyyy", ',', "hh:mm:ss"));
  const GridData grid = MakeMeasurementGrid(1, 0);
  ReportPages ru(grid, Cp("Архив измерений "), 0, {{2024, 3, 9}, {0, 0, 0}, 0});
  EXPECT_EQ(ru.ReportTitle(), QStringLiteral("Предпросмотр печати"));
  EXPECT_EQ(ru.TitleCaption(), QStringLiteral("Архив измерений 09.03.2024"));
  ReportPages en(grid, Cp("Archive of measurements "), 1, kMoment);
  EXPECT_EQ(en.ReportTitle(), QStringLiteral("Print Preview"));
}

}  // namespace
}  // namespace rz47::testing

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
