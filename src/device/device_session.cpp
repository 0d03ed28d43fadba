/*
 * Runs the device worker's loop and the helpers its steps share. Each pass hands the current state
 * to the UI thread, runs the step that state_.step names, and waits the retry pause when that step
 * failed and stayed where it was. Steps record their outcome in the shared DeviceState (step,
 * status, answered), and SyncProgress reads it on the UI thread to update the gauge, label and
 * caption. DeviceCall and Transferred turn link and transfer results into that status. HandOver
 * remembers what it showed, so ReportChange can skip a hand-over that would change nothing.
 */
#include "device/device_session.h"

#include <thread>

#include "device/session_texts.h"
#include "platform/message_box.h"
#include "platform/synchronize.h"
#include "platform/text_pair.h"

namespace rz47 {

DeviceSession::DeviceSession(DeviceState& state, SessionOptions options)
    : state_(state), options_(std::move(options)) {
  // With no pauseUi given, the UI thread simply sleeps through the "no data" pause.
  if (!options_.pauseUi) options_.pauseUi = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  // Time cells read "hh:mm:ss" whatever the program's long time format.
  options_.formatSettings.longTimeFormat = "hh:mm:ss";
}

DeviceSession::~DeviceSession() {
  // A worker that is still running must be told to end before it can be joined.
  if (Started() && !Finished()) RequestCancel(state_);
  WaitFor();
}

void DeviceSession::SetTargets(const SessionTargets& targets) {
  Gauge = targets.gauge;
  CaptionForm = targets.captionForm;
  StatusLabel = targets.statusLabel;
  TargetGrid = targets.grid;
}

void DeviceSession::Execute() {
  while (!Terminated()) {
    HandOver();
    const std::uint8_t step = state_.step;
    RunStep();
    // A step that moved state_.step on, or succeeded, runs again at once; for example, Connect
    // finding no gauge keeps StepConnect with a failed status and waits retryPause first.
    if (!Terminated() && state_.step == step && state_.status != StatusOk) PauseBeforeRetry();
  }
}

void DeviceSession::RunStep() {
  // A step whose purge keeps failing (an unplugged gauge) never reaches a transfer,
  // so a cancel is honoured here too, or it could never end the session.
  if (Cancelled() && state_.step != StepConnect) state_.step = StepClose;
  switch (state_.step) {
    case StepConnect: return Connect();
    case StepVersion: return ReadVersion();
    case StepParams: return ReadParams();
    case StepArchive: return ReadArchive();
    case StepMaterialsRead: return ReadMaterials();
    case StepMaterialsWrite: return WriteMaterials();
    case StepScreen: return ReadScreen();
    default: return CloseLink();
  }
}

void DeviceSession::SyncProgress() {
  if (Gauge != nullptr) {
    if (ProgressValue > 100) ProgressValue = 100;
    Gauge->SetProgress(ProgressValue);
  }
  const std::uint8_t code = state_.status;
  // A status code past the table falls back to the "no link" texts, so the lookup stays in range.
  const texts::StatusText& status = texts::kStatusTexts[code < kStatusCount ? code : std::uint8_t{StatusNoLink}];
  if (StatusLabel != nullptr) StatusLabel->SetStatusText(Text(status.label, Lang));
  // This runs inside Synchronize, so the worker waits through the pause as well.
  if (status.pauseUi) options_.pauseUi(kNoDataPause);
  if (!status.thenStepTexts) return;

  const texts::StepText& step = texts::kStepTexts[state_.step < kStepCount ? state_.step : std::uint8_t{StepClose}];
  if (step.title && CaptionForm != nullptr) CaptionForm->SetCaption(Text(*step.title, Lang));
  if (step.label && StatusLabel != nullptr) StatusLabel->SetStatusText(Text(*step.label, Lang));
  if (step.hideGauge && Gauge != nullptr) Gauge->SetGaugeVisible(false);
}

void DeviceSession::HandOver() {
  // Recorded on the worker thread before the hand-over, and compared only there.
  shown_ = Shown{ProgressValue, state_.status, state_.step};
  Synchronize([this] { SyncProgress(); });
}

void DeviceSession::Report(int progress) {
  ProgressValue = progress;
  HandOver();
}

void DeviceSession::ReportChange(int progress) {
  if (shown_ == Shown{progress, state_.status, state_.step}) return;
  Report(progress);
}

bool DeviceSession::Cancelled() const { return state_.cancel.load() != 0; }

bool DeviceSession::DeviceCall(FT_STATUS status) {
  // A failure shows only until the next call that succeeds.
  if (status != FT_OK) return false;
  state_.status = StatusOk;
  return true;
}

bool DeviceSession::Purge() {
  if (DeviceCall(FT_Purge(handle_, kPurgeBoth))) return true;
  state_.status = StatusNoLink;
  return false;
}

void DeviceSession::PauseBeforeRetry() {
  using namespace std::chrono;
  const auto until = steady_clock::now() + options_.retryPause;
  while (steady_clock::now() < until && !Cancelled() && !Terminated()) {
    // Sleeping in slices of at most 5 ms lets a cancel or terminate end the pause within about 5
    // ms.
    std::this_thread::sleep_for(std::min<steady_clock::duration>(milliseconds(5), until - steady_clock::now()));
  }
}

void DeviceSession::ShowCrcError() {
  ShowMessageBox(Text(texts::kCrcError, Lang), Text(texts::kWarningCaption, Lang), kMbStopOk, Lang);
}

// Io, Timeout and Protocol all end as "no link" with the step unchanged, so Execute pauses and
// reruns it. Cancelled moves to Close and leaves the status as it was.
bool DeviceSession::Transferred(TransferStatus status) {
  switch (status) {
    case TransferStatus::Ok:
      state_.status = StatusOk;
      state_.answered = 1;
      return true;
    case TransferStatus::Cancelled:
      state_.step = StepClose;
      return false;
    case TransferStatus::Io:
    case TransferStatus::Timeout:
    case TransferStatus::Protocol:
      break;
  }
  state_.status = StatusNoLink;
  return false;
}

}  // namespace rz47
