// "Read from device" on the main window with the progress window: a read into the
// table, Cancel while no gauge is found, closing the window before the gauge answers
// (the session ends) and after (the read goes on, noted in the status bar, and its
// window can be shown again), the busy refusal, and the end of the program while a
// worker still runs. The hand-over is
// the program's own (Qt event loop); the gauge is the simulator or a scripted fake.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "device/device_session.h"
#include "device/device_state.h"
#include "device/forms/progress_window.h"
#include "device/forms/form_targets.h"
#include "device/link_state.h"
#include "device/materials.h"
#include "device/session_registry.h"
#include "fake_gauge.h"
#include "gauge_bytes.h"
#include "platform/format_settings.h"
#include "platform/qt/qt_synchronizer.h"
#include "platform/synchronize.h"
#include "platform/text_pair.h"
#include "sim/gauge_model.h"
#include "sim/simulated_backend.h"

namespace rz47 {

// What the progress window showed while the watcher looked at it.
struct Seen {
  QPointer<ProgressWindow> form;
  QString title, label, button;
  int progress = -1;
};

class DeviceReadTest : public QObject {
  Q_OBJECT

 private:
  // Calls `onTick` for the modal progress window every few milliseconds until it
  // returns true; the timer lives as long as the returned object.
  static std::unique_ptr<QTimer> Watch(std::function<bool(ProgressWindow&)> onTick) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(2);
    QObject::connect(timer.get(), &QTimer::timeout, [t = timer.get(), onTick] {
      auto* form = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
      if (form != nullptr && onTick(*form)) t->stop();
    });
    timer->start();
    return timer;
  }

  static void Record(ProgressWindow& form, Seen& seen) {
    seen.form = &form;
    seen.title = form.windowTitle();
    seen.label = form.statusLabel->text();
    seen.button = form.cancelButton->text();
    seen.progress = form.gauge->Progress();
  }

  // Lets the GUI thread run the worker's hand-overs until the session has ended.
  // A read started now opens its progress window (no busy box) and is cancelled there.
  static void ExpectANewReadOpensItsWindow(MainWindow& form) {
    QStringList boxes;
    SetMessageBoxAnswerer([&](const MessageBoxRecord& r) {
      boxes << r.text;
      return 1;
    });
    bool secondWindow = false;
    auto canceller = Watch([&](ProgressWindow& f) {
      secondWindow = true;
      f.CancelClick();
      return true;
    });
    form.ReadFromDeviceClick();
    FinishSession();
    SetMessageBoxAnswerer([](const MessageBoxRecord&) { return 1; });
    QCOMPARE(boxes, QStringList{});
    QVERIFY(secondWindow);
  }

  static bool JobNoteShown(MainWindow& form) {
    auto* note = form.statusLine->findChild<QWidget*>(QStringLiteral("runningJobNote"));
    return note != nullptr && note->isVisibleTo(&form);
  }

  static void FinishSession() {
    while (SessionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
  }

  std::shared_ptr<LinkBackend> previousBackend_;

 private slots:
  void initTestCase() {
    InstallQtSynchronizer();
    InstallQtMessageBoxes();
    SetFormatSettings(MakeFormatSettings("dd.MM.yyyy", ','));
    SetMessageBoxAnswerer([](const MessageBoxRecord&) { return 1; });
  }

  void init() {
    previousBackend_ = CurrentLinkBackend();
  }

  void cleanup() {
    FinishSession();
    SetLinkBackend(previousBackend_);
  }

  void readFillsTheTableThenTheWindowCloses() {
    SetLinkBackend(std::make_shared<sim::SimulatedBackend>(sim::MakeDemoGaugeModel()));
    MainWindow form;
    Seen seen;
    auto watcher = Watch([&](ProgressWindow& f) {
      Record(f, seen);
      return false;
    });
    form.ReadFromDeviceClick();
    FinishSession();
    QVERIFY(seen.form);
    QVERIFY(!seen.form->isVisible());
    QCOMPARE(seen.form->statusLabel->text(), QStringLiteral("Готово"));
    QVERIFY(seen.form->gauge->isHidden());
    QCOMPARE(form.Grid().RowCount(), 301);
    QCOMPARE(form.Grid().ArchiveRecordCount(), 300u);
    QCOMPARE(form.Device().needMaterials.load(), 0);
    QVERIFY(!form.Document().modified);
    QCOMPARE(form.Grid().CellString(0, 300), std::string("300"));
    // The same archive again appends nothing.
    form.ReadFromDeviceClick();
    FinishSession();
    QCOMPARE(form.Grid().RowCount(), 301);
  }

  void cancelWhileNoGaugeIsFound_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::newRow("Russian") << 0 << QStringLiteral("Подключение") << QStringLiteral("Проверьте подключение");
    QTest::newRow("English") << 1 << QStringLiteral("Connection") << QStringLiteral("Check Connection");
  }

