// The main window's file commands through real dialogs and message boxes: the save
// question aborts on Cancel, Open asks it too, Save As confirms replacing a file, a
// nameless table is saved through the dialog, failures are reported.
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "archive/archive_file.h"
#include "files_modal_driver.h"
#include "platform/qt/qt_text.h"

namespace rz47 {

using test::ModalDriver;

namespace {

// Resizes the grid to `rows + 1` and fills rows 1..rows with eight cells each, leaving row 0
// untouched; the first and fifth cells carry the row number. With rows = 3 the table has 4 rows
// and column 0 of row 3 holds "3", as the cancel test checks.
void FillTable(GridData& grid, int rows) {
  grid.SetRowCount(rows + 1);
  for (int row = 1; row <= rows; ++row) {
    grid.SetRow(row, {std::to_string(row), "10:00:00", "01.02.2024", "1", std::to_string(row), "B", "1,00", "1500"});
  }
}

// An unreadable or missing file gives an empty array, so comparing against saved bytes also works
// when nothing was written.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the encoded grid straight to disk, not through the window. The grid starts with 2 rows,
// but FillTable resizes it, so an archive written with 5 rows reopens as 6 rows holding 5 records.
void WriteArchive(const QString& path, int rows) {
  GridData grid(8, 2);
  FillTable(grid, rows);
  QFile file(path);
  const std::string bytes = EncodeGrid(grid);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Waits until the driver has taken every step it was given.
bool StepsTaken(const ModalDriver& driver) {
  // qWaitFor keeps the event loop running for up to 5000 ms, so the driver can answer the modal
  // windows as they appear. On timeout it logs their texts to show which step was never reached.
  const bool taken = QTest::qWaitFor([&] { return driver.AllStepsTaken(); }, 5000);
  if (!taken) qWarning() << "windows seen:" << driver.seen;
  return taken;
}

}  // namespace

// Every test queues the driver's steps before the command that opens the modal windows, since that
// command blocks until they are answered.
class FilesFormTest : public QObject {
  Q_OBJECT

 private:
  // Shared by every test in the class. Cleanup removes only Wall.rz4, so Other.rz4, Old.rz4,
  // Typed.rz4 and My Wall.rz4 stay until the folder is deleted.
  QTemporaryDir dir_;
  QString Path(const QString& name) const { return dir_.path() + "/" + name; }

  // A shown window with a changed table named Wall.rz4 in the temporary folder.
  void PrepareChangedWall(MainWindow& form, int rows = 3) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FillTable(form.Grid(), rows);
    // UpdateTitle follows the state change so the title carries the name and the "*" mark that the
    // tests compare against.
    form.Document() = DocumentState{FromQString(dir_.path()), "Wall.rz4", true, true};
    form.UpdateTitle();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    InstallQtMessageBoxes();
  }

  void cleanup() { QFile::remove(Path("Wall.rz4")); }

  void closingAsksAndOnlyCancelKeepsTheWindowOpen_data() {
    QTest::addColumn<int>("answer");  // 0 Cancel, 1 Escape, 2 No, 3 Yes
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel") << 0 << true << false;
    QTest::newRow("escape") << 1 << true << false;
    QTest::newRow("no") << 2 << false << false;
    QTest::newRow("yes") << 3 << false << true;
  }
  void closingAsksAndOnlyCancelKeepsTheWindowOpen() {
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);
    QFETCH(bool, written);
    MainWindow form;
    PrepareChangedWall(form);
    ModalDriver driver;
    // The array's order matches the answer codes in the data column, so `steps[answer]` picks the
    // action for each row.
    const ModalDriver::Step steps[] = {ModalDriver::Press(QMessageBox::Cancel), ModalDriver::Escape(),
                                       ModalDriver::Press(QMessageBox::No), ModalDriver::Press(QMessageBox::Yes)};
    driver.Then(steps[answer]);
    // close() returns false when the question keeps the window open, which only Cancel and Escape
    // do.
    const bool closed = form.close();
    QVERIFY(StepsTaken(driver));
    QCOMPARE(driver.seen, QStringList{"Сохранить Wall.rz4 ?"});
    QCOMPARE(closed, !staysOpen);
    QCOMPARE(form.isVisible(), staysOpen);
    // Only Yes saves, writing Wall.rz4 into the temporary folder.
    QCOMPARE(QFile::exists(Path("Wall.rz4")), written);
    QVERIFY(driver.unexpected.isEmpty());
  }

