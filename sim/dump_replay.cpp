#include "sim/dump_replay.h"

#include <algorithm>

namespace rz47::sim {
namespace {

bool CutTheLink(const LinkEvent& event) {
  return event.kind == LinkEvent::Kind::Fail && (event.call == "read" || event.call == "write");
}

}  // namespace

DumpReplay::DumpReplay(std::vector<LinkEvent> events) : events_(std::move(events)) {}

void DumpReplay::SkipQuiet() {
  while (next_ < events_.size()) {
    const LinkEvent& event = events_[next_];
    if (CutTheLink(event)) {
      unplugged_ = true;
      return;
    }
    if (event.kind == LinkEvent::Kind::Tx || event.kind == LinkEvent::Kind::Rx) return;
    ++next_;
  }
}

std::vector<std::uint8_t> DumpReplay::Receive(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> answer;
  if (unplugged_) return answer;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  while (true) {
    SkipQuiet();
    if (unplugged_ || Done()) return answer;
    const LinkEvent& event = events_[next_];
    if (event.kind == LinkEvent::Kind::Rx) {
      // What the gauge sent before the program's next bytes.
      answer.insert(answer.end(), event.bytes.begin(), event.bytes.end());
      ++next_;
      continue;
    }
    const std::vector<std::uint8_t>& sent = event.bytes;
    if (pending_.size() < sent.size()) return answer;
    if (!std::equal(sent.begin(), sent.end(), pending_.begin())) {
      // Not what the program sent in the dump: drop one byte and look again, as the
      // gauge resynchronises on noise.
      pending_.erase(pending_.begin());
      continue;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent.size()));
    ++next_;
  }
}

}  // namespace rz47::sim
