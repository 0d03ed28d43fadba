/*
 * Builds the program's main window and keeps its texts, layout and placement in step. The
 * constructor creates the controls, menus and file dialogs with empty captions and wires each to
 * its handler. SetLang then fills every caption from the current language, and it runs again
 * whenever the language setting changes. No layout manager places the client's children: LayOut
 * positions the buttons and table from the client area's size on each resize, font change and
 * language change. PlaceOnScreen sizes and centres the window once at start.
 */
#include "app/main_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

#include "app/about_box.h"
#include "app/desktop_open.h"
#include "app/help_window.h"
#include "app/icons.h"
#include "app/main_texts.h"
#include "app/menu_keys.h"
#include "app/message_boxes.h"
#include "app/running_job_note.h"
#include "app/safety_net_texts.h"
#include "app/string_grid_view.h"
#include "app/typical_cell_texts.h"
#include "app/window_settings_keeper.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "table/columns.h"
#include "table/qt/grid_model.h"
#include "tools/statistics_window.h"

namespace rz47 {
namespace {

// Client area at 120 ppi (without menu bar and status line).
constexpr int kClientWidth = 892;
constexpr int kClientHeight = 521;
// The status line's designed height; the real fixed height set in CreateControls is the larger of
// its scaled value and the bar's own size hint.
constexpr int kStatusHeight = 19;
constexpr int kMinWindowWidth = 400;

// Every menu item starts with an icon and no text, which SetLang fills in; the object name lets
// the item be found with findChild.
QAction* AddItem(QMenu* menu, const char* name, int icon) {
  QAction* action = menu->addAction(MenuIcon(icon), QString());
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// The order matters. SetLang writes into the controls, the menus and the save and export dialogs,
// so it runs after all three Create steps. PlaceOnScreen comes last because the table's natural
// width depends on the headings SetLang writes.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainWindow"));
  // Setting the font sends a font change before any menu exists, which is why changeEvent returns
  // early while File is still null.
  setFont(FormFont(14));
  setWindowIcon(ApplicationIcon());
  CreateControls();
  CreateMenus();
  CreateDialogs();
  ConnectTable();
  // The window starts in Russian (the setting's start value); Remember() may give it
  // the language chosen last time.
  language_.Observe([this](int) { SetLang(); });
  SetLang();
  PlaceOnScreen();
}

// findChild returns null for a part that was never made, and deleting null does nothing, so each
// delete is harmless when its part is absent.
MainWindow::~MainWindow() {
  // What the window remembers is read from its parts while they all still live.
  delete findChild<WindowSettingsKeeper*>();
  // The statistics window observes language_, which goes before QObject deletes the
  // window's children: the window goes first.
  delete findChild<StatisticsWindow*>();
  // So does the note of a device job that goes on hidden, whose watch must not call
  // back into a window that is being taken apart.
  delete findChild<RunningJobNote*>();
}

void MainWindow::CreateControls() {
  client_ = new QWidget(this);
  // Mouse tracking on both the client and the window makes mouseMoveEvent run without a pressed
  // button, so moving over the background clears the status hint.
  client_->setMouseTracking(true);
  setMouseTracking(true);
  setCentralWidget(client_);

  readFromDeviceButton = new QPushButton(client_);
  readFromDeviceButton->setObjectName(QStringLiteral("readFromDeviceButton"));
  materialsButton = new QPushButton(client_);
  materialsButton->setObjectName(QStringLiteral("materialsButton"));

  ApplyStandardWidths(grid_);
  model_ = new GridModel(grid_, this);
  tableView = new StringGridView(client_);
  tableView->setObjectName(QStringLiteral("tableView"));
  // The callback reads device_.materialNames each time it runs, so the view gets the current
  // material list, not the one at construction.
  tableView->SetTypicalTexts([this] { return MeasurementTypicalTexts(device_.materialNames); });
  tableView->SetGridModel(model_);

  statusLine = new QStatusBar(this);
  statusLine->setObjectName(QStringLiteral("statusLine"));
  statusLine->setSizeGripEnabled(false);
  statusLabel_ = new QLabel(statusLine);
  statusLine->addWidget(statusLabel_, 1);
  statusLine->setFixedHeight(std::max(Scaled(kStatusHeight), statusLine->sizeHint().height()));
  setStatusBar(statusLine);

  tableMenu = new QMenu(this);
  tableMenu->setObjectName(QStringLiteral("tableMenu"));
  // The popup menu is a window of its own and does not inherit the window's font.
  tableMenu->setFont(font());
  Delete = tableMenu->addAction(QString());
  Delete->setObjectName(QStringLiteral("Delete"));
  connect(Delete, &QAction::triggered, this, &MainWindow::DeleteClick);

  connect(readFromDeviceButton, &QPushButton::clicked, this, &MainWindow::ReadFromDeviceClick);
  connect(materialsButton, &QPushButton::clicked, this, &MainWindow::MaterialsClick);

  // The window sees F1 before the focused control.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setContext(Qt::WindowShortcut);
  connect(f1, &QShortcut::activated, this, &MainWindow::FormKeyDownF1);

  setMinimumWidth(Scaled(kMinWindowWidth));
}

void MainWindow::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  File = bar->addMenu(QString());
  File->setObjectName(QStringLiteral("File"));
  New = AddItem(File, "New", 0);
  Open = AddItem(File, "Open", 1);
  AddRecentMenu(File);
  PreviousReads = AddItem(File, "PreviousReads", 1);
  AddReadItems(File);
  Save = AddItem(File, "Save", 2);
  SaveAs = AddItem(File, "SaveAs", 2);
  exportAction = AddItem(File, "exportAction", 3);
  AddStatisticsSheetItem(File);
  File->addSeparator()->setObjectName(QStringLiteral("N1"));
  Print = AddItem(File, "Print", 4);
  File->addSeparator()->setObjectName(QStringLiteral("N2"));
  Exit = AddItem(File, "Exit", 5);

