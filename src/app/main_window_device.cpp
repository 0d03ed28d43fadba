// MainWindow: reading the archive from the gauge ("Read from device").
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QStatusBar>
#include <optional>
#include <vector>

#include "app/job_note_texts.h"
#include "app/main_window.h"
#include "app/read_options.h"
#include "app/running_job_note.h"
#include "app/safety_net.h"
#include "app/table_history.h"
#include "device/forms/progress_window.h"
#include "device/forms/form_targets.h"
#include "device/session_launch.h"
#include "device/session_registry.h"

namespace rz47 {

using HeldBackRead = std::optional<std::vector<ArchiveRecordBytes>>;

// A plain read's merge into the table, recorded for Undo: the table before it, then
// the rows it added.
struct MergeInProgress {
  TableWindowState before;
  std::unique_ptr<AddedRowsEdit> added;
};

struct MainWindow::DeviceArea {
  // The newest read: its window (kept until the next read starts), its session, and
  // what it holds back from the table until it ends.
  std::unique_ptr<ProgressWindow> progressForm;
  std::shared_ptr<DeviceSession> job;
  std::shared_ptr<HeldBackRead> heldBack;
  ReadAddition addition = ReadAddition::NewRecordsOnly;
  QPointer<RunningJobNote> note;

  bool ReadRunning() const { return JobRunning(job); }

  RunningJobNote& Note(MainWindow& form) {
    if (note == nullptr) {
      note = new RunningJobNote(form.Language(), form.statusLine);
      form.statusLine->addPermanentWidget(note);
    }
    return *note;
  }

  // Shows the read's window until the read ends or the window is closed; a read that
  // goes on with its window closed is followed by the status-bar note.
  void ShowRead(MainWindow& form) {
    if (note != nullptr) note->Stop();
    // A read that ended just now has closed its window for good.
    if (!progressForm->ClosedByWorker()) progressForm->exec();
    // A read asked to end (Cancel, or its window closed before the gauge answered)
    // is only closing the device, and one that closed its window has delivered:
    // nothing goes on to note.
    if (!ReadRunning() || progressForm->CancelAsked() || progressForm->ClosedByWorker()) return EndRead(form);
    Note(form).Follow(
        job, job_note_texts::kReadingContinues, [this, &form] { ShowRead(form); }, [this, &form] { EndRead(form); });
  }

  void EndRead(MainWindow& form) {
    job.reset();
    const std::shared_ptr<HeldBackRead> records = std::move(heldBack);
    if (records != nullptr && *records) form.AddHeldBackRead(**records, addition);
  }
};

void MainWindow::DeviceAreaDeleter::operator()(DeviceArea* area) const { delete area; }

RunningJobNote& MainWindow::JobNote() {
  if (!deviceArea_) deviceArea_.reset(new DeviceArea);
  return deviceArea_->Note(*this);
}

MainWindow::DeviceTeardown::~DeviceTeardown() {
  // Hand-overs the worker already queued still run while it is waited for.
  CancelAndJoinSessions([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

void MainWindow::ReadFromDeviceClick() {
  // A read that goes on with its window closed is shown again, not refused as busy.
  if (deviceArea_ && deviceArea_->ReadRunning()) {
    deviceArea_->ShowRead(*this);
    return;
  }
  const int lang = language_.Index();
  ReadAddition addition = ReadAddition::NewRecordsOnly;
  if (!ChooseReadAddition(addition)) return;
  // The plain read merges into the table as it delivers; a read to review or to add
  // whole is held back and added once the session has ended.
  const bool holdBack = reviewBeforeAddingAction->isChecked() || addition == ReadAddition::AllRecords;
  auto heldBack = std::make_shared<HeldBackRead>();
  auto form = std::make_unique<ProgressWindow>(device_, lang, this);
  form->hide();
  JobLaunch launch;
  launch.targets = {form->gauge, form.get(), form->statusLabel, holdBack ? nullptr : &grid_};
  launch.lang = lang;
  launch.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
  auto merge = std::make_shared<MergeInProgress>();
  launch.archiveDelivered = [this, net = safetyNet, heldBack, holdBack, merge](std::span<const ArchiveRecordBytes> records) {
    // Every record the read returns is kept, whatever the merge into the table takes.
    if (net != nullptr) net->ReadDelivered(records);
    if (holdBack) heldBack->emplace(records.begin(), records.end());
    else *merge = {CaptureTableWindow(), std::make_unique<AddedRowsEdit>(grid_)};
  };
  launch.archiveMerged = [this, merge] {
    if (merge->added != nullptr && merge->added->Finish(grid_)) {
      history_->Record(TableChange::AddRead, std::move(merge->added), merge->before);
    }
    merge->added.reset();
  };
  // Refused while the device is busy: the new window goes unseen.
  auto job = StartDeviceJob(device_, JobReadArchive, std::move(launch));
  if (job == nullptr) return;
  if (!deviceArea_) deviceArea_.reset(new DeviceArea);
  DeviceArea& area = *deviceArea_;
  // The previous window's worker has ended (a new one started), so it may go now.
  area.progressForm = std::move(form);
  area.job = std::move(job);
  area.heldBack = std::move(heldBack);
  area.addition = addition;
  area.ShowRead(*this);
}

}  // namespace rz47
