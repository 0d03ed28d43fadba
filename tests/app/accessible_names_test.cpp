// Every window of the program and every control in it has an accessible name (what
// a screen reader says for it) in the language of the moment: the main window after
// each language switch, the others as they open in either language.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/about_box.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/previous_reads_window.h"
#include "app/read_review_window.h"
#include "device/forms/progress_window.h"
#include "files_modal_driver.h"
#include "platform/message_box.h"
#include "tools/materials_window.h"
#include "tools/screenshot_window.h"
#include "tools/statistics_window.h"

namespace rz47 {
namespace {

// Qt's own parts of a control (viewports, scroll-bar holders, a message box's
// label) are named "qt_…" and presented by the control they belong to.
bool IsQtPart(const QWidget* widget, const QWidget* window) {
  for (const QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
  }
  return false;
}

QString NameOf(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face != nullptr ? face->text(QAccessible::Name).simplified() : QString();
}

QString Describe(const QWidget* widget) {
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// A label that shows nothing (an empty status line) presents nothing either.
bool ShowsNothing(const QWidget* widget) {
  const auto* label = qobject_cast<const QLabel*>(widget);
  return label != nullptr && label->text().isEmpty() && label->pixmap().isNull();
}

// The widgets of `window` a user meets: shown, not a Qt part, not a window of its own.
QList<QWidget*> Controls(QWidget* window) {
  QList<QWidget*> controls{window};
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(window) || IsQtPart(widget, window) || ShowsNothing(widget)) {
      continue;
    }
    controls << widget;
  }
  return controls;
}

enum class LanguageCheck { NamesOnly, NoRussianInEnglish };

// What is wrong with the names in `window`: a control without one, or, for a window
// that follows a language switch, a Russian name in English (one left from before the
// switch).
QStringList NameFaults(QWidget* window, int lang, LanguageCheck check) {
  static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  QStringList faults;
  for (QWidget* widget : Controls(window)) {
    const QString name = NameOf(widget);
    if (name.isEmpty()) {
      faults << Describe(widget) + QStringLiteral(": no name");
    } else if (check == LanguageCheck::NoRussianInEnglish && lang == 1 && name.contains(cyrillic)) {
      faults << Describe(widget) + QStringLiteral(": ") + name;
    }
  }
  return faults;
}

}  // namespace

class AccessibleNamesTest : public QObject {
  Q_OBJECT

 private:
  static void Check(QWidget* window, int lang, LanguageCheck check = LanguageCheck::NamesOnly) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList faults = NameFaults(window, lang, check);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    // The walk saw the window's controls, not just the window.
    QVERIFY(Controls(window).size() > 1);
  }

 private slots:
  void initTestCase() { InstallQtMessageBoxes(); }

  // The main window in Russian, after a switch to English and back, with its
  // statistics window open beside it (which follows the switches too).
  void mainWindowAcrossLanguageSwitches() {
    MainWindow form;
    form.Grid().SetRowCount(3);
    form.Grid().SetRow(1, {"1", "10:00:00", "17.06.2014", "1", "1", "Beton", "1.00", "1500"});
    form.Grid().SetRow(2, {"2", "10:00:01", "17.06.2014", "1", "2", "Beton", "1.20", "1500"});
    form.SetStatusText(QString());
    form.StatisticsClick();
    auto* statistics = form.findChild<StatisticsWindow*>();
    QVERIFY(statistics != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!statistics->Computing(), 20000);
    for (int lang : {0, 1, 0, 1}) {
      form.Language().Set(lang);
      Check(&form, lang, LanguageCheck::NoRussianInEnglish);
      Check(statistics, lang, LanguageCheck::NoRussianInEnglish);
    }
  }

  void otherWindows_data() {
    QTest::addColumn<int>("lang");
    QTest::newRow("ru") << 0;
    QTest::newRow("en") << 1;
  }

  void otherWindows() {
    QFETCH(int, lang);
    MainWindow form;
    form.Language().Set(lang);
    DeviceState device;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string path = folder.path().toStdString();
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows{
        {"about", [&] { return new TAboutBox(lang, &form); }},
        {"guide",
         [&] {
           ShowGuideWindow(lang, &form);
           return form.findChild<QWidget*>(QStringLiteral("helpWindow"), Qt::FindDirectChildrenOnly);
         }},
        {"previous reads", [&] { return new PreviousReadsWindow(path, path + "/keep.txt", lang, &form); }},
        {"review", [&] { return new ReadReviewWindow(ReadReview{}, false, lang, &form); }},
        {"progress", [&] { return new ProgressWindow(device, lang, &form); }},
        {"materials", [&] { return new MaterialsWindow(device, lang, &form); }},
        {"screenshot", [&] { return new ScreenshotWindow(device, lang, &form); }},
    };
    for (const auto& [what, make] : windows) {
      QWidget* window = make();
      Check(window, lang);
      if (QTest::currentTestFailed()) qWarning("in the %s window", what);
      delete window;
      if (QTest::currentTestFailed()) return;
    }
  }

  // A message box: named by its caption, its text and buttons by their words.
  void messageBox_data() { otherWindows_data(); }

  void messageBox() {
    QFETCH(int, lang);
    test::ModalDriver driver;
    QStringList faults;
    driver.Then([&](QWidget* box) {
      faults = NameFaults(box, lang, LanguageCheck::NamesOnly);
      if (NameOf(box).isEmpty()) faults << QStringLiteral("box without a name");
      test::ModalDriver::Press(QMessageBox::No)(box);
    });
    ShowMessageBox(lang == 0 ? "\xd3\xe4\xe0\xeb\xe8\xf2\xfc?" : "Delete?", lang == 0 ? "\xc2\xed\xe8\xec\xe0\xed\xe8\xe5" : "Warning",
                   kMbYesNoQuestion, lang);
    QVERIFY(driver.AllStepsTaken());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::AccessibleNamesTest)
#include "accessible_names_test.moc"
