// The thread that computes the statistics window's figures, so the window stays
// responsive on a table of a million rows. It holds at most one waiting request: a
// newer request replaces a waiting one and makes a running one give up at its next
// check, so bursts of table changes never pile up computations. Results come back
// through the `done` function, on the worker thread, only for the newest request.
// Request and the destructor: the owner's thread (the destructor abandons the work
// and joins).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/format_settings.h"
#include "platform/worker_thread.h"
#include "table/grid_snapshot.h"
#include "table/series_lines.h"

namespace rz47 {

class StatisticsComputer : private WorkerThread {
 public:
  using Done = std::function<void(std::uint64_t request, std::shared_ptr<SeriesLines> lines)>;

  explicit StatisticsComputer(Done done);
  ~StatisticsComputer() override;

  // Returns the request's number (increasing from 1).
  std::uint64_t Request(GridSnapshot snapshot, const FormatSettings& fs);
  // How many computations ran to their end (abandoned ones do not count).
  int Completed() const { return completed_.load(std::memory_order_acquire); }

 private:
  struct Job {
    std::uint64_t number = 0;
    GridSnapshot snapshot;
    FormatSettings fs;
  };

  void Execute() override;

  Done done_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> waiting_;  // under mutex_
  std::uint64_t issued_ = 0;    // owner's thread
  std::atomic<std::uint64_t> newest_{0};
  std::atomic<int> completed_{0};
};

}  // namespace rz47
