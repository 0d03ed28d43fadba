#include "tools/screenshot_window.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <cerrno>

#include "device/device_state.h"
#include "device/link_state.h"
#include "device/session_launch.h"
#include "platform/access_texts.h"
#include "platform/atomic_file.h"
#include "platform/cp1251.h"
#include "platform/message_box.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "tools/color_box.h"
#include "tools/picture_file_name.h"
#include "tools/tool_texts.h"
#include "tools/tool_widgets.h"

namespace rz47 {
namespace {

// The designed client area is 423 x 353; it is a little taller here so that the
// status line sits inside it and the user sees why a read does not finish.
constexpr int kClientWidth = 423;
constexpr int kClientHeight = 362;
constexpr int kReadPollMs = 500;
constexpr int kJobWatchMs = 50;

// While a closed window's worker still closes the device, its hand-overs must run.
void ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

RgbColor ToRgb(const QColor& color) {
  return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
          static_cast<std::uint8_t>(color.blue())};
}

template <typename Widget>
Widget* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(ScaledRect(left, top, width, height));
  return widget;
}

// The extension a name typed under `filter` gets: "png" only where the filter offers
// nothing but PNG files.
QString PictureFilterSuffix(const QString& filter) {
  const bool pngOnly = filter.contains(QStringLiteral("*.png")) && !filter.contains(QStringLiteral("*.bmp"));
  return pngOnly ? QStringLiteral("png") : QStringLiteral("bmp");
}

QByteArray EncodePng(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return picture.save(&buffer, "PNG") ? bytes : QByteArray();
}

}  // namespace

QImage DrawScreenPicture(const ScreenRaster& raster, const QColor& ink, const QColor& paper) {
  QImage image(kRasterWidth, kRasterHeight, QImage::Format_RGB32);
  const QRgb inkRgb = ink.rgb();
  const QRgb paperRgb = paper.rgb();
  for (int x = 0; x < kRasterWidth; ++x) {
    for (int y = 0; y < kRasterHeight; ++y) image.setPixel(x, y, raster.Pixel(x, y) ? inkRgb : paperRgb);
  }
  return image;
}

ScreenshotWindow::ScreenshotWindow(DeviceState& device, int lang, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      device_(device),
      lang_(lang) {
  setObjectName(QStringLiteral("screenshotWindow"));
  setFont(FormFont(14));
  setFixedSize(Scaled(kClientWidth), Scaled(kClientHeight));

  updateButton = Place<QPushButton>(this, "updateButton", 13, 232, 399, 32);
  updateButton->setAutoDefault(false);
  inkColourBox = Place<ColorBox>(this, "inkColourBox", 15, 312, 47, 22);
  paperColourBox = Place<ColorBox>(this, "paperColourBox", 240, 312, 47, 22);
  inkColourBox->SetSelected(Qt::black);
  paperColourBox->SetSelected(Qt::white);
  inkLabel = Place<QLabel>(this, "inkLabel", 69, 315, 0, 0);
  paperLabel = Place<QLabel>(this, "paperLabel", 296, 315, 0, 0);
  saveToBmpBox = Place<QCheckBox>(this, "saveToBmpBox", 14, 280, 159, 20);
  gauge = Place<ToolGauge>(this, "gauge", 12, 216, 401, 9);
  gauge->setVisible(false);
  statusLabel = Place<StatusLabel>(this, "statusLabel", 15, 340, 0, 0);
  readWatchTimer = new QTimer(this);
  readWatchTimer->setObjectName(QStringLiteral("readWatchTimer"));
  readWatchTimer->setInterval(kReadPollMs);
  saveToClipboardBox = Place<QCheckBox>(this, "saveToClipboardBox", 240, 280, 159, 21);
  pictureDialog = new QFileDialog(this);
  pictureDialog->setObjectName(QStringLiteral("pictureDialog"));
  pictureDialog->setFileMode(QFileDialog::AnyFile);  // a new name may be typed
  // The picture is written to the chosen file: a save dialog, whose own question
  // confirms replacing a file.
  pictureDialog->setAcceptMode(QFileDialog::AcceptSave);
  pictureDialog->setDefaultSuffix(QStringLiteral("bmp"));
  pictureDialog->setOption(QFileDialog::DontUseNativeDialog);
  pictureView = Place<QLabel>(this, "pictureView", 12, 8, 400, 200);
  pictureView->setScaledContents(true);

  jobWatch_ = new QTimer(this);
  jobWatch_->setInterval(kJobWatchMs);

  connect(updateButton, &QPushButton::clicked, this, [this] { UpdateClick(); });
  connect(readWatchTimer, &QTimer::timeout, this, [this] { ReadWatchTick(); });
  connect(saveToBmpBox, &QCheckBox::clicked, this, [this] { SaveToBmpClick(); });
  connect(jobWatch_, &QTimer::timeout, this, [this] { WatchJob(); });
  // A name typed without extension gets the one of the chosen filter: PNG for the PNG
  // filter, a bitmap otherwise, as the window would store it anyway.
  connect(pictureDialog, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    pictureDialog->setDefaultSuffix(PictureFilterSuffix(filter));
  });

  FormCreate();
  if (parent != nullptr) move(parent->geometry().center() - rect().center());
}

ScreenshotWindow::~ScreenshotWindow() {
  // The worker refers to this window's controls until it has ended.
  CancelAndWaitForJob(worker_, ProcessEvents);
}

