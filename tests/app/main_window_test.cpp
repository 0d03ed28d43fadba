// The main window: start state, language switch, title rule, help keys.
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/desktop_open.h"
#include "app/message_boxes.h"
#include "app/string_grid_view.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/qt_text.h"
#include "table/columns.h"

namespace rz47 {

// Each slot builds its own MainWindow, so no state carries from one test to the next; only
// initTestCase runs once, before the first slot.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Every caption SetLang writes, read back from the window.
  static QStringList Captions(MainWindow& f) {
    // Menus show a caption's words; its mnemonic marker and key column are no words.
    const auto words = [](const QString& caption) { return VisibleWords(caption); };
    // The order here is the order of the russian and english lists in
    // languageSwitchRelabelsEverything, entry by entry. The two dialog titles and the two button
    // texts are read raw, because they carry no mnemonic marker. Reordering this list means
    // reordering both of those lists too.
    return {words(f.File->title()),      words(f.New->text()),           words(f.Open->text()),
            words(f.Save->text()),       words(f.SaveAs->text()),        f.saveDialog->windowTitle(),
            words(f.exportAction->text()), f.exportDialog->windowTitle(), words(f.Print->text()),
            words(f.Exit->text()),       words(f.Edit->title()),         words(f.copyTableAction->text()),
            words(f.copySelectionAction->text()), words(f.ScreenShot->text()), words(f.Help->title()),
            words(f.Contents->text()),   words(f.About->text()),         f.readFromDeviceButton->text(),
            f.materialsButton->text(),   words(f.Delete->text())};
  }

  // The buttons of the box the window shows for a copy of a table without an archive.
  static QStringList CopyWarningButtons(MainWindow& f) {
    // The answerer receives a record of the box instead of a box being shown. It copies the box's
    // button captions and returns 1 as its answer.
    QStringList buttons;
    SetMessageBoxAnswerer([&](const MessageBoxRecord& record) {
      buttons = record.buttonCaptions;
      return 1;
    });
    // The captions are read back right after trigger(), so the test relies on the box being raised
    // while trigger() runs.
    f.copyTableAction->trigger();
    // Clearing the answerer matters because the lambda holds a reference to the local list, which
    // goes out of scope when this helper returns.
    SetMessageBoxAnswerer({});
    return buttons;
  }

  // Grid row 0 holds the headings. The loop reads across every column, including the number column
  // 0.
  static QStringList Headings(MainWindow& f) {
    QStringList headings;
    for (int col = 0; col < f.Grid().ColCount(); ++col) headings << ToQString(f.Grid().Cell(col, 0));
    return headings;
  }

 private slots:
  void initTestCase() { InstallQtMessageBoxes(); }

