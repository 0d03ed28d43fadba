/*
 * Keeps the single current device session in a function-local static and answers whether it runs,
 * is closing, or may be replaced. StartSession joins the previous worker before replacing it.
 * CancelAndJoinSessions waits on its own shared_ptr copy, so the worker it waits for stays alive.
 */
#include "device/session_registry.h"

#include <thread>

#include "device/device_session.h"

namespace rz47 {
namespace {

std::shared_ptr<DeviceSession>& Current() {
  static std::shared_ptr<DeviceSession> current;
  return current;
}

}  // namespace

bool SessionRunning() {
  const auto& current = Current();
  return current != nullptr && current->Started() && !current->Finished();
}

std::shared_ptr<DeviceSession> CurrentSession() { return Current(); }

bool StartSession(std::shared_ptr<DeviceSession> worker) {
  if (worker == nullptr || SessionRunning()) return false;
  // An ended worker is joined before its pointer is dropped.
  if (Current() != nullptr) Current()->WaitFor();
  worker->State().cancel = 0;
  Current() = std::move(worker);
  Current()->Start();
  return true;
}

bool SessionClosing() { return SessionRunning() && Current()->State().cancel.load() != 0; }

void CancelSession() {
  if (SessionRunning()) RequestCancel(Current()->State());
}

void CancelAndJoinSessions(const std::function<void()>& whileWaiting) {
  const auto current = Current();
  if (current == nullptr) return;
  CancelSession();
  while (current->Started() && !current->Finished()) {
    if (whileWaiting) whileWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  current->WaitFor();
}

}  // namespace rz47
