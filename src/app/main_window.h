// MainWindow: the main window. It owns the measurement table (GridData), the document
// state behind the title, the language switch and the sort direction, and turns Qt
// events into calls of the UI-free core. GUI thread only.
//
// The handlers of each area live in their own source file:
//   main_window.cpp         construction, SetLang, languages, help, About, Exit
//   main_window_table.cpp   table mouse/keys, row deletion, sort, clipboard copy
//   main_window_row_keys.cpp  the keyboard's way to a row's deletion and popup menu
//   main_window_files.cpp   New, Open, Save, Save As, the save question, closing
//   main_window_remembered.cpp  settings kept between runs, Open recent
//   main_window_device.cpp  Read from device
//   main_window_output.cpp  spreadsheet export, print
//   main_window_tools.cpp   screenshot and materials windows
//   main_window_stats.cpp   series statistics window
//   main_window_undo.cpp    Undo and Redo of the table's changes
//   main_window_access.cpp  accessible names
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "app/qt_dialog_language.h"
#include "app/read_options.h"
#include "app/window_settings.h"
#include "archive/archive_read_ahead.h"
#include "archive/window_title.h"
#include "device/device_state.h"
#include "device/read_review.h"
#include "output/export_dialog_state.h"
#include "output/workbook_export.h"
#include "platform/language.h"
#include "platform/link/link_dump.h"
#include "table/grid_data.h"

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

namespace rz47 {

class GridModel;
class StringGridView;
class TableHistory;
struct TableWindowState;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  GridData& Grid() { return grid_; }
  // The program's language: the language menu sets it, the window and the windows it
  // opens observe it, and what they start is handed its index.
  LanguageSetting& Language() { return language_; }
  DocumentState& Document() { return document_; }
  // What the device jobs of this window and its tool windows share for the whole run
  // (the material names read once, among others).
  DeviceState& Device() { return device_; }
  int SortDirection() const { return sortDirection_; }

  // Applies the language to the window (captions, headings, Qt's dialogs); runs
  // whenever the language is set.
  void SetLang();
  // Sets the window title by the title rule.
  void UpdateTitle();
  // The status line's text.
  QString StatusText() const;
  void SetStatusText(const QString& text);

  // Controls, by their designer names.
  QPushButton* readFromDeviceButton = nullptr;
  QPushButton* materialsButton = nullptr;
  StringGridView* tableView = nullptr;
  QStatusBar* statusLine = nullptr;
  QMenu* File = nullptr;
  QAction* New = nullptr;
  QAction* Open = nullptr;
  QAction* PreviousReads = nullptr;
  QAction* Save = nullptr;
  QAction* SaveAs = nullptr;
  QAction* exportAction = nullptr;
  QAction* Print = nullptr;
  QAction* Exit = nullptr;
  QMenu* Edit = nullptr;
  QAction* copyTableAction = nullptr;
  QAction* copySelectionAction = nullptr;
  QAction* ScreenShot = nullptr;
  QMenu* languageMenu = nullptr;
  QAction* Lang0 = nullptr;
  QAction* Lang1 = nullptr;
  QMenu* Help = nullptr;
  QAction* Contents = nullptr;
  QAction* About = nullptr;
  QMenu* tableMenu = nullptr;
  QAction* Delete = nullptr;
  QFileDialog* openDialog = nullptr;
  QFileDialog* saveDialog = nullptr;
  QFileDialog* exportDialog = nullptr;

  // Languages, help, About, Exit (main_window.cpp).
  void RussianClick();
  void EnglishClick();
  void ContentsClick();
  void FormKeyDownF1();
  void AboutClick();
  void ExitClick();

  // Table (main_window_table.cpp).
  void DeleteClick();
  void CopyTableClick();
  void CopySelectionClick();

  // Remembered between runs (main_window_remembered.cpp): restores the language, the
  // window's place and the sized columns kept in `files` and keeps them there, with
  // the recent archives. Called once, before the window shows; a window that is never
  // told keeps its recent archives for its own life only.
  void Remember(const RememberedFiles& files);
  QMenu* openRecentMenu = nullptr;  // "Open recent", after Open
  class RecentArchivesMenu* recentArchives = nullptr;
  void AddRecentMenu(QMenu* menu);
  void SetRecentLang(int lang);

  // Files (main_window_files.cpp). `args` are the command-line arguments, joined with blanks.
  void NewClick();
  void OpenClick();
  // `readAhead`: the read of that archive already under way, if any.
  void OpenFromCommandLine(const QStringList& args, std::unique_ptr<ArchiveReadAhead> readAhead = nullptr);
  // An archive of "Open recent", opened as Open does (the save question first).
  void OpenRecentArchive(const std::string& path);
  void SaveClick();
  void SaveAsClick();
  // The current archive's folder when it exists, else the empty text.
  QString ArchiveFolder() const;
  // The current archive's path (operating-system bytes), or the empty text while the
  // table has no file name.
  std::string OpenArchivePath();

  // Device (main_window_device.cpp).
  void ReadFromDeviceClick();

  // How a read is added, and the last session's dump (main_window_read_options.cpp).
  QAction* reviewBeforeAddingAction = nullptr;
  QAction* readAllAgainAction = nullptr;
  QAction* saveSessionDumpAction = nullptr;
  void AddReadItems(QMenu* menu);
  void SetReadItemsLang(int lang);
  ReadOptions CurrentReadOptions() const;
  void SaveSessionDumpClick();
  // Set by the program's start-up: records the link beneath the last session. A
  // window made alone has none, and its dump menu item says there was no session.
  std::shared_ptr<LinkRecorder> sessionRecorder;

