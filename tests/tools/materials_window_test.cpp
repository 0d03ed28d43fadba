// The materials window: texts, the typing rules of its grid, and its jobs against
// the simulated gauge (read, write in English, a write cut short).
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "device/device_state.h"
#include "device/link_state.h"
#include "device/materials.h"
#include "platform/cp1251.h"
#include "platform/qt/qt_text.h"
#include "table/qt/grid_model.h"
#include "tool_test_support.h"
#include "tools/materials_window.h"
#include "tools/materials_grid_view.h"
#include "tools/tool_widgets.h"

namespace rz47 {

using test::BoxWatcher;
using test::SimulatedGauge;

// QtTest fixture: every test slot builds its own DeviceState and MaterialsWindow, and the slots
// that talk to the gauge create a SimulatedGauge first, so no window state carries over from one
// slot to the next.
class MaterialsWindowTest : public QObject {
  Q_OBJECT

 private:
  // Reads grid cell (col, row) as a QString. Row 0 holds the headers and rows 1 to 13 hold the
  // materials, with column 0 the number, 1 the name and 2 the speed, as readFillsTheRows checks.
  static QString CellText(MaterialsWindow& form, int col, int row) { return ToQString(form.Grid().Cell(col, row)); }

  // Opens the cell editor on (col, row) holding `text`, the cursor at its end.
  static QLineEdit* EditCell(MaterialsWindow& form, int col, int row, const QString& text) {
    // The text goes into the grid first so the editor opens holding it. end(false) then puts the
    // cursor after the last character without selecting, so a typed key appends: "15" plus "7"
    // gives "157". A null editor comes back when none opened, and the callers check for it.
    form.Grid().SetCell(col, row, FromQString(text));
    form.materialsGrid->SetCurrent({col, row});
    form.materialsGrid->edit(form.materialsGrid->currentIndex());
    QLineEdit* editor = form.materialsGrid->Editor();
    if (editor != nullptr) editor->end(false);
    return editor;
  }

  // Sends one key click with its key code and its text given separately, so a character with no Qt
  // key, such as the Cyrillic letter sent with Key_unknown, still arrives as text.
  static void Type(QWidget* widget, int key, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(key), text, Qt::NoModifier);
  }

  // The window must be exposed before key events reach it. The grid takes focus so that keys sent
  // while the editor is closed are handled by the grid itself.
  static void ShowForm(MaterialsWindow& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.materialsGrid->setFocus();
  }

  static std::string NameOf(const sim::NameField& field) { return sim::NameOf(field); }

 private slots:
  // Runs once, before the first test.
  void initTestCase() { test::InstallGuiMechanisms(); }
  // Runs after every test function and data row, ending any simulated gauge session a test left
  // open so it cannot answer the next test's window.
  void cleanup() {
    SimulatedGauge::EndSessions();
  }

