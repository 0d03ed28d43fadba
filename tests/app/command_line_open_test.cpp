// `rz47 FILE` as a user types it: the archive is read while the window is being
// built, and the window's first paint already shows its rows. Runs the real program.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "archive/archive_file.h"
#include "table/grid_data.h"

namespace rz47 {

class CommandLineOpenTest : public QObject {
  Q_OBJECT
 private:
  // The rows the window showed at its first paint, or -1 when it never reported one.
  static int RowsAtFirstPaint(const QStringList& args, const QString& workingFolder, const QString& home) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("RZ47_REPORT_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + "/data");
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + "/config");
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(workingFolder);
    program.start(QStringLiteral(RZ47_BINARY), args);
    if (!program.waitForStarted()) return -1;
    static const QRegularExpression painted(QStringLiteral("rz47: painted table at \\d+ \\(rows (\\d+)\\)"));
    QString errors;
    int rows = -1;
    for (int waited = 0; rows < 0 && waited < 300 && program.state() == QProcess::Running; ++waited) {
      program.waitForReadyRead(100);
      errors += QString::fromUtf8(program.readAllStandardError());
      if (const auto match = painted.match(errors); match.hasMatch()) rows = match.captured(1).toInt();
    }
    program.kill();
    program.waitForFinished();
    return rows;
  }

 private slots:
  void FirstPaintShowsTheArchiveNamedOnTheCommandLine_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rows");
    QTest::newRow("relative name") << "wall.rz4" << QStringList{"wall.rz4"} << 3000;
    QTest::newRow("absolute name") << "wall.rz4" << QStringList{"@/wall.rz4"} << 3000;
    // A name with a blank that reached the program as two arguments.
    QTest::newRow("split name") << "My Wall.rz4" << QStringList{"My", "Wall.rz4"} << 3000;
    // "--" ends the options: a name that starts with "-" is an archive.
    QTest::newRow("name after --") << "-wall.rz4" << QStringList{"--", "-wall.rz4"} << 3000;
    QTest::newRow("no file") << QString() << QStringList{} << 8;
  }

  void FirstPaintShowsTheArchiveNamedOnTheCommandLine() {
    QFETCH(QString, fileName);
    QFETCH(QStringList, args);
    QFETCH(int, rows);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!fileName.isEmpty()) {
      GridData grid(8, rows + 1);
      for (int row = 1; row <= rows; ++row) {
        grid.SetRow(row, {std::to_string(row), "10:00:00", "01.02.2025", "3", "1", "B", "12,50", "4000"});
      }
      QVERIFY(SaveGridToFile(grid, (folder.path() + "/" + fileName).toStdString(), 0).ok);
    }
    for (QString& arg : args) arg.replace(QLatin1Char('@'), folder.path());
    QCOMPARE(RowsAtFirstPaint(args, folder.path(), folder.path()), rows);
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::CommandLineOpenTest)
#include "command_line_open_test.moc"
