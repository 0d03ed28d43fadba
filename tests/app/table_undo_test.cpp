// Undo and Redo of the main window's table changes, driven by the keys a user presses
// (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y on the window): each change is taken back to the
// whole table it found (every cell, the row order) with the flags, title, selection and
// sort arrow of that moment, and made again; a new change drops what was undone; New
// and Open forget the history; after a save the file decides the flag; the items'
// texts follow the language.
#include <QAbstractItemModel>
#include <QPushButton>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/read_review_window.h"
#include "app/string_grid_view.h"
#include "archive/archive_file.h"
#include "platform/format_settings.h"
#include "platform/message_box.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/qt_text.h"
#include "tools/statistics_window.h"
#include "tool_test_support.h"

namespace rz47 {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Everything the user sees of the table and the document.
struct Look {
  Rows cells;  // every row, heading row included, every column
  QString title;
  bool named = false;
  bool modified = false;
  GridRect selection;
  int sortDirection = 0;
  int sortMarkCol = -1;
  int sortMarkDirection = 0;
  friend bool operator==(const Look&, const Look&) = default;
};

Look LookOf(MainWindow& form) {
  Look look;
  const GridData& grid = form.Grid();
  std::vector<std::string_view> row;
  for (int r = 0; r < grid.RowCount(); ++r) {
    grid.ReadRow(r, row);
    look.cells.emplace_back(row.begin(), row.end());
  }
  look.title = form.windowTitle();
  look.named = form.Document().named;
  look.modified = form.Document().modified;
  look.selection = grid.Selection();
  look.sortDirection = form.SortDirection();
  look.sortMarkCol = form.tableView->SortMarkColumn();
  look.sortMarkDirection = form.tableView->SortMarkDirection();
  return look;
}

QString Describe(const Look& look) {
  QStringList rows;
  for (const auto& row : look.cells) {
    QStringList cells;
    for (const std::string& cell : row) cells << ToQString(cell);
    rows << cells.join(QLatin1Char('|'));
  }
  return QStringLiteral("title '%1' named %2 modified %3 selection %4,%5-%6,%7 sort %8 mark %9/%10\n%11")
      .arg(look.title)
      .arg(look.named)
      .arg(look.modified)
      .arg(look.selection.left)
      .arg(look.selection.top)
      .arg(look.selection.right)
      .arg(look.selection.bottom)
      .arg(look.sortDirection)
      .arg(look.sortMarkCol)
      .arg(look.sortMarkDirection)
      .arg(rows.join(QLatin1Char('\n')));
}

#define COMPARE_LOOK(actual, expected)                                                                 \
  QVERIFY2((actual) == (expected), qPrintable(QStringLiteral("got:\n") + Describe(actual) +            \
                                              QStringLiteral("\nexpected:\n") + Describe(expected)))

// Rows numbered 1..speeds.size(), one second apart; the speed column (7) holds `speeds`.
void Fill(MainWindow& form, const std::vector<std::string>& speeds) {
  GridData& grid = form.Grid();
  grid.SetRowCount(static_cast<int>(speeds.size()) + 1);
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    const std::string time = "10:00:0" + std::to_string(i);
    grid.SetRow(static_cast<int>(i) + 1,
                {number, time, "17.06.2014", "1", number, FromQString(QStringLiteral("Бетон")), "1.00", speeds[i]});
  }
}

