// The safety net of the whole program: every read is kept in the data folder byte
// for byte (the rows the gauge returned, not only those the merge added); a run
// killed with unsaved changes leaves a recovery copy that the next start offers and
// restores exactly, or keeps for a later start unless a discard is confirmed; a
// normal end or a save drops it; a data folder that cannot be
// written gives one message and the program goes on; the "Previous reads" window
// lists the reads, applies the retention rule and opens one.
#include "app/safety_net.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/main_window.h"
#include "app/app_startup.h"
#include "app/message_boxes.h"
#include "app/previous_reads_window.h"
#include "archive/archive_file.h"
#include "archive/read_store.h"
#include "archive/recovery_copy.h"
#include "device/session_registry.h"
#include "platform/link/ft_api.h"
#include "platform/message_box.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/qt_synchronizer.h"
#include "sim/gauge_model.h"
#include "sim/simulated_backend.h"

namespace rz47 {
namespace {

namespace fs = std::filesystem;

std::string BytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of `folder` whose names start with `prefix` and end with ".rz4".
std::vector<std::string> Copies(const std::string& folder, const std::string& prefix = "") {
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(".rz4")) found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The demo gauge's first 100 records and 20 it has not sent before.
sim::GaugeModel LaterGauge() {
  sim::GaugeModel model = sim::MakeDemoGaugeModel();
  model.archive.resize(120);
  for (std::size_t i = 100; i < model.archive.size(); ++i) model.archive[i].year = 25;
  sim::OccupyFirstSlots(model);
  return model;
}

// The rows a read from `model` gives a fresh table, by the window's own path.
std::string RowsOfARead(const sim::GaugeModel& model) {
  InstallQtSynchronizer();  // an earlier session's end shut it down
  SetLinkBackend(std::make_shared<sim::SimulatedBackend>(model));
  MainWindow form;
  form.ReadFromDeviceClick();
  while (SessionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return EncodeGrid(form.Grid());
}

void WriteAll(SafetyNet& net) {
  while (!net.WriteStep()) {
  }
  net.FinishWrites();
}

}  // namespace

class SafetyNetTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> home_;
  QList<MessageBoxRecord> boxes_;
  int recoveryAnswer_ = kIdYes;
  int discardAnswer_ = kIdNo;  // the answer to "delete the table for good?"

  std::string DataFolderPath() const { return (home_->path() + "/data/rz47").toStdString(); }
  std::string ReadsPath() const { return DataFolderPath() + "/reads"; }
  std::string RecoveryPath() const { return DataFolderPath() + "/recovery"; }

  static void FinishSession() {
    while (SessionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
  }

  QStringList BoxTexts() const {
    QStringList texts;
    for (const MessageBoxRecord& box : boxes_) texts << box.text;
    return texts;
  }

 private slots:
  void initTestCase() {
    SetMessageBoxAnswerer([this](const MessageBoxRecord& box) {
      boxes_ << box;
      if (box.text.contains(QStringLiteral("не как обычно"))) return recoveryAnswer_;
      return box.text.startsWith(QStringLiteral("Удалить несохранённую таблицу")) ? discardAnswer_ : kIdNo;
    });
  }

  void init() {
    // Every test has a home of its own: nothing reaches the real data folder.
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_->path() + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->path() + "/config"));
    qputenv("RZ47_DEVICE", "sim");
    boxes_.clear();
    recoveryAnswer_ = kIdYes;
    discardAnswer_ = kIdNo;
  }

  // A copy of a killed run with two rows, as the next start finds it; its path.
  std::string LeaveDeadRunCopy() const {
    fs::create_directories(RecoveryPath());
    GridData table(8, 3);
    table.SetRow(1, {"1", "10:00:00", "01.02.2024"});
    table.SetRow(2, {"2", "10:00:01", "01.02.2024"});
    const std::string copy = RecoveryPath() + "/run-0123456789abcdef.rz4";
    if (!SaveGridToFile(table, copy, 0)) return {};
    std::ofstream(RecoveryPath() + "/run-0123456789abcdef.lock").put('\n');
    return copy;
  }

  void cleanup() { FinishSession(); }

