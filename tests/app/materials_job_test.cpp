// The materials window's write from the main window, closed through the window
// system: before the gauge has answered, closing ends the write; once the gauge takes
// the records, the write goes on hidden, the status bar says so, and the materials
// command shows the same window again instead of the busy box.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "device/session_registry.h"
#include "fake_gauge.h"
#include "platform/message_box.h"
#include "platform/qt/qt_synchronizer.h"
#include "tools/materials_window.h"

namespace rz47 {

class MaterialsJobTest : public QObject {
  Q_OBJECT

 private:
  static constexpr int kMaterialWrite = 0x05;

  static bool JobNoteShown(MainWindow& form) {
    auto* note = form.statusLine->findChild<QWidget*>(QStringLiteral("runningJobNote"));
    return note != nullptr && note->isVisibleTo(&form);
  }

  static void FinishSession() {
    while (SessionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
  }

  std::shared_ptr<LinkBackend> previousBackend_;
  QStringList boxes_;

 private slots:
  void initTestCase() {
    InstallQtSynchronizer();
    InstallQtMessageBoxes();
  }

  void init() {
    previousBackend_ = CurrentLinkBackend();
    boxes_.clear();
    // The write's question is answered Yes; every other box is recorded.
    SetMessageBoxAnswerer([this](const MessageBoxRecord& box) {
      if (box.flags == kMbYesNoQuestion) return kIdYes;
      boxes_ << box.text;
      return 1;
    });
  }

  void cleanup() {
    FinishSession();
    SetLinkBackend(previousBackend_);
  }

  // The gauge holds the write at material `heldAt` until released; a silent gauge
  // answers no write at all.
  void closingTheWindowDuringAWrite_data() {
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("heldAt");
    QTest::newRow("no answer yet") << true << 0;
    QTest::newRow("gauge takes the records") << false << 3;
  }
  void closingTheWindowDuringAWrite() {
    QFETCH(bool, silent);
    QFETCH(int, heldAt);
    auto gauge = std::make_shared<test::FakeGauge>();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    gauge->reply = [silent](int command, int, int) {
      return silent && command == kMaterialWrite ? test::Reply::Silent : test::Reply::Normal;
    };
    gauge->onCall = [&](const test::LinkCall& call) {
      if (call.command != kMaterialWrite || call.index != heldAt) return;
      held = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    SetLinkBackend(gauge);
    MainWindow main;
    auto releaseOnExit = qScopeGuard([&] { release = true; });
    main.show();

    // Through the window: once the read is in, "write"; once the write is held at
    // the gauge, Escape. Shown again, the window lets the write end and is closed.
    std::vector<QPointer<MaterialsWindow>> shown;
    int stage = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer driver;
    driver.setInterval(2);
    QObject::connect(&driver, &QTimer::timeout, [&] {
      auto* form = qobject_cast<MaterialsWindow*>(QApplication::activeModalWidget());
      if (form == nullptr) return;
      if (clock.hasExpired(20000)) {  // stuck: end the test instead of waiting for ever
        release = true;
        form->reject();
        return;
      }
      if (stage == 0 && !form->JobRunning() && form->writeToGaugeButton->isEnabled()) {
        shown.push_back(form);
        QTest::mouseClick(form->writeToGaugeButton, Qt::LeftButton);
        stage = 1;
      } else if (stage == 1 && held) {
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        if (silent) release = true;
        stage = 2;
      } else if (stage == 2) {
        shown.push_back(form);
        release = true;
        stage = 3;
      } else if (stage == 3 && !form->JobRunning()) {
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        stage = 4;
      }
    });
    driver.start();
    QTest::mouseClick(main.materialsButton, Qt::LeftButton);
    QCOMPARE(stage, 2);

    if (silent) {
      // Asked once, unanswered, and ended: no attempts left running in the background.
      QTRY_VERIFY_WITH_TIMEOUT(!SessionRunning(), 10000);
      QVERIFY(!JobNoteShown(main));
      const std::vector<int> sent = gauge->CommandsSent();
      QCOMPARE(std::count(sent.begin(), sent.end(), kMaterialWrite), 1);
      QCOMPARE(main.Device().cancel.load(), 0);
      QCOMPARE(boxes_, QStringList{});
      return;
    }

    QVERIFY(SessionRunning());
    QVERIFY(JobNoteShown(main));
    QCOMPARE(main.statusLine->findChild<QLabel*>(QStringLiteral("runningJobLabel"))->text(),
             QStringLiteral("Запись продолжается…"));
    // Reading the archive meanwhile finds the device busy; the write goes on.
    main.ReadFromDeviceClick();
    QCOMPARE(boxes_, QStringList{QStringLiteral("Прибор занят другой операцией")});
    QVERIFY(JobNoteShown(main));
    // The materials command shows the same window, and the write ends in it.
    QTest::mouseClick(main.materialsButton, Qt::LeftButton);
    QCOMPARE(stage, 4);
    QCOMPARE(shown.size(), std::size_t{2});
    QCOMPARE(shown[1], shown[0]);
    QCOMPARE(boxes_.size(), 1);
    QVERIFY(!JobNoteShown(main));
    FinishSession();
    for (int j = 0; j < 13; ++j) QVERIFY2(gauge->writtenFlags[j], qPrintable(QString::number(j)));
    QTRY_VERIFY(shown[0].isNull());  // the closed window goes once its write has ended
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::MaterialsJobTest)
#include "materials_job_test.moc"
