// MainWindow: reading the archive from the gauge ("Read from device").
#include <QCoreApplication>
#include <QEventLoop>
#include <optional>
#include <vector>

#include "app/main_window.h"
#include "app/read_options.h"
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
  ReadAddition addition = ReadAddition::NewRecordsOnly;
  if (!ChooseReadAddition(addition)) return;
  // The plain read merges into the table as it delivers; a read to review or to add
  // whole is held back and added once the session has ended.
  const bool holdBack = reviewBeforeAddingAction->isChecked() || addition == ReadAddition::AllRecords;
  auto heldBack = std::make_shared<std::optional<std::vector<ArchiveRecordBytes>>>();
  auto form = std::make_unique<ProgressWindow>(device_, lang, this);
  form->hide();
  JobLaunch launch;
  launch.targets = {form->gauge, form.get(), form->statusLabel, holdBack ? nullptr : &grid_};
  launch.lang = lang;
  launch.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
  launch.archiveDelivered = [net = safetyNet, heldBack, holdBack](std::span<const ArchiveRecordBytes> records) {
    // Every record the read returns is kept, whatever the merge into the table takes.
    if (net != nullptr) net->ReadDelivered(records);
    if (holdBack) heldBack->emplace(records.begin(), records.end());
  };
  // Refused while the device is busy: the new window goes unseen.
  if (StartDeviceJob(device_, JobReadArchive, std::move(launch)) == nullptr) return;
  if (!deviceArea_) deviceArea_.reset(new DeviceArea);
  // The previous window's worker has ended (a new one started), so it may go now.
  deviceArea_->progressForm = std::move(form);
  deviceArea_->progressForm->exec();
  if (*heldBack) AddHeldBackRead(**heldBack, addition);
}

}  // namespace rz47