void Show(MainWindow& form) {
  form.show();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Keys pressed on the window, as the window system delivers them. The window is
// active again first, as it is for a user after a popup or a dialog has gone (the
// offscreen platform does not hand activation back by itself).
void Press(MainWindow& form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  if (!form.isActiveWindow()) {
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }
  QTest::keyClick(form.windowHandle(), key, modifiers);
}
void PressUndo(MainWindow& form) { Press(form, Qt::Key_Z, Qt::ControlModifier); }
enum class RedoKey { CtrlShiftZ, CtrlY };
void PressRedo(MainWindow& form, RedoKey key) {
  if (key == RedoKey::CtrlY) Press(form, Qt::Key_Y, Qt::ControlModifier);
  else Press(form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

QPoint HeadingPoint(MainWindow& form, int col) {
  QHeaderView* header = form.tableView->horizontalHeader();
  return {header->sectionViewportPosition(col - 1) + 5, header->height() / 2};
}
QPoint NumberPoint(MainWindow& form, int row) {
  QHeaderView* header = form.tableView->verticalHeader();
  return {5, header->sectionViewportPosition(row - 1) + 5};
}
void ClickHeading(MainWindow& form, int col) {
  if (col == 0) {
    QTest::mouseClick(form.tableView->findChild<QAbstractButton*>(), Qt::LeftButton, {}, QPoint(5, 5));
  } else {
    QTest::mouseClick(form.tableView->horizontalHeader()->viewport(), Qt::LeftButton, {}, HeadingPoint(form, col));
  }
}
void ClickNumber(MainWindow& form, int row, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(form.tableView->verticalHeader()->viewport(), button, {}, NumberPoint(form, row));
}

// The row's number clicked, its popup opened with the right button, "Delete" clicked
// on the popup's own window.
void DeleteRowByMenu(MainWindow& form, int row) {
  ClickNumber(form, row);
  ClickNumber(form, row, Qt::RightButton);
  QVERIFY(form.tableMenu->isVisible());
  QTest::mouseClick(form.tableMenu->windowHandle(), Qt::LeftButton, {}, form.tableMenu->actionGeometry(form.Delete).center());
  QTRY_VERIFY(!form.tableMenu->isVisible());
}

void DragRow(MainWindow& form, int from, int to) {
  QWidget* numbers = form.tableView->verticalHeader()->viewport();
  QTest::mousePress(numbers, Qt::LeftButton, {}, NumberPoint(form, from));
  QTest::mouseMove(numbers, NumberPoint(form, to));
  QTest::mouseRelease(numbers, Qt::LeftButton, {}, NumberPoint(form, to));
}

enum class Change {
  DeleteRow,
  DeleteOnlyRow,  // the last data row is emptied, not removed
  SortDescending,
  SortAscending,  // the second heading click, over a sorted table
  DragRow,
  MergeRead,          // the plain read, merged into rows as it is delivered
  ReadIntoEmptyTable,  // ... replacing the empty rows of a new table
  ReviewedRead,       // held back, reviewed, added at the end
};

}  // namespace

class TableUndoTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The read options this test turns on stay in its own configuration folder.
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    test::InstallGuiMechanisms();
    SetFormatSettings(MakeFormatSettings("dd.MM.yyyy", ','));
    SetMessageBoxAnswerer([](const MessageBoxRecord&) { return kIdNo; });
  }

  void eachChangeIsUndoneAndRedoneByKeys_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("redoKey");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("delete a row") << int(Change::DeleteRow) << 4 << int(RedoKey::CtrlShiftZ)
                                  << "Отменить удаление строки";
    QTest::newRow("delete the only row") << int(Change::DeleteOnlyRow) << 1 << int(RedoKey::CtrlY)
                                         << "Отменить удаление строки";
    QTest::newRow("sort descending") << int(Change::SortDescending) << 4 << int(RedoKey::CtrlY)
                                     << "Отменить сортировку";
    QTest::newRow("sort ascending") << int(Change::SortAscending) << 4 << int(RedoKey::CtrlShiftZ)
                                    << "Отменить сортировку";
    QTest::newRow("drag a row") << int(Change::DragRow) << 4 << int(RedoKey::CtrlY) << "Отменить перемещение строки";
    QTest::newRow("merge a read") << int(Change::MergeRead) << 4 << int(RedoKey::CtrlShiftZ)
                                  << "Отменить загрузку архива";
    QTest::newRow("read into an empty table") << int(Change::ReadIntoEmptyTable) << 0 << int(RedoKey::CtrlY)
                                              << "Отменить загрузку архива";
    QTest::newRow("reviewed read") << int(Change::ReviewedRead) << 4 << int(RedoKey::CtrlY)
                                   << "Отменить загрузку архива";
  }

  void eachChangeIsUndoneAndRedoneByKeys() {
    QFETCH(int, change);
    QFETCH(int, rows);
    QFETCH(int, redoKey);
    QFETCH(QString, undoText);
    test::SimulatedGauge gauge;
    MainWindow form;
    if (rows == 4) Fill(form, {"1500", "4200", "980", "2000"});
    if (rows == 1) Fill(form, {"1500"});
    Show(form);
    QVERIFY(!form.undoAction->isEnabled());
    QVERIFY(!form.redoAction->isEnabled());
    // What comes before the change: the row it deletes selected, the table sorted
    // descending by speed for the second heading click.
    if (Change(change) == Change::DeleteRow) ClickNumber(form, 2);
    if (Change(change) == Change::DeleteOnlyRow) ClickNumber(form, 1);
    if (Change(change) == Change::SortAscending) ClickHeading(form, 7);

    const Look before = LookOf(form);
    // What the statistics window and the recovery copy listen to, among others.
    QSignalSpy resets(form.tableView->model(), &QAbstractItemModel::modelReset);
    QSignalSpy cellChanges(form.tableView->model(), &QAbstractItemModel::dataChanged);
    const auto heard = [&] { return resets.count() + cellChanges.count(); };
    std::unique_ptr<QTimer> review;
    switch (Change(change)) {
      case Change::DeleteRow:
        DeleteRowByMenu(form, 2);
        break;
      case Change::DeleteOnlyRow:
        DeleteRowByMenu(form, 1);
        break;
      case Change::SortDescending:
        ClickHeading(form, 7);
        break;
      case Change::SortAscending:
        ClickHeading(form, 0);
        break;
      case Change::DragRow:
        DragRow(form, 1, 3);
        break;
      case Change::MergeRead:
      case Change::ReadIntoEmptyTable:
        form.ReadFromDeviceClick();
        break;
      case Change::ReviewedRead:
        form.reviewBeforeAddingAction->setChecked(true);
        review = test::WhenModal<ReadReviewWindow>([](ReadReviewWindow& w) { return w.isVisible(); },
                                                   [](ReadReviewWindow& w) { test::ClickThroughWindow(w.addButton); });
        form.ReadFromDeviceClick();
        form.reviewBeforeAddingAction->setChecked(false);
        break;
    }
    test::SimulatedGauge::EndSessions();
    const Look after = LookOf(form);
    QVERIFY2(after.cells != before.cells, "the change changed no cell");
    QVERIFY(form.undoAction->isEnabled());
    QCOMPARE(VisibleWords(form.undoAction->text()), undoText);
    QVERIFY(!form.redoAction->isEnabled());
    const auto heardOfChange = heard();

    PressUndo(form);
    COMPARE_LOOK(LookOf(form), before);
    QVERIFY(form.redoAction->isEnabled());
    QCOMPARE(VisibleWords(form.redoAction->text()), QString(undoText).replace(QStringLiteral("Отменить"), QStringLiteral("Повторить")));
    // The views, the statistics window and the recovery copy hear of it as of any change.
    QVERIFY(heard() > heardOfChange);

    PressRedo(form, RedoKey(redoKey));
    COMPARE_LOOK(LookOf(form), after);
    QVERIFY(!form.redoAction->isEnabled());

    // And round once more.
    PressUndo(form);
    COMPARE_LOOK(LookOf(form), before);
    PressRedo(form, RedoKey(redoKey));
    COMPARE_LOOK(LookOf(form), after);
  }

  // A row deleted, the table sorted, a row dragged; two undone; then a new change
  // drops the undone ones: Redo has nothing left, Undo goes back through the rest.
  void aNewChangeAfterUndoDropsWhatWasUndone() {
    MainWindow form;
    Fill(form, {"1500", "4200", "980", "2000", "3100"});
    Show(form);
    ClickNumber(form, 2);
    const Look start = LookOf(form);
    DeleteRowByMenu(form, 2);
    const Look deleted = LookOf(form);
    ClickHeading(form, 7);
    const Look sorted = LookOf(form);
    DragRow(form, 1, 4);
    QVERIFY(LookOf(form) != sorted);

    PressUndo(form);
    COMPARE_LOOK(LookOf(form), sorted);
    PressUndo(form);
    COMPARE_LOOK(LookOf(form), deleted);
    QCOMPARE(VisibleWords(form.redoAction->text()), QStringLiteral("Повторить сортировку"));

    DragRow(form, 4, 1);
    const Look dragged = LookOf(form);
    QVERIFY(dragged.cells != deleted.cells);
    QVERIFY(!form.redoAction->isEnabled());
    PressRedo(form, RedoKey::CtrlY);
    PressRedo(form, RedoKey::CtrlShiftZ);
    COMPARE_LOOK(LookOf(form), dragged);

    PressUndo(form);
    COMPARE_LOOK(LookOf(form), deleted);
    PressUndo(form);
    COMPARE_LOOK(LookOf(form), start);
    QVERIFY(!form.undoAction->isEnabled());
    PressUndo(form);
    COMPARE_LOOK(LookOf(form), start);
  }

  // New and Open replace the rows: nothing before them can be undone. A save question
  // answered Cancel replaces nothing, and the history stays.
  void newAndOpenForgetTheHistory_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("answer");
    QTest::newRow("New") << false << kIdNo;
    QTest::newRow("Open") << true << kIdNo;
    QTest::newRow("New cancelled") << false << kIdCancel;
    QTest::newRow("Open cancelled") << true << kIdCancel;
  }
  void newAndOpenForgetTheHistory() {
    QFETCH(bool, open);
    QFETCH(int, answer);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string path = QFile::encodeName(folder.filePath(QStringLiteral("other.rz4"))).toStdString();
    {
      MainWindow writer;
      Fill(writer, {"700", "800"});
      QVERIFY(SaveGridToFile(writer.Grid(), path, 0).ok);
    }
    MainWindow form;
    Fill(form, {"1500", "4200", "980"});
    Show(form);
    DeleteRowByMenu(form, 1);
    const Look deleted = LookOf(form);
    SetMessageBoxAnswerer([answer](const MessageBoxRecord&) { return answer; });
    if (open) form.OpenFromCommandLine({QFile::decodeName(QByteArray::fromStdString(path))});
    else form.NewClick();
    SetMessageBoxAnswerer([](const MessageBoxRecord&) { return kIdNo; });
    const Look replaced = LookOf(form);
    if (answer == kIdCancel) {
      COMPARE_LOOK(replaced, deleted);
      PressUndo(form);
      QCOMPARE(form.Grid().RowCount(), 4);
      return;
    }
    QCOMPARE(form.Grid().RowCount(), open ? 3 : 2);
    QVERIFY(!form.undoAction->isEnabled());
    QVERIFY(!form.redoAction->isEnabled());
    PressUndo(form);
    COMPARE_LOOK(LookOf(form), replaced);
  }

  // Once the table is in its file, Undo and Redo say whether it still is: a deletion
  // undone differs from the file, the saved state reached again does not, and a sort
  // (which never sets the flag) stays unmodified either way.
  void afterASaveTheFileDecidesTheFlag() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    MainWindow form;
    Fill(form, {"1500", "4200", "980"});
    form.Document().archiveFolder = FromQString(folder.path());
    form.Document().archiveName = "a.rz4";
    form.Document().named = true;
    form.UpdateTitle();
    Show(form);
    DeleteRowByMenu(form, 1);
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7 - a.rz4*"));
    form.SaveClick();
    QVERIFY(!form.Document().modified);
    const Look saved = LookOf(form);
    QCOMPARE(saved.title, QStringLiteral("РЗ-4.7 - a.rz4"));

    PressUndo(form);
    QCOMPARE(form.Grid().RowCount(), 4);
    QVERIFY(form.Document().modified);
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7 - a.rz4*"));
    PressRedo(form, RedoKey::CtrlY);
    COMPARE_LOOK(LookOf(form), saved);

    ClickHeading(form, 7);
    QVERIFY(!form.Document().modified);
    PressUndo(form);
    COMPARE_LOOK(LookOf(form), saved);
    PressRedo(form, RedoKey::CtrlShiftZ);
    QVERIFY(!form.Document().modified);
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7 - a.rz4"));
  }

  // The statistics window follows an undone or redone deletion and sort as it follows
  // the changes themselves.
  void theStatisticsWindowFollowsUndoAndRedo() {
    MainWindow form;
    GridData& grid = form.Grid();
    const std::vector<std::vector<std::string>> rows{{"1", "10:00:00", "17.06.2014", "2", "1", "x", "1.50", "5900"},
                                                     {"2", "10:00:01", "17.06.2014", "1", "1", "x", "4.00", "5900"},
                                                     {"3", "10:00:02", "17.06.2014", "2", "2", "x", "2.50", "5900"},
                                                     {"4", "10:00:03", "17.06.2014", "1", "2", "x", "6.00", "5900"}};
    grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) grid.SetRow(static_cast<int>(i) + 1, {rows[i].begin(), rows[i].end()});
    Show(form);
    form.Statistics->trigger();
    auto* window = form.findChild<StatisticsWindow*>();
    QVERIFY(window != nullptr);
    QTRY_VERIFY(!window->Computing() && window->Lines() != nullptr);
    const QString whole = window->CopyText();

    ClickNumber(form, 1);
    DeleteRowByMenu(form, 1);
    QTRY_VERIFY(!window->Computing() && window->CopyText() != whole);
    const QString deleted = window->CopyText();
    PressUndo(form);
    QTRY_COMPARE(window->CopyText(), whole);
    PressRedo(form, RedoKey::CtrlY);
    QTRY_COMPARE(window->CopyText(), deleted);

    ClickHeading(form, 3);  // by series, descending: series 2 comes first now
    QTRY_VERIFY(window->CopyText() != deleted);
    const QString sorted = window->CopyText();
    PressUndo(form);
    QTRY_COMPARE(window->CopyText(), deleted);
    PressRedo(form, RedoKey::CtrlShiftZ);
    QTRY_COMPARE(window->CopyText(), sorted);
  }

  // The items name the change in the window's language, and are relabelled when it
  // is switched; a title made in the other language comes back by the title rule.
  void itemsAndTitleFollowTheLanguage() {
    MainWindow form;
    Fill(form, {"1500", "4200", "980"});
    Show(form);
    QCOMPARE(VisibleWords(form.undoAction->text()), QStringLiteral("Отменить"));
    QCOMPARE(VisibleWords(form.redoAction->text()), QStringLiteral("Повторить"));
    DeleteRowByMenu(form, 2);
    QCOMPARE(VisibleWords(form.undoAction->text()), QStringLiteral("Отменить удаление строки"));
    form.EnglishClick();
    QCOMPARE(VisibleWords(form.undoAction->text()), QStringLiteral("Undo Delete Row"));
    QCOMPARE(VisibleWords(form.redoAction->text()), QStringLiteral("Redo"));
    ClickHeading(form, 7);
    QCOMPARE(VisibleWords(form.undoAction->text()), QStringLiteral("Undo Sort"));
    PressUndo(form);
    QCOMPARE(VisibleWords(form.redoAction->text()), QStringLiteral("Redo Sort"));
    PressUndo(form);
    QCOMPARE(form.windowTitle(), QStringLiteral("RZ-4.7"));
    QCOMPARE(VisibleWords(form.redoAction->text()), QStringLiteral("Redo Delete Row"));
    form.RussianClick();
    QCOMPARE(VisibleWords(form.redoAction->text()), QStringLiteral("Повторить удаление строки"));
    QCOMPARE(VisibleWords(form.undoAction->text()), QStringLiteral("Отменить"));
    PressRedo(form, RedoKey::CtrlY);
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7*"));
  }

 private:
  QTemporaryDir config_;
};

}  // namespace rz47

QTEST_MAIN(rz47::TableUndoTest)
#include "table_undo_test.moc"