  void cancelWhileNoGaugeIsFound() {
    QFETCH(int, lang);
    QFETCH(QString, title);
    QFETCH(QString, label);
    auto gauge = std::make_shared<test::FakeGauge>();
    gauge->descriptions.clear();
    SetLinkBackend(gauge);
    MainWindow form;
    if (lang == 1) form.EnglishClick();
    Seen seen;
    auto watcher = Watch([&](ProgressWindow& f) {
      if (f.windowTitle() != title || f.statusLabel->text() != label) return false;
      Record(f, seen);
      f.cancelButton->click();
      return true;
    });
    form.ReadFromDeviceClick();  // returns once the worker has closed the window
    FinishSession();
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.label, label);
    QCOMPARE(seen.button, QStringLiteral("Отмена"));
    QCOMPARE(seen.progress, 0);
    QVERIFY(!seen.form->isVisible());
    QCOMPARE(form.Device().cancel.load(), 0);
    QCOMPARE(form.Grid().RowCount(), 9);
    QCOMPARE(gauge->CountCalls("Open"), 0);
    QCOMPARE(form.Device().needMaterials.load(), 1);
  }

  // Closed while no gauge is found or the one found has not answered yet, the window
  // ends the session: a hidden search would keep the device busy, refusing every
  // later command. Closed through the window system, by the close box or by Escape.
  void closingBeforeTheGaugeAnswersEndsTheSession_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("gaugeListed");
    QTest::newRow("no gauge, close box") << false << false;
    QTest::newRow("no gauge, Escape") << true << false;
    QTest::newRow("silent gauge, close box") << false << true;
    QTest::newRow("silent gauge, Escape") << true << true;
  }
  void closingBeforeTheGaugeAnswersEndsTheSession() {
    QFETCH(bool, byEscape);
    QFETCH(bool, gaugeListed);
    std::shared_ptr<sim::SimulatedBackend> silent;
    if (gaugeListed) {
      silent = std::make_shared<sim::SimulatedBackend>(sim::MakeDemoGaugeModel(), sim::GaugeFaults{.silent = true});
      SetLinkBackend(silent);
    } else {
      auto gauge = std::make_shared<test::FakeGauge>();
      gauge->descriptions.clear();
      SetLinkBackend(gauge);
    }
    MainWindow form;
    auto watcher = Watch([&](ProgressWindow& f) {
      if (f.statusLabel->text() != QStringLiteral("Проверьте подключение")) return false;
      // The silent gauge is open and has been asked more than once by now.
      if (silent != nullptr && silent->FramesSeen() < 2) return false;
      if (byEscape) QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
      else f.windowHandle()->close();
      return true;
    });
    form.ReadFromDeviceClick();  // returns once the window is closed
    QTRY_VERIFY_WITH_TIMEOUT(!SessionRunning(), 10000);
    QCOMPARE(form.Device().cancel.load(), 0);
    if (silent != nullptr) QVERIFY(!silent->IsOpen());
    QVERIFY(!JobNoteShown(form));
    QCOMPARE(form.Grid().RowCount(), 9);
    // The device is free again.
    ExpectANewReadOpensItsWindow(form);
  }

  // Once the gauge answers, closing the window only hides it: the read goes on, the
  // status bar says so until it ends, and the table gets the read, also a read held
  // back from the table until the end (all records read again).
  void closingWhileTransferringKeepsTheReadAndNotesIt_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("heldBack");
    QTest::addColumn<int>("lang");
    QTest::newRow("close box") << false << false << 0;
    QTest::newRow("Escape") << true << false << 0;
    QTest::newRow("Escape, held back") << true << true << 0;
    QTest::newRow("Escape, English") << true << false << 1;
  }
  void closingWhileTransferringKeepsTheReadAndNotesIt() {
    QFETCH(bool, byEscape);
    QFETCH(bool, heldBack);
    QFETCH(int, lang);
    auto gauge = std::make_shared<test::FakeGauge>();
    for (int s = 0; s < 3; ++s) gauge->archive.push_back(test::MakeArchiveRecord({.sec = s}));
    std::atomic<bool> release{false};
    gauge->onCall = [&](const test::LinkCall& call) {
      // Hold the read at its first record until the test lets it go on.
      if (call.command == 0x03 && call.index == 0) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    SetLinkBackend(gauge);
    MainWindow form;
    // A failed check must not leave the worker held while the window waits for it.
    auto releaseOnExit = qScopeGuard([&] { release = true; });
    if (lang == 1) form.EnglishClick();
    form.readAllAgainAction->setChecked(heldBack);
    form.Device().needMaterials = 0;  // so "Data Read" names the archive step
    auto watcher = Watch([&](ProgressWindow& f) {
      if (f.windowTitle() != (lang == 0 ? QStringLiteral("Чтение данных") : QStringLiteral("Data Read"))) return false;
      if (byEscape) QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
      else f.windowHandle()->close();
      return true;
    });
    form.ReadFromDeviceClick();
    QVERIFY(SessionRunning());
    QCOMPARE(form.Device().cancel.load(), 0);
    QVERIFY(JobNoteShown(form));
    auto* note = form.statusLine->findChild<QLabel*>(QStringLiteral("runningJobLabel"));
    auto* show = form.statusLine->findChild<QAbstractButton*>(QStringLiteral("showJobWindowButton"));
    QCOMPARE(note->text(), lang == 0 ? QStringLiteral("Чтение продолжается…") : QStringLiteral("Reading continues…"));
    QCOMPARE(show->text(), lang == 0 ? QStringLiteral("Показать") : QStringLiteral("Show"));
    // The note follows the language while it is up.
    if (lang == 1) {
      form.RussianClick();
      QCOMPARE(note->text(), QStringLiteral("Чтение продолжается…"));
    }
    release = true;
    FinishSession();
    QTRY_VERIFY(!JobNoteShown(form));
    QCOMPARE(form.Grid().RowCount(), 4);
    QCOMPARE(form.Grid().CellString(1, 3), std::string("09:05:02"));
    QCOMPARE(form.Device().cancel.load(), 0);
  }

  // While a read goes on with its window closed, its own button (or the note's) shows
  // the window again instead of the busy box; another device command is still busy.
  void readAgainWhileAHiddenReadRunsShowsItsWindow_data() {
    QTest::addColumn<bool>("byNote");
    QTest::newRow("read button") << false;
    QTest::newRow("note's button") << true;
  }
  void readAgainWhileAHiddenReadRunsShowsItsWindow() {
    QFETCH(bool, byNote);
    auto gauge = std::make_shared<test::FakeGauge>();
    gauge->archive = {test::MakeArchiveRecord({})};
    std::atomic<bool> release{false};
    gauge->onCall = [&](const test::LinkCall& call) {
      // The read waits at its first record until its window was shown again.
      if (call.command == 0x03) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    SetLinkBackend(gauge);
    MainWindow form;
    auto releaseOnExit = qScopeGuard([&] { release = true; });
    form.show();
    form.Device().needMaterials = 0;
    std::vector<QPointer<ProgressWindow>> shown;
    auto watcher = Watch([&](ProgressWindow& f) {
      if (f.windowTitle() != QStringLiteral("Чтение данных")) return false;
      shown.push_back(&f);
      f.close();  // the close box once the gauge answers: the read goes on
      return true;
    });
    form.ReadFromDeviceClick();
    QVERIFY(SessionRunning());
    QVERIFY(JobNoteShown(form));
    std::vector<MessageBoxRecord> boxes;
    SetMessageBoxAnswerer([&](const MessageBoxRecord& r) {
      boxes.push_back(r);
      return 1;
    });
    // Another device command finds the device busy, and the read goes on.
    form.MaterialsClick();
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].text, QStringLiteral("Прибор занят другой операцией"));
    QVERIFY(JobNoteShown(form));
    // The read's window comes back; the read's end closes it.
    auto again = Watch([&](ProgressWindow& f) {
      shown.push_back(&f);
      release = true;
      return true;
    });
    QWidget* button = form.readFromDeviceButton;
    if (byNote) button = form.statusLine->findChild<QAbstractButton*>(QStringLiteral("showJobWindowButton"));
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    SetMessageBoxAnswerer([](const MessageBoxRecord&) { return 1; });
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(shown.size(), std::size_t{2});
    QCOMPARE(shown[1], shown[0]);
    QVERIFY(!shown[1]->isVisible());
    QVERIFY(!JobNoteShown(form));
    FinishSession();
    QCOMPARE(form.Grid().RowCount(), 2);  // the read went on to its end
  }

  // A read whose window was closed while it searched is only closing the device: the
  // next read waits for it and starts, as the tool windows' jobs do.
  void readAfterAClosedSearchWaitsForItsEnd() {
    auto gauge = std::make_shared<test::FakeGauge>();
    gauge->descriptions.clear();
    SetLinkBackend(gauge);
    MainWindow form;
    auto closer = Watch([&](ProgressWindow& f) {
      f.close();  // the close box while searching: the search stops
      return true;
    });
    form.ReadFromDeviceClick();
    ExpectANewReadOpensItsWindow(form);
  }

  void closingTheMainWindowEndsARunningWorker() {
    auto gauge = std::make_shared<test::FakeGauge>();
    gauge->descriptions.clear();
    SetLinkBackend(gauge);
    std::shared_ptr<DeviceSession> worker;
    {
      MainWindow form;
      auto watcher = Watch([&](ProgressWindow& f) {
        f.close();
        return true;
      });
      form.ReadFromDeviceClick();
      worker = CurrentSession();
      QVERIFY(SessionRunning());
    }
    QVERIFY(worker->Finished());
    QVERIFY(!SessionRunning());
  }

  void handOverQueuedAtShutdownIsWithdrawn() {
    std::atomic<bool> posted{false};
    bool ran = false;
    std::thread worker([&] {
      posted = true;
      Synchronize([&] { ran = true; });
    });
    while (!posted) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let it queue (either order is fine)
    BeginSynchronizerShutdown();
    worker.join();  // no event processing: the worker must still come back
    QCoreApplication::processEvents();
    InstallQtSynchronizer();
    QVERIFY(!ran);
  }

  void handOverRunsOnTheGuiThread() {
    std::thread::id ranOn;
    std::atomic<bool> done{false};
    std::thread worker([&] {
      Synchronize([&] { ranOn = std::this_thread::get_id(); });
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    QCOMPARE(ranOn, std::this_thread::get_id());
  }

  void progressWindowControls() {
    DeviceState device;
    ProgressWindow form(device, 0);
    QCOMPARE(form.windowTitle(), QString());
    QCOMPARE(form.cancelButton->text(), QStringLiteral("Отмена"));
    QVERIFY(form.gauge->isTextVisible());
    form.gauge->SetProgress(37);
    QCOMPARE(form.gauge->text(), QStringLiteral("37%"));
    device.answered = 1;  // the gauge is talking: closing only hides the window
    form.show();
    form.close();  // the close box
    QCOMPARE(device.cancel.load(), 0);
    form.cancelButton->click();
    QCOMPARE(device.cancel.load(), 1);
    // Before the gauge has answered, closing is a cancel.
    device.cancel = 0;
    device.answered = 0;
    form.show();
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(device.cancel.load(), 1);
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::DeviceReadTest)
#include "device_read_test.moc"
