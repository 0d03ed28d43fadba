/*
 * Starts, watches and cancels the device jobs of the tool windows, one session at a time through
 * the shared session registry. ClaimDevice must succeed before a job starts; it sets the shared
 * link step and job, then hands the worker to StartSession.
 */
#include "tools/tool_session.h"

#include <QCoreApplication>

#include "device/bmtread_usb.h"
#include "device/link_state.h"
#include "device/session_registry.h"
#include "platform/message_box.h"
#include "platform/text_pair.h"
#include "tools/tool_texts.h"

namespace rz47 {
namespace {

// Handles pending events for at most 5 ms per call, so the GUI keeps responding while sessions are
// joined.
void ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

}  // namespace

bool ClaimDevice() {
  if (!SessionRunning()) return true;
  // A pending cancel means the running session is ending: wait for it, then claim only if none
  // remains.
  if (LinkCancel.load() != 0) {
    CancelAndJoinSessions(ProcessEvents);
    if (!SessionRunning()) return true;
  }
  ShowMessageBox(Text(texts::kDeviceBusy), Text(texts::kWarningCaption), kMbStopOk);
  return false;
}

std::shared_ptr<BMTreadUSB> StartToolJob(std::uint8_t job, const JobTargets& targets) {
  if (!ClaimDevice()) return nullptr;
  LinkStep = StepConnect;
  LinkJob = job;
  auto worker = std::make_shared<BMTreadUSB>();
  worker->SetTargets(targets.gauge, nullptr, targets.statusLabel, targets.grid, targets.imageBuffer);
  if (!StartSession(worker)) return nullptr;
  return worker;
}

bool JobRunning(const std::shared_ptr<BMTreadUSB>& worker) {
  return worker != nullptr && worker->Started() && !worker->Finished();
}

void CancelToolJob(const std::shared_ptr<BMTreadUSB>& worker) {
  // Only the registry's current session is cancelled, so an ended job never cancels a newer one.
  if (JobRunning(worker) && CurrentSession() == worker) CancelSession();
}

void CancelAndWaitForToolJob(const std::shared_ptr<BMTreadUSB>& worker) {
  // Only the current session can still run: a newer one starts only after it ended.
  if (JobRunning(worker) && CurrentSession() == worker) CancelAndJoinSessions(ProcessEvents);
}

}  // namespace rz47
