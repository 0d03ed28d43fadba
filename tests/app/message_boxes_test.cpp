// Message boxes: real QMessageBoxes with the program's button captions and results.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <atomic>
#include <thread>

#include "app/message_boxes.h"
#include "device/materials_file.h"
#include "platform/message_box.h"
#include "platform/qt/qt_synchronizer.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

// Waits for the next modal or active message box, lets `act` work on it.
void AnswerNextBox(std::function<void(QMessageBox&)> act) {
  // Polls every 10 ms because the box appears inside ShowMessageBox's blocking call, whose own
  // event loop keeps firing this timer; the timer has no parent, so it outlives this function and
  // deletes itself once it has answered one box.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* w = QApplication::activeModalWidget();
    // A box that is not application-modal (the stop box) is never the active modal widget, so the
    // active window is checked as well.
    if (w == nullptr) w = QApplication::activeWindow();
    // A box found before it is shown is left for a later tick.
    if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
      // Stopping before `act` makes each call answer exactly one box; deleteLater is used because
      // the timer is still inside its own timeout handler.
      timer->stop();
      timer->deleteLater();
      act(*box);
    }
  });
  timer->start();
}

// Captions come in the fixed order Ok, Yes, No, Cancel, whatever the platform's button layout, and
// buttons the box lacks are skipped, so lists compare the same on every system.
QStringList VisibleButtonCaptions(QMessageBox& box) {
  QStringList captions;
  for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
    if (QAbstractButton* button = box.button(b)) captions << button->text();
  }
  return captions;
}

}  // namespace

class MessageBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InstallQtSynchronizer();
    InstallQtMessageBoxes();
  }

  void buttonsCarryTheLanguagesCaptions_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<QStringList>("captions");
    // Language 0 is Russian and 1 English; 0x10 gives a single OK button and 0x2023 gives three
    // buttons, as the captions columns show.
    QTest::newRow("ru stop") << 0 << 0x10u << QStringList{"ОК"};
    QTest::newRow("en stop") << 1 << 0x10u << QStringList{"OK"};
    QTest::newRow("ru question") << 0 << 0x2023u << QStringList{"Да", "Нет", "Отмена"};
    QTest::newRow("en question") << 1 << 0x2023u << QStringList{"Yes", "No", "Cancel"};
  }

  void buttonsCarryTheLanguagesCaptions() {
    QFETCH(int, lang);
    QFETCH(uint, flags);
    QFETCH(QStringList, captions);
    QStringList seen;
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    AnswerNextBox([&](QMessageBox& box) {
      seen = VisibleButtonCaptions(box);
      text = box.text();
      caption = box.windowTitle();
      icon = box.icon();
      // Each flag set is ended with a button it actually has; clicking a missing one would
      // dereference null.
      box.button(flags == 0x10u ? QMessageBox::Ok : QMessageBox::Cancel)->click();
    });
    // Text and caption travel as the program's std::string form and must come back unchanged in
    // the box.
    const std::string cpText = FromQString(QStringLiteral("Таблтца пуста"));
    const std::string cpCaption = FromQString(QStringLiteral("Внимание"));
    // AnswerNextBox is armed first, because this call returns only once the box is answered.
    ShowMessageBox(cpText, cpCaption, flags, lang);
    QCOMPARE(seen, captions);
    QCOMPARE(text, QStringLiteral("Таблтца пуста"));
    QCOMPARE(caption, QStringLiteral("Внимание"));
    QCOMPARE(icon, flags == 0x10u ? QMessageBox::Critical : QMessageBox::Question);
  }

  void russianOkIsWrittenInCyrillic() {
    // Compared as raw bytes, since ButtonCaptions holds std::string in the program's encoding
    // rather than QString.
    QCOMPARE(ButtonCaptions(0).Ok, std::string("\xCE\xCA"));
  }

  void resultsOfEachButton_data() {
    QTest::addColumn<int>("pressed");  // a StandardButton, or 0 for Escape
    QTest::addColumn<uint>("flags");
    QTest::addColumn<int>("result");
    QTest::newRow("ok") << int(QMessageBox::Ok) << 0x10u << 1;
    // Escape gives the same result as the box's closing button: 1 on the stop box as for Ok, 2 on
    // the question as for Cancel.
    QTest::newRow("escape on ok") << 0 << 0x10u << 1;
    QTest::newRow("yes") << int(QMessageBox::Yes) << 0x2023u << 6;
    QTest::newRow("no") << int(QMessageBox::No) << 0x2023u << 7;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << 0x2023u << 2;
    QTest::newRow("escape on question") << 0 << 0x2023u << 2;
  }

  void resultsOfEachButton() {
    QFETCH(int, pressed);
    QFETCH(uint, flags);
    QFETCH(int, result);
    AnswerNextBox([pressed](QMessageBox& box) {
      if (pressed == 0) QTest::keyClick(&box, Qt::Key_Escape);
      else box.button(static_cast<QMessageBox::StandardButton>(pressed))->click();
    });
    QCOMPARE(ShowMessageBox("question", "caption", flags, 1), result);
  }

  void questionBlocksOtherWindowsButStopBoxDoesNot() {
    // Both start at the opposite of the expected value, so a box that never appeared fails both
    // comparisons.
    Qt::WindowModality questionModality = Qt::NonModal, stopModality = Qt::ApplicationModal;
    AnswerNextBox([&](QMessageBox& box) {
      questionModality = box.windowModality();
      box.button(QMessageBox::No)->click();
    });
    ShowMessageBox("q", "c", 0x2023, 1);
    AnswerNextBox([&](QMessageBox& box) {
      stopModality = box.windowModality();
      box.button(QMessageBox::Ok)->click();
    });
    ShowMessageBox("s", "c", 0x10, 1);
    QCOMPARE(questionModality, Qt::ApplicationModal);
    QCOMPARE(stopModality, Qt::NonModal);
  }

  // A caller may label the buttons itself (Restore / Discard on Yes / No); the
  // next box of the program has the language's captions again.
  void ownCaptionsLabelOnlyTheirBox() {
    // The English captions are copied and two overridden, then passed straight to
    // ShowQtMessageBox; with 0x24 only Yes and No are shown.
    MessageButtons buttons = ButtonCaptions(1);
    buttons.Yes = "Restore";
    buttons.No = "Discard";
    QStringList own, next;
    AnswerNextBox([&](QMessageBox& box) {
      own = VisibleButtonCaptions(box);
      box.button(QMessageBox::No)->click();
    });
    QCOMPARE(ShowQtMessageBox("q", "c", 0x24, buttons), 7);
    AnswerNextBox([&](QMessageBox& box) {
      next = VisibleButtonCaptions(box);
      box.button(QMessageBox::Yes)->click();
    });
    // A fresh ShowMessageBox must show the default captions again, proving the override lived only
    // in the copied struct.
    QCOMPARE(ShowMessageBox("q", "c", 0x24, 1), 6);
    QCOMPARE(own, (QStringList{"Restore", "Discard"}));
    QCOMPARE(next, (QStringList{"Yes", "No"}));
  }

  void workerBoxIsShownByTheGuiThreadWhileTheWorkerWaits() {
    QStringList seen;
    AnswerNextBox([&](QMessageBox& box) {
      seen = VisibleButtonCaptions(box);
      box.button(QMessageBox::Yes)->click();
    });
    int result = -1;
    std::atomic<bool> done{false};
    // ShowMessageBox is called off the GUI thread; QTRY_VERIFY below keeps the GUI event loop
    // running so the box can be shown there and answered by the timer.
    std::thread worker([&] {
      result = ShowMessageBox("from worker", "caption", 0x2023, 0);
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    // Joined only after `done`, so `result` is read once the worker has finished writing it.
    worker.join();
    QCOMPARE(result, 6);
    QCOMPARE(seen, (QStringList{"Да", "Нет", "Отмена"}));
  }

  // Rows of a list of changes (tab-separated columns) stay whole: the box grows
  // instead of breaking a row, at the screen's size the test runs with.
  void rowsOfChangesStayWhole_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("changes");
    QTest::newRow("ru one") << 0 << 1;
    QTest::newRow("ru many") << 0 << 12;
    QTest::newRow("en many") << 1 << 12;
  }
  void rowsOfChangesStayWhole() {
    QFETCH(int, lang);
    QFETCH(int, changes);
    MaterialTable before;
    MaterialTable after;
    // Every material starts the same in both tables; only the first `changes` entries differ
    // afterwards.
    for (int j = 0; j < kGaugeMaterialCount; ++j) {
      before[j] = {FromQString(QStringLiteral("Бетон %1").arg(4000 + j)), "4000"};
      after[j] = before[j];
    }
    for (int j = 0; j < changes; ++j) {
      after[j] = {FromQString(QStringLiteral("Бетон армированный %1").arg(j)), "4100"};
    }
    const std::string question = MaterialsWriteQuestion(before, after, lang);
    // CreateMessageBox is used instead of ShowMessageBox so the box can be measured without
    // blocking; the unique_ptr owns it.
    std::unique_ptr<QMessageBox> box = CreateMessageBox(question, "RZ", kMbYesNoQuestion, ButtonCaptions(lang));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // Lets the layout settle after exposure before sizes are read.
    QApplication::processEvents();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label != nullptr);
    // The line-break count follows the number of changes, for example 12 changes give 13 breaks.
    QCOMPARE(label->text().count(QLatin1Char('\n')), changes + 1);
    // Laid out at its width, the text is as tall as with unlimited width: no row broke.
    QCOMPARE(label->heightForWidth(label->width()), label->heightForWidth(QWIDGETSIZE_MAX / 4));
    QVERIFY(box->width() <= box->screen()->availableGeometry().width());
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
  }

  void answererSeamRecordsWithoutShowing() {
    QList<MessageBoxRecord> records;
    // With an answerer set, the box is recorded and never shown, and its return value becomes the
    // result.
    SetMessageBoxAnswerer([&](const MessageBoxRecord& r) {
      records << r;
      return 7;
    });
    QCOMPARE(ShowMessageBox("Save x ?", "Warning", 0x2023, 1), 7);
    // Cleared so later boxes in this process are not swallowed by a lambda holding a dangling
    // reference to `records`.
    SetMessageBoxAnswerer({});
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, QStringLiteral("Save x ?"));
    QCOMPARE(records[0].flags, 0x2023u);
    // The record carries the captions the box would have shown, here language 1's for the
    // three-button flags.
    QCOMPARE(records[0].buttonCaptions, (QStringList{"Yes", "No", "Cancel"}));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::MessageBoxesTest)
#include "message_boxes_test.moc"
