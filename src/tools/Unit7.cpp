#include "tools/Unit7.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include "device/bmtread_usb.h"
#include "device/link_state.h"
#include "platform/atomic_file.h"
#include "platform/cp1251.h"
#include "platform/message_box.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "table/qt/grid_model.h"
#include "tools/materials_grid_view.h"
#include "tools/tool_session.h"
#include "tools/tool_texts.h"
#include "tools/tool_widgets.h"

namespace rz47 {
namespace {

// Designed client width (the outer 316 less the borders); the height follows the grid.
constexpr int kClientWidth = 308;
// How often the window looks whether its worker has ended.
constexpr int kJobWatchMs = 50;

}  // namespace

TForm7::TForm7(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form7"));
  setFont(FormFont(14));
  setSizeGripEnabled(true);

  model_ = new GridModel(grid_, this);
  model_->SetEditable(true);
  StringGrid1 = new MaterialsGridView(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->SetGridModel(model_);
  StringGrid1->SetKeyPressHandler([this](char& key, GridCursor& cursor) { StringGrid1KeyPress(key, cursor); });
  StringGrid1->SetEditTextHandler(
      [this](int col, int row, const std::string& value) { StringGrid1SetEditText(col, row, value); });

  CGauge1 = new ToolGauge(this);
  CGauge1->setObjectName(QStringLiteral("CGauge1"));
  CGauge1->setVisible(false);

  Label1 = new StatusLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));

  Button1 = new QPushButton(this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, [this] { ConfirmAndWrite(); });

  saveToFileButton = new QPushButton(this);
  saveToFileButton->setObjectName(QStringLiteral("saveToFileButton"));
  saveToFileButton->setAutoDefault(false);
  connect(saveToFileButton, &QPushButton::clicked, this, [this] { SaveToFileClick(); });
  loadFromFileButton = new QPushButton(this);
  loadFromFileButton->setObjectName(QStringLiteral("loadFromFileButton"));
  loadFromFileButton->setAutoDefault(false);
  connect(loadFromFileButton, &QPushButton::clicked, this, [this] { LoadFromFileClick(); });
  materialsFileDialog = new QFileDialog(this);
  materialsFileDialog->setObjectName(QStringLiteral("materialsFileDialog"));
  materialsFileDialog->setDefaultSuffix(QStringLiteral("txt"));
  materialsFileDialog->setOption(QFileDialog::DontUseNativeDialog);

  jobWatch_ = new QTimer(this);
  jobWatch_->setInterval(kJobWatchMs);
  connect(jobWatch_, &QTimer::timeout, this, [this] { WatchJob(); });

  FormCreate();
  resize(ContentSize());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

TForm7::~TForm7() {
  // The worker refers to this window's controls until it has ended.
  CancelAndWaitForToolJob(worker_);
  // The view and its model go before the grid data they read.
  delete StringGrid1;
  delete model_;
}

void TForm7::FormCreate() {
  setWindowTitle(QText(texts::kMaterialsCaption));
  grid_.SetRowCount(kMaterialsRowCount);
  CGauge1->setVisible(true);
  grid_.SetCell(kMaterialNumberCol, 0, Text(TextPair{"№", "№"}));
  grid_.SetCell(kMaterialNameCol, 0, Text(texts::kMaterialHeading));
  grid_.SetCell(kMaterialSpeedCol, 0, Text(texts::kSpeedHeading));
  Button1->setText(QText(texts::kLoadIntoDevice));
  saveToFileButton->setText(QText(texts::kSaveMaterialsToFile));
  loadFromFileButton->setText(QText(texts::kLoadMaterialsFromFile));
  materialsFileDialog->setNameFilter(QText(texts::kMaterialsFilter));
}

int TForm7::StripHeight() const {
  // Below the grid: the gauge, the status line, the file buttons and the button, with
  // the designed gaps.
  const int labelHeight = Label1->sizeHint().height();
  const int buttonHeight = std::max(Scaled(32), Button1->sizeHint().height());
  return Scaled(2 + 11 + 8) + labelHeight + Scaled(8) + 2 * buttonHeight + Scaled(1 + 2);
}

QSize TForm7::ContentSize() const {
  // Every row and column of the grid whole, and a window wide enough for its title
  // beside the title bar's icon and buttons. The window manager's title font is not
  // known here: allow for one a third larger than ours, in bold.
  QFont titleFont = font();
  titleFont.setBold(true);
  titleFont.setPixelSize(titleFont.pixelSize() * 4 / 3);
  const QFontMetrics title(titleFont);
  const int titleWidth = title.horizontalAdvance(windowTitle()) + 6 * title.height();
  const QSize grid = StringGrid1->NaturalSize();
  return {std::max({Scaled(kClientWidth), grid.width(), titleWidth}), grid.height() + StripHeight()};
}

void TForm7::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Grid and gauge follow the width; the strip below keeps to the bottom edge.
  const int w = width();
  const int h = height();
  const int gridHeight = std::max(0, h - StripHeight());
  const int buttonHeight = std::max(Scaled(32), Button1->sizeHint().height());
  StringGrid1->setGeometry(0, 0, w, gridHeight);
  CGauge1->setGeometry(0, gridHeight + Scaled(2), w - Scaled(1), Scaled(11));
  Label1->setGeometry(Scaled(6), gridHeight + Scaled(2 + 11 + 8), w - Scaled(12), Label1->sizeHint().height());
  Button1->setGeometry(Scaled(1), h - buttonHeight - Scaled(1), w - Scaled(3), buttonHeight);
  const int fileRow = h - 2 * buttonHeight - Scaled(3);
  const int half = (w - Scaled(3)) / 2;
  saveToFileButton->setGeometry(Scaled(1), fileRow, half, buttonHeight);
  loadFromFileButton->setGeometry(Scaled(1) + half, fileRow, w - Scaled(3) - half, buttonHeight);
}