  // Previous reads (previous_reads_window.cpp): the window of kept reads.
  void PreviousReadsClick();
  // Set by the program's start-up (app/safety_net.h): keeps every read and a
  // recovery copy of unsaved tables. A window made alone keeps nothing.
  class SafetyNet* safetyNet = nullptr;

  // Output (main_window_output.cpp).
  void ExportClick();
  void PrintClick();

  // Tools (main_window_tools.cpp).
  void MaterialsClick();
  void ScreenShotClick();

  // Series statistics (main_window_stats.cpp): the Edit menu's item and its window.
  QAction* Statistics = nullptr;
  void StatisticsClick();
  void AddStatisticsItem(QMenu* menu);
  void SetStatisticsLang(int lang);
  // The File menu's checkable "Statistics sheet in exports", remembered between runs,
  // and what the export is asked for with it.
  QAction* statisticsSheetAction = nullptr;
  void AddStatisticsSheetItem(QMenu* menu);
  ExportOptions CurrentExportOptions() const;
  // Selects grid row `row` in the table and scrolls it into view (a chart point's row).
  void ShowTableRow(int row);

  // Undo and Redo of the table's changes (main_window_undo.cpp): the Edit menu's items
  // and the history behind them.
  QAction* undoAction = nullptr;
  QAction* redoAction = nullptr;
  void UndoClick();
  void RedoClick();
  void AddUndoItems(QMenu* menu);
  void SetUndoLang(int lang);
  TableHistory& History() { return *history_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void CreateControls();
  // Names for screen readers of the parts without words (main_window_access.cpp).
  void SetAccessibleNames(int lang);
  void CreateMenus();
  void CreateDialogs();
  void LayOut();
  // Sizes the window to its content (within the screen) and centres it there.
  void PlaceOnScreen();
  void ConnectTable();  // main_window_table.cpp
  // With "Read all again" on, asks (over rows) whether every record goes in; false
  // when the user cancels the read (main_window_read_options.cpp).
  bool ChooseReadAddition(ReadAddition& addition);
  // Adds a read the session held back from the table: reviewed first when that
  // option is on (the review's Cancel adds nothing).
  void AddHeldBackRead(std::span<const ArchiveRecordBytes> records, ReadAddition addition);

  GridData grid_{8, 9};
  DeviceState device_;  // declared before the device teardown, so it outlives every worker
  LanguageSetting language_;  // Russian at start
  QtDialogLanguage qtDialogLanguage_;
  DocumentState document_;
  int sortDirection_ = 0;
  GridModel* model_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QWidget* client_ = nullptr;

  // --- undo area (main_window_undo.cpp) ---
  TableWindowState CaptureTableWindow() const;
  void RestoreTableWindow(const TableWindowState& state);
  TableHistory* history_ = nullptr;  // a child of the window
  // --- table area (main_window_table.cpp) ---
  void TableMouseUp(Qt::MouseButton button, QPoint pos);
  void TableMouseDown(Qt::MouseButton button, QPoint pos);
  void TableMouseMove(QPoint pos);
  void TableKeyDown(int key, Qt::KeyboardModifiers modifiers, bool* handled);
  // Delete, Shift+F10 and the menu key on the selected row; false for other keys
  // (main_window_row_keys.cpp).
  bool TableRowKey(int key, Qt::KeyboardModifiers modifiers);
  int rowDragFrom_ = -1;  // the row whose number the left button went down on, or -1
  // Deletes the table view and its model while grid_ still lives: members declared
  // after grid_ are destroyed before it, whereas QWidget's destructor would close the
  // window afterwards and let the view read the destroyed grid.
  struct TableTeardown {
    MainWindow* form;
    ~TableTeardown();
  } tableTeardown_{this};
  // --- files area (main_window_files.cpp) ---
  class FormFileUi;
  struct FilesArea;  // the file commands with the window's dialogs and the disk
  struct FilesAreaDeleter {
    void operator()(FilesArea* area) const;
  };
  // The file commands, made on first use.
  class FileCommands& FileCmds();
  std::unique_ptr<FilesArea, FilesAreaDeleter> filesArea_;
  // --- device area (main_window_device.cpp) ---
  struct DeviceArea;  // the newest progress window, kept until the next read
  struct DeviceAreaDeleter {
    void operator()(DeviceArea* area) const;
  };
  std::unique_ptr<DeviceArea, DeviceAreaDeleter> deviceArea_;
  // The status-bar note of a device job that goes on with its window closed.
  class RunningJobNote& JobNote();
  // Cancels and joins a device worker that still runs while the table and the
  // progress window it drives still live (declared after them, so destroyed first).
  struct DeviceTeardown {
    ~DeviceTeardown();
  } deviceTeardown_;
  // --- output area (main_window_output.cpp) ---
 public:
  // exportDialog's file-type handler: `filter` is the name filter just picked.
  void ExportDialogTypeChange(const QString& filter);
  // What exportDialog offers next time (name, type).
  const ExportDialogState& ExportChoice() const { return exportChoice_; }
  // Tables up to this many rows are exported without a progress window.
  static constexpr int kQuietExportRows = 20000;

 private:
  void PrepareExportDialog();
  void ShowExportChoice();
  // Writes the table into the workbook `path`, with a progress window for large
  // tables.
  ExportResult ExportTable(const QString& path);
  ExportDialogState exportChoice_;
  QString saveDialog1TypedName_;  // the name field as the user last set it
  bool saveDialog1Prepared_ = false;
  // --- tools area (main_window_tools.cpp) ---
  // Shows the materials window modally; a write that goes on after it is closed is
  // noted in the status bar, whose button shows the window again.
  void ShowMaterials(class MaterialsWindow* form);
};

}  // namespace rz47
