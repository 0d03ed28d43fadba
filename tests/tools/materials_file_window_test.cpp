// The materials window's file and confirmation: save and load a materials file
// through its buttons and file dialog, a refused file that changes nothing, long names
// cut with one box saying so, and the question before a write, answered through the
// window system.
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "device/device_state.h"
#include "device/link_state.h"
#include "device/materials.h"
#include "platform/cp1251.h"
#include "platform/qt/qt_text.h"
#include "tool_test_support.h"
#include "tools/materials_window.h"

namespace rz47 {

using test::BoxWatcher;
using test::SimulatedGauge;

class MaterialsFileWindowTest : public QObject {
  Q_OBJECT

 private:
  // The 13 rows (name and speed) of the grid, UTF-8.
  static QStringList Rows(MaterialsWindow& form) {
    QStringList rows;
    for (int row = 1; row <= 13; ++row) {
      rows << ToQString(form.Grid().CellString(1, row)) + QLatin1Char('\t') + ToQString(form.Grid().CellString(2, row));
    }
    return rows;
  }

  static void ReadGauge(MaterialsWindow& form) {
    QVERIFY(form.StartRead());
    QTRY_VERIFY_WITH_TIMEOUT(!form.JobRunning(), test::kJobWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(form.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
  }

  // Clicks `button` through the window system; when the file dialog comes up, picks
  // `path` in it and accepts.
  static void ClickAndPick(MaterialsWindow& form, QPushButton* button, const QString& path) {
    bool picked = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (picked || !form.materialsFileDialog->isVisible()) return;
      picked = true;
      // The name typed into the dialog's file name field, as a user would.
      auto* name = form.materialsFileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr) return;
      name->setText(path);
      static_cast<QDialog*>(form.materialsFileDialog)->accept();
    });
    timer.start();
    test::ClickThroughWindow(button);
    QVERIFY(picked);
  }

