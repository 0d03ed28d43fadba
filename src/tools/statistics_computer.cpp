/*
 * Runs statistics jobs on the worker thread, one at a time. Request stores the newest job and its
 * number under mutex_ and wakes Execute, which takes the job and computes it while checking
 * newest_ for a later request. Only results that no later request superseded reach done_.
 */
#include "tools/statistics_computer.h"

namespace rz47 {

StatisticsComputer::StatisticsComputer(Done done) : done_(std::move(done)) { Start(); }

StatisticsComputer::~StatisticsComputer() {
  {
    const std::lock_guard lock(mutex_);
    // Set under mutex_, so the predicate in Execute cannot check it just before it is set and then
    // sleep through the notify.
    Terminate();
    waiting_.reset();
  }
  wake_.notify_all();
  WaitFor();
}

std::uint64_t StatisticsComputer::Request(GridSnapshot snapshot, const FormatSettings& fs) {
  const std::uint64_t number = ++issued_;
  {
    const std::lock_guard lock(mutex_);
    waiting_ = Job{number, std::move(snapshot), fs};
    newest_.store(number, std::memory_order_release);
  }
  wake_.notify_all();
  return number;
}

void StatisticsComputer::Execute() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return Terminated() || waiting_.has_value(); });
      if (Terminated()) return;
      job = std::move(*waiting_);
      waiting_.reset();
    }
    const auto superseded = [this, &job] {
      return Terminated() || newest_.load(std::memory_order_acquire) != job.number;
    };
    std::optional<SeriesLines> lines = ComputeSeriesLines(std::move(job.snapshot), job.fs, superseded);
    if (!lines || superseded()) continue;
    completed_.fetch_add(1, std::memory_order_acq_rel);
    done_(job.number, std::make_shared<SeriesLines>(std::move(*lines)));
  }
}

}  // namespace rz47
