// Qt's file dialogs follow the program's language, not the system's locale: run as
// a Russian user's session (the system locale Russian), the English window's dialogs
// show "6 bytes" and "Folder", the Russian window's "Компьютер", "Папка" and sizes
// in Russian; switching the language menu switches an open dialog's texts.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "app/main_window.h"

namespace rz47 {
namespace {

// Chooses a language from the menu bar with the mouse, as a user does.
void ChooseLanguage(MainWindow& form, QAction* item) {
  QMenuBar* bar = form.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.languageMenu->menuAction()).center());
  QVERIFY(QTest::qWaitForWindowExposed(form.languageMenu));
  QTest::mouseClick(form.languageMenu, Qt::LeftButton, {}, form.languageMenu->actionGeometry(item).center());
}

// The text a dialog's detail list shows for `name` in column `column`.
QString Shown(QFileDialog& dialog, const QString& name, int column) {
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (tree == nullptr) return QStringLiteral("(no list)");
  const QModelIndex root = tree->rootIndex();
  for (int row = 0; row < tree->model()->rowCount(root); ++row) {
    const QModelIndex item = tree->model()->index(row, 0, root);
    if (item.data().toString() == name) return item.siblingAtColumn(column).data().toString();
  }
  return QStringLiteral("(not listed)");
}

QString FirstPlace(QFileDialog& dialog) {
  auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  return places != nullptr && places->model()->rowCount() > 0 ? places->model()->index(0, 0).data().toString()
                                                               : QStringLiteral("(no places)");
}

}  // namespace

class FileDialogLanguageTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder_;

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("sub")));
    QFile six(folder_.filePath(QStringLiteral("six.rz4")));
    QVERIFY(six.open(QIODevice::WriteOnly));
    QCOMPARE(six.write("abcdef"), 6);
    QCOMPARE(QLocale::system().language(), QLocale::Russian);
  }

  void fileDialogsSpeakTheWindowsLanguage_data() {
    QTest::addColumn<int>("lang");
    QTest::newRow("ru") << 0;
    QTest::newRow("en") << 1;
  }
  void fileDialogsSpeakTheWindowsLanguage() {
    QFETCH(int, lang);
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (lang == 1) ChooseLanguage(form, form.Lang1);
    QCOMPARE(form.Language().Index(), lang);
    QFileDialog& dialog = *form.openDialog;
    dialog.setDirectory(folder_.path());
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(Shown(dialog, QStringLiteral("six.rz4"), 1) != QStringLiteral("(not listed)"));
    const QStringList ru{QStringLiteral("6 байты"), QStringLiteral("Папка"), QStringLiteral("Компьютер")};
    const QStringList en{QStringLiteral("6 bytes"), QStringLiteral("Folder"), QStringLiteral("Computer")};
    const QStringList& want = lang == 0 ? ru : en;
    QTRY_COMPARE(Shown(dialog, QStringLiteral("six.rz4"), 1), want[0]);
    QTRY_COMPARE(Shown(dialog, QStringLiteral("sub"), 2), want[1]);
    QCOMPARE(FirstPlace(dialog), want[2]);

    // The other language while the dialog is open: its texts follow at once.
    ChooseLanguage(form, lang == 0 ? form.Lang1 : form.Lang0);
    const QStringList& other = lang == 0 ? en : ru;
    QCOMPARE(Shown(dialog, QStringLiteral("six.rz4"), 1), other[0]);
    QCOMPARE(Shown(dialog, QStringLiteral("sub"), 2), other[1]);
    QCOMPARE(FirstPlace(dialog), other[2]);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog.isVisible());
  }
};

}  // namespace rz47

int main(int argc, char** argv) {
  // A Russian user's session: the locale Qt takes its formats from is Russian.
  qputenv("LC_ALL", "ru_RU.UTF-8");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  rz47::FileDialogLanguageTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "file_dialog_language_test.moc"
