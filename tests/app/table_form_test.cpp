// The main window's table driven by mouse and keys: heading sorts, row selection, the
// row popup and deletion, row dragging, status hints, the wheel, Ctrl+C (text and HTML
// table on the clipboard) and the sort's error box.
#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <climits>

#include "app/main_window.h"
#include "app/error_boundary.h"
#include "app/message_boxes.h"
#include "app/string_grid_view.h"
#include "platform/format_settings.h"
#include "platform/qt/qt_text.h"
#include "table/copy_html.h"
#include "table/copy_text.h"

// Registers GridRect with Qt's meta-type system so that ctrlC_data can declare it as a QTest data
// column and ctrlC can QFETCH it; without the declaration those two calls do not compile.
Q_DECLARE_METATYPE(rz47::GridRect)

namespace rz47 {

// Each private slot is one test, run in declaration order on its own MainWindow; a slot ending in
// _data supplies the rows for the slot of the same name, and initTestCase runs once before all of
// them.
class TableFormTest : public QObject {
  Q_OBJECT

 private:
  // Rows numbered 1..speeds.size(); the speed column (7) holds `speeds`.
  static void Fill(MainWindow& form, const QStringList& speeds) {
    // Row 0 is the heading row (Column starts at 1), so the count is one more than the speeds:
    // {"1500", "4200", "980"} gives 4 rows, with data rows 1 to 3.
    GridData& grid = form.Grid();
    grid.SetRowCount(static_cast<int>(speeds.size()) + 1);
    for (int i = 0; i < speeds.size(); ++i) {
      const std::string number = std::to_string(i + 1);
      const std::string speed = FromQString(speeds[i]);
      // The row number goes into both column 0 and column 4, so later checks can read the original
      // order from column 0 after a sort or a drag.
      grid.SetRow(i + 1, {number, "10:00:00", "17.06.2014", "1", number, FromQString(QStringLiteral("Бетон")),
                          "1.00", speed});
    }
  }

  // Collects the cells of grid column `col` from row 1 to the last row, leaving out the heading
  // row.
  static QStringList Column(MainWindow& form, int col) {
    QStringList cells;
    for (int r = 1; r < form.Grid().RowCount(); ++r) cells << ToQString(form.Grid().Cell(col, r));
    return cells;
  }

  // Waits for exposure so that section positions and visual rects are laid out before any helper
  // below turns a grid position into a point.
  static void Show(MainWindow& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
  }

  // Points on the parts of the view, in those parts' own coordinates.
  static QPoint HeadingPoint(MainWindow& form, int col) {
    // Grid column 0 is the row-number header, so grid column `col` is section col - 1; the point
    // is 5 px inside the section's left edge, e.g. column 7 is a point in section 6.
    QHeaderView* header = form.tableView->horizontalHeader();
    return {header->sectionViewportPosition(col - 1) + 5, header->height() / 2};
  }
  static QPoint NumberPoint(MainWindow& form, int row) {
    // Grid row `row` is vertical section row - 1, hit 5 px in from its left and top edges.
    QHeaderView* header = form.tableView->verticalHeader();
    return {5, header->sectionViewportPosition(row - 1) + 5};
  }
  static QPoint CellPoint(MainWindow& form, int col, int row) {
    // The model has no heading row or number column, so grid (col, row) becomes model index (row -
    // 1, col - 1).
    return form.tableView->visualRect(form.tableView->model()->index(row - 1, col - 1)).center();
  }