  void cancelledQuestionStopsNewAndOpen_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("escape");
    QTest::newRow("new, cancel") << false << false;
    QTest::newRow("new, escape") << false << true;
    QTest::newRow("open, cancel") << true << false;
    QTest::newRow("open, escape") << true << true;
  }
  void cancelledQuestionStopsNewAndOpen() {
    QFETCH(bool, open);
    QFETCH(bool, escape);
    MainWindow form;
    PrepareChangedWall(form);
    ModalDriver driver;
    driver.Then(escape ? ModalDriver::Escape() : ModalDriver::Press(QMessageBox::Cancel));
    if (open) form.Open->trigger();
    else form.New->trigger();
    QVERIFY(StepsTaken(driver));
    // No file dialog followed the question, and the table is as it was.
    QVERIFY(driver.unexpected.isEmpty());
    // 3 filled rows plus row 0 give 4.
    QCOMPARE(form.Grid().RowCount(), 4);
    QCOMPARE(form.Grid().Cell(0, 3), "3");
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7 - Wall.rz4*"));
  }

  void openAsksFirstThenReplacesTheTable() {
    WriteArchive(Path("Other.rz4"), 5);
    MainWindow form;
    PrepareChangedWall(form);
    ModalDriver driver;
    // The two steps are taken in order: No to the save question, then the file dialog picks
    // Other.rz4.
    driver.Then(ModalDriver::Press(QMessageBox::No));
    driver.Then(ModalDriver::Choose(Path("Other.rz4")));
    form.Open->trigger();
    QVERIFY(StepsTaken(driver));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.value(0), QStringLiteral("Сохранить Wall.rz4 ?"));
    QCOMPARE(form.Grid().RowCount(), 6);
    QCOMPARE(form.Grid().ArchiveRecordCount(), 5u);
    // Opening a file fills row 0 with the header text, unlike FillTable.
    QCOMPARE(ToQString(form.Grid().Cell(1, 0)), QStringLiteral("Время"));
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7 - Other.rz4"));
    // Answering No meant the changed table was never written.
    QVERIFY(!QFile::exists(Path("Wall.rz4")));
  }

  void saveAsConfirmsBeforeReplacingAFile() {
    WriteArchive(Path("Old.rz4"), 1);
    const QByteArray oldBytes = ReadAll(Path("Old.rz4"));
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FillTable(form.Grid(), 3);  // read from the gauge: neither named nor modified
    QStringList proposed;
    // Records the file name the dialog preselects as it opens. The first opening offers a default
    // name for an unnamed table, and the second offers the file chosen before.
    const auto noteProposal = [&](QFileDialog* dialog) { proposed << dialog->selectedFiles().value(0); };

    ModalDriver driver;
    driver.Then(ModalDriver::Choose(Path("Old.rz4"), noteProposal));
    driver.Then(ModalDriver::Press(QMessageBox::No));  // the dialog's own question
    driver.Then(ModalDriver::Cancel());                // then give up
    form.SaveAs->trigger();
    QVERIFY(StepsTaken(driver));
    // After No and Cancel the old file is unchanged byte for byte, and the title still has no file
    // name.
    QCOMPARE(ReadAll(Path("Old.rz4")), oldBytes);
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7"));

    driver.Then(ModalDriver::Choose(Path("Old.rz4"), noteProposal));
    driver.Then(ModalDriver::Press(QMessageBox::Yes));
    form.SaveAs->trigger();
    QVERIFY(StepsTaken(driver));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(ReadAll(Path("Old.rz4")), QByteArray::fromStdString(EncodeGrid(form.Grid())));
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7 - Old.rz4"));
    // One entry for each time the dialog opened.
    QCOMPARE(proposed.size(), 2);
    QVERIFY2(proposed[0].endsWith("/Arhive.rz4"), qPrintable(proposed[0]));
    QVERIFY2(proposed[1].endsWith("/Old.rz4"), qPrintable(proposed[1]));
  }

  void saveOfANamelessTableGoesThroughTheDialog() {
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FillTable(form.Grid(), 2);
    form.Document() = DocumentState{"", "", true, true};  // a row was deleted, nothing saved yet
    ModalDriver driver;
    driver.Then(ModalDriver::Choose(Path("Typed")));  // the dialog adds ".rz4"
    form.Save->trigger();
    QVERIFY(StepsTaken(driver));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(ReadAll(Path("Typed.rz4")), QByteArray::fromStdString(EncodeGrid(form.Grid())));
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7 - Typed.rz4"));
  }

  void aFailedSaveIsReportedAndKeepsTheTitle() {
    MainWindow form;
    PrepareChangedWall(form);
    // The folder does not exist, so the save must fail.
    form.Document().archiveFolder = FromQString(Path("gone"));
    ModalDriver driver;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    // This custom step notes the box's icon and caption before pressing Ok, because the box is
    // gone once it returns.
    driver.Then([&](QWidget* window) {
      if (auto* box = qobject_cast<QMessageBox*>(window)) {
        icon = box->icon();
        caption = box->windowTitle();
      }
      ModalDriver::Press(QMessageBox::Ok)(window);
    });
    form.Save->trigger();
    QVERIFY(StepsTaken(driver));
    // Only the error box appeared; no file dialog followed the failure.
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY2(driver.seen[0].contains(Path("gone/Wall.rz4")), qPrintable(driver.seen[0]));
    QCOMPARE(caption, QStringLiteral("Ошибка"));
    QCOMPARE(icon, QMessageBox::Critical);
    // The name and the "*" mark stay, since nothing was saved.
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7 - Wall.rz4*"));
  }

  void commandLineArgumentsAreJoinedIntoOnePath() {
    WriteArchive(Path("My Wall.rz4"), 2);
    MainWindow form;
    // The two arguments are joined with a blank into "My Wall.rz4". Its 2 rows plus the header
    // give 3, and the open dialog's selection follows the opened path.
    form.OpenFromCommandLine({Path("My"), "Wall.rz4"});
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7 - My Wall.rz4"));
    QCOMPARE(form.Grid().RowCount(), 3);
    QCOMPARE(form.openDialog->selectedFiles().value(0), Path("My Wall.rz4"));
  }
};

}  // namespace rz47

// QTEST_MAIN creates the application object the windows need and runs every private slot in turn.
QTEST_MAIN(rz47::FilesFormTest)
#include "files_form_test.moc"
