// The main window's export and print commands through the real dialogs: what the
// save dialog offers and remembers, its type-change rule, the empty-table and
// failure messages, large tables through the progress window, the print preview.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "files_modal_driver.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/qt_text.h"
#include "table/columns.h"

namespace rz47 {

using test::ModalDriver;

namespace {

void FillTable(GridData& grid, int rows) {
  grid.SetRowCount(rows + 1);
  for (int row = 1; row <= rows; ++row) {
    grid.SetRow(row, {std::to_string(row), "10:00:00", "01.02.2024", "1", std::to_string(row),
                      FromQString(QStringLiteral("Бетон")), "1,00", "1500"});
  }
}

QByteArray Head(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

bool StepsTaken(const ModalDriver& driver) {
  const bool taken = QTest::qWaitFor([&] { return driver.AllStepsTaken(); }, 10000);
  if (!driver.unexpected.isEmpty()) qWarning() << "unexpected windows" << driver.unexpected;
  return taken && driver.unexpected.isEmpty();
}

// Picks type `type` (1..4) in the dialog's type list as a user would.
void PickType(QFileDialog* dialog, int type) {
  auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  QVERIFY(combo != nullptr);
  // What the list does when the user picks an item.
  combo->setCurrentIndex(type - 1);
  emit combo->activated(type - 1);
  emit combo->textActivated(combo->currentText());
}

// Confirms the export dialog with `path` under `type`, then leaves the export's
// progress window alone; any other window is recorded as unexpected and closed.
class ExportDialogDriver : public QObject {
 public:
  ExportDialogDriver(QString path, int type) : path_(std::move(path)), type_(type) {
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start(10);
  }
  bool chosen = false;
  bool sawProgress = false;
  QStringList unexpected;

 private:
  void Poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr) return;
    if (auto* d = qobject_cast<QFileDialog*>(w); d != nullptr && !chosen) {
      chosen = true;
      PickType(d, type_);
      // As typed: selectFile leaves a focused name field alone.
      d->setDirectory(QFileInfo(path_).path());
      d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path_).fileName());
      static_cast<QDialog*>(d)->accept();  // the dialog's own checks run
    } else if (w->objectName() == QStringLiteral("ExportProgress")) {
      sawProgress = true;
    } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
      unexpected << w->windowTitle();
      dialog->reject();
    }
  }
  QString path_;
  int type_;
  QTimer timer_;
};

}  // namespace

class OutputExportTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QTemporaryDir config_;  // the configuration folder: no option of the tester's own applies
  QList<MessageBoxRecord> boxes_;
  QString Path(const QString& name) const { return dir_.path() + "/" + name; }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    InstallQtMessageBoxes();
    SetMessageBoxAnswerer([this](const MessageBoxRecord& r) {
      boxes_ << r;
      return 1;
    });
  }
  void init() { boxes_.clear(); }

  void dialogOffersTheFirstNameAndTypes() {
    MainWindow form;
    ModalDriver driver;
    QStringList filters, selected;
    QString title, filter;
    bool confirmsOverwrite = false;
    driver.Then([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      title = d->windowTitle();
      filters = d->nameFilters();
      filter = d->selectedNameFilter();
      selected = d->selectedFiles();
      confirmsOverwrite = !d->testOption(QFileDialog::DontConfirmOverwrite);
      d->reject();
    });
    form.ExportClick();
    QVERIFY(StepsTaken(driver));
    QCOMPARE(title, QStringLiteral("Экспорт в Exel"));
    QCOMPARE(filters,
             (QStringList{"Exel 2003 (*.xls)", "Exel 2007 (*.xlsx)", "CSV (UTF-8) (*.csv)", "All Files (*.*)"}));
    QCOMPARE(filter, filters[0]);
    QCOMPARE(selected.size(), 1);
    QVERIFY(selected[0].endsWith(QStringLiteral("/Arhive.xlsx")));
    QVERIFY(confirmsOverwrite);
    QVERIFY(boxes_.isEmpty());
  }

  // Export and Open start in the current archive's folder, not the working folder.
  void dialogsStartInTheArchiveFolder() {
    QTemporaryDir archives;
    QVERIFY(archives.isValid());
    MainWindow form;
    form.Document() = DocumentState{FromQString(archives.path()), "Wall.rz4", true, false};
    QStringList folders;
    auto seeFolder = [&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      folders << QDir(dialog->directory()).canonicalPath();
      dialog->reject();
    };
    ModalDriver driver;
    driver.Then(seeFolder);
    form.ExportClick();
    QVERIFY(StepsTaken(driver));
    driver.Then(seeFolder);
    form.OpenClick();
    QVERIFY(StepsTaken(driver));
    const QString expected = QDir(archives.path()).canonicalPath();
    QCOMPARE(folders, (QStringList{expected, expected}));
    QVERIFY(expected != QDir::current().canonicalPath());
  }

  void emptyTableIsRefusedAfterTheDialog() {
    MainWindow form;
    ModalDriver driver;
    driver.Then(ModalDriver::Choose(Path("empty.xlsx")));
    form.ExportClick();
    QVERIFY(StepsTaken(driver));
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].text, QStringLiteral("Архив не считан!"));
    QCOMPARE(boxes_[0].caption, QStringLiteral("Ошибка"));
    QCOMPARE(boxes_[0].flags, 0x10u);
    QVERIFY(!QFile::exists(Path("empty.xlsx")));
  }

  void exportWritesTheWorkbookAndForgetsTheName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("name");  // the file written
    QTest::addColumn<QByteArray>("magic");
    const QByteArray xls("\xD0\xCF\x11\xE0");
    const QByteArray xlsx("PK\x03\x04");
    const QByteArray csv("\xEF\xBB\xBF\xE2");  // the byte-order mark, then "№"
    QTest::newRow("xls") << "a.xls" << 1 << 10 << "a.xls" << xls;
    QTest::newRow("xlsx") << "a.xlsx" << 2 << 10 << "a.xlsx" << xlsx;
    QTest::newRow("csv") << "a.csv" << 3 << 10 << "a.csv" << csv;
    // A name without an extension gets the selected type's; "All Files" adds none
    // and writes a workbook unless the name says CSV.
    QTest::newRow("bare under 2003") << "plain" << 1 << 10 << "plain.xls" << xls;
    QTest::newRow("bare under 2007") << "plain" << 2 << 10 << "plain.xlsx" << xlsx;
    QTest::newRow("bare under csv") << "plain" << 3 << 10 << "plain.csv" << csv;
    QTest::newRow("bare under all files") << "plain" << 4 << 10 << "plain" << xlsx;
    QTest::newRow("csv under all files") << "b.CSV" << 4 << 10 << "b.CSV" << csv;
    // Past the quiet limit the export runs on a worker behind a progress window.
    QTest::newRow("large xlsx") << "big.xlsx" << 2 << MainWindow::kQuietExportRows + 1 << "big.xlsx" << xlsx;
    QTest::newRow("large xls") << "big.xls" << 1 << MainWindow::kQuietExportRows + 1 << "big.xls" << xls;
    QTest::newRow("large csv") << "big.csv" << 3 << MainWindow::kQuietExportRows + 1 << "big.csv" << csv;
  }
  void exportWritesTheWorkbookAndForgetsTheName() {
    QFETCH(QString, typed);
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    MainWindow form;
    FillTable(form.Grid(), rows);
    {
      ExportDialogDriver exportDriver(Path(typed), type);
      form.ExportClick();
      QVERIFY(exportDriver.chosen);
      QCOMPARE(exportDriver.unexpected, QStringList());
    }
    // The export says it is done, and where the workbook went.
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].text, QStringLiteral("Экспорт данных - Готово\n") + QDir::toNativeSeparators(Path(name)));
    QCOMPARE(boxes_[0].caption, QStringLiteral("Экспорт в Exel"));
    QCOMPARE(boxes_[0].flags, 0x40u);
    QCOMPARE(Head(Path(name)), magic);
    QCOMPARE(form.ExportChoice().fileName, std::string());
    QCOMPARE(form.ExportChoice().type, type);
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QFile::remove(Path(name));

    // The next dialog opens with the confirmed type and no name.
    QString shownName = QStringLiteral("unseen");
    QString filter;
    ModalDriver driver;
    driver.Then([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) shownName = edit->text();
      filter = d->selectedNameFilter();
      d->reject();
    });
    form.ExportClick();
    QVERIFY(StepsTaken(driver));
    QCOMPARE(filter, form.exportDialog->nameFilters().value(type - 1));
    QCOMPARE(shownName, QString());
  }

  // "Statistics sheet in exports": off at first, remembered between runs in the
  // configuration folder, and the workbook gets its second sheet while it is on.
  void statisticsSheetOptionIsRememberedAndExported() {
    const QString file = config_.path() + QStringLiteral("/rz47/export-options.conf");
    QFile::remove(file);
    // The workbook's sheet count, or 0 when the export did not happen.
    const auto exportTo = [this](MainWindow& form, const QString& name) {
      ExportDialogDriver exportDriver(Path(name), 2);
      form.ExportClick();
      QFile workbook(Path(name));
      if (!exportDriver.chosen || !workbook.open(QIODevice::ReadOnly)) return 0;
      return workbook.readAll().contains("xl/worksheets/sheet2.xml") ? 2 : 1;
    };
    {
      MainWindow form;
      QVERIFY(!form.statisticsSheetAction->isChecked());
      QCOMPARE(VisibleWords(form.statisticsSheetAction->text()), QStringLiteral("Лист статистики при экспорте"));
      FillTable(form.Grid(), 3);
      QCOMPARE(exportTo(form, QStringLiteral("plain.xlsx")), 1);
      form.statisticsSheetAction->trigger();
    }
    QVERIFY(QFile::exists(file));
    {
      MainWindow form;
      QVERIFY(form.statisticsSheetAction->isChecked());
      form.Language().Set(1);
      QCOMPARE(VisibleWords(form.statisticsSheetAction->text()), QStringLiteral("Statistics sheet in exports"));
      FillTable(form.Grid(), 3);
      QCOMPARE(exportTo(form, QStringLiteral("stats.xlsx")), 2);
      form.statisticsSheetAction->trigger();
    }
    MainWindow form;
    QVERIFY(!form.statisticsSheetAction->isChecked());
    QFile::remove(Path(QStringLiteral("plain.xlsx")));
    QFile::remove(Path(QStringLiteral("stats.xlsx")));
    boxes_.clear();
  }

  void failedExportIsReportedAndKeepsTheName() {
    MainWindow form;
    FillTable(form.Grid(), 3);
    form.Grid().SetCell(5, 2, std::string(40000, 'x'));  // more than a workbook cell holds
    ModalDriver driver;
    driver.Then(ModalDriver::Choose(Path("fail.xls")));
    form.ExportClick();
    QVERIFY(StepsTaken(driver));
    QCOMPARE(boxes_.size(), 1);
    // The known cause on a second line, naming the file.
    const QStringList lines = boxes_[0].text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("Экспорт данных - Ошибка !!!"));
    QVERIFY2(lines[1].contains(QStringLiteral("fail.xls")), qPrintable(lines[1]));
    QCOMPARE(boxes_[0].caption, QStringLiteral("Внимание"));
    QCOMPARE(boxes_[0].flags, 0x10u);
    QVERIFY(!QFile::exists(Path("fail.xls")));
    QCOMPARE(QString::fromStdString(form.ExportChoice().fileName), Path("fail.xls"));

    // In English, and the next dialog offers the failed name again.
    form.EnglishClick();
    QString offered;
    driver.Then([&](QWidget* w) {
      offered = qobject_cast<QFileDialog*>(w)->selectedFiles().value(0);
      ModalDriver::Choose(Path("fail.xls"))(w);
    });
    form.ExportClick();
    QVERIFY(StepsTaken(driver));
    QCOMPARE(offered, Path("fail.xls"));
    QCOMPARE(boxes_.size(), 2);
    QCOMPARE(boxes_[1].text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Export of the data - Error !!!"));
    QCOMPARE(boxes_[1].caption, QStringLiteral("Warning"));
  }

  void typeChangeStoresTheNameOfACancelledDialog_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");
    QTest::newRow("xls to 2007") << "Arhive.xls" << 2 << "Arhive.xls.xlsx";
    QTest::newRow("xlsx to 2003") << "Arhive.xlsx" << 1 << "";
    QTest::newRow("xls to all files") << "Arhive.xls" << 4 << "";
    QTest::newRow("xls to csv") << "Arhive.xls" << 3 << "Arhive.xls.csv";
    QTest::newRow("bare name to 2003") << "Arhive" << 1 << "Arhive.xls";
  }
  void typeChangeStoresTheNameOfACancelledDialog() {
    QFETCH(QString, typed);
    QFETCH(int, type);
    QFETCH(QString, stored);
    MainWindow form;
    ModalDriver driver;
    QString shownAfter;
    driver.Then([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      d->setDirectory(dir_.path());
      auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(edit != nullptr);
      edit->clear();
      QTest::keyClicks(edit, typed);
      PickType(d, type);
      shownAfter = edit->text();
      d->reject();
    });
    form.ExportClick();
    QVERIFY(StepsTaken(driver));
    const QString expected = stored.isEmpty() ? QStringLiteral("Arhive.xlsx") : Path(stored);
    QCOMPARE(QString::fromStdString(form.ExportChoice().fileName), expected);
    QCOMPARE(form.ExportChoice().type, 1);
    QCOMPARE(shownAfter, typed);  // the shown name stays as typed
  }

  // The preview window keeps its caption; the print job (and a PDF printed from
  // the preview) is named after the archive, as the window's title shows it, or
  // after the product while the table has no name.
  void printShowsAMaximisedPreview_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("archive");  // empty: the table has no name
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("docName");
    QTest::newRow("ru") << 0 << "" << "Предпросмотр печати" << "РЗ-4.7";
    QTest::newRow("en") << 1 << "" << "Print Preview" << "RZ-4.7";
    QTest::newRow("ru named") << 0 << "Замеры цеха №3.rz4" << "Предпросмотр печати" << "Замеры цеха №3.rz4";
    QTest::newRow("en named") << 1 << "Wall 2.rz4" << "Print Preview" << "Wall 2.rz4";
  }
  void printShowsAMaximisedPreview() {
    QFETCH(int, lang);
    QFETCH(QString, archive);
    QFETCH(QString, title);
    QFETCH(QString, docName);
    MainWindow form;
    if (lang == 1) form.EnglishClick();
    if (!archive.isEmpty()) form.Document() = DocumentState{FromQString(dir_.path()), FromQString(archive), true, false};
    FillTable(form.Grid(), 100);  // 101 body lines: two pages
    ModalDriver driver;
    QString seenTitle, seenDocName;
    bool maximised = false;
    int pages = 0;
    driver.Then([&](QWidget* w) {
      seenTitle = w->windowTitle();
      maximised = w->windowState().testFlag(Qt::WindowMaximized);
      if (auto* preview = w->findChild<QPrintPreviewWidget*>()) pages = preview->pageCount();
      if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(w)) seenDocName = dialog->printer()->docName();
      qobject_cast<QDialog*>(w)->reject();
    });
    form.PrintClick();
    QVERIFY(StepsTaken(driver));
    QCOMPARE(seenTitle, title);
    QVERIFY(maximised);
    QCOMPARE(pages, 2);
    QCOMPARE(seenDocName, docName);
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::OutputExportTest)
#include "output_export_test.moc"
