#include "cli/device_job.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "cli/cli_texts.h"
#include "cli/interrupt_guard.h"
#include "cli/progress_line.h"
#include "device/device_session.h"
#include "device/handover_loop.h"
#include "device/session_launch.h"
#include "device/session_registry.h"
#include "device/session_targets.h"
#include "platform/cp1251.h"

namespace rz47::cli {
namespace {

// The worker's gauge and label on standard error as a progress bar with the status
// text after it (ProgressLine). It also keeps the last failure text, which is what the
// user is told when the job does not complete.
class ConsoleTargets : public ProgressGaugeTarget, public StatusLabelTarget {
 public:
  ConsoleTargets(const DeviceState& device, bool quiet, int timeoutSeconds, int lang)
      : device_(device), line_(quiet, ProgressLine::Style::Bar), timeoutSeconds_(timeoutSeconds), lang_(lang) {}
  ConsoleTargets(const ConsoleTargets&) = delete;
  ConsoleTargets& operator=(const ConsoleTargets&) = delete;

  void SetProgress(int percent) override { line_.Show(percent); }

  void SetGaugeVisible(bool) override {}

  void SetStatusText(const std::string& text) override {
    // Called inside a hand-over, while the worker waits: its status is stable.
    if (device_.status != StatusOk && !text.empty()) lastStatus_ = text;
    // Waiting cannot change the gauge's firmware: the job is over, not searching.
    if (device_.status == StatusOldFirmware) gaugeRefused_ = true;
    if (device_.status == StatusNoLink && device_.step == StepConnect) AnnounceWaiting();
    line_.SetLabel(Cp1251ToUtf8(text));
  }

  const std::string& LastStatus() const { return lastStatus_; }
  // The gauge answered and cannot do the job (outdated firmware).
  bool GaugeRefused() const { return gaugeRefused_; }

 private:
  // Searching may go on for the whole time-out with nothing else to show; say once
  // what the program waits for, how long, and how to stop it (also with --quiet:
  // this is a message, not progress).
  void AnnounceWaiting() {
    if (waitingAnnounced_) return;
    waitingAnnounced_ = true;
    line_.Break();
    if (timeoutSeconds_ > 0) {
      PrintLine(std::string(PickUtf8(cli_texts::kWaitingUpTo, lang_)) + std::to_string(timeoutSeconds_) +
                std::string(PickUtf8(cli_texts::kWaitingHow, lang_)));
    } else {
      PrintLine(std::string(PickUtf8(cli_texts::kWaitingNoLimit, lang_)));
    }
  }

  const DeviceState& device_;
  ProgressLine line_;
  std::string lastStatus_;
  const int timeoutSeconds_;
  const int lang_;
  bool waitingAnnounced_ = false;
  bool gaugeRefused_ = false;
};

}  // namespace

JobOutcome RunDeviceJob(const CliContext& ctx, DeviceState& device, LinkJobCode job, GridData* grid,
                        const std::function<void(std::span<const ArchiveRecordBytes>)>& archiveDelivered) {
  HandoverLoop loop;
  InterruptGuard interrupts;
  JobOutcome outcome;
  std::shared_ptr<DeviceSession> worker;
  {
    ConsoleTargets console(device, ctx.quiet, ctx.timeoutSeconds, ctx.lang);
    JobLaunch launch;
    launch.targets = {.gauge = &console, .statusLabel = &console, .grid = grid};
    launch.lang = ctx.lang;
    launch.archiveDelivered = archiveDelivered;
    worker = StartDeviceJob(device, job, std::move(launch));
    if (worker == nullptr) return outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ctx.timeoutSeconds);
    bool cancelled = false;
    loop.RunUntil([&] {
      if (!cancelled && InterruptGuard::Interrupted()) {
        outcome.interrupted = cancelled = true;
        CancelSession();
      } else if (!cancelled && ctx.timeoutSeconds > 0 && std::chrono::steady_clock::now() >= deadline) {
        outcome.timedOut = cancelled = true;
        CancelSession();
      } else if (!cancelled && console.GaugeRefused()) {
        cancelled = true;
        CancelSession();
      }
      return worker->Finished();
    });
    worker->WaitFor();
    outcome.lastStatus = console.LastStatus();
  }
  outcome.completed = worker->JobCompleted() && !outcome.timedOut && !outcome.interrupted;
  return outcome;
}

int ReportFailedJob(const CliContext& ctx, const JobOutcome& outcome) {
  if (!outcome.lastStatus.empty()) PrintError(outcome.lastStatus);
  if (outcome.interrupted) return kExitInterrupted;
  if (outcome.timedOut && outcome.lastStatus.empty()) {
    PrintLine(std::string(PickUtf8(cli_texts::kJobTimedOut, ctx.lang)) + std::to_string(ctx.timeoutSeconds) +
              std::string(PickUtf8(cli_texts::kSeconds, ctx.lang)));
  }
  return kExitDevice;
}

}  // namespace rz47::cli
