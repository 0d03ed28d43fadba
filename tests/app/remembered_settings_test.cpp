// What the program remembers between runs, through the window as a user drives it:
// the language chosen from the menu, the window's place and size, the columns the
// user sized, and "Open recent" (newest first, opened as Open opens, a file that is
// gone taken off with a note). Settings that cannot be written or read never stop
// the program. Runs as an ordinary user too: root writes into read-only folders.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/app_startup.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/recent_archives_menu.h"
#include "app/string_grid_view.h"
#include "app/window_settings.h"
#include "archive/archive_file.h"
#include "archive/read_store.h"
#include "archive/recent_archives.h"
#include "platform/message_box.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/qt_text.h"
#include "files_modal_driver.h"

namespace rz47 {

using test::ModalDriver;

namespace {

// Eight columns and rows + 1 rows, heading row included. For example, rows = 3 gives RowCount 4,
// and 5 gives 6. If the file cannot be opened, nothing is written.
void WriteArchive(const QString& path, int rows) {
  GridData grid(8, rows + 1);
  for (int row = 1; row <= rows; ++row) {
    grid.SetRow(row, {std::to_string(row), "10:00:00", "01.02.2024", "1", std::to_string(row), "B", "1,00", "1500"});
  }
  QFile file(path);
  const std::string bytes = EncodeGrid(grid);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A window of the program: what it remembered is restored, and it is shown.
std::unique_ptr<MainWindow> StartWindow() {
  auto form = std::make_unique<MainWindow>();
  // Restored before show(), so the remembered placement applies to the first showing.
  form->Remember(ProgramRememberedFiles());
  form->show();
  // Only warns, and still returns the window.
  if (!QTest::qWaitForWindowExposed(form.get())) qWarning("the window was not shown");
  return form;
}

// Where a shown window that remembers nothing lies.
QRect DefaultPlacement() {
  // This window never calls Remember, so it reads nothing that was saved. Its geometry once shown
  // is the reference for "nothing remembered".
  MainWindow alone;
  alone.show();
  if (!QTest::qWaitForWindowExposed(&alone)) qWarning("the window was not shown");
  return alone.geometry();
}

// Opens `menu` from the menu bar with the mouse, as a user does.
void OpenFromMenuBar(MainWindow& form, QMenu* menu) {
  QMenuBar* bar = form.menuBar();
  // Clicks the middle of the menu's title in the bar, then waits until the popup is on screen
  // before any item is clicked.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  QVERIFY(QTest::qWaitForWindowExposed(menu));
}

void ClickItem(QMenu* menu, QAction* item) {
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

void ChooseLanguage(MainWindow& form, QAction* item) {
  OpenFromMenuBar(form, form.languageMenu);
  ClickItem(form.languageMenu, item);
}

void ChooseFromFileMenu(MainWindow& form, QAction* item) {
  OpenFromMenuBar(form, form.File);
  ClickItem(form.File, item);
}

// File > Open recent > entry `place` (0: the newest) with the keys: down the File
// menu to "Open recent", right into it, and the entry's number.
void ChooseRecent(MainWindow& form, int place) {
  OpenFromMenuBar(form, form.File);
  QAction* recent = form.openRecentMenu->menuAction();
  // Presses Down at most once per action, so the loop ends even if "Open recent" never becomes
  // active. The comparison below then fails.
  for (int step = 0; step < form.File->actions().size() && form.File->activeAction() != recent; ++step) {
    QTest::keyClick(form.File, Qt::Key_Down);
  }
  QCOMPARE(form.File->activeAction(), recent);
  QTest::keyClick(form.File, Qt::Key_Right);
  QTRY_VERIFY(form.openRecentMenu->isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(form.openRecentMenu));
  // The key is '1' + place. For example, place 1 sends '2', which matches the "&2" caption that
  // Numbered gives the second entry.
  QTest::keyClick(form.openRecentMenu, static_cast<char>('1' + place));
}

// The captions of the recent archives the submenu shows.
QStringList RecentCaptions(MainWindow& form) {
  QStringList captions;
  for (QAction* item : form.openRecentMenu->actions()) {
    // Hidden actions are skipped, so only the entries the submenu really shows are counted.
    if (item->isVisible()) captions << item->text();
  }
  return captions;
}

bool StepsTaken(const ModalDriver& driver) {
  // Waits up to five seconds and lists the windows seen on timeout. Unexpected windows are checked
  // by the callers, not here.
  const bool taken = QTest::qWaitFor([&] { return driver.AllStepsTaken(); }, 5000);
  if (!taken) qWarning() << "windows seen:" << driver.seen;
  return taken;
}

int BorderX(QHeaderView* header, int section) {
  // Last pixel of the section in viewport coordinates. For example, a section at 100 with width 80
  // has its border at 179.
  return header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
}

// Drags the right border of heading `section` by `dx` pixels with the mouse.
void DragBorder(QHeaderView* header, int section, int dx) {
  const int x = BorderX(header, section);
  const int y = header->height() / 2;
  // Press on the border, move in two steps to half and then the full distance, and release at the
  // end, as a mouse drag does.
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(x, y));
  QTest::mouseMove(header->viewport(), QPoint(x + dx / 2, y));
  QTest::mouseMove(header->viewport(), QPoint(x + dx, y));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(x + dx, y));
}

}  // namespace

// home_ is made anew for every test in init, so each test starts with empty data and config
// folders.
class RememberedSettingsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home_;