void TForm7::StringGrid1KeyPress(char& key, GridCursor& cursor) { key = MaterialsKeyPress(key, cursor); }

void TForm7::StringGrid1SetEditText(int col, int row, const std::string& value) {
  if (LengthGuardTriggers(col, value)) StringGrid1->WriteCell(col, row, value);
}

bool TForm7::StartRead() {
  if (!StartJob(JobReadMaterials)) return false;
  NeedMaterials = 0;
  // The rows are filled when the read ends; edits made before would be lost.
  StringGrid1->SetEditable(false);
  return true;
}

void TForm7::Button1Click() {
  if (JobRunning() || !StartJob(JobWriteMaterials)) return;
  // The next archive read takes the names back from the gauge.
  NeedMaterials = 1;
  CGauge1->setVisible(true);
}

void TForm7::ConfirmAndWrite() {
  if (JobRunning()) return;
  const std::string question = MaterialsWriteQuestion(gaugeMaterials_, GridMaterials());
  if (ShowMessageBox(question, Text(texts::kMaterialsCaption), kMbYesNoQuestion) != kIdYes) return;
  Button1Click();
}

MaterialTable TForm7::GridMaterials() const {
  MaterialTable table;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    table[j] = {grid_.CellString(kMaterialNameCol, kFirstMaterialRow + j),
                grid_.CellString(kMaterialSpeedCol, kFirstMaterialRow + j)};
  }
  return table;
}

bool TForm7::SaveToFile(const std::string& path) {
  std::array<std::string, kGaugeMaterialCount> numbers;
  for (int j = 0; j < kGaugeMaterialCount; ++j) numbers[j] = grid_.CellString(kMaterialNumberCol, kFirstMaterialRow + j);
  const FileResult saved = WriteFileAtomically(path, FormatMaterialsFile(GridMaterials(), numbers));
  if (!saved) {
    ShowMessageBox(Text(texts::kMaterialsNotWritten) + Utf8ToCp1251(path) + "\n" + Utf8ToCp1251(saved.message),
                   Text(texts::kWarningCaption), kMbStopOk);
  }
  return saved.ok;
}

bool TForm7::LoadFromFile(const std::string& path) {
  std::string contents;
  if (const FileResult read = ReadWholeFile(path, contents); !read) {
    ShowMessageBox(Utf8ToCp1251(read.message), Text(texts::kWarningCaption), kMbStopOk);
    return false;
  }
  const auto parsed = ParseMaterialsFile(contents);
  if (const auto* error = std::get_if<MaterialsFileError>(&parsed)) {
    ShowMessageBox(error->message, Text(texts::kWarningCaption), kMbStopOk);
    return false;
  }
  const MaterialTable& table = std::get<MaterialTable>(parsed);
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    grid_.SetCell(kMaterialNameCol, kFirstMaterialRow + j, table[j].name);
    grid_.SetCell(kMaterialSpeedCol, kFirstMaterialRow + j, table[j].speed);
  }
  return true;
}

void TForm7::SaveToFileClick() {
  materialsFileDialog->setAcceptMode(QFileDialog::AcceptSave);
  materialsFileDialog->setFileMode(QFileDialog::AnyFile);
  if (materialsFileDialog->exec() != QDialog::Accepted || materialsFileDialog->selectedFiles().isEmpty()) return;
  SaveToFile(materialsFileDialog->selectedFiles().constFirst().toStdString());
}

void TForm7::LoadFromFileClick() {
  if (JobRunning()) return;
  materialsFileDialog->setAcceptMode(QFileDialog::AcceptOpen);
  materialsFileDialog->setFileMode(QFileDialog::ExistingFile);
  if (materialsFileDialog->exec() != QDialog::Accepted || materialsFileDialog->selectedFiles().isEmpty()) return;
  LoadFromFile(materialsFileDialog->selectedFiles().constFirst().toStdString());
}

void TForm7::SetButtonsEnabled(bool enabled) {
  Button1->setEnabled(enabled);
  loadFromFileButton->setEnabled(enabled);
}

bool TForm7::StartJob(std::uint8_t job) {
  // The gauge starts from 0, so the progress of an earlier job is not taken for this one's.
  CGauge1->setValue(0);
  worker_ = StartToolJob(job, {CGauge1, Label1, &grid_, nullptr});
  if (worker_ == nullptr) return false;
  job_ = job;
  SetButtonsEnabled(false);
  jobWatch_->start();
  return true;
}

bool TForm7::JobRunning() const { return rz47::JobRunning(worker_); }

void TForm7::WatchJob() {
  if (JobRunning()) return;
  jobWatch_->stop();
  // The worker has ended: its status and the grid are the UI thread's again. What a
  // good read found, or a good write left, is what the gauge holds now.
  if (LinkStatus == StatusOk) gaugeMaterials_ = GridMaterials();
  StringGrid1->SetEditable(true);
  SetButtonsEnabled(true);
  emit JobEnded();
}

void TForm7::done(int result) {
  // A read or a write still waiting for the gauge is abandoned with the window; a
  // write that already sends records finishes, so the gauge never keeps half a table.
  const bool sending = job_ == JobWriteMaterials && CGauge1->value() > 0;
  if (JobRunning() && !sending) CancelToolJob(worker_);
  QDialog::done(result);
}

}  // namespace rz47
