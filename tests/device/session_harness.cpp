/*
 * Drives one device job on the test's thread against the fake gauge. The constructor swaps the
 * fake in as link backend and installs a message-box handler that records each box in UTF-8 and
 * answers OK; the destructor puts both previous ones back. Start launches the job with no retry
 * pause and with UI pauses recorded instead of waited out. RunUntilEnd then runs the hand-over
 * loop until the worker finishes. TargetLog turns each target call into a text event, converting
 * cp1251 texts so tests compare them with UTF-8 literals.
 */
#include "session_harness.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "device/session_launch.h"
#include "platform/cp1251.h"

namespace rz47::test {

void TargetLog::SetProgress(int percent) {
  progress.push_back(percent);
  events.push_back("progress " + std::to_string(percent));
}

void TargetLog::SetGaugeVisible(bool visible) {
  gaugeVisible = visible;
  events.push_back(std::string("visible ") + (visible ? "1" : "0"));
}

void TargetLog::SetCaption(const std::string& caption) {
  title = Cp1251ToUtf8(caption);
  events.push_back("title " + title);
}

void TargetLog::CloseForm() {
  ++closes;
  events.push_back("close");
}

void TargetLog::SetStatusText(const std::string& text) {
  label = Cp1251ToUtf8(text);
  events.push_back("label " + label);
}

bool TargetLog::Saw(const std::string& event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

SessionRun::SessionRun() {
  previousBackend_ = SetLinkBackend(gauge);
  previousBoxes_ = InstallMessageBoxHandler([this](const std::string& text, const std::string& caption,
                                                   std::uint32_t flags, int) {
    boxes.push_back({Cp1251ToUtf8(text), Cp1251ToUtf8(caption), flags});
    // kIdOk tells the session every box was confirmed.
    return kIdOk;
  });
}

SessionRun::~SessionRun() {
  // A worker still running is cancelled and the loop kept running, because the worker waits on
  // hand-overs that only the loop carries out.
  if (worker != nullptr && worker->Started() && !worker->Finished()) {
    state.cancel = 1;
    loop.RunUntil([&] { return worker->Finished(); });
  }
  if (worker != nullptr) worker->WaitFor();
  // Restored only after the worker has ended.
  InstallMessageBoxHandler(previousBoxes_);
  SetLinkBackend(previousBackend_);
}

void SessionRun::Start(LinkJobCode job, bool needMaterials) {
  SessionOptions options;
  // A zero retry pause keeps tests with many attempts fast.
  options.retryPause = std::chrono::milliseconds(0);
  options.pauseUi = [this](std::chrono::milliseconds d) { uiPauses.push_back(static_cast<long>(d.count())); };
  JobLaunch launch;
  // Progress, caption and status all go to the one log. The caption and grid targets are null when
  // withCaption or withGrid is false.
  launch.targets = {&log, withCaption ? &log : nullptr, &log, withGrid ? &grid : nullptr};
  launch.lang = lang;
  launch.options = options;
  state.needMaterials = needMaterials ? 1 : 0;
  worker = StartDeviceJob(state, job, std::move(launch));
  // StartDeviceJob returns null while another session is running.
  if (worker == nullptr) throw std::runtime_error("the device is busy with another test's session");
}

void SessionRun::RunUntilEnd(int maxCalls) {
  loop.RunUntil([&] {
    // Once the fake has taken more than maxCalls calls, the session is asked to cancel, and the
    // loop then waits for it to finish.
    if (gauge->CallCount() > static_cast<std::size_t>(maxCalls)) state.cancel = 1;
    return worker->Finished();
  });
  worker->WaitFor();
}

void SessionRun::Run(LinkJobCode job, bool needMaterials, int maxCalls) {
  Start(job, needMaterials);
  RunUntilEnd(maxCalls);
}

}  // namespace rz47::test
