// The smaller windows fit their content in the font in use: About shows its links
// whole, the materials window its whole grid and bottom strip, the progress window
// keeps margins around Cancel; the screenshot window's picture dialog is a save
// dialog and its colour lists speak the window's language.
#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <memory>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/about_box.h"
#include "device/device_state.h"
#include "device/forms/progress_window.h"
#include "device/forms/form_targets.h"
#include "device/materials.h"
#include "platform/qt/qt_text.h"
#include "platform/text_pair.h"
#include "tools/screenshot_window.h"
#include "tools/statistics_window.h"
#include "table/qt/grid_model.h"
#include "platform/language.h"
#include "tools/materials_window.h"
#include "tools/color_box.h"
#include "tools/materials_grid_view.h"
#include "tools/tool_widgets.h"

namespace rz47 {
namespace {

// `inner` lies inside `outer` with at least `margin` pixels to every edge.
bool Inside(const QRect& inner, const QRect& outer, int margin = 0) {
  return outer.adjusted(margin, margin, -margin, -margin).contains(inner);
}

QString Describe(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

}  // namespace

class WindowFitTest : public QObject {
  Q_OBJECT

 private slots:
  void aboutShowsBothLinksWhole_data() {
    QTest::addColumn<int>("lang");
    QTest::newRow("ru") << 0;
    QTest::newRow("en") << 1;
  }
  void aboutShowsBothLinksWhole() {
    QFETCH(int, lang);
    TAboutBox about(lang);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    for (QLabel* link : {about.LabelWWW, about.LabelEMail}) {
      QVERIFY(link->width() >= link->sizeHint().width());
      QVERIFY2(Inside(link->geometry(), about.panel->contentsRect()), qPrintable(Describe(link->geometry())));
    }
    QVERIFY(!about.LabelWWW->geometry().intersects(about.LabelEMail->geometry()));
    QVERIFY(!about.LabelEMail->geometry().translated(about.panel->pos()).intersects(about.OKButton->geometry()));
    QVERIFY(Inside(about.OKButton->geometry(), about.rect()));
  }

  void materialsWindowShowsItsWholeGridAndStrip_data() {
    QTest::addColumn<int>("lang");
    QTest::newRow("ru") << 0;
    QTest::newRow("en") << 1;
  }
  void materialsWindowShowsItsWholeGridAndStrip() {
    QFETCH(int, lang);
    DeviceState device;
    MaterialsWindow form(device, lang);
    // The grid as a read leaves it: the longest names of the gauge's table.
    for (int n = 0; n < kGaugeMaterialCount; ++n) {
      form.Grid().SetCell(kMaterialNumberCol, n + 1, std::to_string(n + 1));
      form.Grid().SetCell(kMaterialNameCol, n + 1, device.materialNames[n][lang == 0 ? 0 : 1]);
      form.Grid().SetCell(kMaterialSpeedCol, n + 1, "65535");
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    MaterialsGridView& grid = *form.materialsGrid;
    QCOMPARE(grid.verticalScrollBar()->maximum(), 0);
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    // No empty band below the last row.
    const int lastRow = grid.verticalHeader()->count() - 1;
    const int rowsEnd = grid.verticalHeader()->sectionViewportPosition(lastRow) + grid.verticalHeader()->sectionSize(lastRow);
    QVERIFY(grid.viewport()->height() - rowsEnd < grid.verticalHeader()->defaultSectionSize());
    const QFontMetrics metrics(grid.font());
    for (int n = 0; n < kGaugeMaterialCount; ++n) {
      const QString name = ToQString(form.Grid().Cell(kMaterialNameCol, n + 1));
      QVERIFY2(grid.horizontalHeader()->sectionSize(kMaterialNameCol - 1) > metrics.horizontalAdvance(name), qPrintable(name));
    }
    for (QWidget* part : {static_cast<QWidget*>(form.writeToGaugeButton), static_cast<QWidget*>(form.statusLabel)}) {
      QVERIFY2(Inside(part->geometry(), form.rect()), qPrintable(Describe(part->geometry())));
      QVERIFY(!part->geometry().intersects(grid.geometry()));
    }
    QVERIFY(form.writeToGaugeButton->height() >= form.writeToGaugeButton->sizeHint().height());
  }

  // A window manager cuts a title wider than its window ("Настройк… атериалов"):
  // no tool window may be made narrower than its title in a large bold title font
  // (12 pt, wider than the usual desktops' 8-11 pt) beside the title bar's icon and
  // three buttons. Run at the screen's DPI; the suite runs it at 96 and 144 dpi.
  void toolWindowsAreNeverNarrowerThanTheirTitles_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("window");
    for (int lang : {0, 1}) {
      for (int window : {0, 1, 2}) {
        static const char* const kNames[] = {"materials", "screenshot", "statistics"};
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang == 0 ? "ru" : "en", kNames[window]))) << lang << window;
      }
    }
  }
  void toolWindowsAreNeverNarrowerThanTheirTitles() {
    QFETCH(int, lang);
    QFETCH(int, window);
    DeviceState device;
    GridData grid{8, 9};
    GridModel model(grid);
    LanguageSetting language(lang);
    std::unique_ptr<QWidget> form;
    if (window == 0) form = std::make_unique<MaterialsWindow>(device, lang);
    if (window == 1) form = std::make_unique<ScreenshotWindow>(device, lang);
    if (window == 2) form = std::make_unique<StatisticsWindow>(model, language);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const double dpi = form->screen()->logicalDotsPerInch();
    qInfo() << "logical dpi" << dpi;
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPixelSize(static_cast<int>(12.0 * dpi / 72.0 + 0.5));
    const int needed = QFontMetrics(titleFont).horizontalAdvance(form->windowTitle()) + static_cast<int>(4 * 24 * dpi / 96.0);
    // The narrowest the user can make it: its own minimum, or its layout's.
    const int narrowest = std::max(form->minimumWidth(), form->minimumSizeHint().width());
    QVERIFY2(!form->windowTitle().isEmpty(), "untitled");
    QVERIFY2(narrowest >= needed, qPrintable(QStringLiteral("%1: at least %2 px, may be %3 px").arg(form->windowTitle()).arg(needed).arg(narrowest)));
    QVERIFY(form->width() >= needed);
  }

  void progressWindowKeepsMarginsAroundCancel() {
    DeviceState device;
    ProgressWindow form(device, 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect button = form.cancelButton->geometry();
    QVERIFY2(Inside(button, form.rect(), 2), qPrintable(Describe(button)));
    QVERIFY(button.top() > form.gauge->geometry().bottom() + 1);
    QVERIFY(button.width() >= form.cancelButton->sizeHint().width());
    QVERIFY(!form.statusLabel->geometry().intersects(button));
  }

  void screenshotDialogsSpeakTheWindowsLanguage_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("black");
    QTest::newRow("ru") << 0 << "Сохранить скриншот как" << "Чёрный";
    QTest::newRow("en") << 1 << "Save screenshot as" << "Black";
  }
  void screenshotDialogsSpeakTheWindowsLanguage() {
    QFETCH(int, lang);
    QFETCH(QString, title);
    QFETCH(QString, black);
    DeviceState device;
    ScreenshotWindow form(device, lang);
    QCOMPARE(form.pictureDialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(form.pictureDialog->windowTitle(), title);
    QCOMPARE(form.inkColourBox->itemText(0), black);
    QCOMPARE(form.inkColourBox->itemData(0).value<QColor>(), QColor(Qt::black));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::WindowFitTest)
#include "window_fit_test.moc"
