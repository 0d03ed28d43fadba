// The program started on the simulated gauge says so: a note in the status line and
// a marker on every title, in the chosen language, and its kept reads are named as
// simulated. Started on the serial ports, it shows neither.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "app/app_startup.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/safety_net.h"
#include "app/simulated_gauge_texts.h"
#include "archive/read_store.h"
#include "platform/qt/qt_text.h"
#include "sim/gauge_model.h"
#include "sim/gauge_protocol.h"

namespace rz47 {

namespace {

// Chooses a language from the menu bar with the mouse, as a user does.
void ChooseLanguage(MainWindow& form, QAction* item) {
  QMenuBar* bar = form.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.languageMenu->menuAction()).center());
  QVERIFY(QTest::qWaitForWindowExposed(form.languageMenu));
  QTest::mouseClick(form.languageMenu, Qt::LeftButton, {}, form.languageMenu->actionGeometry(item).center());
}

QStringList KeptReads() {
  return QDir(QString::fromStdString(ReadsFolder())).entryList({QStringLiteral("*.rz4")}, QDir::Files);
}

}  // namespace

class SimulatedGaugeTest : public QObject {
  Q_OBJECT
  QTemporaryDir home_;

 private slots:
  void initTestCase() {
    QVERIFY(home_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path() + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + "/config"));
    qunsetenv("RZ47_PORT");
  }
  void cleanup() {
    qunsetenv("RZ47_DEVICE");
    QDir(QString::fromStdString(ReadsFolder())).removeRecursively();
  }

  void simulatedGaugeIsAnnouncedInBothLanguages() {
    qputenv("RZ47_DEVICE", "sim");
    AppSession session({});
    MainWindow& form = session.MainForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* label = form.statusLine->findChild<QLabel*>(QStringLiteral("simulatedGaugeLabel"));
    QVERIFY(label != nullptr);
    QVERIFY(label->isVisible());
    const QString ru = QText(simulated_gauge_texts::kTitleMarker, 0);
    const QString en = QText(simulated_gauge_texts::kTitleMarker, 1);
    QCOMPARE(label->text(), QText(simulated_gauge_texts::kStatus, 0));
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7") + ru);

    ChooseLanguage(form, form.Lang1);
    QCOMPARE(form.Language().Index(), 1);
    QCOMPARE(label->text(), QText(simulated_gauge_texts::kStatus, 1));
    QCOMPARE(form.windowTitle(), QStringLiteral("RZ-4.7") + en);

    // A title set by a command afterwards keeps the marker once, the modified mark last.
    form.Document().modified = true;
    form.UpdateTitle();
    QCOMPARE(form.windowTitle(), QStringLiteral("RZ-4.7") + en + QStringLiteral("*"));
    ChooseLanguage(form, form.Lang0);
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7") + ru + QStringLiteral("*"));
    QVERIFY(!form.windowTitle().contains(en));

    // The read it keeps is named as simulated.
    const sim::GaugeModel gauge = sim::MakeDemoGaugeModel();
    QVERIFY(!gauge.archive.empty());
    std::vector<ArchiveRecordBytes> records;
    for (const sim::ArchiveRecord& record : gauge.archive) records.push_back(sim::EncodeArchiveRecord(record));
    session.Net().ReadDelivered(records);
    const QStringList kept = KeptReads();
    QCOMPARE(kept.size(), 1);
    QVERIFY2(kept[0].endsWith(QStringLiteral(" simulated.rz4")), qPrintable(kept[0]));
  }

  void serialPortsShowNoNotice() {
    AppSession session({});
    MainWindow& form = session.MainForm();
    QVERIFY(form.statusLine->findChild<QLabel*>(QStringLiteral("simulatedGaugeLabel")) == nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("РЗ-4.7"));
    const sim::GaugeModel gauge = sim::MakeDemoGaugeModel();
    std::vector<ArchiveRecordBytes> records{sim::EncodeArchiveRecord(gauge.archive.front())};
    session.Net().ReadDelivered(records);
    const QStringList kept = KeptReads();
    QCOMPARE(kept.size(), 1);
    QVERIFY2(!kept[0].contains(QStringLiteral("simulated")), qPrintable(kept[0]));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::SimulatedGaugeTest)
#include "simulated_gauge_test.moc"
