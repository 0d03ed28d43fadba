// Save over an archive another program changed since the window read or wrote it:
// the window asks first (Overwrite / Cancel, Cancel the default), answered with the
// mouse, Enter, Escape and the close box; unchanged archives are saved without it.
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/archive_change_texts.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "archive/file_system.h"
#include "files_modal_driver.h"
#include "platform/qt/qt_text.h"

namespace rz47 {

using test::ModalDriver;

namespace {

enum class Answer { Overwrite, Enter, Escape, CloseBox };
enum class Change { RewrittenInPlace, ReplacedByAnotherFile };

void FillTable(GridData& grid, int rows, const std::string& depth) {
  grid.SetRowCount(rows + 1);
  for (int row = 1; row <= rows; ++row) {
    grid.SetRow(row, {std::to_string(row), "10:00:00", "01.02.2024", "1", std::to_string(row), "Steel", depth, "5900"});
  }
}

std::string CellOfFile(const QString& path) {
  GridData grid{8, 9};
  if (!DiskFileSystem().Load(grid, QFile::encodeName(path).toStdString(), 0)) return "(unreadable)";
  return std::string(grid.Cell(6, 1));
}

bool StepsTaken(const ModalDriver& driver) {
  const bool taken = QTest::qWaitFor([&] { return driver.AllStepsTaken(); }, 10000);
  if (!driver.unexpected.isEmpty()) qWarning() << "unexpected windows" << driver.unexpected;
  return taken && driver.unexpected.isEmpty();
}

}  // namespace

class ArchiveChangeTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QTemporaryDir config_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(config_.path() + "/data"));
    InstallQtMessageBoxes();
  }

  void saveAsksBeforeReplacingAnArchiveChangedElsewhere_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<Change>("change");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("ru rewritten, Overwrite") << 0 << Change::RewrittenInPlace << Answer::Overwrite;
    QTest::newRow("ru replaced, Enter") << 0 << Change::ReplacedByAnotherFile << Answer::Enter;
    QTest::newRow("en rewritten, Escape") << 1 << Change::RewrittenInPlace << Answer::Escape;
    QTest::newRow("en replaced, close box") << 1 << Change::ReplacedByAnotherFile << Answer::CloseBox;
    QTest::newRow("en replaced, Overwrite") << 1 << Change::ReplacedByAnotherFile << Answer::Overwrite;
  }
  void saveAsksBeforeReplacingAnArchiveChangedElsewhere() {
    QFETCH(int, lang);
    QFETCH(Change, change);
    QFETCH(Answer, answer);
    const QString path = dir_.filePath(QStringLiteral("watched.rz4"));
    const std::string native = QFile::encodeName(path).toStdString();
    {
      GridData grid{8, 9};
      FillTable(grid, 3, "1,00");
      QVERIFY(DiskFileSystem().Save(grid, native, 0).ok);
    }
    MainWindow form;
    if (lang == 1) form.EnglishClick();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.OpenFromCommandLine({path});
    QCOMPARE(form.Grid().Cell(6, 1), std::string("1,00"));

    // Saved once unchanged: no question.
    ModalDriver driver;
    form.Grid().SetCell(6, 1, "2,00");
    form.Document().modified = true;
    form.Save->trigger();
    QTest::qWait(100);
    QCOMPARE(driver.seen, QStringList());
    QCOMPARE(CellOfFile(path), std::string("2,00"));

    // Another program changes the file; the window's table changes too.
    if (change == Change::RewrittenInPlace) {
      // Same length, same inode: only the contents and the time tell. File systems
      // keep times in steps of a few milliseconds: let one pass, as it would
      // between a save and another program's edit.
      QTest::qWait(50);
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QByteArray bytes = file.readAll();
      const qsizetype at = bytes.indexOf("2,00");
      QVERIFY(at >= 0);
      bytes.replace(at, 4, "7,00");
      QVERIFY(file.seek(0));
      QCOMPARE(file.write(bytes), bytes.size());
    } else {
      GridData other{8, 9};
      FillTable(other, 3, "7,00");
      QVERIFY(DiskFileSystem().Save(other, native, 0).ok);
    }
    QCOMPARE(CellOfFile(path), std::string("7,00"));
    form.Grid().SetCell(6, 1, "3,00");
    form.Document().modified = true;

    QString defaultButton;
    driver.Then([&](QWidget* window) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box != nullptr && box->defaultButton() != nullptr) defaultButton = box->defaultButton()->text();
      switch (answer) {
        case Answer::Overwrite: return ModalDriver::Press(QMessageBox::Ok)(window);
        case Answer::Enter: return QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        case Answer::Escape: return ModalDriver::Escape()(window);
        case Answer::CloseBox: window->close(); return;
      }
    });
    form.Save->trigger();
    QVERIFY(StepsTaken(driver));
    QCOMPARE(driver.seen.size(), 1);
    const QString question = driver.seen.last();
    QVERIFY2(question.startsWith(QText(archive_change_texts::kChangedFirst, lang) + QStringLiteral("watched.rz4")),
             qPrintable(question));
    QVERIFY(question.endsWith(QText(archive_change_texts::kChangedLast, lang)));
    QCOMPARE(defaultButton, ToQString(ButtonCaptions(lang).Cancel));
    if (answer == Answer::Overwrite) {
      QCOMPARE(CellOfFile(path), std::string("3,00"));
      QVERIFY(!form.Document().modified);
      // What was just written is known again: the next Save does not ask.
      form.Grid().SetCell(6, 1, "4,00");
      form.Document().modified = true;
      form.Save->trigger();
      QTest::qWait(100);
      QCOMPARE(driver.seen.size(), 1);
      QCOMPARE(CellOfFile(path), std::string("4,00"));
    } else {
      QCOMPARE(CellOfFile(path), std::string("7,00"));
      QVERIFY(form.Document().modified);
    }
    form.Document().modified = false;  // no save question on close
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::ArchiveChangeTest)
#include "archive_change_test.moc"
