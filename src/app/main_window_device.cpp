// MainWindow: reading the archive from the gauge ("Read from device").
#include <QCoreApplication>
#include <QEventLoop>

#include "app/main_window.h"
#include "app/safety_net.h"
#include "device/bmtread_usb.h"
#include "device/forms/progress_window.h"
#include "device/forms/form_targets.h"
#include "device/link_state.h"
#include "device/session_registry.h"
#include "device/session_texts.h"
#include "platform/message_box.h"
#include "platform/text_pair.h"

namespace rz47 {

struct MainWindow::DeviceArea {
  std::unique_ptr<ProgressWindow> progressForm;
};

void MainWindow::DeviceAreaDeleter::operator()(DeviceArea* area) const { delete area; }

MainWindow::DeviceTeardown::~DeviceTeardown() {
  // Hand-overs the worker already queued still run while it is waited for.
  CancelAndJoinSessions([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

void MainWindow::ReadFromDeviceClick() {
  if (SessionRunning()) {
    ShowMessageBox(Text(texts::kDeviceBusy), Text(texts::kWarningCaption), kMbStopOk);
    return;
  }
  if (!deviceArea_) deviceArea_.reset(new DeviceArea);
  // The previous window's worker has ended (no session runs), so it may go now.
  deviceArea_->progressForm = std::make_unique<ProgressWindow>(this);
  ProgressWindow* form = deviceArea_->progressForm.get();
  form->hide();
  LinkStep = StepConnect;
  LinkJob = JobReadArchive;
  auto worker = std::make_shared<BMTreadUSB>();
  worker->SetTargets(form->gauge, form, form->statusLabel, &grid_, nullptr);
  if (safetyNet != nullptr) {
    // Every record the read returns is kept, whatever the merge into the table takes.
    worker->ArchiveDelivered = [net = safetyNet](std::span<const ArchiveRecordBytes> records) {
      net->ReadDelivered(records);
    };
  }
  if (!StartSession(worker)) return;
  form->exec();
}

}  // namespace rz47
