/*
 * Builds the main window: buttons, table view, status line, popup menu, menu bar and file dialogs,
 * then writes every caption in the current language and centres the window on its screen. The
 * constructor's order matters, because ConnectTable, SetLang and PlaceOnScreen use controls that
 * the earlier steps create. LayOut places the buttons and the table from the client area's size.
 * It runs on each resize, font change and language switch, since captions and fonts change the
 * buttons' sizes. LangIndex is the shared language state: SetLang reads it to refresh all texts,
 * and the help commands pass it on.
 */
#include "app/Unit1.h"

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
#include "app/icons.h"
#include "app/main_texts.h"
#include "app/message_boxes.h"
#include "app/safety_net_texts.h"
#include "app/string_grid_view.h"
#include "app/typical_cell_texts.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "table/columns.h"
#include "table/qt/grid_model.h"

namespace rz47 {
namespace {

// Client area at 120 ppi (without menu bar and status line).
constexpr int kClientWidth = 892;
constexpr int kClientHeight = 521;
// Design height of the status line; the bar never gets lower than its scaled value, and
// PlaceOnScreen adds any excess to the window height.
constexpr int kStatusHeight = 19;
constexpr int kMinWindowWidth = 400;

// Items start without a caption; SetLang writes every caption, so nothing shows text until it has
// run.
QAction* AddItem(QMenu* menu, const char* name, int icon) {
  QAction* action = menu->addAction(MenuIcon(icon), QString());
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setFont(FormFont(14));
  setWindowIcon(ApplicationIcon());
  // ConnectTable needs StringGrid1 and SetLang needs every item, button and dialog, so these three
  // come first. PlaceOnScreen comes last so it measures the table after SetLang has written the
  // headings.
  CreateControls();
  CreateMenus();
  CreateDialogs();
  ConnectTable();
  // FormCreate: the window always starts in Russian.
  LangIndex = 0;
  SetLang();
  PlaceOnScreen();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
  client_ = new QWidget(this);
  // Tracking on both the window and its central widget delivers mouseMoveEvent without a pressed
  // button, so the hint clears as soon as the pointer leaves the table.
  client_->setMouseTracking(true);
  setMouseTracking(true);
  setCentralWidget(client_);

  Button1 = new QPushButton(client_);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button3 = new QPushButton(client_);
  Button3->setObjectName(QStringLiteral("Button3"));

  // Column widths go into the grid data before the model wraps it and before the view receives
  // that model.
  ApplyStandardWidths(grid_);
  model_ = new GridModel(grid_, this);
  StringGrid1 = new StringGridView(client_);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->SetTypicalTexts(MeasurementTypicalTexts);
  StringGrid1->SetGridModel(model_);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  statusLabel_ = new QLabel(StatusBar1);
  StatusBar1->addWidget(statusLabel_, 1);
  // Takes the larger of the design height and what the bar's font asks for: with sizeHint 24 and
  // Scaled(19) giving 19, the bar is 24 and PlaceOnScreen adds 5 to the window.
  StatusBar1->setFixedHeight(std::max(Scaled(kStatusHeight), StatusBar1->sizeHint().height()));
  setStatusBar(StatusBar1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Menus do not inherit the window's font; changeEvent sets it again whenever the font changes.
  PopupMenu1->setFont(font());
  Delete = PopupMenu1->addAction(QString());
  Delete->setObjectName(QStringLiteral("Delete"));
  connect(Delete, &QAction::triggered, this, &TForm1::DeleteClick);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

  // The window sees F1 before the focused control.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  // Shortcut scope is the whole window, so F1 works whichever child has the focus.
  f1->setContext(Qt::WindowShortcut);
  connect(f1, &QShortcut::activated, this, &TForm1::FormKeyDownF1);

  setMinimumWidth(Scaled(kMinWindowWidth));
}

void TForm1::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  File = bar->addMenu(QString());
  File->setObjectName(QStringLiteral("File"));
  New = AddItem(File, "New", 0);
  Open = AddItem(File, "Open", 1);
  PreviousReads = AddItem(File, "PreviousReads", 1);
  Save = AddItem(File, "Save", 2);
  SaveAs = AddItem(File, "SaveAs", 2);
  SaveExel = AddItem(File, "SaveExel", 3);
  File->addSeparator()->setObjectName(QStringLiteral("N1"));
  Print = AddItem(File, "Print", 4);
  File->addSeparator()->setObjectName(QStringLiteral("N2"));
  Exit = AddItem(File, "Exit", 5);

  Edit = bar->addMenu(QString());
  Edit->setObjectName(QStringLiteral("Edit"));
  Copy1 = AddItem(Edit, "Copy1", 6);
  Copy2 = AddItem(Edit, "Copy2", 6);
  ScreenShot = AddItem(Edit, "ScreenShot", 7);
  // Adds the Statistics item with its Ctrl+T shortcut after ScreenShot.
  AddStatisticsItem(Edit);

  // Title and item texts of this menu are fixed here and SetLang never changes them, so each
  // language's name stays readable in either language.
  Language1 = bar->addMenu(QString::fromUtf8(texts::kLanguageMenu));
  Language1->setObjectName(QStringLiteral("Language1"));
  Lang0 = AddItem(Language1, "Lang0", 8);
  Lang0->setText(QString::fromUtf8(texts::kLang0));
  Lang1 = AddItem(Language1, "Lang1", 9);
  Lang1->setText(QString::fromUtf8(texts::kLang1));
  // SetLang keeps exactly one of the two items checked.
  Lang0->setCheckable(true);
  Lang1->setCheckable(true);

  Help = bar->addMenu(QString());
  Help->setObjectName(QStringLiteral("Help"));
  Contents = AddItem(Help, "Contents", 11);
  About = AddItem(Help, "About", 12);

  connect(New, &QAction::triggered, this, &TForm1::NewClick);
  connect(Open, &QAction::triggered, this, &TForm1::Action1Execute);
  connect(PreviousReads, &QAction::triggered, this, &TForm1::PreviousReadsClick);
  connect(Save, &QAction::triggered, this, &TForm1::SaveClick);
  connect(SaveAs, &QAction::triggered, this, &TForm1::SaveAsClick);
  connect(SaveExel, &QAction::triggered, this, &TForm1::SaveExelClick);
  connect(Print, &QAction::triggered, this, &TForm1::PrintClick);
  connect(Exit, &QAction::triggered, this, &TForm1::ExitClick);
  connect(Copy1, &QAction::triggered, this, &TForm1::Copy1Click);
  connect(Copy2, &QAction::triggered, this, &TForm1::Copy2Click);
  connect(ScreenShot, &QAction::triggered, this, &TForm1::ScreenShotClick);
  connect(Lang0, &QAction::triggered, this, &TForm1::Lang0Click);
  connect(Lang1, &QAction::triggered, this, &TForm1::Lang1Click);
  connect(Contents, &QAction::triggered, this, &TForm1::ContentsClick);
  connect(About, &QAction::triggered, this, &TForm1::AboutClick);
  // Menus open as windows of their own, which do not take the window's font.
  for (QMenu* menu : {File, Edit, Language1, Help}) menu->setFont(font());
}

void TForm1::CreateDialogs() {
  // Shared by the open and save-as dialogs.
  const QStringList archiveFilters{QStringLiteral("RZ-4.7 (*.rz4)"), QStringLiteral("All Files (*.*)")};
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);
  OpenDialog1->setNameFilters(archiveFilters);