  Edit = bar->addMenu(QString());
  Edit->setObjectName(QStringLiteral("Edit"));
  AddUndoItems(Edit);
  copyTableAction = AddItem(Edit, "copyTableAction", 6);
  copySelectionAction = AddItem(Edit, "copySelectionAction", 6);
  ScreenShot = AddItem(Edit, "ScreenShot", 7);
  AddStatisticsItem(Edit);

  languageMenu = bar->addMenu(QString::fromUtf8(texts::kLanguageMenu));
  languageMenu->setObjectName(QStringLiteral("languageMenu"));
  Lang0 = AddItem(languageMenu, "Lang0", 8);
  // The language items get their fixed captions here; SetLang only sets their check marks.
  Lang0->setText(QString::fromUtf8(texts::kLang0));
  Lang1 = AddItem(languageMenu, "Lang1", 9);
  Lang1->setText(QString::fromUtf8(texts::kLang1));
  // Both items are checkable but not in a group, so SetLang sets the two checks itself, leaving
  // exactly one on.
  Lang0->setCheckable(true);
  Lang1->setCheckable(true);

  Help = bar->addMenu(QString());
  Help->setObjectName(QStringLiteral("Help"));
  Contents = AddItem(Help, "Contents", 11);
  About = AddItem(Help, "About", 12);

