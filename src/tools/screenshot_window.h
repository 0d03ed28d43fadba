// ScreenshotWindow: the screenshot window. "Update" starts the screen job; a 500 ms timer
// watches the window's progress gauge and, once it reads 100, draws the gauge's
// display image framed (132 x 68) in the ink and paper colours chosen at that moment,
// shows it stretched to 400 x 200, and saves it to the chosen file and/or the
// clipboard when the boxes are ticked. The file's name picks its format: PNG for
// ".png", a Windows bitmap otherwise (a name without extension gets ".bmp"); it is
// replaced atomically, and a failure is shown with the system's reason.
//
// The gauge is set to 0 when a read starts, so the 100 of an earlier read is never
// taken for the end of a new one. Closing the window while a read still waits for
// the gauge cancels it and says that the screenshot was not read. A picture that
// cannot be stored is reported once; the read ends normally all the same. The window
// must outlive its worker (JobEnded tells when it may go). GUI thread only.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "device/screen_raster.h"

class QCheckBox;
class QFileDialog;
class QLabel;
class QPushButton;
class QTimer;

namespace rz47 {

class DeviceSession;
struct DeviceState;
class ColorBox;
class StatusLabel;
class ToolGauge;

// The framed picture in two colours: ink where the raster is set, paper elsewhere.
QImage DrawScreenPicture(const ScreenRaster& raster, const QColor& ink, const QColor& paper);

class ScreenshotWindow : public QDialog {
  Q_OBJECT
 public:
  // Texts, boxes and the job in language `lang` (the window is modal: the language
  // cannot change while it is open); the job runs on `device`, the program's device
  // state, which must outlive the window.
  ScreenshotWindow(DeviceState& device, int lang, QWidget* parent = nullptr);
  ~ScreenshotWindow() override;

  // The 132 x 68 picture of the last read (blank before the first).
  const QImage& Picture() const { return picture_; }
  // The picture file name the dialog gave, with ".bmp" added when it had no
  // extension (empty until one is confirmed).
  const QString& PictureFileName() const { return pictureFileName_; }
  bool JobRunning() const;

  void FormCreate();
  void UpdateClick();
  void ReadWatchTick();
  void SaveToBmpClick();

  // Controls, by their designer names.
  QPushButton* updateButton = nullptr;
  ColorBox* inkColourBox = nullptr;
  ColorBox* paperColourBox = nullptr;
  QLabel* inkLabel = nullptr;
  QLabel* paperLabel = nullptr;
  QCheckBox* saveToBmpBox = nullptr;
  ToolGauge* gauge = nullptr;
  StatusLabel* statusLabel = nullptr;
  QTimer* readWatchTimer = nullptr;
  QCheckBox* saveToClipboardBox = nullptr;
  QFileDialog* pictureDialog = nullptr;
  QLabel* pictureView = nullptr;

 signals:
  // The window's job has ended (after its last hand-over).
  void JobEnded();

 public slots:
  void done(int result) override;

 private:
  void SavePicture(const ScreenRaster& raster, const QColor& ink, const QColor& paper);
  void CopyToClipboard();
  void WatchJob();

  QImage picture_;
  QString pictureFileName_;
  std::shared_ptr<DeviceSession> worker_;
  QTimer* jobWatch_ = nullptr;
  DeviceState& device_;
  const int lang_;
};

}  // namespace rz47