  void killedAfterAReadTheNextStartRestoresTheExactTable() {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("RZ47_READ_ON_START"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_->path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(RZ47_BINARY), {});
    QVERIFY(program.waitForStarted());
    // The read is kept, and the table it left (unsaved) has its recovery copy.
    QTRY_VERIFY_WITH_TIMEOUT(Copies(ReadsPath()).size() == 1, 60000);
    const std::string kept = BytesOf(Copies(ReadsPath())[0]);
    QTRY_VERIFY_WITH_TIMEOUT(Copies(RecoveryPath()).size() == 1 && BytesOf(Copies(RecoveryPath())[0]) == kept, 60000);
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    GridData demo;
    QVERIFY(DecodeGrid(kept, demo, "kept", 0));
    QCOMPARE(demo.RowCount(), 301);

    {
      AppSession session({});
      MainWindow& form = session.MainForm();
      QCOMPARE(boxes_.size(), 1);
      QVERIFY2(boxes_[0].text.contains(QStringLiteral("(строк: 300)")), qPrintable(boxes_[0].text));
      QCOMPARE(boxes_[0].buttonCaptions,
               (QStringList{QStringLiteral("Восстановить"), QStringLiteral("Удалить"), QStringLiteral("Позже")}));
      QCOMPARE(boxes_[0].caption, QStringLiteral("Внимание"));
      QCOMPARE(EncodeGrid(form.Grid()), kept);
      QVERIFY(form.Document().modified);
      QVERIFY(!form.Document().named);
      QVERIFY(form.windowTitle().endsWith(QLatin1Char('*')));
      // The killed run's copy became this run's: never a moment without one.
      QCOMPARE(Copies(RecoveryPath()), std::vector<std::string>{session.Net().OwnCopyPath()});
      QCOMPARE(BytesOf(session.Net().OwnCopyPath()), kept);
    }
    // A normal end leaves nothing behind, and the next start asks nothing.
    QVERIFY(Copies(RecoveryPath()).empty());
    QVERIFY(fs::is_empty(RecoveryPath()));
    AppSession again({});
    QCOMPARE(boxes_.size(), 1);
  }

