#include "tools/materials_window.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSizeGrip>
#include <QTimer>

#include "device/device_state.h"
#include "device/link_state.h"
#include "device/session_launch.h"
#include "platform/access_texts.h"
#include "platform/atomic_file.h"
#include "platform/file_reading.h"
#include "platform/cp1251.h"
#include "platform/message_box.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "table/qt/grid_model.h"
#include "tools/accessible_names.h"
#include "tools/materials_grid_view.h"
#include "tools/tool_texts.h"
#include "tools/tool_widgets.h"

namespace rz47 {
namespace {

// Designed client width (the outer 316 less the borders); the height follows the grid.
constexpr int kClientWidth = 308;
// How often the window looks whether its worker has ended.
constexpr int kJobWatchMs = 50;

// While a closed window's worker still closes the device, its hand-overs must run.
void ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

}  // namespace

MaterialsWindow::MaterialsWindow(DeviceState& device, int lang, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      device_(device),
      lang_(lang) {
  setObjectName(QStringLiteral("materialsWindow"));
  setFont(FormFont(14));
  setSizeGripEnabled(true);

  model_ = new GridModel(grid_, this);
  model_->SetEditable(true);
  materialsGrid = new MaterialsGridView(device_.materialNames, this);
  materialsGrid->setObjectName(QStringLiteral("materialsGrid"));
  materialsGrid->SetGridModel(model_);
  materialsGrid->SetKeyPressHandler([this](char& key, GridCursor& cursor) { MaterialsGridKeyPress(key, cursor); });
  materialsGrid->SetEditTextHandler(
      [this](int col, int row, const std::string& value) { MaterialsGridSetEditText(col, row, value); });

  gauge = new ToolGauge(this);
  gauge->setObjectName(QStringLiteral("gauge"));
  gauge->setVisible(false);

  statusLabel = new StatusLabel(this);
  statusLabel->setObjectName(QStringLiteral("statusLabel"));

  writeToGaugeButton = new QPushButton(this);
  writeToGaugeButton->setObjectName(QStringLiteral("writeToGaugeButton"));
  writeToGaugeButton->setAutoDefault(false);
  connect(writeToGaugeButton, &QPushButton::clicked, this, [this] { ConfirmAndWrite(); });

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
  KeepTitleWhole(*this);
  resize(ContentSize());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

MaterialsWindow::~MaterialsWindow() {
  // The worker refers to this window's controls until it has ended.
  CancelAndWaitForJob(worker_, ProcessEvents);
  // The view and its model go before the grid data they read.
  delete materialsGrid;
  delete model_;
}

void MaterialsWindow::FormCreate() {
  setWindowTitle(QText(texts::kMaterialsCaption, lang_));
  NameTableView(*materialsGrid, windowTitle(), lang_);
  gauge->setAccessibleName(QText(access_texts::kProgress, lang_));
  if (auto* grip = findChild<QSizeGrip*>()) grip->setAccessibleName(QText(access_texts::kSizeGrip, lang_));
  grid_.SetRowCount(kMaterialsRowCount);
  gauge->setVisible(true);
  grid_.SetCell(kMaterialNumberCol, 0, Text(TextPair{"№", "№"}, lang_));
  grid_.SetCell(kMaterialNameCol, 0, Text(texts::kMaterialHeading, lang_));
  grid_.SetCell(kMaterialSpeedCol, 0, Text(texts::kSpeedHeading, lang_));
  writeToGaugeButton->setText(QText(texts::kLoadIntoDevice, lang_));
  saveToFileButton->setText(QText(texts::kSaveMaterialsToFile, lang_));
  loadFromFileButton->setText(QText(texts::kLoadMaterialsFromFile, lang_));
  materialsFileDialog->setNameFilter(QText(texts::kMaterialsFilter, lang_));
}

int MaterialsWindow::StripHeight() const {
  // Below the grid: the gauge, the status line, the file buttons and the button, with
  // the designed gaps.
  const int labelHeight = statusLabel->sizeHint().height();
  const int buttonHeight = std::max(Scaled(32), writeToGaugeButton->sizeHint().height());
  return Scaled(2 + 11 + 8) + labelHeight + Scaled(8) + 2 * buttonHeight + Scaled(1 + 2);
}

QSize MaterialsWindow::ContentSize() const {
  // Every row and column of the grid whole, and the title whole beside the title
  // bar's icon and buttons.
  const QSize grid = materialsGrid->NaturalSize();
  return {std::max({Scaled(kClientWidth), grid.width(), TitleFitWidth(*this)}), grid.height() + StripHeight()};
}

void MaterialsWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Grid and gauge follow the width; the strip below keeps to the bottom edge.
  const int w = width();
  const int h = height();
  const int gridHeight = std::max(0, h - StripHeight());
  const int buttonHeight = std::max(Scaled(32), writeToGaugeButton->sizeHint().height());
  materialsGrid->setGeometry(0, 0, w, gridHeight);
  gauge->setGeometry(0, gridHeight + Scaled(2), w - Scaled(1), Scaled(11));
  statusLabel->setGeometry(Scaled(6), gridHeight + Scaled(2 + 11 + 8), w - Scaled(12), statusLabel->sizeHint().height());
  writeToGaugeButton->setGeometry(Scaled(1), h - buttonHeight - Scaled(1), w - Scaled(3), buttonHeight);
  const int fileRow = h - 2 * buttonHeight - Scaled(3);
  const int half = (w - Scaled(3)) / 2;
  saveToFileButton->setGeometry(Scaled(1), fileRow, half, buttonHeight);
  loadFromFileButton->setGeometry(Scaled(1) + half, fileRow, w - Scaled(3) - half, buttonHeight);
}

void MaterialsWindow::MaterialsGridKeyPress(char& key, GridCursor& cursor) { key = MaterialsKeyPress(key, cursor, lang_); }

void MaterialsWindow::MaterialsGridSetEditText(int col, int row, const std::string& value) {
  if (LengthGuardTriggers(col, value)) materialsGrid->WriteCell(col, row, value);
}

bool MaterialsWindow::StartRead() {
  if (!StartJob(JobReadMaterials)) return false;
  device_.needMaterials = 0;
  // The rows are filled when the read ends; edits made before would be lost.
  materialsGrid->SetEditable(false);
  return true;
}

void MaterialsWindow::WriteToGaugeClick() {
  if (JobRunning() || !StartJob(JobWriteMaterials)) return;
  // The next archive read takes the names back from the gauge.
  device_.needMaterials = 1;
  gauge->setVisible(true);
}

void MaterialsWindow::ConfirmAndWrite() {
  if (JobRunning()) return;
  // A speed the gauge cannot hold is refused by the write itself, with the row named;
  // asking first whether to write it would only be answered by that refusal.
  const MaterialTable materials = GridMaterials();
  for (const auto& material : materials) {
    if (!ParseMaterialSpeed(material.speed)) {
      WriteToGaugeClick();
      return;
    }
  }
  const std::string question = MaterialsWriteQuestion(gaugeMaterials_, materials, lang_);
  if (ShowMessageBox(question, Text(texts::kMaterialsCaption, lang_), kMbYesNoQuestion, lang_) != kIdYes) return;
  WriteToGaugeClick();
}

MaterialTable MaterialsWindow::GridMaterials() const {
  MaterialTable table;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    table[j] = {grid_.CellString(kMaterialNameCol, kFirstMaterialRow + j),
                grid_.CellString(kMaterialSpeedCol, kFirstMaterialRow + j)};
  }
  return table;
}

bool MaterialsWindow::SaveToFile(const std::string& path) {
  std::array<std::string, kGaugeMaterialCount> numbers;
  for (int j = 0; j < kGaugeMaterialCount; ++j) numbers[j] = grid_.CellString(kMaterialNumberCol, kFirstMaterialRow + j);
  const FileResult saved = WriteFileAtomically(path, FormatMaterialsFile(GridMaterials(), numbers, lang_), lang_);
  if (!saved) {
    ShowMessageBox(Text(texts::kCannotWrite, lang_) + Utf8ToCp1251(path) + "\n" + Utf8ToCp1251(saved.message),
                   Text(texts::kWarningCaption, lang_), kMbStopOk, lang_);
  }
  return saved.ok;
}

bool MaterialsWindow::LoadFromFile(const std::string& path) {
  std::string contents;
  if (const FileResult read = ReadWholeFile(path, contents, lang_, kTextFileSizeCap); !read) {
    ShowMessageBox(Utf8ToCp1251(read.message), Text(texts::kWarningCaption, lang_), kMbStopOk, lang_);
    return false;
  }
  const auto parsed = ParseMaterialsFile(contents, lang_);
  if (const auto* error = std::get_if<MaterialsFileError>(&parsed)) {
    ShowMessageBox(error->message, Text(texts::kWarningCaption, lang_), kMbStopOk, lang_);
    return false;
  }
  const MaterialsFile& file = std::get<MaterialsFile>(parsed);
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    grid_.SetCell(kMaterialNameCol, kFirstMaterialRow + j, file.materials[j].name);
    grid_.SetCell(kMaterialSpeedCol, kFirstMaterialRow + j, file.materials[j].speed);
  }
  // The grid shows the cut names, as the gauge will get them; the file keeps the
  // whole ones, so the user is told which lines differ from it.
  if (!file.cutNames.empty()) {
    std::string message = Text(texts::kMaterialsLoadedCut, lang_);
    for (const std::string& line : DescribeCutNames(file.cutNames, lang_)) message += "\n" + line;
    ShowMessageBox(message, Text(texts::kMaterialsCaption, lang_), kMbInformationOk, lang_);
  }
  return true;
}

