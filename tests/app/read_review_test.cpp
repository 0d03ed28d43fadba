// The review of a read: the window driven with keys and clicks through the window
// system, and "Read from device" with the options on against the simulated gauge.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "app/read_review_window.h"
#include "files_modal_driver.h"
#include "device/read_review.h"
#include "platform/cp1251.h"
#include "platform/link/link_dump.h"
#include "platform/qt/mnemonic_text.h"
#include "tool_test_support.h"

namespace rz47 {
namespace {

using test::WhenModal;

ReadReview ThreeGroups() {
  ReadReview review;
  review.groups = {{"1", Utf8ToCp1251("Сталь"), 4, "10.06.2014 09:05:07", "10.06.2014 11:05:07"},
                   {"2", Utf8ToCp1251("Бетон"), 2, "11.06.2014 08:00:00", "11.06.2014 08:10:00"},
                   {"3", Utf8ToCp1251("Сталь"), 1, "", ""}};
  review.skipped = 5;
  return review;
}

void Click(QAbstractButton* button) {
  QWidget* top = button->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, button->mapTo(top, button->rect().center()));
}

// Runs `drive` on the window once it is up, then returns what exec() returned.
int RunModal(ReadReviewWindow& window, const std::function<void()>& drive) {
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    drive();
  });
  return window.exec();
}

// Up and mapped, so a click through the window system reaches it.
bool Shown(ReadReviewWindow& window) {
  return window.isVisible() && window.windowHandle() != nullptr && window.windowHandle()->isExposed();
}

// The demo gauge's archive, as a plain read puts it into an empty table.
int DemoRows() {
  test::SimulatedGauge gauge;
  MainWindow main;
  main.ReadFromDeviceClick();
  return main.Grid().RowCount() - 1;
}

}  // namespace

