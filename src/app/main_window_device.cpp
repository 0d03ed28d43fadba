// MainWindow: reading the archive from the gauge ("Read from device").
#include <QCoreApplication>
#include <QEventLoop>

#include "app/main_window.h"
#include "app/safety_net.h"
#include "device/forms/progress_window.h"
#include "device/forms/form_targets.h"
#include "device/session_launch.h"
#include "device/session_registry.h"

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
  const int lang = language_.Index();
  auto form = std::make_unique<ProgressWindow>(device_, lang, this);
  form->hide();
  JobLaunch launch;
  launch.targets = {form->gauge, form.get(), form->statusLabel, &grid_};
  launch.lang = lang;
  launch.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
  if (safetyNet != nullptr) {
    // Every record the read returns is kept, whatever the merge into the table takes.
    launch.archiveDelivered = [net = safetyNet](std::span<const ArchiveRecordBytes> records) {
      net->ReadDelivered(records);
    };
  }
  // Refused while the device is busy: the new window goes unseen.
  if (StartDeviceJob(device_, JobReadArchive, std::move(launch)) == nullptr) return;
  if (!deviceArea_) deviceArea_.reset(new DeviceArea);
  // The previous window's worker has ended (a new one started), so it may go now.
  deviceArea_->progressForm = std::move(form);
  deviceArea_->progressForm->exec();
}

}  // namespace rz47
