// StartDeviceJob: the one way a program starts a device job, for the main window,
// the tool windows and rz47cli alike. It applies the one busy rule, sets the job on
// the program's DeviceState, makes the session and starts it through the registry
// (device/session_registry.h).
//
// UI thread only (in rz47cli, the thread that runs the hand-over loop).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "device/archive_decode.h"
#include "device/device_session.h"
#include "device/device_state.h"
#include "device/link_state.h"
#include "device/session_targets.h"

namespace rz47 {

struct JobLaunch {
  SessionTargets targets;
  int lang = 0;  // the language of the session's texts and boxes
  // Every record a completed archive read returned, on the UI thread, before they
  // are merged into the grid.
  std::function<void(std::span<const ArchiveRecordBytes>)> archiveDelivered;
  // Right after that merge, in the same hand-over (only with a grid among the targets).
  std::function<void()> archiveMerged;
  SessionOptions options;
  // Runs every few milliseconds while the launcher waits for a session that is only
  // closing the device (a GUI passes a call that processes its events, so the hand-
  // overs that session posted can still run).
  std::function<void()> whileWaiting;
};

// The busy rule: a session that was asked to end (its window closed, its Cancel
// pressed) is only closing the device and is waited for; a session still at work is
// left alone, the user is told the device is busy (kDeviceBusy) and null is
// returned. Otherwise `job` starts from the Connect step on `state` and the running
// session is returned. `state` and the targets must outlive the session.
std::shared_ptr<DeviceSession> StartDeviceJob(DeviceState& state, LinkJobCode job, JobLaunch launch);

// Whether `session` (as StartDeviceJob returned it) still runs.
bool JobRunning(const std::shared_ptr<DeviceSession>& session);
// Asks `session` to end if it is the one that runs now.
void CancelJob(const std::shared_ptr<DeviceSession>& session);
// Cancels `session` if it still runs and waits until it has ended, with
// `whileWaiting` run meanwhile as above.
void CancelAndWaitForJob(const std::shared_ptr<DeviceSession>& session,
                         const std::function<void()>& whileWaiting = {});

}  // namespace rz47
