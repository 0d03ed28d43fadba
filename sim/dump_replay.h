// The gauge's side of a session dump (platform/link/link_dump.h), played back: each
// time the program has sent the bytes the dump's next "tx" holds, the bytes of the
// "rx" events up to the following "tx" go back. A read that came back empty in the
// dump (silence) sends nothing, so the program waits just as it did; a failed read or
// write in the dump hangs the port up, as the unplugged gauge did. Bytes that differ
// from the dump get no answer. Not thread-safe: the owner serialises calls.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/link/link_dump.h"

namespace rz47::sim {

class DumpReplay {
 public:
  explicit DumpReplay(std::vector<LinkEvent> events);

  std::vector<std::uint8_t> Receive(std::span<const std::uint8_t> bytes);
  bool Unplugged() const { return unplugged_; }
  // Every event of the dump has been played.
  bool Done() const { return next_ >= events_.size(); }

 private:
  // Steps over events the gauge has no part in (open, close, purge, failed opens).
  void SkipQuiet();

  std::vector<LinkEvent> events_;
  std::size_t next_ = 0;
  std::vector<std::uint8_t> pending_;  // received, not yet matched
  bool unplugged_ = false;
};

}  // namespace rz47::sim