  void discardRemovesTheCopyAndKeepsTheTableEmpty() {
    QVERIFY(!LeaveDeadRunCopy().empty());
    recoveryAnswer_ = kIdNo;
    discardAnswer_ = kIdYes;
    AppSession session({});
    QCOMPARE(boxes_.size(), 2);
    QVERIFY2(boxes_[0].text.contains(QStringLiteral("(строк: 2)")), qPrintable(boxes_[0].text));
    QCOMPARE(boxes_[1].buttonCaptions, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
    QVERIFY(session.MainForm().Grid().IsEmpty());
    QVERIFY(!session.MainForm().Document().modified);
    QVERIFY(fs::is_empty(RecoveryPath()));
  }

  // The recovery question answered through the window system. Only "Удалить"
  // confirmed with "Да" deletes the copy; Escape, the close box, "Позже" and a "Нет"
  // to the confirmation leave the table unrestored and the copy for the next start.
  void recoveryQuestionByRealInput_data() {
    QTest::addColumn<QStringList>("steps");  // per box: "Escape", "close" or a button's caption
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Escape") << QStringList{"Escape"} << false;
    QTest::newRow("close box") << QStringList{"close"} << false;
    QTest::newRow("Позже") << QStringList{"Позже"} << false;
    QTest::newRow("Удалить, Нет") << QStringList{"Удалить", "Нет"} << false;
    QTest::newRow("Удалить, Escape") << QStringList{"Удалить", "Escape"} << false;
    QTest::newRow("Удалить, close box") << QStringList{"Удалить", "close"} << false;
    QTest::newRow("Удалить, Да") << QStringList{"Удалить", "Да"} << true;
  }
  void recoveryQuestionByRealInput() {
    QFETCH(QStringList, steps);
    QFETCH(bool, deleted);
    const std::string copy = LeaveDeadRunCopy();
    QVERIFY(!copy.empty());
    const std::string bytes = BytesOf(copy);
    SetMessageBoxAnswerer(nullptr);
    QStringList texts;
    QStringList missing;  // buttons the boxes did not have
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || texts.size() >= steps.size()) return;
      if (!texts.isEmpty() && texts.last() == box->text()) return;  // still the box just answered
      const QString step = steps[texts.size()];
      texts << box->text();
      if (step == QStringLiteral("Escape")) {
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
      } else if (step == QStringLiteral("close")) {
        box->windowHandle()->close();
      } else {
        QAbstractButton* target = nullptr;
        for (QAbstractButton* button : box->buttons()) {
          if (button->text() == step) target = button;
        }
        if (target != nullptr) {
          QTest::mouseClick(target, Qt::LeftButton);
        } else {
          missing << step;
          box->done(0);  // answered with no button, so the test goes on to fail
        }
      }
    });
    driver.start();
    {
      AppSession session({});
      driver.stop();
      initTestCase();  // the answerer again, for the boxes that follow
      QCOMPARE(missing, QStringList{});
      QCOMPARE(texts.size(), steps.size());
      QVERIFY2(texts[0].endsWith(QStringLiteral("Восстановить её?")), qPrintable(texts[0]));
      if (steps.size() > 1) {
        QCOMPARE(texts[1], QStringLiteral("Удалить несохранённую таблицу? Восстановить её потом будет нельзя."));
      }
      QVERIFY(session.MainForm().Grid().IsEmpty());
      QVERIFY(!session.MainForm().Document().modified);
      QCOMPARE(fs::exists(copy), !deleted);
      if (!deleted) QCOMPARE(BytesOf(copy), bytes);
    }
    // A copy put off is offered again at the next start, and can be restored then.
    AppSession again({});
    QCOMPARE(boxes_.size(), deleted ? 0 : 1);
    QCOMPARE(again.MainForm().Grid().RowCount(), deleted ? 9 : 3);
    if (!deleted) QCOMPARE(again.MainForm().Grid().CellString(1, 2), std::string("10:00:01"));
  }

  void twoReadsAreKeptWithEveryRowEachReturned() {
    AppSession session({});  // regional settings as the program has them
    MainWindow& form = session.MainForm();
    const std::string firstRows = RowsOfARead(sim::MakeDemoGaugeModel());
    const std::string secondRows = RowsOfARead(LaterGauge());
    QVERIFY(firstRows != secondRows);
    SetLinkBackend(std::make_shared<sim::SimulatedBackend>(sim::MakeDemoGaugeModel()));
    form.ReadFromDeviceClick();
    FinishSession();
    SetLinkBackend(std::make_shared<sim::SimulatedBackend>(LaterGauge()));
    form.ReadFromDeviceClick();
    FinishSession();
    QCOMPARE(form.Grid().RowCount(), 321);                           // the merge added the 20 new records
    const std::vector<KeptRead> reads = ListKeptReads(ReadsPath());  // newest first
    QCOMPARE(reads.size(), std::size_t{2});
    QCOMPARE(BytesOf(reads[1].path), firstRows);
    QCOMPARE(BytesOf(reads[0].path), secondRows);
    QVERIFY(BoxTexts().isEmpty());
  }

  void theCopyFollowsTheTableAndGoesWhenTheTableIsInAFile() {
    AppSession session({});
    MainWindow& form = session.MainForm();
    SafetyNet& net = session.Net();
    form.ReadFromDeviceClick();
    FinishSession();
    WriteAll(net);
    QCOMPARE(BytesOf(net.OwnCopyPath()), EncodeGrid(form.Grid()));
    form.Grid().RemoveRow(5);
    form.Grid().SetCell(6, 7, "9,99");
    WriteAll(net);
    QCOMPARE(BytesOf(net.OwnCopyPath()), EncodeGrid(form.Grid()));
    // Heading texts are no data: a language switch writes no copy.
    fs::remove(net.OwnCopyPath());
    form.EnglishClick();
    WriteAll(net);
    QVERIFY(!fs::exists(net.OwnCopyPath()));
    form.Grid().SetCell(6, 8, "1,11");
    WriteAll(net);
    QCOMPARE(BytesOf(net.OwnCopyPath()), EncodeGrid(form.Grid()));
    // Opening a file: the table is in that file, so the copy goes, and stays away.
    const QString archive = home_->path() + "/site.rz4";
    QVERIFY(SaveGridToFile(form.Grid(), archive.toStdString(), 0));
    form.OpenFromCommandLine({archive});
    WriteAll(net);
    QVERIFY(!fs::exists(net.OwnCopyPath()));
    QVERIFY(BoxTexts().isEmpty());
  }

  void aDataFolderThatCannotBeWrittenGivesOneMessageEach() {
    fs::create_directories(home_->path().toStdString() + "/data");
    std::ofstream(DataFolderPath()) << "a file where the folder should be";
    AppSession session({});
    MainWindow& form = session.MainForm();
    for (int read = 0; read < 2; ++read) {
      SetLinkBackend(std::make_shared<sim::SimulatedBackend>(read == 0 ? sim::MakeDemoGaugeModel() : LaterGauge()));
      form.ReadFromDeviceClick();
      FinishSession();
      for (int change = 0; change < 3; ++change) {
        form.Grid().SetCell(6, 1 + change, "1,00");
        WriteAll(session.Net());
        QCoreApplication::processEvents();
      }
    }
    QTRY_COMPARE(boxes_.size(), 3);
    // Each read that could not be kept says so; the recovery copy says it once.
    QVERIFY2(boxes_[0].text.startsWith(QStringLiteral("Копия считанного архива не сохранена")),
             qPrintable(boxes_[0].text));
    QVERIFY2(boxes_[1].text.startsWith(QStringLiteral("Не удаётся сохранять резервную копию")),
             qPrintable(boxes_[1].text));
    QVERIFY2(boxes_[2].text.startsWith(QStringLiteral("Копия считанного архива не сохранена")),
             qPrintable(boxes_[2].text));
    QVERIFY(boxes_[0].text.contains(QString::fromStdString(DataFolderPath())));
    // The program went on: both reads are in the table.
    QCOMPARE(form.Grid().RowCount(), 321);
    QCOMPARE(BytesOf(DataFolderPath()), std::string("a file where the folder should be"));
  }

  void previousReadsWindowListsAppliesTheRuleAndOpens() {
    AppSession session({});
    MainWindow& form = session.MainForm();
    for (const sim::GaugeModel& model : {sim::MakeDemoGaugeModel(), LaterGauge()}) {
      SetLinkBackend(std::make_shared<sim::SimulatedBackend>(model));
      form.ReadFromDeviceClick();
      FinishSession();
    }
    QCOMPARE(VisibleWords(form.PreviousReads->text()), QStringLiteral("Прочитанные архивы"));
    form.EnglishClick();
    QCOMPARE(VisibleWords(form.PreviousReads->text()), QStringLiteral("Previous reads"));

    QStringList rows;
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<PreviousReadsWindow*>(QApplication::activeModalWidget());
      if (window == nullptr) return;
      for (int row = 0; row < window->List->rowCount(); ++row) {
        rows << window->List->item(row, 1)->text() + "|" + window->List->item(row, 2)->text();
      }
      // At most one read: the older goes at once.
      window->KeepCount->setValue(1);
      emit window->KeepCount->editingFinished();
      rows << QString::number(window->List->rowCount());
      window->List->selectRow(0);
      window->OpenButton->click();
    });
    form.PreviousReadsClick();
    QCOMPARE(rows.size(), 3);
    QVERIFY2(rows[0].startsWith(QStringLiteral("120|")), qPrintable(rows[0]));
    QVERIFY2(rows[1].startsWith(QStringLiteral("300|")), qPrintable(rows[1]));
    QCOMPARE(rows[2], QStringLiteral("1"));
    QCOMPARE(LoadRetentionRule(RetentionRuleFile()), (RetentionRule{365, 1}));
    const std::vector<std::string> reads = Copies(ReadsPath());
    QCOMPARE(reads.size(), std::size_t{1});
    // Opened as a copy: the table is the file's, but nameless, so a Save cannot
    // change the kept read.
    QCOMPARE(EncodeGrid(form.Grid()), BytesOf(reads[0]));
    QVERIFY(!form.Document().named);
    QVERIFY(form.Document().modified);
    QVERIFY(!form.windowTitle().contains(QString::fromStdString(fs::path(reads[0]).filename().string())));
    // Nor is it an archive of the user's to offer under "Open recent".
    QVERIFY(!form.openRecentMenu->menuAction()->isEnabled());
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::SafetyNetTest)
#include "safety_net_test.moc"
