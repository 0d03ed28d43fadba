// Exports the main window refuses: into a folder the user may not write (the
// system's own reason is shown), and over the archive open in the window (nothing is
// written). Runs as an ordinary user too: root writes anywhere.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <unistd.h>

#include "app/main_window.h"
#include "app/main_texts.h"
#include "app/message_boxes.h"
#include "app/output_guard_texts.h"
#include "archive/file_system.h"
#include "files_modal_driver.h"
#include "platform/file_result.h"
#include "platform/qt/qt_text.h"

namespace rz47 {

using test::ModalDriver;

namespace {

// Row 0 is left for the heading and rows 1 to `rows` get eight cells each, with the row number in
// the first and fifth cell. For example, rows = 4 gives RowCount 5, which the archive test checks
// after opening.
void FillTable(GridData& grid, int rows) {
  grid.SetRowCount(rows + 1);
  for (int row = 1; row <= rows; ++row) {
    grid.SetRow(row, {std::to_string(row), "10:00:00", "01.02.2024", "1", std::to_string(row),
                      FromQString(QStringLiteral("Бетон")), "1,00", "1500"});
  }
}

// An unreadable file gives an empty array, so the emptiness check after saving also catches a save
// that wrote nothing.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits up to ten seconds for the driver's steps. Any unexpected window is logged and fails the
// check even when every step was taken.
bool StepsTaken(const ModalDriver& driver) {
  const bool taken = QTest::qWaitFor([&] { return driver.AllStepsTaken(); }, 10000);
  if (!driver.unexpected.isEmpty()) qWarning() << "unexpected windows" << driver.unexpected;
  return taken && driver.unexpected.isEmpty();
}

}  // namespace

// dir_ holds the folders and files the tests write. config_ is a separate folder for settings.
// boxes_ collects every message box the window raises, in order.
class OutputRefusalsTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QTemporaryDir config_;
  QList<MessageBoxRecord> boxes_;

