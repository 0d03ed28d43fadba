// The main window by keyboard alone: the standard keys of the menu commands, F10 and
// Alt+letter into the menus, Delete and the popup menu's keys on a table row.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/string_grid_view.h"
#include "files_modal_driver.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/qt_text.h"

namespace rz47 {

class KeyboardTest : public QObject {
  Q_OBJECT

 private:
  static void Fill(MainWindow& form, int rows) {
    GridData& grid = form.Grid();
    grid.SetRowCount(rows + 1);
    for (int i = 1; i <= rows; ++i) {
      const std::string number = std::to_string(i);
      grid.SetRow(i, {number, "10:00:00", "17.06.2014", "1", number, "Beton", "1.00", "1500"});
    }
  }

  static QStringList Numbers(MainWindow& form) {
    QStringList numbers;
    for (int r = 1; r < form.Grid().RowCount(); ++r) numbers << ToQString(form.Grid().Cell(0, r));
    return numbers;
  }

  static bool ShowActive(MainWindow& form) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    QApplication::setActiveWindow(&form);
    return QTest::qWaitForWindowActive(&form);
  }

  static void SelectCell(MainWindow& form, int col, int row) {
    form.Grid().SetSelection({col, row, col, row});
    form.tableView->ShowGridSelection();
    form.tableView->setFocus();
  }