class ReadReviewTest : public QObject {
  Q_OBJECT
 private slots:
  void showsEveryGroupTickedWithTheSkippedCount_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("everyRecord");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note");
    QTest::newRow("ru") << 0 << false << "Просмотр прочитанного" << "Уже есть в таблице и не добавляются: 5";
    QTest::newRow("en") << 1 << false << "Review of the read" << "Already in the table and not added: 5";
    QTest::newRow("en, every record") << 1 << true << "Review of the read"
                                      << "Every record of the gauge is added, also those already in the table.";
  }
  void showsEveryGroupTickedWithTheSkippedCount() {
    QFETCH(int, lang);
    QFETCH(bool, everyRecord);
    QFETCH(QString, title);
    QFETCH(QString, note);
    const ReadReview review = ThreeGroups();
    ReadReviewWindow window(review, everyRecord, lang);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.skippedLabel->text(), note);
    QCOMPARE(window.cancelButton->text(), lang == 0 ? QStringLiteral("Отмена") : QStringLiteral("Cancel"));
    QCOMPARE(window.groupList->rowCount(), 3);
    QCOMPARE(window.groupList->item(1, 1)->text(), QStringLiteral("Бетон"));
    QCOMPARE(window.groupList->item(0, 2)->text(), QStringLiteral("4"));
    QCOMPARE(window.groupList->item(0, 4)->text(), QStringLiteral("10.06.2014 11:05:07"));
    QCOMPARE(window.KeptGroups(), (std::vector<bool>{true, true, true}));
  }

  // "None", then Space on the second row, then Add: only that group is kept.
  void noneThenOneGroupByKeyboard() {
    const ReadReview review = ThreeGroups();
    ReadReviewWindow window(review, false, 0);
    window.show();
    const int result = RunModal(window, [&] {
      Click(window.noneButton);
      window.groupList->setFocus();
      QTest::keyClick(window.windowHandle(), Qt::Key_Down);
      QTest::keyClick(window.windowHandle(), Qt::Key_Space);
      Click(window.addButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(window.KeptGroups(), (std::vector<bool>{false, true, false}));
  }

  void initTestCase() {
    // The options this test turns on stay in its own configuration folder, out of the
    // way of other tests that read from the gauge at the same time.
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    test::InstallGuiMechanisms();
    demoRows_ = DemoRows();
    QVERIFY(demoRows_ > 10);
  }

  // With "Review before adding" on, the read waits for the review: its Cancel adds
  // nothing, and "None" plus one ticked group adds that group alone.
  void reviewedReadAddsOnlyTheKeptGroups() {
    test::SimulatedGauge gauge;
    MainWindow main;
    main.reviewBeforeAddingAction->setChecked(true);
    int groups = 0;
    auto cancel = WhenModal<ReadReviewWindow>(Shown,
                                              [&](ReadReviewWindow& w) {
                                                groups = w.groupList->rowCount();
                                                Click(w.cancelButton);
                                              });
    main.ReadFromDeviceClick();
    QVERIFY(groups > 1);
    QVERIFY(main.Grid().IsEmpty());

    int firstGroupCount = 0;
    auto keepOne = WhenModal<ReadReviewWindow>(Shown,
                                               [&](ReadReviewWindow& w) {
                                                 firstGroupCount = w.groupList->item(0, 2)->text().toInt();
                                                 Click(w.noneButton);
                                                 w.groupList->setFocus();
                                                 w.groupList->setCurrentCell(0, 0);
                                                 QTest::keyClick(w.windowHandle(), Qt::Key_Space);
                                                 Click(w.addButton);
                                               });
    main.ReadFromDeviceClick();
    QVERIFY(firstGroupCount > 0);
    QCOMPARE(main.Grid().RowCount() - 1, firstGroupCount);
    QCOMPARE(main.Grid().CellString(0, firstGroupCount), std::to_string(firstGroupCount));
    main.reviewBeforeAddingAction->setChecked(false);
  }

  // "Read all again" over rows asks first: Yes adds every record again, No merges as
  // usual (nothing new), Cancel does not read.
  void readAllAgainAsksOverRows_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("boxes");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << 2 << 1;
    QTest::newRow("No") << int(QMessageBox::No) << 1 << 1;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << 1 << 1;
  }
  void readAllAgainAsksOverRows() {
    QFETCH(int, answer);
    QFETCH(int, factor);
    QFETCH(int, boxes);
    test::SimulatedGauge gauge;
    MainWindow main;
    main.ReadFromDeviceClick();
    QCOMPARE(main.Grid().RowCount() - 1, demoRows_);
    main.readAllAgainAction->setChecked(true);
    test::BoxWatcher watcher;
    watcher.answer = static_cast<QMessageBox::StandardButton>(answer);
    main.ReadFromDeviceClick();
    QCOMPARE(watcher.boxes.size(), boxes);
    QVERIFY(watcher.boxes[0].text.startsWith(QStringLiteral("В таблице уже есть строки.")));
    QCOMPARE(main.Grid().RowCount() - 1, factor * demoRows_);
    main.readAllAgainAction->setChecked(false);
  }

  // The options survive a restart: a new window reads them back.
  void optionsAreRemembered() {
    {
      MainWindow main;
      main.reviewBeforeAddingAction->setChecked(true);
      main.readAllAgainAction->setChecked(false);
    }
    MainWindow again;
    QVERIFY(again.reviewBeforeAddingAction->isChecked());
    QVERIFY(!again.readAllAgainAction->isChecked());
    again.reviewBeforeAddingAction->setChecked(false);
    again.EnglishClick();
    QCOMPARE(VisibleWords(again.reviewBeforeAddingAction->text()), QStringLiteral("Review before adding"));
    QCOMPARE(VisibleWords(again.readAllAgainAction->text()), QStringLiteral("Read all again"));
  }

  // The last session's dump, saved through the File menu's dialog: the versioned text
  // with the frames of the read.
  void sessionDumpIsSavedFromTheMenu() {
    test::SimulatedGauge gauge;
    MainWindow main;
    {
      test::BoxWatcher watcher;
      main.saveSessionDumpAction->trigger();
      QCOMPARE(watcher.boxes.size(), 1);
      QCOMPARE(watcher.boxes[0].text, QStringLiteral("Сеанса связи с прибором ещё не было."));
    }
    auto recorder = std::make_shared<LinkRecorder>(CurrentLinkBackend(), RecordingScope::LastSession);
    SetLinkBackend(recorder);
    main.sessionRecorder = recorder;
    main.ReadFromDeviceClick();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("failed-read.rzdump"));
    test::ModalDriver driver;
    driver.Then(test::ModalDriver::Choose(path));
    main.saveSessionDumpAction->trigger();
    QVERIFY(driver.AllStepsTaken());
    QCOMPARE(driver.unexpected, QStringList{});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("rz47-link-dump 1\n"));
    const auto parsed = ParseLinkDump(text.toStdString());
    QVERIFY(std::holds_alternative<std::vector<LinkEvent>>(parsed));
    const auto& events = std::get<std::vector<LinkEvent>>(parsed);
    QCOMPARE(events.front().kind, LinkEvent::Kind::Open);
    QCOMPARE(events.back().kind, LinkEvent::Kind::Close);
    QVERIFY(events.size() > static_cast<std::size_t>(2 * demoRows_));
  }

  void cancelAndEscapeKeepNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
  }
  void cancelAndEscapeKeepNothing() {
    QFETCH(bool, escape);
    const ReadReview review = ThreeGroups();
    ReadReviewWindow window(review, false, 1);
    window.show();
    const int result = RunModal(window, [&] {
      if (escape) QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
      else Click(window.cancelButton);
    });
    QCOMPARE(result, int(QDialog::Rejected));
  }

 private:
  QTemporaryDir config_;
  int demoRows_ = 0;
};

}  // namespace rz47

QTEST_MAIN(rz47::ReadReviewTest)
#include "read_review_test.moc"