  SaveDialog2 = new QFileDialog(this);
  SaveDialog2->setObjectName(QStringLiteral("SaveDialog2"));
  SaveDialog2->setOption(QFileDialog::DontUseNativeDialog);
  SaveDialog2->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog2->setNameFilters(archiveFilters);
  // A name typed without an extension gets .rz4; Arhive.rz4 stays the proposal until a save-as
  // choice replaces it.
  SaveDialog2->setDefaultSuffix(QStringLiteral("rz4"));
  SaveDialog2->selectFile(QStringLiteral("Arhive.rz4"));

  // Used with the SaveExel command; SetLang gives it that item's caption as its title.
  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
  SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
}

void TForm1::PlaceOnScreen() {
  // The designed client area lies below the menu bar and holds the status line; it
  // grows where the fonts need more (the table's columns), but not past the screen.
  const int extraStatus = StatusBar1->height() - Scaled(kStatusHeight);
  // Adds the right margin LayOut leaves, Scaled(kClientWidth - 891), which is Scaled(1).
  const int tableWidth = StringGrid1->NaturalWidth() + Scaled(kClientWidth - 891);
  // Height adds the menu bar and any excess of the status bar over its design height; a status bar
  // lower than its design value adds nothing.
  QSize size(std::max(Scaled(kClientWidth), tableWidth),
             Scaled(kClientHeight) + menuBar()->sizeHint().height() + std::max(0, extraStatus));
  const QScreen* screen = this->screen();
  // Without a screen, the available area equals the wanted size, so the size is kept and the
  // window lands at (0,0).
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
  size = size.boundedTo(available.size());
  resize(size);
  // Centres the window, e.g. available (0,0,1920,1040) and size 1000x600: centres (959,519) and
  // (499,299) give a move to (460,220).
  move(available.center() - QRect(QPoint(0, 0), size).center());
}

void TForm1::LayOut() {
  // Nothing to place before CreateControls has made the client widget.
  if (client_ == nullptr) return;
  const int width = client_->width();
  const int height = client_->height();
  // The buttons are as large as their captions need; the table starts below them.
  const int buttonHeight = std::max({Scaled(31), Button1->sizeHint().height(), Button3->sizeHint().height()});
  const int button1Width = std::max(Scaled(141), Button1->sizeHint().width());
  Button1->setGeometry(Scaled(1), 0, button1Width, buttonHeight);
  // Button3 keeps its distance to the right edge.
  const int button3Right = Scaled(kClientWidth - (716 + 174));
  const int button3Width = std::max(Scaled(174), Button3->sizeHint().width());
  // x is the width minus the right distance, Scaled(2), minus the button width; width 900 and
  // button 174 give x 724 at 1:1 scaling.
  Button3->setGeometry(width - button3Right - button3Width, 0, button3Width, buttonHeight);
  // The table follows all four edges with the designed margins.
  const int gridTop = std::max(Scaled(30), buttonHeight);
  const int gridRightMargin = Scaled(kClientWidth - 891);
  // kClientHeight - kStatusHeight - 30 - 467 = 5, so the table ends Scaled(5) above the client
  // area's bottom.
  const int gridBottomMargin = Scaled(kClientHeight - kStatusHeight - 30 - 467);
  // Clamped at 0, so a very small client area never gives a negative size.
  StringGrid1->setGeometry(0, gridTop, std::max(0, width - gridRightMargin),
                           std::max(0, height - gridTop - gridBottomMargin));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOut();
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // setFont in the constructor raises FontChange before CreateMenus has run; a null File means the
  // menus do not exist yet.
  if (event->type() != QEvent::FontChange || File == nullptr) return;
  // One font for the window and its menus, which do not take it by themselves.
  for (QMenu* menu : {File, Edit, Language1, Help, PopupMenu1}) menu->setFont(font());
  // Button hints follow the font, so the layout is redone.
  LayOut();
}

void TForm1::SetLang() {
  const int lang = LangIndex;
  qtDialogLanguage_.Apply(lang);
  // Any nonzero index checks Lang1; only 0 checks Lang0.
  Lang1->setChecked(lang != 0);
  Lang0->setChecked(lang == 0);
  UpdateTitle();
  File->setTitle(QText(texts::kFile, lang));
  New->setText(QText(texts::kNew, lang));
  Open->setText(QText(texts::kOpen, lang));
  PreviousReads->setText(QText(safety_texts::kPreviousReads, lang));
  Save->setText(QText(texts::kSave, lang));
  SaveAs->setText(QText(texts::kSaveAs, lang));
  // Each save dialog takes its menu item's caption as its title.
  SaveDialog2->setWindowTitle(QText(texts::kSaveAs, lang));
  SaveExel->setText(QText(texts::kSaveExel, lang));
  SaveDialog1->setWindowTitle(QText(texts::kSaveExel, lang));
  Print->setText(QText(texts::kPrint, lang));
  Exit->setText(QText(texts::kExit, lang));
  Edit->setTitle(QText(texts::kEdit, lang));
  Copy1->setText(QText(texts::kCopyTable, lang));
  Copy2->setText(QText(texts::kCopySelection, lang));
  ScreenShot->setText(QText(texts::kScreenShot, lang));
  SetStatisticsLang(lang);
  Help->setTitle(QText(texts::kHelp, lang));
  Contents->setText(QText(texts::kContents, lang));
  About->setText(QText(texts::kAbout, lang));
  Button1->setText(QText(texts::kReadFromDevice, lang));
  Button3->setText(QText(texts::kMaterialsSetting, lang));
  // New captions change the buttons' size hints, so the layout is redone before the table is
  // refreshed.
  LayOut();
  SetMessageButtonsLang(lang);
  // Headings are rewritten in the grid data first, then the view applies its metrics to them.
  WriteHeadings(grid_, lang);
  StringGrid1->ApplyGridMetrics();
  Delete->setText(QText(texts::kDelete, lang));
}

// Built from the document state and the language, so a language switch re-translates the title
// too.
void TForm1::UpdateTitle() { setWindowTitle(ToQString(ComposeWindowTitle(document_, LangIndex))); }

QString TForm1::StatusText() const { return statusLabel_->text(); }

void TForm1::SetStatusText(const QString& text) { statusLabel_->setText(text); }

void TForm1::Lang0Click() {
  // The index is set first because SetLang reads it.
  LangIndex = 0;
  SetLang();
}

void TForm1::Lang1Click() {
  LangIndex = 1;
  SetLang();
}

// Passes the current language to OpenHelpFile with the file name.
void TForm1::ContentsClick() { OpenHelpFile(QStringLiteral("RZ47.chm"), LangIndex); }

void TForm1::FormKeyDownF1() { OpenHelpFile(QStringLiteral("RZ60.chm"), LangIndex); }

void TForm1::AboutClick() {
  TAboutBox box(this);
  // Shown modally; the stack object is destroyed when exec returns.
  box.exec();
}

// close() runs closeEvent, whose save question can keep the window open.
void TForm1::ExitClick() { close(); }

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  // FormMouseMove: over the window's own background the hint is cleared.
  SetStatusText(QString());
  QMainWindow::mouseMoveEvent(event);
}

}  // namespace rz47