  void startState() {
    MainWindow form;
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7"));
    QVERIFY(form.Lang0->isChecked());
    QVERIFY(!form.Lang1->isChecked());
    // Nine grid rows are the heading row plus 8 data rows, and 8 columns are the number column
    // plus 7 data columns. This is why the model at 534 reports 8 rows and 7 columns: 9 − 1 and 8
    // − 1.
    QCOMPARE(form.Grid().RowCount(), 9);
    QCOMPARE(form.Grid().ColCount(), 8);
    QVERIFY(form.Grid().IsEmpty());
    QCOMPARE(Headings(form), (QStringList{"№", "Время", "Дата", "Серия", "Номер", "Материал",
                                          "Толщина, мм", "Скорость звука, м/с"}));
    QCOMPARE(form.StatusText(), QString());
    QCOMPARE(VisibleWords(form.languageMenu->title()), QStringLiteral("Language(Язык)"));
    QCOMPARE(VisibleWords(form.Lang0->text()), QStringLiteral("русский"));
    QCOMPARE(VisibleWords(form.Lang1->text()), QStringLiteral("english"));
    // The model shows 8 data rows and 7 data columns beside the fixed row and column.
    QCOMPARE(form.tableView->model()->rowCount(), 8);
    QCOMPARE(form.tableView->model()->columnCount(), 7);
    // Model column 0 is grid column 1, so its heading is "Время", not "№".
    QCOMPARE(form.tableView->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Время"));
  }

  void languageSwitchRelabelsEverything() {
    MainWindow form;
    const QStringList russian{"Файл", "Создать", "Открыть", "Сохранить", "Сохранить как...",
                              "Сохранить как...", "Экспорт в Exel", "Экспорт в Exel", "Печать", "Выход",
                              "Правка", "Копировать таблицу в буфер", "Копировать выделенное в буфер(Ctrl+C)",
                              "Скриншот из прибора", "Помощь", "Справка", "О приборе", "Загрузить архив",
                              "Настройка Материалов", "Удалить"};
    const QStringList english{"File", "New", "Open", "Save", "Save As...", "Save As...", "Export to Exel",
                              "Export to Exel", "Print", "Exit", "Edit", "Copy table to clipboard",
                              "Copy select to clipboard (Ctrl+C)", "Screenshot from Device", "Help",
                              "Information", "About", "Read from device", "Materials Setting ", "Delete"};
    QCOMPARE(Captions(form), russian);
    // A Russian word goes into data cell (5, 1) before the switch, and 562 checks that the switch
    // leaves it as it was.
    form.Grid().SetCell(5, 1, FromQString(QStringLiteral("Кирпич")));
    form.Lang1->trigger();
    QCOMPARE(Captions(form), english);
    QVERIFY(form.Lang1->isChecked());
    QVERIFY(!form.Lang0->isChecked());
    QCOMPARE(Headings(form), (QStringList{"№", "Time", "Date", "Series", "Number", "Material", "Thickness, mm",
                                          "Speed Sound, m/s"}));
    QCOMPARE(form.windowTitle(), QStringLiteral("RZ-4.7"));
    QCOMPARE(form.Language().Index(), 1);
    // The copy warning's button follows the language too: Latin "OK" here, Cyrillic "ОК" at 568.
    QCOMPARE(CopyWarningButtons(form), QStringList{"OK"});
    // Data rows keep the language they were filled in.
    QCOMPARE(ToQString(form.Grid().Cell(5, 1)), QStringLiteral("Кирпич"));
    // The language menu's own captions never change.
    QCOMPARE(VisibleWords(form.languageMenu->title()), QStringLiteral("Language(Язык)"));
    // Switching back must give exactly the Russian list again, so the relabelling works in both
    // directions.
    form.Lang0->trigger();
    QCOMPARE(Captions(form), russian);
    QCOMPARE(form.Language().Index(), 0);
    QCOMPARE(CopyWarningButtons(form), QStringList{QStringLiteral("ОК")});  // Cyrillic
  }

  void titleRule_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    // The rule traced by these rows: the base title, then " - " and the name when named, then "*"
    // when modified. For example, named and modified in English gives "RZ-4.7 - Arhive 0.rz4*".
    QTest::newRow("ru plain") << 0 << false << false << "Arhive 0.rz4" << "РЗ-4.7";
    QTest::newRow("ru named") << 0 << true << false << "Arhive 0.rz4" << "РЗ-4.7 - Arhive 0.rz4";
    QTest::newRow("ru modified") << 0 << false << true << "Arhive 0.rz4" << "РЗ-4.7*";
    QTest::newRow("ru both") << 0 << true << true << "Arhive 0.rz4" << "РЗ-4.7 - Arhive 0.rz4*";
    QTest::newRow("en plain") << 1 << false << false << "Arhive 0.rz4" << "RZ-4.7";
    QTest::newRow("en named") << 1 << true << false << "Arhive 0.rz4" << "RZ-4.7 - Arhive 0.rz4";
    QTest::newRow("en modified") << 1 << false << true << "Arhive 0.rz4" << "RZ-4.7*";
    QTest::newRow("en both") << 1 << true << true << "Arhive 0.rz4" << "RZ-4.7 - Arhive 0.rz4*";
    // A deletion names the table while the archive name is still empty.
    QTest::newRow("en named, empty name") << 1 << true << true << "" << "RZ-4.7 - *";
    QTest::newRow("ru cyrillic name") << 0 << true << false << "Стена.rz4" << "РЗ-4.7 - Стена.rz4";
  }

