#include "device/session_launch.h"

#include "device/session_registry.h"
#include "device/session_texts.h"
#include "platform/format_settings.h"
#include "platform/message_box.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

// From the first device session of a run on, the program's times read "hh:mm:ss"
// (the report title's among them), as the table's Time cells do.
void UseSessionTimeFormat() {
  FormatSettings settings = CurrentFormatSettings();
  if (settings.longTimeFormat == "hh:mm:ss") return;
  settings.longTimeFormat = "hh:mm:ss";
  SetFormatSettings(settings);
}

}  // namespace

std::shared_ptr<DeviceSession> StartDeviceJob(DeviceState& state, LinkJobCode job, JobLaunch launch) {
  if (SessionClosing()) CancelAndJoinSessions(launch.whileWaiting);
  if (SessionRunning()) {
    ShowMessageBox(Text(texts::kDeviceBusy, launch.lang), Text(texts::kWarningCaption, launch.lang), kMbStopOk,
                   launch.lang);
    return nullptr;
  }
  UseSessionTimeFormat();
  state.step = StepConnect;
  state.job = job;
  state.answered = 0;
  auto session = std::make_shared<DeviceSession>(state, std::move(launch.options));
  session->SetTargets(launch.targets);
  session->Lang = launch.lang;
  session->ArchiveDelivered = std::move(launch.archiveDelivered);
  session->ArchiveMerged = std::move(launch.archiveMerged);
  if (!StartSession(session)) return nullptr;
  return session;
}

bool JobRunning(const std::shared_ptr<DeviceSession>& session) {
  return session != nullptr && session->Started() && !session->Finished();
}

void CancelJob(const std::shared_ptr<DeviceSession>& session) {
  if (JobRunning(session) && CurrentSession() == session) CancelSession();
}

void CancelAndWaitForJob(const std::shared_ptr<DeviceSession>& session, const std::function<void()>& whileWaiting) {
  // Only the current session can still run: a newer one starts only after it ended.
  if (JobRunning(session) && CurrentSession() == session) CancelAndJoinSessions(whileWaiting);
}

}  // namespace rz47
