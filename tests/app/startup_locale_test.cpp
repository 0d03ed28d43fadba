// What the program's start-up does about the process's locale, as a Russian user
// starts it: numbers printed by C libraries keep their decimal point (a workbook's XML
// with "4,42" is malformed), and Qt's own dialogs speak the program's language and
// follow the "Language(Язык)" menu.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdio>

#include "app/main_window.h"
#include "app/app_startup.h"
#include "app/message_boxes.h"
#include "files_modal_driver.h"
#include "workbook_reader.h"

namespace rz47 {

using test::ModalDriver;

class StartupLocaleTest : public QObject {
  Q_OBJECT
  QTemporaryDir config_;  // the language a test leaves chosen is remembered there

 private:
  static QString CancelButtonText() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
  }

 private slots:
  void initTestCase() {
    // As under LC_ALL=ru_RU.UTF-8: the application object has set every category.
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) QSKIP("locale ru_RU.UTF-8 is not installed");
    QCOMPARE(std::localeconv()->decimal_point, ",");
    SetMessageBoxAnswerer([](const MessageBoxRecord&) { return 1; });
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
  }

  void numbersKeepTheirPointAfterStart() {
    AppSession session({});
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 4.25);
    QCOMPARE(text, "4.25");
  }

  void workbookFromTheWindowHasNoDecimalComma() {
    AppSession session({});
    MainWindow& form = session.MainForm();
    GridData& grid = form.Grid();
    grid.SetRowCount(4);
    for (int row = 1; row <= 3; ++row) {
      grid.SetRow(row, {std::to_string(row), "10:00:00", "01.02.2024", "1", std::to_string(row), "Beton", "1,25",
                        "1500"});
    }
    QTemporaryDir dir;
    const QString path = dir.path() + "/ru.xlsx";
    ModalDriver driver;
    driver.Then(ModalDriver::Choose(path));
    form.ExportClick();
    QTRY_VERIFY(driver.AllStepsTaken());
    const std::vector<std::string> numbers = rz47::testing::ReadXlsxPackageNumbers(path.toStdString());
    QVERIFY(!numbers.empty());
    bool anyFraction = false;
    for (const std::string& number : numbers) {
      QVERIFY2(number.find(',') == std::string::npos, number.c_str());
      anyFraction = anyFraction || number.find('.') != std::string::npos;
    }
    QVERIFY(anyFraction);  // column widths and margins are fractions
    const auto sheets = rz47::testing::ReadWorkbookCells(path.toStdString());
    QCOMPARE(sheets.size(), std::size_t{1});
    // The thickness "1,25" becomes the number 1.25, shown "0.00" by the spreadsheet.
    QCOMPARE(sheets[0].cells[8 * 3 + 6].type, std::string("n"));
    QCOMPARE(sheets[0].cells[8 * 3 + 6].value, std::string("1.25"));
    QCOMPARE(sheets[0].cells[8 * 3 + 6].format, std::string("0.00"));
  }

  void qtDialogsFollowTheLanguageMenu() {
    AppSession session({});
    MainWindow& form = session.MainForm();
    // The window starts in Russian.
    QCOMPARE(CancelButtonText(), QStringLiteral("Отмена"));
    QVERIFY(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                .contains(QStringLiteral("существует")));
    form.Lang1->trigger();
    QCOMPARE(CancelButtonText(), QStringLiteral("Cancel"));
    form.Lang0->trigger();
    QCOMPARE(CancelButtonText(), QStringLiteral("Отмена"));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::StartupLocaleTest)
#include "startup_locale_test.moc"
