/*
 * Runs a subclass's Execute on a std::thread, keeps any escaping exception as text, and joins on
 * WaitFor or destruction.
 */
#include "platform/worker_thread.h"

#include <pthread.h>
#include <sched.h>

#include <exception>

namespace rz47 {

ThreadPriority CurrentThreadPriority() {
  int policy = SCHED_OTHER;
  sched_param param{};
  pthread_getschedparam(pthread_self(), &policy, &param);
  return policy == SCHED_IDLE ? ThreadPriority::Idle : ThreadPriority::Normal;
}

WorkerThread::~WorkerThread() { WaitFor(); }

void WorkerThread::Start() {
  if (started_) return;
  started_ = true;
  thread_ = std::thread([this] { Run(); });
}

void WorkerThread::WaitFor() {
  // Joining from the worker thread itself is skipped, since std::thread::join would throw there.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void WorkerThread::Run() {
  try {
    Execute();
  } catch (const std::exception& e) {
    escapedError_ = e.what();
  } catch (...) {
    escapedError_ = "unknown error";
  }
  // The release store pairs with Finished's acquire load, so a reader who sees true also sees
  // escapedError_.
  finished_.store(true, std::memory_order_release);
}

}  // namespace rz47