  QString Path(const QString& name) const { return dir_.path() + "/" + name; }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Set in initTestCase, before any MainWindow is built, so settings written by the windows land
    // in the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    InstallQtMessageBoxes();
    // Boxes are recorded and answered with 1 instead of being shown, so the tests can read their
    // text and caption afterwards.
    SetMessageBoxAnswerer([this](const MessageBoxRecord& r) {
      boxes_ << r;
      return 1;
    });
  }
  // Cleared before each data row, so each row counts only its own boxes.
  void init() { boxes_.clear(); }
  void cleanupTestCase() { SetMessageBoxAnswerer({}); }

  void exportIntoAFolderWithoutWriteAccessGivesTheSystemsReason_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("typedInFolder");  // the dialog moved to the folder, the name typed alone
    QTest::newRow("ru xlsx") << 0 << "out.xlsx" << false;
    QTest::newRow("ru csv, typed") << 0 << "out.csv" << true;
    QTest::newRow("en xls, typed") << 1 << "out.xls" << true;
    QTest::newRow("en csv") << 1 << "out.csv" << false;
  }
  void exportIntoAFolderWithoutWriteAccessGivesTheSystemsReason() {
    QFETCH(int, lang);
    QFETCH(QString, name);
    QFETCH(bool, typedInFolder);
    const QString locked = Path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    // Read and search rights only, for owner and others. The export must then fail with EACCES.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // A folder without write bits can still be writable for some accounts. Then there is no
    // refusal to observe, so the row is skipped.
    if (::access(QFile::encodeName(locked).constData(), W_OK) == 0) {
      QSKIP("this account writes into read-only folders (root): the suite runs this test as an ordinary user");
    }
    MainWindow form;
    if (lang == 1) form.EnglishClick();
    FillTable(form.Grid(), 3);
    ModalDriver driver;
    // Two routes to the same target. Either the dialog's folder is moved to the locked one and
    // only the name is typed, or the full path is chosen.
    if (typedInFolder) {
      driver.Then(ModalDriver::Choose(name, [&](QFileDialog* dialog) { dialog->setDirectory(locked); }));
    } else {
      driver.Then(ModalDriver::Choose(locked + "/" + name));
    }
    form.ExportClick();
    QVERIFY(StepsTaken(driver));
    // Exactly one box, of two lines: the export error text, then a line with the file name that
    // ends with ": " and the system's text for EACCES in the chosen language.
    QCOMPARE(boxes_.size(), 1);
    const QStringList lines = boxes_[0].text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QText(texts::kExportError, lang));
    const QString reason = QString::fromStdString(SystemErrorText(EACCES, lang));
    QVERIFY2(lines[1].endsWith(QStringLiteral(": ") + reason), qPrintable(lines[1]));
    QVERIFY2(lines[1].contains(name), qPrintable(lines[1]));
    // Hidden entries count too, so a partly written or temporary file left behind would fail the
    // row.
    QVERIFY(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  }

  // The open archive, reached by its own name or through a link, is never replaced
  // by an export or a PDF of the report.
  void outputsOverTheOpenArchiveAreRefused_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<bool>("pdf");
    QTest::newRow("ru export, same name") << 0 << false << false;
    QTest::newRow("en export, link") << 1 << true << false;
    QTest::newRow("ru pdf, same name") << 0 << false << true;
    QTest::newRow("en pdf, link") << 1 << true << true;
  }
  void outputsOverTheOpenArchiveAreRefused() {
    QFETCH(int, lang);
    QFETCH(bool, throughLink);
    QFETCH(bool, pdf);
    const QString archive = Path(QStringLiteral("open.rz4"));
    {
      // The grid is made 8 by 9, and FillTable then sets 5 rows (heading plus four). The block
      // frees it once the archive is on disk.
      GridData grid{8, 9};
      FillTable(grid, 4);
      QVERIFY(DiskFileSystem().Save(grid, QFile::encodeName(archive).toStdString(), 0).ok);
    }
    const QByteArray before = Contents(archive);
    // An empty archive would make the unchanged-bytes check at the end prove nothing.
    QVERIFY(!before.isEmpty());
    QString target = archive;
    if (throughLink) {
      // The link gets an output extension and points at the archive, so only following the link
      // shows it is the open archive.
      target = Path(pdf ? QStringLiteral("report.pdf") : QStringLiteral("table.xlsx"));
      // Removed first because QFile::link does not replace an existing file.
      QFile::remove(target);
      QVERIFY(QFile::link(archive, target));
    }
    MainWindow form;
    if (lang == 1) form.EnglishClick();
    form.OpenFromCommandLine({archive});
    // Five rows: the heading and the four saved rows.
    QCOMPARE(form.Grid().RowCount(), 5);
    ModalDriver driver;
    if (pdf) {
      // The preview's print button, its print dialog aimed at a PDF file, and the
      // dialog's own question about the existing file.
      driver.Then([target](QWidget* w) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
        if (preview == nullptr) return w->close();
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(target);
        for (QToolButton* button : preview->findChildren<QToolButton*>()) {
          if (button->defaultAction() != nullptr && button->defaultAction()->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
          }
        }
        return w->close();
      });
      // The print dialog that the button opens is accepted with Return.
      driver.Then([](QWidget* w) { QTest::keyClick(w->windowHandle(), Qt::Key_Return); });
      driver.Then(ModalDriver::Press(QMessageBox::Yes));
      form.PrintClick();
    } else {
      driver.Then(ModalDriver::Choose(target));
      driver.Then(ModalDriver::Press(QMessageBox::Yes));  // the dialog's question about the existing file
      form.ExportClick();
    }
    QVERIFY(StepsTaken(driver));
    QCOMPARE(boxes_.size(), 1);
    const QStringList lines = boxes_[0].text.split(QLatin1Char('\n'));
    // Three lines: the refusal text, the target exactly as chosen (the link's own path, not the
    // archive's), and a third line.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QText(output_guard_texts::kOverOpenArchive, lang));
    QCOMPARE(lines[1], target);
    QCOMPARE(boxes_[0].caption, QText(texts::kWarning, lang));
    // Byte-for-byte equal to the archive before the attempt, so nothing was written through the
    // link or over the name.
    QCOMPARE(Contents(archive), before);
    // The link itself must not have been replaced by a regular file.
    if (throughLink) QVERIFY(QFileInfo(target).isSymLink());
    // Both files are removed so the next data row starts from a fresh archive and link.
    QFile::remove(target);
    QFile::remove(archive);
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::OutputRefusalsTest)
#include "output_refusals_test.moc"