  // Language 0 is Russian and 1 is English. Each list holds the window title, the three header
  // cells of row 0 and the write button's text.
  void textsFollowTheLanguage_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("ru") << 0
                        << QStringList{"Настройка материалов", "№", "Материал", "Скорость звука, м/с",
                                       "Загрузить в прибор"};
    QTest::newRow("en") << 1
                        << QStringList{"Materials settings", "№", "Material", "Speed Sound, m/s",
                                       "Load into the device"};
  }
  void textsFollowTheLanguage() {
    QFETCH(int, lang);
    QFETCH(QStringList, texts);
    DeviceState device;
    MaterialsWindow form(device, lang);
    QCOMPARE((QStringList{form.windowTitle(), CellText(form, 0, 0), CellText(form, 1, 0), CellText(form, 2, 0),
                          form.writeToGaugeButton->text()}),
             texts);
    // One header row plus 13 material rows, in three columns.
    QCOMPARE(form.Grid().RowCount(), 14);
    QCOMPARE(form.Grid().ColCount(), 3);
    // The view's model reports the speed header, the text of grid column 2, for its horizontal
    // section 1.
    QCOMPARE(form.materialsGrid->model()->headerData(1, Qt::Horizontal).toString(), texts[3]);
  }

  // Keys typed into a cell, with the editor open (cursor after "15") or closed.
  void typedKeys_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("editorText");  // "-" for no editor afterwards
    // Speed cells take digits and Backspace silently, so "15" becomes "157" or "1". A Latin
    // letter, a Cyrillic letter or a blank raises one warning and leaves "15". With the editor
    // closed, a letter only warns, while a digit opens an editor holding just that digit. Name
    // cells accept letters of either alphabet and punctuation.
    QTest::newRow("speed: digit") << 2 << true << int(Qt::Key_7) << "7" << false << "157";
    QTest::newRow("speed: letter") << 2 << true << int(Qt::Key_A) << "a" << true << "15";
    QTest::newRow("speed: cyrillic") << 2 << true << int(Qt::Key_unknown) << "ж" << true << "15";
    QTest::newRow("speed: blank") << 2 << true << int(Qt::Key_Space) << " " << true << "15";
    QTest::newRow("speed: backspace") << 2 << true << int(Qt::Key_Backspace) << "\b" << false << "1";
    QTest::newRow("speed, closed: letter") << 2 << false << int(Qt::Key_B) << "b" << true << "-";
    QTest::newRow("speed, closed: digit opens") << 2 << false << int(Qt::Key_3) << "3" << false << "3";
    QTest::newRow("name: letter") << 1 << true << int(Qt::Key_A) << "a" << false << "15a";
    QTest::newRow("name: cyrillic") << 1 << true << int(Qt::Key_unknown) << "ж" << false << "15ж";
    QTest::newRow("name: punctuation") << 1 << true << int(Qt::Key_Period) << "." << false << "15.";
  }
  void typedKeys() {
    QFETCH(int, col);
    QFETCH(bool, editing);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, warned);
    QFETCH(QString, editorText);
    DeviceState device;
    MaterialsWindow form(device, 0);
    ShowForm(form);
    // Created before any key is sent, so it records every message box the key raises.
    BoxWatcher watcher;
    QWidget* target = form.materialsGrid;
    if (editing) {
      target = EditCell(form, col, 5, QStringLiteral("15"));
      QVERIFY(target != nullptr);
    } else {
      // Closed case: the cell holds "15" with no editor open, so the key goes to the grid.
      form.Grid().SetCell(col, 5, "15");
      form.materialsGrid->SetCurrent({col, 5});
    }
    Type(target, key, text);
    QCOMPARE(watcher.boxes.size(), warned ? 1 : 0);
    if (warned) {
      QCOMPARE(watcher.boxes[0].text, QStringLiteral("Вводить только цифры!"));
      QCOMPARE(watcher.boxes[0].caption, QStringLiteral("Внимание"));
    }
    QLineEdit* editor = form.materialsGrid->Editor();
    QCOMPARE(editor != nullptr ? editor->text() : QStringLiteral("-"), editorText);
    // With the editor closed, the cell keeps "15" even when a digit opened an editor with "3",
    // because nothing has been committed yet.
    if (!editing) QCOMPARE(CellText(form, col, 5), QStringLiteral("15"));
  }

  void enterMovesDown_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("rowAfter");
    // Enter moves one row down in the same column. From the last row, 13, it wraps to row 1 and
    // skips the header row.
    QTest::newRow("closed, row 4") << 2 << 4 << false << 5;
    QTest::newRow("open, row 4") << 2 << 4 << true << 5;
    QTest::newRow("closed, row 1") << 1 << 1 << false << 2;
    QTest::newRow("closed, row 13 wraps") << 1 << 13 << false << 1;
    QTest::newRow("open, row 13 wraps") << 1 << 13 << true << 1;
  }
  void enterMovesDown() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, editing);
    QFETCH(int, rowAfter);
    DeviceState device;
    MaterialsWindow form(device, 0);
    ShowForm(form);
    QWidget* target = form.materialsGrid;
    if (editing) {
      target = EditCell(form, col, row, QStringLiteral("12"));
      QVERIFY(target != nullptr);
      // The editor now holds "129", and Enter must commit it to the cell.
      Type(target, Qt::Key_9, QStringLiteral("9"));
    } else {
      form.materialsGrid->SetCurrent({col, row});
    }
    Type(target, Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(form.materialsGrid->Current(), (GridCursor{col, rowAfter}));
    // Enter closes an open editor, keeping what was typed, and opens a closed one.
    QCOMPARE(form.materialsGrid->Editor() != nullptr, !editing);
    if (editing) QCOMPARE(CellText(form, col, row), QStringLiteral("129"));
  }

  // Past 20 name characters or 3 speed digits the whole text becomes selected, and the
  // next key replaces it.
  void lengthGuardSelectsTheWholeText_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("limit");
    // A name holds up to 20 characters and a speed up to 3 digits before the guard acts.
    QTest::newRow("name") << 1 << 20;
    QTest::newRow("speed") << 2 << 3;
  }
  void lengthGuardSelectsTheWholeText() {
    QFETCH(int, col);
    QFETCH(int, limit);
    DeviceState device;
    MaterialsWindow form(device, 0);
    ShowForm(form);
    QLineEdit* editor = EditCell(form, col, 2, QString());
    QVERIFY(editor != nullptr);
    for (int i = 0; i < limit; ++i) Type(editor, Qt::Key_1, QStringLiteral("1"));
    QCOMPARE(editor->text(), QString(limit, QLatin1Char('1')));
    QVERIFY(!editor->hasSelectedText());
    // One key past the limit is still inserted and written to the cell, and then the whole text is
    // selected. For a speed, "111" plus "2" gives a selected "1112", and the next key, "3",
    // replaces all of it.
    Type(editor, Qt::Key_2, QStringLiteral("2"));
    const QString past = QString(limit, QLatin1Char('1')) + QLatin1Char('2');
    QCOMPARE(editor->text(), past);
    QCOMPARE(editor->selectedText(), past);
    QCOMPARE(CellText(form, col, 2), past);
    Type(editor, Qt::Key_3, QStringLiteral("3"));
    QCOMPARE(editor->text(), QStringLiteral("3"));
  }

  void pastedSpeedIsNeitherFilteredNorShortened() {
    DeviceState device;
    MaterialsWindow form(device, 0);
    ShowForm(form);
    BoxWatcher watcher;
    // Set before the editor opens so Ctrl+V pastes it. The text has letters and nine characters,
    // so it breaks both the digit filter and the 3-digit limit, yet it must arrive whole with no
    // warning.
    QApplication::clipboard()->setText(QStringLiteral("12ab34567"));
    QLineEdit* editor = EditCell(form, 2, 3, QString());
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("12ab34567"));
    QCOMPARE(watcher.boxes.size(), 0);
    QCOMPARE(CellText(form, 2, 3), QStringLiteral("12ab34567"));
  }

  void readFillsTheRows_data() {
    QTest::addColumn<int>("lang");
    QTest::newRow("ru") << 0;
    QTest::newRow("en") << 1;
  }
  void readFillsTheRows() {
    QFETCH(int, lang);
    SimulatedGauge gauge;
    DeviceState device;
    MaterialsWindow form(device, lang);
    // StartRead clears needMaterials from 1 to 0 before it returns, so the check right after it
    // sees 0.
    device.needMaterials = 1;
    QVERIFY(form.StartRead());
    QCOMPARE(device.needMaterials.load(), 0);
    // While the read runs the grid is locked and nothing else may start.
    QVERIFY(!form.writeToGaugeButton->isEnabled());
    QVERIFY(!(form.materialsGrid->model()->flags(form.materialsGrid->model()->index(0, 0)) & Qt::ItemIsEditable));
    // QTRY polls for up to kJobWaitMs. The job ends first, and the button comes back after it.
    QTRY_VERIFY_WITH_TIMEOUT(!form.JobRunning(), test::kJobWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(form.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
    const sim::GaugeModel model = gauge.Backend().Model();
    // Grid row j + 1 shows material j: its number and speed in decimal, and its name in the
    // window's language.
    for (int j = 0; j < kGaugeMaterialCount; ++j) {
      const sim::GaugeMaterial& m = model.materials[static_cast<std::size_t>(j)];
      QCOMPARE(form.Grid().CellString(0, j + 1), std::to_string(m.number));
      QCOMPARE(form.Grid().CellString(1, j + 1), NameOf(lang == 0 ? m.russian : m.english));
      QCOMPARE(form.Grid().CellString(2, j + 1), std::to_string(m.speed));
    }
    // After a good read, the status shows the ready text, the progress gauge is hidden and the
    // cells are editable again.
    QCOMPARE(form.statusLabel->text(), lang == 0 ? QStringLiteral("Готово") : QStringLiteral("Ready"));
    QVERIFY(form.gauge->isHidden());
    QVERIFY(form.materialsGrid->model()->flags(form.materialsGrid->model()->index(0, 0)) & Qt::ItemIsEditable);
  }

  // Read, edit one name in English, write, read again: only that English name changed
  // in the gauge, and the window shows it.
  void englishEditChangesOnlyTheEnglishName() {
    SimulatedGauge gauge;
    // Captured before any window touches the gauge, so that every field can be compared
    // afterwards.
    const sim::GaugeModel before = gauge.Backend().Model();
    {
      DeviceState device;
      MaterialsWindow form(device, 1);
      ShowForm(form);
      QVERIFY(form.StartRead());
      QTRY_VERIFY_WITH_TIMEOUT(form.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
      // Grid row 3 is material index 2, the one checked below.
      QLineEdit* editor = EditCell(form, 1, 3, QString());
      QVERIFY(editor != nullptr);
      QTest::keyClicks(editor, QStringLiteral("Foam B2"));
      // Return commits the typed name into the cell.
      Type(editor, Qt::Key_Return, QStringLiteral("\r"));
      QCOMPARE(CellText(form, 1, 3), QStringLiteral("Foam B2"));
      // Reset so that the value 1 seen after the click shows the write set it.
      device.needMaterials = 0;
      // The button asks first, listing the one changed row; Yes writes.
      BoxWatcher watcher;
      watcher.answer = QMessageBox::Yes;
      QTest::mouseClick(form.writeToGaugeButton, Qt::LeftButton);
      QCOMPARE(watcher.boxes.size(), 1);
      // The question lists one changed row, marked by a single "->", with the new name between
      // tabs.
      QCOMPARE(watcher.boxes[0].text.count(QStringLiteral("->")), 1);
      QVERIFY(watcher.boxes[0].text.contains(QStringLiteral("->\tFoam B2\t")));
      QCOMPARE(device.needMaterials.load(), 1);
      // The button goes off as soon as the write starts and comes back when the write ends.
      QVERIFY(!form.writeToGaugeButton->isEnabled());
      QTRY_VERIFY_WITH_TIMEOUT(form.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
      QCOMPARE(form.statusLabel->text(), QStringLiteral("Ready"));
    }
    // Read after the inner block has destroyed the window. Russian names, speeds and numbers are
    // unchanged, and only material 2's English name differs.
    const sim::GaugeModel after = gauge.Backend().Model();
    for (std::size_t j = 0; j < sim::kMaterialCount; ++j) {
      const auto& b = before.materials[j];
      const auto& a = after.materials[j];
      QCOMPARE(NameOf(a.russian), NameOf(b.russian));
      QCOMPARE(a.speed, b.speed);
      QCOMPARE(a.number, b.number);
      QCOMPARE(NameOf(a.english), j == 2 ? std::string("Foam B2") : NameOf(b.english));
    }
    DeviceState nextDevice;
    // A fresh window reading the gauge again shows the new name in row 3 and material 1's old
    // English name in row 2.
    MaterialsWindow again(nextDevice, 1);
    QVERIFY(again.StartRead());
    QTRY_VERIFY_WITH_TIMEOUT(again.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
    QCOMPARE(CellText(again, 1, 3), QStringLiteral("Foam B2"));
    QCOMPARE(again.Grid().CellString(1, 2), NameOf(before.materials[1].english));
  }

  // The gauge stops answering properly at material 7: materials 0 to 6 are written,
  // the rest keep their old speeds, and the window says why.
  void writeCutShortAtMaterial7() {
    SimulatedGauge gauge;
    const sim::GaugeModel before = gauge.Backend().Model();
    DeviceState device;
    MaterialsWindow form(device, 1);
    QVERIFY(form.StartRead());
    QTRY_VERIFY_WITH_TIMEOUT(form.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
    // Speeds are set straight into the grid: row r gets 100 + r, so material j = r - 1 gets 101 +
    // j.
    for (int row = 1; row <= 13; ++row) form.Grid().SetCell(2, row, std::to_string(100 + row));
    sim::GaugeFaults faults;
    // Set after the read, so only the write meets the fault, which starts at material 7.
    faults.wrongEchoMaterialWrite = 7;
    gauge.Backend().SetFaults(faults);
    form.WriteToGaugeClick();
    QTRY_VERIFY_WITH_TIMEOUT(!form.JobRunning(), test::kJobWaitMs);
    // The failed write leaves "Check Connection" in the status line.
    QCOMPARE(form.statusLabel->text(), QStringLiteral("Check Connection"));
    QVERIFY(!form.gauge->isHidden());  // a failed write leaves the gauge up
    QTRY_VERIFY_WITH_TIMEOUT(form.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
    const sim::GaugeModel after = gauge.Backend().Model();
    for (std::size_t j = 0; j < sim::kMaterialCount; ++j) {
      // Materials 0 to 6 carry the new speeds (j = 6 gives 107). From j = 7 on, they keep the
      // speed read before.
      const std::uint16_t expected = j < 7 ? static_cast<std::uint16_t>(101 + j) : before.materials[j].speed;
      QCOMPARE(after.materials[j].speed, expected);
    }
  }

  // An emptied speed cell stops the write before anything reaches the gauge.
  void emptiedSpeedIsRefusedBeforeSending() {
    SimulatedGauge gauge;
    const sim::GaugeModel before = gauge.Backend().Model();
    DeviceState device;
    MaterialsWindow form(device, 0);
    QVERIFY(form.StartRead());
    QTRY_VERIFY_WITH_TIMEOUT(form.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
    // Row 1's name is changed and row 5's speed emptied, so a write sending rows in order would
    // have changed material 0 before it reached row 5.
    form.Grid().SetCell(1, 1, "X");
    form.Grid().SetCell(2, 5, "");
    BoxWatcher watcher;
    form.WriteToGaugeClick();
    QTRY_VERIFY_WITH_TIMEOUT(form.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
    QCOMPARE(watcher.boxes.size(), 1);
    // The refusal names grid row 5, the emptied speed cell.
    QVERIFY(watcher.boxes[0].text.startsWith(QStringLiteral("Строка 5")));
    // The window says the write did not happen; it once read "Готово" here.
    QCOMPARE(form.statusLabel->text(), QStringLiteral("Материалы не записаны"));
    QVERIFY(!form.gauge->isHidden());
    const sim::GaugeModel after = gauge.Backend().Model();
    // Material 0's name and material 4's speed (grid row 5) are untouched, which shows nothing was
    // sent.
    QCOMPARE(NameOf(after.materials[0].russian), NameOf(before.materials[0].russian));
    QCOMPARE(after.materials[4].speed, before.materials[4].speed);
  }

  // Closing the window while the read still waits for the gauge ends the session.
  void closingCancelsAWaitingRead() {
    sim::GaugeFaults faults;
    // A silent gauge does not answer, so the read keeps waiting while the window shows the
    // connection message.
    faults.silent = true;
    SimulatedGauge gauge(sim::MakeDemoGaugeModel(), faults);
    DeviceState device;
    MaterialsWindow form(device, 0);
    ShowForm(form);
    QVERIFY(form.StartRead());
    QTRY_COMPARE_WITH_TIMEOUT(form.statusLabel->text(), QStringLiteral("Проверьте подключение"), test::kJobWaitMs);
    QVERIFY(form.JobRunning());
    // reject closes the dialog, and both the job and the gauge session must then end.
    form.reject();
    QTRY_VERIFY_WITH_TIMEOUT(!form.JobRunning(), test::kJobWaitMs);
    QVERIFY(!SessionRunning());
  }
};

}  // namespace rz47

// Creates the application and runs every private slot as a test. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(rz47::MaterialsWindowTest)
#include "materials_window_test.moc"