  static void ClickHeading(MainWindow& form, int col) {
    // Column 0 has no section in the horizontal header; its heading is taken as the view's first
    // QAbstractButton child, the corner above the row numbers.
    if (col == 0) {
      QTest::mouseClick(form.tableView->findChild<QAbstractButton*>(), Qt::LeftButton, {}, QPoint(5, 5));
    } else {
      QTest::mouseClick(form.tableView->horizontalHeader()->viewport(), Qt::LeftButton, {}, HeadingPoint(form, col));
    }
  }
  static void ClickNumber(MainWindow& form, int row, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(form.tableView->verticalHeader()->viewport(), button, {}, NumberPoint(form, row));
  }
  static void ClickBelowTheRows(MainWindow& form) {
    // 5 px above the viewport's bottom edge, which lies below the last row when there are only a
    // few rows, so the click hits no cell.
    QWidget* viewport = form.tableView->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 5));
  }

  // The view's selection as a grid block (columns and rows of the grid).
  static GridRect ViewSelection(MainWindow& form) {
    // The view cannot select grid column 0, so a whole grid row {0, 5, 7, 5} shows here as {1, 5,
    // 7, 5}; each index is shifted by one to grid numbering.
    const QModelIndexList indexes = form.tableView->selectionModel()->selectedIndexes();
    if (indexes.isEmpty()) return kNoSelection;
    // Starts from impossible bounds so that the first index sets all four edges; the loop then
    // widens them to the bounding block.
    GridRect r{INT_MAX, INT_MAX, -1, -1};
    for (const QModelIndex& i : indexes) {
      r.left = std::min(r.left, i.column() + 1);
      r.right = std::max(r.right, i.column() + 1);
      r.top = std::min(r.top, i.row() + 1);
      r.bottom = std::max(r.bottom, i.row() + 1);
    }
    return r;
  }

  static void CloseMenu(QMenu* menu) {
    if (menu->isVisible()) menu->close();
  }

 private slots:
  void initTestCase() {
    InstallQtMessageBoxes();
    // Applies to every test in this file: '.' is the decimal separator, which Fill's "1.00" cells
    // match.
    SetFormatSettings(MakeFormatSettings("dd.MM.yyyy", '.'));
  }

  void headingClicksSortFirstDescendingThenAscending_data() {
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("secondColumn");
    QTest::addColumn<QStringList>("afterFirst");
    QTest::addColumn<QStringList>("afterSecond");
    // Directions alternate whatever heading is clicked. Speeds 1500, 4200, 980 sorted descending
    // give numbers 2, 1, 3; then the number column ascending restores 1, 2, 3.
    QTest::newRow("speed, then number") << 7 << 0 << QStringList{"2", "1", "3"} << QStringList{"1", "2", "3"};
    // Numbers descending give 3, 2, 1; then speeds ascending order 980 (row 3), 1500 (row 1), 4200
    // (row 2), so 3, 1, 2.
    QTest::newRow("number, then speed") << 0 << 7 << QStringList{"3", "2", "1"} << QStringList{"3", "1", "2"};
  }

  void headingClicksSortFirstDescendingThenAscending() {
    QFETCH(int, firstColumn);
    QFETCH(int, secondColumn);
    QFETCH(QStringList, afterFirst);
    QFETCH(QStringList, afterSecond);
    MainWindow form;
    Fill(form, {"1500", "4200", "980"});
    Show(form);
    const QString title = form.windowTitle();
    // A left click on a cell selects just that cell, grid column 3, row 2.
    QTest::mouseClick(form.tableView->viewport(), Qt::LeftButton, {}, CellPoint(form, 3, 2));
    QCOMPARE(form.Grid().Selection(), (GridRect{3, 2, 3, 2}));

    ClickHeading(form, firstColumn);
    QCOMPARE(form.SortDirection(), -1);
    QCOMPARE(Column(form, 0), afterFirst);
    ClickHeading(form, secondColumn);
    QCOMPARE(form.SortDirection(), 1);
    QCOMPARE(Column(form, 0), afterSecond);
    // Sorting leaves the selection, the flags and the title alone.
    QCOMPARE(form.Grid().Selection(), (GridRect{3, 2, 3, 2}));
    QCOMPARE(ViewSelection(form), (GridRect{3, 2, 3, 2}));
    QCOMPARE(form.windowTitle(), title);
    QVERIFY(!form.Document().modified);
  }

  void firstHeadingClickOnAnEmptyTableOnlyTurnsTheDirection() {
    MainWindow form;
    Show(form);
    // With no data rows the click only turns the direction to descending; the next click, on a
    // filled table, is therefore the ascending one: 980, 1500, 4200.
    ClickHeading(form, 7);
    QCOMPARE(form.SortDirection(), -1);
    QVERIFY(form.Grid().IsEmpty());
    Fill(form, {"1500", "4200", "980"});
    ClickHeading(form, 7);
    QCOMPARE(form.SortDirection(), 1);
    QCOMPARE(Column(form, 7), (QStringList{"980", "1500", "4200"}));
  }

  void sortErrorIsReportedAndTheTableStays() {
    MainWindow form;
    // "fast" cannot be ordered with the numbers, so the sort must fail.
    Fill(form, {"1500", "fast", "980"});
    Show(form);
    QStringList reported;
    ExceptionReporter previous = SetExceptionReporter([&](const QString& text) { reported << text; });
    ClickHeading(form, 7);
    // Restored at once, because the lambda holds `reported` by reference and this list ends with
    // the test.
    SetExceptionReporter(previous);
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0].contains(QStringLiteral("'fast'")), qPrintable(reported[0]));
    QCOMPARE(Column(form, 7), (QStringList{"1500", "fast", "980"}));
    // The direction has already turned even though the rows stay in their original order.
    QCOMPARE(form.SortDirection(), -1);
  }

  void rowNumberSelectsTheRowAndOpensItsPopup() {
    MainWindow form;
    Fill(form, {"1", "2", "3", "4", "5", "6"});
    Show(form);
    ClickNumber(form, 5);
    QCOMPARE(form.Grid().Selection(), (GridRect{0, 5, 7, 5}));
    QCOMPARE(ViewSelection(form), (GridRect{1, 5, 7, 5}));

    // Row 4 is not the selected row, so the right click opens nothing; only a right click on the
    // selected row 5 opens the popup.
    ClickNumber(form, 4, Qt::RightButton);
    QVERIFY(!form.tableMenu->isVisible());
    ClickNumber(form, 5, Qt::RightButton);
    QVERIFY(form.tableMenu->isVisible());
    // At the pointer.
    const QPoint pointer = form.tableView->verticalHeader()->viewport()->mapToGlobal(NumberPoint(form, 5));
    // Under 30 px of Manhattan distance counts as placed at the pointer.
    QVERIFY((form.tableMenu->pos() - pointer).manhattanLength() < 30);
    CloseMenu(form.tableMenu);

    // A click beside the cells clears the selection; the popup then stays shut.
    ClickBelowTheRows(form);
    QCOMPARE(form.Grid().Selection(), kNoSelection);
    QCOMPARE(ViewSelection(form), kNoSelection);
    // With the selection cleared, row 5 is no longer selected, so the popup stays shut.
    ClickNumber(form, 5, Qt::RightButton);
    QVERIFY(!form.tableMenu->isVisible());

    // A right click on a data cell neither selects nor opens anything.
    QTest::mouseClick(form.tableView->viewport(), Qt::RightButton, {}, CellPoint(form, 2, 2));
    QCOMPARE(form.Grid().Selection(), kNoSelection);
    QVERIFY(!form.tableMenu->isVisible());
  }

  void deletingRowsSetsTheFlagsAndOneStar() {
    MainWindow form;
    Fill(form, {"1500", "4200", "980"});
    Show(form);
    ClickNumber(form, 2);
    ClickNumber(form, 2, Qt::RightButton);
    QVERIFY(form.tableMenu->isVisible());
    // Triggered directly while the popup is open; this test checks the effect of Delete, not a
    // click on the item.
    form.Delete->trigger();
    CloseMenu(form.tableMenu);
    QCOMPARE(Column(form, 0), (QStringList{"1", "3"}));
    // Heading row plus two data rows.
    QCOMPARE(form.Grid().RowCount(), 3);
    QVERIFY(form.Document().named);
    QVERIFY(form.Document().modified);
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7*"));

    // Deletes again with no new click, leaving only the row numbered "1".
    form.Delete->trigger();
    QCOMPARE(Column(form, 0), (QStringList{"1"}));
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7*"));
    // Named while the archive name is still empty.
    form.EnglishClick();
    QCOMPARE(form.windowTitle(), QStringLiteral("RZ-4.7 - *"));

    // Selects the last data row as a whole grid row; deleting it keeps RowCount at 2 (heading plus
    // one) and empties the row instead of removing it.
    form.Grid().SetSelection({0, 1, 7, 1});
    form.Delete->trigger();
    QCOMPARE(form.Grid().RowCount(), 2);
    QVERIFY(form.Grid().IsEmpty());
  }

  void draggingARowNumberMovesTheRow() {
    MainWindow form;
    Fill(form, {"1500", "4200", "980", "2000"});
    Show(form);
    const QString title = form.windowTitle();
    QWidget* numbers = form.tableView->verticalHeader()->viewport();
    QTest::mousePress(numbers, Qt::LeftButton, {}, NumberPoint(form, 1));
    QTest::mouseMove(numbers, NumberPoint(form, 2));
    // Press on row 1, release on row 3: the row lands at position 3, so numbers 2, 3, 1, 4; the
    // selection follows it, and unlike Delete a move sets neither flag nor title star.
    QTest::mouseRelease(numbers, Qt::LeftButton, {}, NumberPoint(form, 3));
    QCOMPARE(Column(form, 0), (QStringList{"2", "3", "1", "4"}));
    QCOMPARE(Column(form, 7), (QStringList{"4200", "980", "1500", "2000"}));
    QCOMPARE(form.Grid().Selection(), (GridRect{0, 3, 7, 3}));
    QCOMPARE(form.windowTitle(), title);
    QVERIFY(!form.Document().modified);
    QVERIFY(!form.Document().named);
  }

  void statusHints_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("sortHint");
    QTest::addColumn<QString>("selectHint");
    QTest::newRow("ru") << 0 << "Левая кнопка мыши - Сортировка" << "Левая кнопка мыши + Тащить - Выделение";
    QTest::newRow("en") << 1 << "Left mouse button - Sort" << "Left mouse button + drag - Highlight";
  }

  void statusHints() {
    QFETCH(int, lang);
    QFETCH(QString, sortHint);
    QFETCH(QString, selectHint);
    MainWindow form;
    if (lang == 1) form.EnglishClick();
    Fill(form, {"1500", "4200"});
    Show(form);
    QTest::mouseMove(form.tableView->horizontalHeader()->viewport(), HeadingPoint(form, 3));
    QCOMPARE(form.StatusText(), sortHint);
    QTest::mouseMove(form.tableView->viewport(), CellPoint(form, 3, 1));
    QCOMPARE(form.StatusText(), selectHint);
    // The empty area below the rows still gives the selection hint.
    QTest::mouseMove(form.tableView->viewport(), QPoint(20, form.tableView->viewport()->height() - 5));
    QCOMPARE(form.StatusText(), selectHint);
    // The window's own background, between the two buttons.
    QWidget* background = form.centralWidget();
    QTest::mouseMove(background, QPoint(background->width() / 2, 5));
    QCOMPARE(form.StatusText(), QString());
  }

  void wheelScrollsOneRowAndKeepsTheSelection() {
    MainWindow form;
    QStringList speeds;
    // 200 rows, so the vertical scroll bar has room to move.
    for (int i = 0; i < 200; ++i) speeds << QString::number(1000 + i);
    Fill(form, speeds);
    Show(form);
    QTest::mouseClick(form.tableView->viewport(), Qt::LeftButton, {}, CellPoint(form, 2, 2));
    QScrollBar* bar = form.tableView->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    auto notch = [&](int delta) {
      QWidget* viewport = form.tableView->viewport();
      const QPointF at(20, 20);
      // An angle delta of 120 is one wheel notch; positive scrolls up, negative down, each moving
      // the bar by one row here.
      QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &event);
    };
    // Already at the top, an upward notch leaves the bar at 0.
    notch(120);  // at the start: nothing
    QCOMPARE(bar->value(), 0);
    notch(-120);
    QCOMPARE(bar->value(), 1);
    notch(-120);
    QCOMPARE(bar->value(), 2);
    notch(120);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(form.Grid().Selection(), (GridRect{2, 2, 2, 2}));
    // Model index (1, 1) is grid cell column 2, row 2, the cell clicked before scrolling.
    QCOMPARE(form.tableView->currentIndex(), form.tableView->model()->index(1, 1));
  }

  void ctrlC_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<GridRect>("selection");
    QTest::addColumn<bool>("wholeTable");
    const int ctrl = Qt::ControlModifier;
    // A single-cell selection copies the whole table, as do Ctrl+Shift+C and a cleared selection;
    // a block or whole row copies only that block.
    QTest::newRow("single cell: whole table") << int(Qt::Key_C) << ctrl << GridRect{3, 2, 3, 2} << true;
    QTest::newRow("ctrl+shift+c") << int(Qt::Key_C) << int(ctrl | Qt::ShiftModifier) << GridRect{3, 2, 3, 2}
                                  << true;
    QTest::newRow("block") << int(Qt::Key_C) << ctrl << GridRect{5, 1, 7, 2} << false;
    QTest::newRow("whole row") << int(Qt::Key_C) << ctrl << GridRect{0, 2, 7, 2} << false;
    QTest::newRow("cleared selection") << int(Qt::Key_C) << ctrl << GridRect{-1, -1, -1, -1} << true;
    // Ctrl with keypad 3 is expected to copy the block just as Ctrl+C does.
    QTest::newRow("keypad 3") << int(Qt::Key_3) << int(ctrl | Qt::KeypadModifier) << GridRect{5, 1, 7, 2}
                              << false;
  }

  void ctrlC() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(GridRect, selection);
    QFETCH(bool, wholeTable);
    MainWindow form;
    Fill(form, {"1500", "4200", "980"});
    Show(form);
    // A nonzero record count; with 0 the copy is refused with a message box, as the next test
    // shows.
    form.Grid().SetArchiveRecordCount(3);
    const GridRect block = selection;
    form.Grid().SetSelection(block);
    // SetSelection changes only the grid; this pushes the block to the view before the key press.
    form.tableView->ShowGridSelection();
    // A known clipboard text, so a copy that does not happen leaves a visible difference.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    form.tableView->setFocus();
    QTest::keyClick(form.tableView, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The expected text and HTML come from the same builders the window uses, so this checks which
    // cells are copied, not how they are formatted.
    const std::string expected =
        wholeTable ? BuildTableCopyText(form.Grid(), 0) : BuildBlockCopyText(form.Grid(), block, 0);
    const std::string expectedHtml = wholeTable ? BuildTableCopyHtml(form.Grid()) : BuildBlockCopyHtml(form.Grid(), block);
    // Both forms of the same cells: the aligned text for editors, the table for spreadsheets.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QVERIFY(data->hasText());
    QVERIFY(data->hasHtml());
    QCOMPARE(data->text(), ToQString(expected));
    QCOMPARE(data->html(), QString::fromStdString(expectedHtml));
  }

  void otherKeysAndARefusedCopyLeaveTheClipboard() {
    MainWindow form;
    Fill(form, {"1500", "4200"});
    Show(form);
    form.tableView->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    form.Grid().SetArchiveRecordCount(3);
    // A plain C and a Ctrl+D must both leave the clipboard alone.
    QTest::keyClick(form.tableView, Qt::Key_C);  // no Ctrl
    QTest::keyClick(form.tableView, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    QList<MessageBoxRecord> boxes;
    SetMessageBoxAnswerer([&](const MessageBoxRecord& r) {
      boxes << r;
      return 1;
    });
    // A record count of 0 makes both the Ctrl+C press and the menu action refuse, each with its
    // own box, hence two records.
    form.Grid().SetArchiveRecordCount(0);
    QTest::keyClick(form.tableView, Qt::Key_C, Qt::ControlModifier);
    form.copySelectionAction->trigger();
    SetMessageBoxAnswerer({});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, QStringLiteral("Таблтца пуста"));
    QCOMPARE(boxes[0].caption, QStringLiteral("Внимание"));
    QCOMPARE(boxes[0].flags, 0x10u);
  }

  void menuCopies() {
    MainWindow form;
    // The window is never shown; the actions copy from the grid alone.
    Fill(form, {"1500", "4200"});
    form.Grid().SetArchiveRecordCount(2);
    form.Grid().SetSelection({7, 1, 7, 1});
    form.copySelectionAction->trigger();  // the menu copies even a single cell as a block
    // A single cell copied through the menu gives one block line, not the whole table.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1500\t\t\r\n"));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->html(),
             QString::fromStdString(BuildBlockCopyHtml(form.Grid(), {7, 1, 7, 1})));
    form.copyTableAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), ToQString(BuildTableCopyText(form.Grid(), 0)));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->html(), QString::fromStdString(BuildTableCopyHtml(form.Grid())));
  }

  // A copy of more rows than a spreadsheet's paste takes as HTML carries the text alone.
  void aHugeCopyIsTextOnly() {
    MainWindow form;
    QStringList speeds;
    for (int i = 0; i < kMaxHtmlCopyRows; ++i) speeds << QStringLiteral("1500");
    Fill(form, speeds);
    // Nonzero, so the copy is not refused.
    form.Grid().SetArchiveRecordCount(static_cast<std::uint32_t>(speeds.size()));
    form.copyTableAction->trigger();  // heading + kMaxHtmlCopyRows rows: one too many
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
    QCOMPARE(QGuiApplication::clipboard()->text(), ToQString(BuildTableCopyText(form.Grid(), 0)));
    form.Grid().SetSelection({5, 1, 7, kMaxHtmlCopyRows});  // exactly as many rows: with HTML
    form.copySelectionAction->trigger();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml());
  }

  void virtualKeyCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    // Each row gives a key, its modifiers and the code VirtualKeyCode must return; Ctrl leaves the
    // code unchanged, the keypad modifier gives a different code from the top-row digit, and
    // Escape gives 0.
    QTest::newRow("C") << int(Qt::Key_C) << 0 << 0x43;
    QTest::newRow("C with Ctrl") << int(Qt::Key_C) << int(Qt::ControlModifier) << 0x43;
    QTest::newRow("A") << int(Qt::Key_A) << 0 << 0x41;
    QTest::newRow("Z") << int(Qt::Key_Z) << 0 << 0x5A;
    QTest::newRow("3") << int(Qt::Key_3) << 0 << 0x33;
    QTest::newRow("keypad 3") << int(Qt::Key_3) << int(Qt::KeypadModifier) << 0x63;
    QTest::newRow("keypad 0") << int(Qt::Key_0) << int(Qt::KeypadModifier) << 0x60;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 0x70;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 0;
  }

  void virtualKeyCodes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QCOMPARE(VirtualKeyCode(key, Qt::KeyboardModifiers(modifiers)), code);
  }
};

}  // namespace rz47

// Creates the application and runs every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(rz47::TableFormTest)
#include "table_form_test.moc"