  static std::string Contents(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

 private slots:
  void initTestCase() { test::InstallGuiMechanisms(); }
  void cleanup() {
    SimulatedGauge::EndSessions();
  }

  void buttonTextsFollowTheLanguage() {
    for (int lang : {0, 1}) {
      DeviceState device;
      MaterialsWindow form(device, lang);
      QCOMPARE(form.saveToFileButton->text(), lang == 0 ? QStringLiteral("Сохранить в файл...") : QStringLiteral("Save to file..."));
      QCOMPARE(form.loadFromFileButton->text(),
               lang == 0 ? QStringLiteral("Загрузить из файла...") : QStringLiteral("Load from file..."));
    }
  }

  // What is read from the gauge is saved through the dialog; edits made afterwards
  // are undone by loading the file again.
  void savedFileLoadsBack() {
    SimulatedGauge gauge;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("materials.txt"));
    DeviceState device;
    MaterialsWindow form(device, 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ReadGauge(form);
    const QStringList read = Rows(form);
    ClickAndPick(form, form.saveToFileButton, path);
    const std::string file = Contents(path);
    const sim::GaugeModel model = gauge.Backend().Model();
    const sim::GaugeMaterial& first = model.materials[0];
    const std::string line1 = std::to_string(first.number) + "\t" + Cp1251ToUtf8(sim::NameOf(first.russian)) + "\t" +
                              std::to_string(first.speed) + "\n";
    QVERIFY2(file.find("\n" + line1) != std::string::npos, file.c_str());
    form.Grid().SetCell(1, 1, "X");
    form.Grid().SetCell(2, 13, "1");
    ClickAndPick(form, form.loadFromFileButton, path);
    QCOMPARE(Rows(form), read);
  }

  // A file that is not 13 valid lines is refused with the line and the reason, and
  // the grid keeps every cell.
  void refusedFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QByteArray good;
    for (int j = 1; j <= 13; ++j) good += QByteArray::number(j) + "\tM" + QByteArray::number(j) + "\t" + QByteArray::number(j) + "\n";
    QTest::newRow("twelve lines") << good.left(good.lastIndexOf("\n13\t") + 1) << QStringLiteral("Строка 13: строки нет");
    QTest::newRow("bad speed") << QByteArray("# c\n" + good).replace("\t5\n", "\t5x\n")
                               << QStringLiteral("Строка 6: скорость звука должна быть целым числом");
    QTest::newRow("no TAB") << QByteArray(good).replace("2\tM2\t2", "2 M2 2") << QStringLiteral("Строка 2: нужны три поля");
  }
  void refusedFileChangesNothing() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    std::ofstream(path.toStdString(), std::ios::binary) << file.toStdString();
    DeviceState device;
    MaterialsWindow form(device, 0);
    for (int row = 1; row <= 13; ++row) form.Grid().SetCell(1, row, "kept " + std::to_string(row));
    const QStringList before = Rows(form);
    BoxWatcher watcher;
    QVERIFY(!form.LoadFromFile(path.toStdString()));
    QCOMPARE(watcher.boxes.size(), 1);
    QVERIFY2(watcher.boxes[0].text.startsWith(message), qPrintable(watcher.boxes[0].text));
    QCOMPARE(Rows(form), before);
  }

  // Names past the gauge's 20 characters come into the grid cut, and one box after the
  // load names each cut line; a file without such names loads without a box.
  void longNamesComeInCut_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("longName");
    QTest::addColumn<QStringList>("expectedBox");
    const QString ru = QStringLiteral("Керамзитобетон на цементном вяжущем");
    const QString en = QStringLiteral("Expanded clay aggregate concrete");
    QTest::newRow("russian")
        << 0 << ru
        << QStringList{QStringLiteral("Материалы загружены из файла."),
                       QStringLiteral("Строка 3: название «%1» длиннее 20 знаков, "
                                      "прибор получит «Керамзитобетон на це»")
                           .arg(ru),
                       QStringLiteral("Строка 14: название «Ф12345678901234567890» длиннее 20 знаков, "
                                      "прибор получит «Ф1234567890123456789»")};
    QTest::newRow("english")
        << 1 << en
        << QStringList{QStringLiteral("The materials are loaded from the file."),
                       QStringLiteral("Line 3: the name \"%1\" is longer than 20 characters, "
                                      "the gauge gets \"Expanded clay aggreg\"")
                           .arg(en),
                       QStringLiteral("Line 14: the name \"Ф12345678901234567890\" is longer than 20 characters, "
                                      "the gauge gets \"Ф1234567890123456789\"")};
    QTest::newRow("exactly 20: no box") << 0 << QStringLiteral("Железобетон М400 ст.") << QStringList{};
  }
  void longNamesComeInCut() {
    QFETCH(int, lang);
    QFETCH(QString, longName);
    QFETCH(QStringList, expectedBox);
    const bool cut = !expectedBox.isEmpty();
    QByteArray file = "# c\n";
    for (int j = 1; j <= 13; ++j) {
      const QString name = j == 2             ? longName
                           : j == 13 && cut ? QStringLiteral("Ф12345678901234567890")
                                            : QStringLiteral("M%1").arg(j);
      file += QByteArray::number(j) + "\t" + name.toUtf8() + "\t" + QByteArray::number(1000 + j) + "\n";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    std::ofstream(path.toStdString(), std::ios::binary) << file.toStdString();
    DeviceState device;
    MaterialsWindow form(device, lang);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    BoxWatcher watcher;
    QVERIFY(form.LoadFromFile(path.toStdString()));
    QCOMPARE(watcher.boxes.size(), cut ? 1 : 0);
    QCOMPARE(Rows(form)[1], longName.left(20) + QStringLiteral("\t1002"));
    const QString name13 = cut ? QStringLiteral("Ф1234567890123456789") : QStringLiteral("M13");
    QCOMPARE(Rows(form)[12], name13 + QStringLiteral("\t1013"));
    if (!cut) return;
    QCOMPARE(watcher.boxes[0].text.split(QLatin1Char('\n')), expectedBox);
    QCOMPARE(watcher.boxes[0].caption,
             lang == 0 ? QStringLiteral("Настройка материалов") : QStringLiteral("Materials settings"));
  }

  // "Load into the device" lists the rows that differ from what was read; No writes
  // nothing, Yes writes. After the write the same table has nothing left to list.
  void writeAsksWithTheChangedRows_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
  }
  void writeAsksWithTheChangedRows() {
    QFETCH(bool, yes);
    SimulatedGauge gauge;
    const sim::GaugeModel before = gauge.Backend().Model();
    DeviceState device;
    MaterialsWindow form(device, 1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ReadGauge(form);
    form.Grid().SetCell(2, 4, "1234");
    const std::string name4 = form.Grid().CellString(1, 4);
    BoxWatcher watcher;
    watcher.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    test::ClickThroughWindow(form.writeToGaugeButton);
    QTRY_COMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].text,
             QStringLiteral("Write these changes into the gauge?\n\n4\t%1\t%2\t->\t%1\t1234")
                 .arg(ToQString(name4))
                 .arg(before.materials[3].speed));
    QTRY_VERIFY_WITH_TIMEOUT(!form.JobRunning() && form.writeToGaugeButton->isEnabled(), test::kJobWaitMs);
    QCOMPARE(gauge.Backend().Model().materials[3].speed, yes ? std::uint16_t{1234} : before.materials[3].speed);
    if (!yes) return;
    watcher.answer = QMessageBox::No;
    test::ClickThroughWindow(form.writeToGaugeButton);
    QTRY_COMPARE(watcher.boxes.size(), 2);
    QCOMPARE(watcher.boxes[1].text, QStringLiteral("The table is the same as read from the gauge. Write it into the gauge?"));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::MaterialsFileWindowTest)
#include "materials_file_window_test.moc"