void ScreenshotWindow::FormCreate() {
  picture_ = QImage(kRasterWidth, kRasterHeight, QImage::Format_RGB32);
  picture_.fill(Qt::white);
  pictureView->setPixmap(QPixmap::fromImage(picture_));
  setWindowTitle(QText(texts::kScreenshotCaption, lang_));
  pictureView->setAccessibleName(QText(texts::kGaugeScreen, lang_));
  gauge->setAccessibleName(QText(access_texts::kProgress, lang_));
  inkLabel->setBuddy(inkColourBox);
  paperLabel->setBuddy(paperColourBox);
  pictureDialog->setWindowTitle(QText(texts::kSaveBitmapTitle, lang_));
  pictureDialog->setNameFilters(QText(texts::kPictureFilters, lang_).split(QStringLiteral(";;")));
  updateButton->setText(QText(texts::kScreenshotUpdate, lang_));
  saveToBmpBox->setText(QText(texts::kSaveToBmp, lang_));
  saveToClipboardBox->setText(QText(texts::kSaveToClipboard, lang_));
  inkLabel->setText(QText(texts::kPenColour, lang_));
  paperLabel->setText(QText(texts::kBackgroundColour, lang_));
  inkColourBox->SetLang(lang_);
  paperColourBox->SetLang(lang_);
  inkLabel->adjustSize();
  paperLabel->adjustSize();
}

bool ScreenshotWindow::JobRunning() const { return rz47::JobRunning(worker_); }

void ScreenshotWindow::UpdateClick() {
  if (readWatchTimer->isActive()) return;  // a read of this window is still on its way
  gauge->setValue(0);
  JobLaunch launch;
  launch.targets = {.gauge = gauge, .statusLabel = statusLabel};
  launch.lang = lang_;
  launch.whileWaiting = ProcessEvents;
  worker_ = StartDeviceJob(device_, JobReadScreen, std::move(launch));
  if (worker_ == nullptr) return;
  jobWatch_->start();
  readWatchTimer->start();
  gauge->setVisible(true);
  updateButton->setEnabled(false);
}

void ScreenshotWindow::ReadWatchTick() {
  if (gauge->value() != 100) return;
  // The image came with the 100 %, in the same hand-over.
  const ScreenRaster raster = FramedScreenRaster(device_.screenImage);
  // The colours count as they are now; a later choice waits for the next read.
  const QColor ink = inkColourBox->Selected();
  const QColor paper = paperColourBox->Selected();
  picture_ = DrawScreenPicture(raster, ink, paper);
  pictureView->setPixmap(QPixmap::fromImage(picture_));
  // The read ends first: a failure reported below shows its box once instead of
  // being repeated by every later tick while the box is up.
  readWatchTimer->stop();
  gauge->setVisible(false);
  updateButton->setEnabled(true);
  if (saveToBmpBox->isChecked() && !pictureFileName_.isEmpty()) SavePicture(raster, ink, paper);
  if (saveToClipboardBox->isChecked()) CopyToClipboard();
}

void ScreenshotWindow::SavePicture(const ScreenRaster& raster, const QColor& ink, const QColor& paper) {
  std::string contents;
  if (PictureFormatOfName(pictureFileName_.toStdString()) == PictureFormat::Png) {
    contents = EncodePng(picture_).toStdString();
  } else {
    const std::vector<std::uint8_t> bytes = WriteBmp(raster, ToRgb(ink), ToRgb(paper));
    contents.assign(bytes.begin(), bytes.end());
  }
  // The file is replaced only once it is whole, keeping the old one's permissions.
  FileResult saved;
  if (contents.empty()) {
    // Encoding a picture this small fails only when memory runs out.
    saved = FileResult::Fail(FileErrorMessage(texts::kCannotWrite, lang_, pictureFileName_.toStdString(), ENOMEM));
  } else {
    saved = WriteFileAtomically(QFile::encodeName(pictureFileName_).toStdString(), contents, lang_);
  }
  if (!saved) {
    ShowMessageBox(Utf8ToCp1251(saved.message), Text(texts::kWarningCaption, lang_), kMbStopOk, lang_);
  }
}

void ScreenshotWindow::CopyToClipboard() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->setImage(picture_);
  const QMimeData* data = clipboard->mimeData();
  if (data == nullptr || !data->hasImage()) {
    ShowMessageBox(Text(texts::kClipboardNotSet, lang_), Text(texts::kWarningCaption, lang_), kMbStopOk, lang_);
  }
}

void ScreenshotWindow::SaveToBmpClick() {
  if (!saveToBmpBox->isChecked()) return;
  if (!pictureFileName_.isEmpty()) pictureDialog->selectFile(pictureFileName_);
  if (pictureDialog->exec() == QDialog::Accepted && !pictureDialog->selectedFiles().isEmpty()) {
    const QString chosen = pictureDialog->selectedFiles().constFirst();
    pictureFileName_ = QString::fromStdString(WithPictureExtension(chosen.toStdString()));
  }
}

void ScreenshotWindow::WatchJob() {
  if (JobRunning()) return;
  jobWatch_->stop();
  emit JobEnded();
}

void ScreenshotWindow::done(int result) {
  if (readWatchTimer->isActive()) {
    if (gauge->value() == 100) {
      ReadWatchTick();  // the read has ended; the picture is taken as the next tick would
    } else {
      CancelJob(worker_);
      readWatchTimer->stop();
      gauge->setVisible(false);
      updateButton->setEnabled(true);
      QDialog::done(result);
      ShowMessageBox(Text(texts::kScreenshotNotRead, lang_), Text(texts::kWarningCaption, lang_), kMbStopOk, lang_);
      return;
    }
  }
  QDialog::done(result);
}

}  // namespace rz47