  // A key as the keyboard delivers it: the key code of the upper-case letter and the
  // letter typed as text (menus match mnemonics by either).
  static void TypeLetter(QWidget* widget, QChar letter, Qt::KeyboardModifiers modifiers) {
    QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(letter.toUpper().unicode()),
                        QString(letter.toLower()), modifiers);
  }

  // Every menu of the window: the menu bar's and the table's popup.
  static QList<QMenu*> Menus(MainWindow& form) {
    QList<QMenu*> menus;
    for (QAction* title : form.menuBar()->actions()) {
      if (title->menu() != nullptr) menus << title->menu();
    }
    return menus << form.tableMenu;
  }

  static void CloseMenus(MainWindow& form) {
    for (QMenu* menu : Menus(form)) {
      if (menu->isVisible()) menu->close();
    }
    form.menuBar()->setActiveAction(nullptr);
  }

 private slots:
  void initTestCase() { InstallQtMessageBoxes(); }

  // The platform's standard key of each command runs that command, and its menu
  // item shows the key.
  void standardKeysRunTheirCommands_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("key");
    const auto standard = [](QKeySequence::StandardKey key, QKeyCombination fallback) {
      const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
      return bindings.isEmpty() ? QKeySequence(fallback) : bindings.front();
    };
    QTest::newRow("New") << "New" << standard(QKeySequence::New, Qt::CTRL | Qt::Key_N);
    QTest::newRow("Open") << "Open" << standard(QKeySequence::Open, Qt::CTRL | Qt::Key_O);
    QTest::newRow("Save") << "Save" << standard(QKeySequence::Save, Qt::CTRL | Qt::Key_S);
    QTest::newRow("Save As") << "SaveAs" << standard(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QTest::newRow("Print") << "Print" << standard(QKeySequence::Print, Qt::CTRL | Qt::Key_P);
    QTest::newRow("Exit") << "Exit" << standard(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Statistics") << "Statistics" << QKeySequence(Qt::CTRL | Qt::Key_T);
  }

  void standardKeysRunTheirCommands() {
    QFETCH(QString, action);
    QFETCH(QKeySequence, key);
    QVERIFY(!key.isEmpty());
    MainWindow form;
    Fill(form, 3);
    QVERIFY(ShowActive(form));
    QAction* item = form.findChild<QAction*>(action);
    QVERIFY(item != nullptr);
    QCOMPARE(item->shortcut(), key);
    // The command itself would open its dialog; the key's route ends at the action.
    QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    QSignalSpy ran(item, &QAction::triggered);
    // Whichever control has the focus.
    for (QWidget* focus : {static_cast<QWidget*>(form.tableView), static_cast<QWidget*>(form.readFromDeviceButton)}) {
      focus->setFocus();
      QTest::keySequence(&form, key);
    }
    QCOMPARE(ran.count(), 2);
    // No other item of the menus answers the same key.
    for (QAction* other : form.findChildren<QAction*>()) {
      if (other != item) QVERIFY2(other->shortcut() != key, qPrintable(other->objectName()));
    }
  }

  // The keys the window and the table answer themselves are shown beside their
  // items without being taken by the items.
  void keysOfTheWindowShowBesideTheirItems() {
    MainWindow form;
    for (int lang : {0, 1}) {
      form.Language().Set(lang);
      QCOMPARE(form.Contents->text().section(QLatin1Char('\t'), 1),
               QKeySequence(QKeySequence::HelpContents).toString(QKeySequence::NativeText));
      QCOMPARE(form.copySelectionAction->text().section(QLatin1Char('\t'), 1),
               QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
      QVERIFY(form.Contents->shortcut().isEmpty());
      QVERIFY(form.copySelectionAction->shortcut().isEmpty());
    }
  }

  // Each title and item has a mnemonic, unique within its menu, in both languages,
  // and the words shown stay the captions' own.
  void mnemonicsUniquePerMenu() {
    MainWindow form;
    for (int lang : {0, 1}) {
      form.Language().Set(lang);
      QList<QList<QAction*>> groups{form.menuBar()->actions()};
      for (QMenu* menu : Menus(form)) groups << menu->actions();
      for (const QList<QAction*>& group : groups) {
        QSet<QChar> letters;
        for (QAction* action : group) {
          if (action->isSeparator()) continue;
          const QString caption = action->menu() != nullptr && group == form.menuBar()->actions()
                                      ? action->menu()->title()
                                      : action->text();
          const QChar letter = MnemonicLetter(caption);
          QVERIFY2(!letter.isNull(), qPrintable(caption));
          QVERIFY2(!letters.contains(letter), qPrintable(QStringLiteral("%1 in language %2").arg(caption).arg(lang)));
          letters.insert(letter);
          QVERIFY2(VisibleWords(caption).contains(letter, Qt::CaseInsensitive), qPrintable(caption));
        }
      }
    }
    // The words themselves are the captions of the language.
    QCOMPARE(VisibleWords(form.File->title()), QStringLiteral("File"));
    QCOMPARE(VisibleWords(form.SaveAs->text()), QStringLiteral("Save As..."));
    QCOMPARE(VisibleWords(form.copySelectionAction->text()), QStringLiteral("Copy select to clipboard (Ctrl+C)"));
    form.Language().Set(0);
    QCOMPARE(VisibleWords(form.Save->text()), QStringLiteral("Сохранить"));
    QCOMPARE(VisibleWords(form.languageMenu->title()), QStringLiteral("Language(Язык)"));
  }

  // Alt+letter opens each menu of the menu bar, and the letter of an item inside
  // runs it; in both languages.
  void altAndTheLetterOpenMenus_data() {
    QTest::addColumn<int>("lang");
    QTest::newRow("ru") << 0;
    QTest::newRow("en") << 1;
  }

  void altAndTheLetterOpenMenus() {
    QFETCH(int, lang);
    MainWindow form;
    form.Language().Set(lang);
    QVERIFY(ShowActive(form));
    for (QAction* title : form.menuBar()->actions()) {
      QMenu* menu = title->menu();
      const QChar letter = MnemonicLetter(menu->title());
      form.tableView->setFocus();
      TypeLetter(&form, letter, Qt::AltModifier);
      QTRY_VERIFY2(menu->isVisible(), qPrintable(menu->title()));
      for (QMenu* other : Menus(form)) {
        if (other != menu) QVERIFY(!other->isVisible());
      }
      CloseMenus(form);
    }
    QObject::disconnect(form.New, &QAction::triggered, nullptr, nullptr);
    QSignalSpy ran(form.New, &QAction::triggered);
    TypeLetter(&form, MnemonicLetter(form.File->title()), Qt::AltModifier);
    QTRY_VERIFY(form.File->isVisible());
    TypeLetter(form.File, MnemonicLetter(form.New->text()), Qt::NoModifier);
    QCOMPARE(ran.count(), 1);
    QTRY_VERIFY(!form.File->isVisible());
  }

  void f10OpensTheFirstMenu() {
    MainWindow form;
    QVERIFY(ShowActive(form));
    for (QWidget* focus : {static_cast<QWidget*>(form.tableView), static_cast<QWidget*>(form.materialsButton)}) {
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_F10);
      QTRY_VERIFY(form.File->isVisible());
      // Arrows move on to the next menu, as in any menu bar.
      QTest::keyClick(form.File, Qt::Key_Right);
      QTRY_VERIFY(form.Edit->isVisible());
      QVERIFY(!form.File->isVisible());
      CloseMenus(form);
    }
  }

  // Delete asks about the selected row and removes it only on Yes; Escape and No
  // keep it.
  void deleteKeyAsksFirst_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("answer");  // 0 Yes, 1 No, 2 Escape
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("question");
    const QStringList kept{"1", "2", "3", "4", "5"};
    const QStringList removed{"1", "2", "4", "5"};
    QTest::newRow("ru Да") << 0 << 0 << removed << "Удалить строку № 3?";
    QTest::newRow("ru Нет") << 0 << 1 << kept << "Удалить строку № 3?";
    QTest::newRow("ru Escape") << 0 << 2 << kept << "Удалить строку № 3?";
    QTest::newRow("en Yes") << 1 << 0 << removed << "Delete row No. 3?";
    QTest::newRow("en No") << 1 << 1 << kept << "Delete row No. 3?";
    QTest::newRow("en Escape") << 1 << 2 << kept << "Delete row No. 3?";
  }

  void deleteKeyAsksFirst() {
    QFETCH(int, lang);
    QFETCH(int, answer);
    QFETCH(QStringList, numbers);
    QFETCH(QString, question);
    MainWindow form;
    form.Language().Set(lang);
    Fill(form, 5);
    QVERIFY(ShowActive(form));
    SelectCell(form, 4, 3);
    test::ModalDriver driver;
    driver.Then(answer == 0   ? test::ModalDriver::Press(QMessageBox::Yes)
                : answer == 1 ? test::ModalDriver::Press(QMessageBox::No)
                              : test::ModalDriver::Escape());
    QTest::keyClick(form.tableView, Qt::Key_Delete);
    QCOMPARE(driver.seen, QStringList{question});
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(Numbers(form), numbers);
    // The title tells of the change exactly when a row went.
    QCOMPARE(form.windowTitle().endsWith(QLatin1Char('*')), answer == 0);
  }

  // Where no single data row is selected, Delete asks nothing and removes nothing.
  void deleteKeyWithoutARow() {
    MainWindow form;
    Fill(form, 5);
    QVERIFY(ShowActive(form));
    const GridRect selections[] = {{1, 2, 3, 4}, kNoSelection};
    for (const GridRect& selection : selections) {
      form.Grid().SetSelection(selection);
      form.tableView->ShowGridSelection();
      form.tableView->setFocus();
      test::ModalDriver driver;
      QTest::keyClick(form.tableView, Qt::Key_Delete);
      QTest::qWait(60);
      QVERIFY(driver.seen.isEmpty());
      QCOMPARE(Numbers(form), (QStringList{"1", "2", "3", "4", "5"}));
    }
  }

  // Shift+F10 and the menu key open the row's popup at its number; its item's
  // letter then deletes the row, as the mouse's popup does.
  void popupKeysOpenTheRowMenu_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("ru Shift+F10") << 0 << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("ru menu key") << 0 << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("en Shift+F10") << 1 << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("en menu key") << 1 << int(Qt::Key_Menu) << int(Qt::NoModifier);
  }

  void popupKeysOpenTheRowMenu() {
    QFETCH(int, lang);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    MainWindow form;
    form.Language().Set(lang);
    Fill(form, 5);
    QVERIFY(ShowActive(form));
    SelectCell(form, 6, 2);
    QTest::keyClick(form.tableView, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    QTRY_VERIFY(form.tableMenu->isVisible());
    QVERIFY(!form.File->isVisible());
    QCOMPARE(form.Grid().Selection(), (GridRect{0, 2, 7, 2}));
    // At the row's number.
    QHeaderView* numbers = form.tableView->verticalHeader();
    const QRect numberCell(numbers->mapToGlobal(QPoint(0, numbers->sectionViewportPosition(1))),
                           QSize(numbers->width(), numbers->sectionSize(1)));
    QVERIFY2(numberCell.contains(form.tableMenu->pos()), qPrintable(QStringLiteral("%1,%2").arg(form.tableMenu->pos().x()).arg(form.tableMenu->pos().y())));
    const QChar letter = MnemonicLetter(form.Delete->text());
    QVERIFY(!letter.isNull());
    TypeLetter(form.tableMenu, letter, Qt::NoModifier);
    QTRY_VERIFY(!form.tableMenu->isVisible());
    QCOMPARE(Numbers(form), (QStringList{"1", "3", "4", "5"}));
  }

  // Without a selected row the popup keys open nothing.
  void popupKeysWithoutARow() {
    MainWindow form;
    Fill(form, 5);
    QVERIFY(ShowActive(form));
    form.Grid().SetSelection({1, 1, 2, 3});
    form.tableView->ShowGridSelection();
    form.tableView->setFocus();
    QTest::keyClick(form.tableView, Qt::Key_Menu);
    QTest::keyClick(form.tableView, Qt::Key_F10, Qt::ShiftModifier);
    QTest::qWait(60);
    QVERIFY(!form.tableMenu->isVisible());
    QCOMPARE(form.Grid().Selection(), (GridRect{1, 1, 2, 3}));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::KeyboardTest)
#include "keyboard_test.moc"
