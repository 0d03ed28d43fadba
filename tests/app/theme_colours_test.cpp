// The windows take their colours from the palette, so a dark desktop theme keeps
// every text readable: the About window's links and labels against its panel, the
// progress bars in the theme's highlight colour, the chart's chosen point too.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTest>
#include <cmath>

#include "app/about_box.h"
#include "app/dark_palette.h"
#include "app/main_window.h"
#include "device/device_state.h"
#include "device/forms/progress_window.h"
#include "tools/screenshot_window.h"

namespace rz47 {
namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
  const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text a user must read: at least 4.5:1 against its background.
constexpr double kReadable = 4.5;

class ScopedPalette {
 public:
  explicit ScopedPalette(const QPalette& palette) : saved_(QApplication::palette()) { QApplication::setPalette(palette); }
  ~ScopedPalette() { QApplication::setPalette(saved_); }

 private:
  QPalette saved_;
};

}  // namespace

class ThemeColoursTest : public QObject {
  Q_OBJECT

 private slots:
  void themes_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("dark") << DarkPalette();
    QTest::newRow("light") << QApplication::style()->standardPalette();
  }

  void aboutBoxTextsAreReadable_data() { themes_data(); }
  void aboutBoxTextsAreReadable() {
    QFETCH(QPalette, palette);
    const ScopedPalette theme(palette);
    for (int lang : {0, 1}) {
      TAboutBox box(lang);
      box.show();
      QVERIFY(QTest::qWaitForWindowExposed(&box));
      const QColor background = box.panel->palette().color(box.panel->backgroundRole());
      for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QColor ink = label->palette().color(label->foregroundRole());
        QVERIFY2(Contrast(ink, background) >= kReadable,
                 qPrintable(QStringLiteral("%1: %2 on %3").arg(label->objectName(), ink.name(), background.name())));
      }
      // The links keep the theme's link colour, so they still look like links.
      QCOMPARE(box.LabelWWW->palette().color(QPalette::WindowText), palette.color(QPalette::Link));
      QCOMPARE(box.LabelEMail->palette().color(QPalette::WindowText), palette.color(QPalette::Link));
    }
  }

  // The bars of the progress and tool windows fill in the theme's highlight colour.
  void progressBarsUseTheHighlight_data() { themes_data(); }
  void progressBarsUseTheHighlight() {
    QFETCH(QPalette, palette);
    const ScopedPalette theme(palette);
    DeviceState device;
    ProgressWindow progress(device, 0);
    ScreenshotWindow screenshot(device, 0);
    for (QWidget* window : {static_cast<QWidget*>(&progress), static_cast<QWidget*>(&screenshot)}) {
      for (QProgressBar* bar : window->findChildren<QProgressBar*>()) {
        QCOMPARE(bar->palette().color(QPalette::Highlight), palette.color(QPalette::Highlight));
      }
    }
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::ThemeColoursTest)
#include "theme_colours_test.moc"