void MaterialsWindow::SaveToFileClick() {
  materialsFileDialog->setAcceptMode(QFileDialog::AcceptSave);
  materialsFileDialog->setFileMode(QFileDialog::AnyFile);
  if (materialsFileDialog->exec() != QDialog::Accepted || materialsFileDialog->selectedFiles().isEmpty()) return;
  SaveToFile(materialsFileDialog->selectedFiles().constFirst().toStdString());
}

void MaterialsWindow::LoadFromFileClick() {
  if (JobRunning()) return;
  materialsFileDialog->setAcceptMode(QFileDialog::AcceptOpen);
  materialsFileDialog->setFileMode(QFileDialog::ExistingFile);
  if (materialsFileDialog->exec() != QDialog::Accepted || materialsFileDialog->selectedFiles().isEmpty()) return;
  LoadFromFile(materialsFileDialog->selectedFiles().constFirst().toStdString());
}

void MaterialsWindow::SetButtonsEnabled(bool enabled) {
  writeToGaugeButton->setEnabled(enabled);
  loadFromFileButton->setEnabled(enabled);
}

bool MaterialsWindow::StartJob(LinkJobCode job) {
  // The gauge starts from 0, so the progress of an earlier job is not taken for this one's.
  gauge->setValue(0);
  JobLaunch launch;
  launch.targets = {.gauge = gauge, .statusLabel = statusLabel, .grid = &grid_};
  launch.lang = lang_;
  launch.whileWaiting = ProcessEvents;
  worker_ = StartDeviceJob(device_, job, std::move(launch));
  if (worker_ == nullptr) return false;
  job_ = job;
  jobAbandoned_ = false;
  SetButtonsEnabled(false);
  jobWatch_->start();
  return true;
}

bool MaterialsWindow::JobRunning() const { return rz47::JobRunning(worker_); }

void MaterialsWindow::WatchJob() {
  if (JobRunning()) return;
  jobWatch_->stop();
  // The worker has ended: its status and the grid are the UI thread's again. What a
  // good read found, or a good write left, is what the gauge holds now.
  if (device_.status == StatusOk) gaugeMaterials_ = GridMaterials();
  materialsGrid->SetEditable(true);
  SetButtonsEnabled(true);
  emit JobEnded();
}

void MaterialsWindow::done(int result) {
  // A read, or a write the gauge has not answered yet, is abandoned with the window
  // (the bar moves while the records are built, before anything reaches the gauge);
  // a write the gauge takes finishes, so the gauge never keeps half a table.
  const bool sending = job_ == JobWriteMaterials && device_.answered.load() != 0;
  if (JobRunning() && !sending) {
    jobAbandoned_ = true;
    CancelJob(worker_);
  }
  QDialog::done(result);
}

}  // namespace rz47
