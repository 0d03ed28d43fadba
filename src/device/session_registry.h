// One device session at a time: StartDeviceJob (device/session_launch.h) starts
// workers through StartSession, which refuses while another worker still runs; at
// program exit every worker is cancelled and joined before the windows it drives go
// away.
//
// UI thread only (the launchers, window closing, shutdown).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace rz47 {

class DeviceSession;

// Starts `worker` (created suspended, targets set) unless a session still runs;
// returns false, leaving the worker unstarted, when one does. A cancel request left
// over from the previous session is dropped first, so it cannot end this one.
bool StartSession(std::shared_ptr<DeviceSession> worker);
bool SessionRunning();
// A session runs but has been asked to end: it is only closing the device.
bool SessionClosing();
// The newest worker started, running or ended (or none).
std::shared_ptr<DeviceSession> CurrentSession();

// Asks the running session, if any, to close the device and end (its cancel flag).
void CancelSession();
// Cancels the running session and waits until it has ended. `whileWaiting` runs
// every few milliseconds meanwhile (the GUI passes a call that processes its events,
// so hand-overs the worker posted before can still run).
void CancelAndJoinSessions(const std::function<void()>& whileWaiting = {});

}  // namespace rz47