  void titleRule() {
    QFETCH(int, lang);
    QFETCH(bool, named);
    QFETCH(bool, modified);
    QFETCH(QString, name);
    QFETCH(QString, title);
    MainWindow form;
    // The state is set directly, with folder, name, named and modified in that order. The language
    // click that follows is what makes the window compute its title from this state.
    form.Document() = DocumentState{"/data", FromQString(name), named, modified};
    // Russian, the start language, is clicked as well, so every row reaches its title through a
    // click.
    if (lang == 1) form.EnglishClick();
    else form.RussianClick();
    QCOMPARE(form.windowTitle(), title);
  }

  // F1 and Help > Information, in both languages, with and without help files in
  // the working folder.
  void helpKeysOpenTheHelpFileOrTheGuide_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("helpFiles");
    QTest::newRow("ru, help files") << 0 << true;
    QTest::newRow("en, help files") << 1 << true;
    QTest::newRow("ru, no help files") << 0 << false;
    QTest::newRow("en, no help files") << 1 << false;
  }
  void helpKeysOpenTheHelpFileOrTheGuide() {
    QFETCH(int, lang);
    QFETCH(bool, helpFiles);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Empty files are enough, because only their paths are compared and nothing reads them.
    // Opening for writing creates each file, and it is closed when its QFile leaves scope.
    if (helpFiles) {
      for (const char* name : {"RZ60.chm", "RZ47.chm"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
      }
    }
    const QString previousFolder = QDir::currentPath();
    // The window looks for help files in the working folder, so the test moves into the temporary
    // folder. The previous folder is restored at 639.
    QVERIFY(QDir::setCurrent(folder.path()));
    MainWindow form;
    if (lang == 1) form.EnglishClick();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QList<QUrl> opened;
    // The fake opener records each URL and returns true, as if the desktop had opened it.
    UrlOpener previous = SetUrlOpener([&](const QUrl& url) {
      opened << url;
      return true;
    });
    form.tableView->setFocus();
    QTest::keyClick(form.tableView, Qt::Key_F1);
    form.Contents->trigger();
    SetUrlOpener(previous);
    QDir::setCurrent(previousFolder);
    // There are two requests, F1 first and the menu item second. With help files present, the
    // first opens RZ60.chm and the second RZ47.chm.
    QCOMPARE(opened.size(), 2);
    for (const QUrl& url : opened) QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
    if (helpFiles) {
      QCOMPARE(opened[0].toLocalFile(), folder.filePath(QStringLiteral("RZ60.chm")));
      QCOMPARE(opened[1].toLocalFile(), folder.filePath(QStringLiteral("RZ47.chm")));
      return;
    }
    // The shipped guide, in the window's language.
    QCOMPARE(opened[0], opened[1]);
    QFile guide(opened[0].toLocalFile());
    QVERIFY2(guide.open(QIODevice::ReadOnly), qPrintable(guide.fileName()));
    const QString html = QString::fromUtf8(guide.readAll());
    QVERIFY(html.contains(lang == 0 ? QStringLiteral("<html lang=\"ru\">") : QStringLiteral("<html lang=\"en\">")));
    QVERIFY(html.contains(lang == 0 ? QStringLiteral("Загрузить архив") : QStringLiteral("Read from device")));
  }

  // A desktop without a browser: help still shows the guide, in a window of ours
  // that Escape and the close box close.
  void helpWithoutABrowserShowsTheGuideInItsOwnWindow_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("ru F1, Escape") << 0 << false << true;
    QTest::newRow("ru menu, close box") << 0 << true << false;
    QTest::newRow("en F1, close box") << 1 << false << false;
    QTest::newRow("en menu, Escape") << 1 << true << true;
  }
  void helpWithoutABrowserShowsTheGuideInItsOwnWindow() {
    QFETCH(int, lang);
    QFETCH(bool, byMenu);
    QFETCH(bool, byEscape);
    MainWindow form;
    if (lang == 1) form.EnglishClick();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    int offered = 0;
    // This opener counts each offer and returns false. Each request still offers its URL first, so
    // the count goes to 1 here and to 2 after the second F1.
    UrlOpener previous = SetUrlOpener([&](const QUrl&) {
      ++offered;
      return false;
    });
    if (byMenu) {
      // The Help menu is opened as a popup at the window's corner, and its Contents item is
      // clicked at the centre of its geometry. This sends the route through the mouse rather than
      // through trigger().
      form.Help->popup(form.mapToGlobal(QPoint(0, 0)));
      QVERIFY(QTest::qWaitForWindowExposed(form.Help));
      const QRect item = form.Help->actionGeometry(form.Contents);
      QTest::mouseClick(form.Help, Qt::LeftButton, {}, item.center());
    } else {
      form.tableView->setFocus();
      QTest::keyClick(form.tableView, Qt::Key_F1);
    }
    QCOMPARE(offered, 1);
    // The help window is found by its object name among the form's children.
    auto* window = form.findChild<QDialog*>(QStringLiteral("helpWindow"));
    QVERIFY(window != nullptr);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), lang == 0 ? QStringLiteral("РЗ-4.7 — руководство пользователя")
                                              : QStringLiteral("RZ-4.7 — user guide"));
    auto* browser = window->findChild<QTextBrowser*>();
    QVERIFY(browser != nullptr);
    const QString shown = browser->toPlainText();
    QVERIFY2(shown.contains(lang == 0 ? QStringLiteral("Загрузить архив") : QStringLiteral("Read from device")),
             qPrintable(shown.left(300)));
    // The shown guide must hold only the chosen language's captions, not the other language's.
    QVERIFY(!shown.contains(lang == 0 ? QStringLiteral("Read from device") : QStringLiteral("Загрузить архив")));
    // A second request brings the same window forward instead of another.
    form.activateWindow();
    QTest::keyClick(form.tableView, Qt::Key_F1);
    SetUrlOpener(previous);
    QCOMPARE(offered, 2);
    QCOMPARE(form.findChildren<QDialog*>(QStringLiteral("helpWindow")).size(), 1);
    // A QPointer becomes null once its object is deleted. The check at 713 therefore proves that
    // closing destroys the window, not merely hides it.
    QPointer<QDialog> alive(window);
    if (byEscape) {
      QTest::keyClick(browser, Qt::Key_Escape);
    } else {
      QVERIFY(window->close());
    }
    QTRY_VERIFY(alive.isNull());
  }

  void archiveDialogsOfferTheArchiveTypes() {
    MainWindow form;
    // Both dialogs offer these two filters in this order. The save dialog also adds rz4 to a name
    // typed without a suffix.
    const QStringList filters{"RZ-4.7 (*.rz4)", "All Files (*.*)"};
    QCOMPARE(form.openDialog->nameFilters(), filters);
    QCOMPARE(form.saveDialog->nameFilters(), filters);
    QCOMPARE(form.saveDialog->defaultSuffix(), QStringLiteral("rz4"));
    QCOMPARE(form.saveDialog->acceptMode(), QFileDialog::AcceptSave);
  }

  void millionRowTableIsCheapToShow() {
    MainWindow form;
    // 1,000,001 grid rows are the heading row plus a million data rows. The cell set at grid row
    // 1,000,000, column 0, is the last data row's number, which the model reports as vertical
    // header section 999,999.
    form.Grid().SetRowCount(1'000'001);
    form.Grid().SetCell(0, 1'000'000, "1000000");
    QCOMPARE(form.tableView->model()->rowCount(), 1'000'000);
    QCOMPARE(form.tableView->model()->headerData(999'999, Qt::Vertical).toString(), QStringLiteral("1000000"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // There is no assertion after the scroll, so the test passes whenever showing, scrolling and
    // 10 ms of events complete.
    form.tableView->scrollToBottom();
    QTest::qWait(10);
  }
};

}  // namespace rz47

// QTEST_MAIN provides main, which creates the application object and runs every private slot of
// the class.
QTEST_MAIN(rz47::MainWindowTest)
#include "main_window_test.moc"