  QString Path(const QString& name) const { return home_->path() + "/" + name; }
  QString ConfigPath() const { return QString::fromStdString(ConfigFolder()); }
  // Captions as the submenu is expected to show them: {"x", "y"} gives "&1 x" and "&2 y". Callers
  // pass "&&" where a path holds "&".
  static QStringList Numbered(const QStringList& paths) {
    QStringList captions;
    for (qsizetype i = 0; i < paths.size(); ++i) captions << QStringLiteral("&%1 %2").arg(i + 1).arg(paths[i]);
    return captions;
  }

  // Opens `path` through File > Open and its dialog.
  void OpenThroughDialog(MainWindow& form, const QString& path) {
    ModalDriver driver;
    driver.Then(ModalDriver::Choose(path));
    ChooseFromFileMenu(form, form.Open);
    QVERIFY(StepsTaken(driver));
    // The window seen at the dialog's place and any extra window are joined into the failure
    // message.
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join('|')));
  }

 private slots:
  void initTestCase() { InstallQtMessageBoxes(); }

  void init() {
    // Every test starts as the very first run, with a home of its own.
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    // Both settings locations point into this test's own home, so nothing from earlier tests or
    // the account is read.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_->path() + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->path() + "/config"));
    // Unset so no value from the environment reaches the window.
    qunsetenv("RZ47_PORT");
  }

  void cleanup() {
    SetMessageBoxAnswerer({});
    // A folder a test made read-only must be removable again.
    QFile::setPermissions(ConfigPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    home_.reset();
  }

  void languageChosenFromTheMenuIsUsedAtTheNextStart() {
    {
      auto form = StartWindow();
      // The first start in an empty home gives language 0.
      QCOMPARE(form->Language().Index(), 0);  // the first start
      ChooseLanguage(*form, form->Lang1);
      QCOMPARE(form->Language().Index(), 1);
    }
    {
      auto form = StartWindow();
      QCOMPARE(form->Language().Index(), 1);
      // Only the remembered language's menu item is checked.
      QVERIFY(form->Lang1->isChecked());
      QVERIFY(!form->Lang0->isChecked());
      QCOMPARE(VisibleWords(form->File->title()), QStringLiteral("File"));
      QCOMPARE(VisibleWords(form->openRecentMenu->title()), QStringLiteral("Open recent"));
      QCOMPARE(form->readFromDeviceButton->text(), QStringLiteral("Read from device"));
      // Cell (1, 0) is the heading of column 1, which shows the English word.
      QCOMPARE(ToQString(form->Grid().Cell(1, 0)), QStringLiteral("Time"));
      // A window the program did not start remembers nothing of the user's.
      MainWindow alone;
      // Built without Remember, so it keeps language 0 even though 1 is saved.
      QCOMPARE(alone.Language().Index(), 0);
      // Choosing language 0 again here is what the third start below must read back.
      ChooseLanguage(*form, form->Lang0);
    }
    auto form = StartWindow();
    QCOMPARE(form->Language().Index(), 0);
    QCOMPARE(VisibleWords(form->openRecentMenu->title()), QStringLiteral("Открыть недавние"));
    QCOMPARE(VisibleWords(form->File->title()), QStringLiteral("Файл"));
  }

  void placeAndSizeComeBack_data() {
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("closeFirst");
    QTest::newRow("moved and resized, window destroyed") << false << false;
    QTest::newRow("moved and resized, window closed") << false << true;
    QTest::newRow("maximised") << true << false;
  }
  void placeAndSizeComeBack() {
    QFETCH(bool, maximized);
    QFETCH(bool, closeFirst);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The rectangle is kept inside the available area (offset 31, 47, with 3/4 of the width and
    // 2/3 of the height) so it is a place that fits the screen.
    const QRect chosen(available.x() + 31, available.y() + 47, available.width() * 3 / 4, available.height() * 2 / 3);
    const QRect placedByDefault = DefaultPlacement();
    // If the chosen place equalled the default, the test could not tell restored from default.
    QVERIFY(chosen != placedByDefault);
    {
      auto form = StartWindow();
      QCOMPARE(form->geometry(), placedByDefault);  // nothing remembered yet
      form->setGeometry(chosen);
      if (maximized) form->showMaximized();
      if (closeFirst) {
        // The next window is built while the first still exists. Finding the place proves the save
        // happened at close, not only at destruction.
        QVERIFY(form->close());
        // Closed, not yet destroyed: the next start already finds the place.
        auto next = std::make_unique<MainWindow>();
        next->Remember(ProgramRememberedFiles());
        QCOMPARE(next->geometry(), chosen);
      }
    }
    auto form = std::make_unique<MainWindow>();
    form->Remember(ProgramRememberedFiles());
    // Compared before show(): the restored geometry is the normal one even in the maximised row.
    QCOMPARE(form->geometry(), chosen);
    QCOMPARE(form->isMaximized(), maximized);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->isMaximized(), maximized);
    // A maximised window's shown geometry is the screen's, so the place is compared only in the
    // normal rows.
    if (!maximized) QCOMPARE(form->geometry(), chosen);
  }

  void aPlaceThatFitsNoScreenGivesTheDefaultPlacement_data() {
    QTest::addColumn<QRect>("remembered");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Rows: wholly to the right of the screen, 200 of its 400 pixels below the bottom, and one
    // pixel wider than the available width.
    QTest::newRow("right of every screen") << QRect(available.right() + 100, available.y(), 500, 400);
    QTest::newRow("half off the bottom") << QRect(available.x(), available.bottom() - 200, 500, 400);
    QTest::newRow("larger than the screen") << QRect(available.x(), available.y(), available.width() + 1, 400);
  }
  void aPlaceThatFitsNoScreenGivesTheDefaultPlacement() {
    QFETCH(QRect, remembered);
    const RememberedFiles files = ProgramRememberedFiles();
    WindowSettings settings;
    settings.placement = ScreenRect{remembered.x(), remembered.y(), remembered.width(), remembered.height()};
    // Written straight into the window settings file, as if a former run had saved it.
    QVERIFY(SaveWindowSettings(files.window, settings, 0).ok);
    auto form = StartWindow();
    QCOMPARE(form->geometry(), DefaultPlacement());
  }

  void columnsTheUserSizedComeBack() {
    // An unremembered window's heading gives the widths the columns get when fitted, the reference
    // for the changes below.
    MainWindow alone;
    QHeaderView* fitted = alone.tableView->horizontalHeader();
    std::vector<int> widths;
    {
      auto form = StartWindow();
      QHeaderView* headings = form->tableView->horizontalHeader();
      DragBorder(headings, 1, 40);
      DragBorder(headings, 4, -15);
      // A double-click fits a column the user had made too narrow, and that width counts as the user's.
      headings->resizeSection(2, 20);
      QTest::mouseDClick(headings->viewport(), Qt::LeftButton, {}, QPoint(BorderX(headings, 2), headings->height() / 2));
      QCOMPARE(headings->sectionSize(1), fitted->sectionSize(1) + 40);
      QCOMPARE(headings->sectionSize(4), fitted->sectionSize(4) - 15);
      widths = form->tableView->UserWidths();
      // Seven entries, zero for each column the user did not size (0, 3, 5 and 6).
      QCOMPARE(widths, (std::vector<int>{0, fitted->sectionSize(1) + 40, headings->sectionSize(2), 0,
                                         fitted->sectionSize(4) - 15, 0, 0}));
    }
    auto form = StartWindow();
    QCOMPARE(form->tableView->UserWidths(), widths);
    QHeaderView* headings = form->tableView->horizontalHeader();
    QCOMPARE(headings->sectionSize(1), fitted->sectionSize(1) + 40);
    QCOMPARE(headings->sectionSize(4), fitted->sectionSize(4) - 15);
    // Untouched column 0 comes back at its fitted width.
    QCOMPARE(headings->sectionSize(0), fitted->sectionSize(0));
    // The user's widths stay when an archive fills the table.
    WriteArchive(Path("Wall.rz4"), 3);
    // Opening an archive refits the table, and the user's width of column 1 must survive it.
    OpenThroughDialog(*form, Path("Wall.rz4"));
    QCOMPARE(headings->sectionSize(1), fitted->sectionSize(1) + 40);
  }

  void recentArchivesNewestFirstAndChoosingOneOpensIt() {
    WriteArchive(Path("A.rz4"), 3);
    // The "&" in this name must show up as "&&" in the captions, because a single "&" in a menu
    // caption marks a mnemonic.
    WriteArchive(Path("B & C.rz4"), 5);
    {
      auto form = StartWindow();
      // With nothing remembered, "Open recent" is disabled.
      QVERIFY(!form->openRecentMenu->menuAction()->isEnabled());
      OpenThroughDialog(*form, Path("A.rz4"));
      OpenThroughDialog(*form, Path("B & C.rz4"));
      QVERIFY(form->openRecentMenu->menuAction()->isEnabled());
      // B was opened last, so it is listed first.
      QCOMPARE(RecentCaptions(*form), Numbered({Path("B && C.rz4"), Path("A.rz4")}));

      // Place 1 is the second entry, A. Opening it gives 4 rows and moves A to the front.
      ChooseRecent(*form, 1);
      QCOMPARE(form->Grid().RowCount(), 4);
      QCOMPARE(form->windowTitle(), QStringLiteral("РЗ-4.7 - A.rz4"));
      QCOMPARE(RecentCaptions(*form), Numbered({Path("A.rz4"), Path("B && C.rz4")}));

      // A save joins the list too.
      ModalDriver driver;
      driver.Then(ModalDriver::Choose(Path("Copy.rz4")));
      ChooseFromFileMenu(*form, form->SaveAs);
      QVERIFY(StepsTaken(driver));
      QVERIFY(QFile::exists(Path("Copy.rz4")));
      // The saved copy is put in front of the entries already listed.
      QCOMPARE(RecentCaptions(*form), Numbered({Path("Copy.rz4"), Path("A.rz4"), Path("B && C.rz4")}));
      // English is chosen so the next start shows the English title with the name's single "&".
      ChooseLanguage(*form, form->Lang1);
      QCOMPARE(VisibleWords(form->openRecentMenu->title()), QStringLiteral("Open recent"));
    }
    // The next start lists them, and its first choice opens the newest.
    auto form = StartWindow();
    QCOMPARE(RecentCaptions(*form), Numbered({Path("Copy.rz4"), Path("A.rz4"), Path("B && C.rz4")}));
    // Place 2 is the third entry, "B & C", with 5 data rows and so 6 in all.
    ChooseRecent(*form, 2);
    QCOMPARE(form->Grid().RowCount(), 6);
    QCOMPARE(form->windowTitle(), QStringLiteral("RZ-4.7 - B & C.rz4"));
  }

  void aChangedTableIsAskedAboutBeforeARecentArchiveOpens_data() {
    QTest::addColumn<int>("answer");  // 0 Cancel, 1 Escape, 2 No
    QTest::addColumn<bool>("opens");
    QTest::newRow("cancel") << 0 << false;
    QTest::newRow("escape") << 1 << false;
    QTest::newRow("no") << 2 << true;
  }
  void aChangedTableIsAskedAboutBeforeARecentArchiveOpens() {
    QFETCH(int, answer);
    QFETCH(bool, opens);
    WriteArchive(Path("A.rz4"), 3);
    WriteArchive(Path("B.rz4"), 5);
    auto form = StartWindow();
    OpenThroughDialog(*form, Path("A.rz4"));
    OpenThroughDialog(*form, Path("B.rz4"));
    // Marking the table as changed and refreshing the title puts the "*" after the name, as the
    // kept title in the cancel rows shows.
    form->Document().modified = true;
    form->UpdateTitle();
    ModalDriver driver;
    const ModalDriver::Step steps[] = {ModalDriver::Press(QMessageBox::Cancel), ModalDriver::Escape(),
                                       ModalDriver::Press(QMessageBox::No)};
    driver.Then(steps[answer]);
    // Place 1 is A, because B was opened last.
    ChooseRecent(*form, 1);
    QVERIFY(StepsTaken(driver));
    // The save question is the only window: Cancel and Escape keep B, No opens A without saving.
    QCOMPARE(driver.seen, QStringList{"Сохранить B.rz4 ?"});
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(form->Grid().RowCount(), opens ? 4 : 6);
    QCOMPARE(form->windowTitle(), opens ? QStringLiteral("РЗ-4.7 - A.rz4") : QStringLiteral("РЗ-4.7 - B.rz4*"));
  }

  void aFileThatIsGoneIsTakenOffWithANote_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("caption");
    QTest::newRow("ru") << 0 << QStringLiteral("Файл не найден, он убран из списка недавних:\n") << "Внимание";
    QTest::newRow("en") << 1 << QStringLiteral("The file was not found; it is taken off the recent list:\n")
                        << "Warning";
  }
  void aFileThatIsGoneIsTakenOffWithANote() {
    QFETCH(int, lang);
    QFETCH(QString, note);
    QFETCH(QString, caption);
    WriteArchive(Path("A.rz4"), 3);
    WriteArchive(Path("B.rz4"), 5);
    auto form = StartWindow();
    // The language is chosen first, so the note comes in that language.
    if (lang == 1) ChooseLanguage(*form, form->Lang1);
    OpenThroughDialog(*form, Path("A.rz4"));
    OpenThroughDialog(*form, Path("B.rz4"));
    form->Document().modified = true;  // no save question comes before the note
    // A stays in the list but no longer exists on disk.
    QVERIFY(QFile::remove(Path("A.rz4")));
    ModalDriver driver;
    QString shownCaption;
    // The caption is taken before Ok is pressed, because the box is gone afterwards.
    driver.Then([&](QWidget* box) {
      shownCaption = box->windowTitle();
      ModalDriver::Press(QMessageBox::Ok)(box);
    });
    ChooseRecent(*form, 1);
    QVERIFY(StepsTaken(driver));
    // The note is the fixed text followed by the missing file's full path.
    QCOMPARE(driver.seen, QStringList{note + Path("A.rz4")});
    QCOMPARE(shownCaption, caption);
    QVERIFY(driver.unexpected.isEmpty());
    // The table is as it was; the list has lost the file, here and in its file.
    QCOMPARE(form->Grid().RowCount(), 6);
    QCOMPARE(RecentCaptions(*form), Numbered({Path("B.rz4")}));
    // The list is also rewritten in its file, which now holds B alone.
    QCOMPARE(LoadRecentArchives(ProgramRememberedFiles().recentArchives).Paths(),
             std::vector<std::string>{Path("B.rz4").toStdString()});
  }

  void damagedSettingsFilesGiveTheDefaults() {
    QVERIFY(QDir().mkpath(ConfigPath()));
    const RememberedFiles files = ProgramRememberedFiles();
    // Both settings files get the same bytes: a zero byte, invalid text, malformed values and a
    // relative archive path.
    for (const std::string& path : {files.window, files.recentArchives}) {
      QFile file(QString::fromStdString(path));
      QVERIFY(file.open(QIODevice::WriteOnly));
      static constexpr char kDamaged[] = "\x00\xff\xfe=language=1\nleft=a\ncolumns=\x01\narchive=relative.rz4\n";
      // sizeof counts the closing zero of the literal, so 1 is taken off. The zero byte at the
      // front is kept.
      file.write(kDamaged, sizeof kDamaged - 1);  // the zero byte at the start included
    }
    // The program's own start path with no arguments, so it reads both damaged files as a real
    // start does.
    AppSession session({});
    MainWindow& form = session.MainForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Language().Index(), 0);
    QCOMPARE(form.geometry(), DefaultPlacement());
    QVERIFY(!form.openRecentMenu->menuAction()->isEnabled());
    // Seven zeros: no column width is taken from the damaged file.
    QCOMPARE(form.tableView->UserWidths(), std::vector<int>(7, 0));
  }

  void aSettingsFolderThatCannotBeWrittenStopsNothing() {
    // What was remembered before the folder became read-only is still read.
    WriteArchive(Path("A.rz4"), 3);
    WriteArchive(Path("B.rz4"), 5);
    const RememberedFiles files = ProgramRememberedFiles();
    WindowSettings english;
    english.language = 1;
    // English and a list holding A are saved while the folder can still be written.
    QVERIFY(SaveWindowSettings(files.window, english, 0).ok);
    RecentArchives recent;
    recent.Push(Path("A.rz4").toStdString());
    QVERIFY(SaveRecentArchives(files.recentArchives, recent, 0).ok);
    // Read and search only, so every later write of a settings file fails.
    QVERIFY(QFile::setPermissions(ConfigPath(), QFile::ReadOwner | QFile::ExeOwner));
    if (::access(QFile::encodeName(ConfigPath()).constData(), W_OK) == 0) {
      QSKIP("this account writes into read-only folders (root): the suite runs this test as an ordinary user");
    }
    // The window file's bytes before the run, to show that nothing replaced them.
    const QByteArray windowBefore = [&] {
      QFile file(QString::fromStdString(files.window));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QStringList boxes;  // none is expected
    // Any box is recorded. A failed settings write must not raise one.
    SetMessageBoxAnswerer([&](const MessageBoxRecord& box) {
      boxes << box.text;
      return kIdOk;
    });
    {
      AppSession session({});
      MainWindow& form = session.MainForm();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      // The language saved before the lock is still read.
      QCOMPARE(form.Language().Index(), 1);
      ChooseLanguage(form, form.Lang0);
      QCOMPARE(VisibleWords(form.File->title()), QStringLiteral("Файл"));
      // Column width, window size and language all change here, so there is something to save at
      // close.
      DragBorder(form.tableView->horizontalHeader(), 1, 30);
      form.resize(form.width() - 20, form.height() - 20);
      OpenThroughDialog(form, Path("B.rz4"));
      QCOMPARE(form.Grid().RowCount(), 6);
      // The list goes on for this run.
      QCOMPARE(RecentCaptions(form), Numbered({Path("B.rz4"), Path("A.rz4")}));
      // Place 1 is A, with 3 data rows and so 4 in all.
      ChooseRecent(form, 1);
      QCOMPARE(form.Grid().RowCount(), 4);
      // The close gives the program its chance to save, which must fail quietly.
      QVERIFY(form.close());
    }
    SetMessageBoxAnswerer({});
    QCOMPARE(boxes, QStringList{});
    QFile file(QString::fromStdString(files.window));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), windowBefore);
    // Only the two settings files are in the folder, with no temporary or partial file left by a
    // failed write.
    QCOMPARE(QDir(ConfigPath()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"recent-archives.conf", "window.conf"}));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::RememberedSettingsTest)
#include "remembered_settings_test.moc"