  connect(New, &QAction::triggered, this, &MainWindow::NewClick);
  connect(Open, &QAction::triggered, this, &MainWindow::OpenClick);
  connect(PreviousReads, &QAction::triggered, this, &MainWindow::PreviousReadsClick);
  connect(Save, &QAction::triggered, this, &MainWindow::SaveClick);
  connect(SaveAs, &QAction::triggered, this, &MainWindow::SaveAsClick);
  connect(exportAction, &QAction::triggered, this, &MainWindow::ExportClick);
  connect(Print, &QAction::triggered, this, &MainWindow::PrintClick);
  connect(Exit, &QAction::triggered, this, &MainWindow::ExitClick);
  connect(copyTableAction, &QAction::triggered, this, &MainWindow::CopyTableClick);
  connect(copySelectionAction, &QAction::triggered, this, &MainWindow::CopySelectionClick);
  connect(ScreenShot, &QAction::triggered, this, &MainWindow::ScreenShotClick);
  connect(Lang0, &QAction::triggered, this, &MainWindow::RussianClick);
  connect(Lang1, &QAction::triggered, this, &MainWindow::EnglishClick);
  connect(Contents, &QAction::triggered, this, &MainWindow::ContentsClick);
  connect(About, &QAction::triggered, this, &MainWindow::AboutClick);
  // Menus open as windows of their own, which do not take the window's font.
  for (QMenu* menu : {File, openRecentMenu, Edit, languageMenu, Help}) menu->setFont(font());
  AddMenuShortcuts(*this);
}

void MainWindow::CreateDialogs() {
  const QStringList archiveFilters{QStringLiteral("RZ-4.7 (*.rz4)"), QStringLiteral("All Files (*.*)")};
  openDialog = new QFileDialog(this);
  openDialog->setObjectName(QStringLiteral("openDialog"));
  // All three dialogs are Qt's own widgets, not the desktop's native ones.
  openDialog->setOption(QFileDialog::DontUseNativeDialog);
  openDialog->setAcceptMode(QFileDialog::AcceptOpen);
  openDialog->setFileMode(QFileDialog::ExistingFile);
  openDialog->setNameFilters(archiveFilters);

  saveDialog = new QFileDialog(this);
  saveDialog->setObjectName(QStringLiteral("saveDialog"));
  saveDialog->setOption(QFileDialog::DontUseNativeDialog);
  saveDialog->setAcceptMode(QFileDialog::AcceptSave);
  saveDialog->setNameFilters(archiveFilters);
  // With the default suffix, a name typed without one is saved as .rz4; Arhive.rz4 is the name
  // offered at first.
  saveDialog->setDefaultSuffix(QStringLiteral("rz4"));
  saveDialog->selectFile(QStringLiteral("Arhive.rz4"));

  exportDialog = new QFileDialog(this);
  exportDialog->setObjectName(QStringLiteral("exportDialog"));
  exportDialog->setOption(QFileDialog::DontUseNativeDialog);
  exportDialog->setAcceptMode(QFileDialog::AcceptSave);
}

void MainWindow::PlaceOnScreen() {
  // The designed client area lies below the menu bar and holds the status line; it
  // grows where the fonts need more (the table's columns), but not past the screen.
  const int extraStatus = statusLine->height() - Scaled(kStatusHeight);
  const int tableWidth = tableView->NaturalWidth() + Scaled(kClientWidth - 891);
  QSize size(std::max(Scaled(kClientWidth), tableWidth),
             Scaled(kClientHeight) + menuBar()->sizeHint().height() + std::max(0, extraStatus));
  const QScreen* screen = this->screen();
  // Without a screen, the size is bounded only by itself, and the centring below puts the window
  // at 0,0, since both rectangles then share their centre.
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
  size = size.boundedTo(available.size());
  resize(size);
  // Example: with an available area of 1920×1040 at the origin and a size of 892×580, the centres
  // are (959, 519) and (445, 289), so the top-left goes to (514, 230).
  move(available.center() - QRect(QPoint(0, 0), size).center());
}

void MainWindow::LayOut() {
  if (client_ == nullptr) return;
  const int width = client_->width();
  const int height = client_->height();
  // The buttons are as large as their captions need; the table starts below them.
  const int buttonHeight = std::max({Scaled(31), readFromDeviceButton->sizeHint().height(), materialsButton->sizeHint().height()});
  const int button1Width = std::max(Scaled(141), readFromDeviceButton->sizeHint().width());
  readFromDeviceButton->setGeometry(Scaled(1), 0, button1Width, buttonHeight);
  // materialsButton keeps its distance to the right edge.
  const int button3Right = Scaled(kClientWidth - (716 + 174));
  const int button3Width = std::max(Scaled(174), materialsButton->sizeHint().width());
  materialsButton->setGeometry(width - button3Right - button3Width, 0, button3Width, buttonHeight);
  // The table follows all four edges with the designed margins.
  const int gridTop = std::max(Scaled(30), buttonHeight);
  // Before scaling, the margins work out as 892 - 891 = 1 on the right and 521 - 19 - 30 - 467 = 5
  // at the bottom.
  const int gridRightMargin = Scaled(kClientWidth - 891);
  const int gridBottomMargin = Scaled(kClientHeight - kStatusHeight - 30 - 467);
  // Both sizes are clamped at zero for a client smaller than the margins.
  tableView->setGeometry(0, gridTop, std::max(0, width - gridRightMargin),
                           std::max(0, height - gridTop - gridBottomMargin));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOut();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Only font changes need work here. The File check skips the font change sent while the
  // constructor sets the font.
  if (event->type() != QEvent::FontChange || File == nullptr) return;
  // One font for the window and its menus, which do not take it by themselves.
  for (QMenu* menu : {File, openRecentMenu, Edit, languageMenu, Help, tableMenu}) menu->setFont(font());
  LayOut();
}

void MainWindow::SetLang() {
  const int lang = language_.Index();
  qtDialogLanguage_.Apply(lang);
  Lang1->setChecked(lang != 0);
  Lang0->setChecked(lang == 0);
  UpdateTitle();
  File->setTitle(QText(texts::kFile, lang));
  New->setText(QText(texts::kNew, lang));
  Open->setText(QText(texts::kOpen, lang));
  SetRecentLang(lang);
  PreviousReads->setText(QText(safety_texts::kPreviousReads, lang));
  Save->setText(QText(texts::kSave, lang));
  SaveAs->setText(QText(texts::kSaveAs, lang));
  saveDialog->setWindowTitle(QText(texts::kSaveAs, lang));
  exportAction->setText(QText(texts::kSaveExel, lang));
  exportDialog->setWindowTitle(QText(texts::kSaveExel, lang));
  Print->setText(QText(texts::kPrint, lang));
  Exit->setText(QText(texts::kExit, lang));
  Edit->setTitle(QText(texts::kEdit, lang));
  SetUndoLang(lang);
  copyTableAction->setText(QText(texts::kCopyTable, lang));
  copySelectionAction->setText(QText(texts::kCopySelection, lang));
  ScreenShot->setText(QText(texts::kScreenShot, lang));
  SetStatisticsLang(lang);
  SetReadItemsLang(lang);
  Help->setTitle(QText(texts::kHelp, lang));
  Contents->setText(QText(texts::kContents, lang));
  About->setText(QText(texts::kAbout, lang));
  readFromDeviceButton->setText(QText(texts::kReadFromDevice, lang));
  materialsButton->setText(QText(texts::kMaterialsSetting, lang));
  // LayOut runs after the button captions change because the button widths follow their size
  // hints, which depend on the captions.
  LayOut();
  // Headings are rewritten before ApplyGridMetrics, so the view's metrics are applied to the new
  // language's headings.
  WriteHeadings(grid_, lang);
  tableView->ApplyGridMetrics();
  Delete->setText(QText(texts::kDelete, lang));
  ApplyMenuMnemonics(*this, lang);
  SetAccessibleNames(lang);
}

// The title is rebuilt from document_ and the language index on every call.
void MainWindow::UpdateTitle() { setWindowTitle(ToQString(ComposeWindowTitle(document_, language_.Index()))); }

QString MainWindow::StatusText() const { return statusLabel_->text(); }

void MainWindow::SetStatusText(const QString& text) { statusLabel_->setText(text); }

// Relabelling happens through the observer registered in the constructor, not in these handlers.
void MainWindow::RussianClick() { language_.Set(0); }

void MainWindow::EnglishClick() { language_.Set(1); }

// Where the desktop cannot open it, the guide shows in a window of our own.
void MainWindow::ContentsClick() {
  if (!OpenHelpFile(QStringLiteral("RZ47.chm"), language_.Index())) ShowGuideWindow(language_.Index(), this);
}

void MainWindow::FormKeyDownF1() {
  if (!OpenHelpFile(QStringLiteral("RZ60.chm"), language_.Index())) ShowGuideWindow(language_.Index(), this);
}

void MainWindow::AboutClick() {
  // The box is modal and lives on the stack, so it is gone once exec returns.
  TAboutBox box(language_.Index(), this);
  box.exec();
}

// close() sends the same close event that the window's close box does.
void MainWindow::ExitClick() { close(); }

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  // FormMouseMove: over the window's own background the hint is cleared.
  SetStatusText(QString());
  QMainWindow::mouseMoveEvent(event);
}

}  // namespace rz47
