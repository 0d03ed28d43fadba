// Message boxes raised while a window of the program runs modally (the materials
// window, the progress window of "Read from device") are answered the way a person
// answers them: a mouse click through the window system. A box that such a window
// blocks never gets the click; the rescuer then closes it from the code and the test
// fails instead of hanging, as the program once hung.
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/main_window.h"
#include "device/forms/progress_window.h"
#include "device/link_state.h"
#include "device/materials.h"
#include "platform/format_settings.h"
#include "tool_test_support.h"
#include "tools/materials_window.h"
#include "tools/materials_grid_view.h"
#include "tools/tool_widgets.h"

namespace rz47 {

using test::BoxWatcher;
using test::SimulatedGauge;

namespace {

using test::WhenModal;

// Closes, from the code, a box that has been up for `ms`: only a box that real input
// could not reach lives that long (the watcher clicks every few milliseconds).
class Rescuer {
 public:
  explicit Rescuer(int ms) {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this, ms] {
      QHash<QMessageBox*, QElapsedTimer> stillUp;
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        QElapsedTimer since = up_.value(box);
        if (!since.isValid()) since.start();
        if (since.elapsed() < ms) {
          stillUp.insert(box, since);
          continue;
        }
        stuck << box->text();
        box->done(QMessageBox::Ok);
      }
      up_ = stillUp;
    });
    timer_.start();
  }
  QStringList stuck;

 private:
  QTimer timer_;
  QHash<QMessageBox*, QElapsedTimer> up_;  // when each box still up was first seen
};

constexpr int kRescueMs = 8000;

}  // namespace

class BoxesUnderModalWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    test::InstallGuiMechanisms();
    SetFormatSettings(MakeFormatSettings("dd.MM.yyyy", ','));
  }
  void cleanup() { SimulatedGauge::EndSessions(); }

  // "Вводить только цифры!" from the key filter of the materials window's grid.
  void letterInASpeedCellOfTheMaterialsWindow() {
    SimulatedGauge gauge;
    MainWindow main;
    BoxWatcher watcher;
    Rescuer rescuer(kRescueMs);
    bool typed = false;
    bool stillOpenAfterTheBox = false;
    auto driver = WhenModal<MaterialsWindow>([](MaterialsWindow& f) { return f.isVisible() && f.writeToGaugeButton->isEnabled(); },
                                    [&](MaterialsWindow& f) {
                                      f.materialsGrid->setFocus();
                                      f.materialsGrid->SetCurrent({2, 5});
                                      QTest::keyClick(f.windowHandle(), Qt::Key_A);
                                      typed = true;
                                      stillOpenAfterTheBox = f.isVisible();
                                      QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
                                      if (f.isVisible()) f.reject();  // so a failure ends the test
                                    });
    main.materialsButton->click();  // runs the materials window until Escape closes it
    QVERIFY(typed);
    QCOMPARE(rescuer.stuck, QStringList{});
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Вводить только цифры!"));
    QVERIFY(stillOpenAfterTheBox);
  }

  // A worker's box while the materials window is modal: a speed the gauge cannot hold.
  void refusedWriteFromTheMaterialsWindow() {
    SimulatedGauge gauge;
    MainWindow main;
    BoxWatcher watcher;
    watcher.answer = QMessageBox::Yes;  // the question before the write
    Rescuer rescuer(kRescueMs);
    QString labelAfter;
    auto driver = WhenModal<MaterialsWindow>([](MaterialsWindow& f) { return f.isVisible() && f.writeToGaugeButton->isEnabled(); },
                                    [&](MaterialsWindow& f) {
                                      f.Grid().SetCell(2, 3, "70000");
                                      test::ClickThroughWindow(f.writeToGaugeButton);
                                      QTRY_VERIFY_WITH_TIMEOUT(!f.JobRunning(), test::kJobWaitMs);
                                      labelAfter = f.statusLabel->text();
                                      f.close();
                                    });
    main.materialsButton->click();
    QCOMPARE(rescuer.stuck, QStringList{});
    // No question whether to write a speed the gauge cannot hold: only the refusal,
    // which names the row.
    QCOMPARE(watcher.boxes.size(), 1);
    QVERIFY(watcher.boxes[0].text.startsWith(QStringLiteral("Строка 3")));
    QCOMPARE(labelAfter, QStringLiteral("Материалы не записаны"));
  }

  // A checksum error during "Read from device": the box is answered with the progress
  // window up, and the read goes on to the end.
  void checksumBoxDuringReadFromDevice() {
    sim::GaugeFaults faults;
    faults.badCrcArchiveRecord = 7;
    SimulatedGauge gauge(sim::MakeDemoGaugeModel(), faults);
    MainWindow main;
    BoxWatcher watcher;
    Rescuer rescuer(kRescueMs);
    main.ReadFromDeviceClick();  // returns when the worker closes the progress window
    SimulatedGauge::EndSessions();
    QCOMPARE(rescuer.stuck, QStringList{});
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Ошибка контрольной суммы"));
    QCOMPARE(main.Grid().RowCount(), 301);
    QCOMPARE(main.Grid().ArchiveRecordCount(), 300u);
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::BoxesUnderModalWindowsTest)
#include "boxes_under_modal_windows_test.moc"
