// The session dump: every call of the link that moves bytes or fails, with its time,
// as a versioned text file a support person can read and rz47-gauge-sim --replay
// plays back as the gauge.
//
//   rz47-link-dump 1
//   # comment lines start with '#'
//   <ms since the first call><TAB><event>[<TAB><hex bytes, blank-separated>]
//
// Events: "open", "close", "purge"; "tx" the bytes written; "rx" the bytes a read
// returned (none: the read timed out empty); "fail" a call that failed, with the
// call's name and status ("fail<TAB>read 4"). Times are milliseconds with three
// decimals.
//
// LinkRecorder wraps the installed backend and records its calls; the calls come
// from the session's worker and the dump is taken after the session has ended, but a
// lock keeps the event list whole either way.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/link/ft_api.h"

namespace rz47 {

struct LinkEvent {
  enum class Kind { Open, Close, Purge, Tx, Rx, Fail };
  double ms = 0;
  Kind kind = Kind::Open;
  std::vector<std::uint8_t> bytes;  // Tx, Rx
  std::string call;                 // Fail: "open", "write", "read", ...
  FT_STATUS status = FT_OK;         // Fail
  friend bool operator==(const LinkEvent&, const LinkEvent&) = default;
};

std::string FormatLinkDump(const std::vector<LinkEvent>& events);

// The events of a dump, or a message (UTF-8) naming the bad line.
std::variant<std::vector<LinkEvent>, std::string> ParseLinkDump(std::string_view text);

// What a recorder keeps: every call from its creation (rz47cli's --dump, one session
// per run), or only the last session (the GUI, which runs for days: each successful
// open starts the record afresh, so it holds the failed opens of a search and then
// one session from its open on).
enum class RecordingScope { Everything, LastSession };

class LinkRecorder : public LinkBackend {
 public:
  explicit LinkRecorder(std::shared_ptr<LinkBackend> inner, RecordingScope scope = RecordingScope::Everything);

  std::vector<LinkEvent> Events() const;

  FT_STATUS CreateDeviceInfoList(DWORD* numDevices) override;
  FT_STATUS GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* list, DWORD* numDevices) override;
  FT_STATUS Open(int index, FT_HANDLE* handle) override;
  FT_STATUS SetDivisor(FT_HANDLE handle, std::uint16_t divisor) override;
  FT_STATUS SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                   std::uint8_t parity) override;
  FT_STATUS SetTimeouts(FT_HANDLE handle, DWORD readTimeoutMs, DWORD writeTimeoutMs) override;
  FT_STATUS Purge(FT_HANDLE handle, DWORD mask) override;
  FT_STATUS Write(FT_HANDLE handle, const void* buffer, DWORD length, DWORD* written) override;
  FT_STATUS Read(FT_HANDLE handle, void* buffer, DWORD length, DWORD* read) override;
  FT_STATUS Close(FT_HANDLE handle) override;

 private:
  // Records `event` (stamped now) when `status` is FT_OK, else a failure of `call`.
  FT_STATUS Note(FT_STATUS status, LinkEvent event, const char* call);

  std::shared_ptr<LinkBackend> inner_;
  const RecordingScope scope_;
  mutable std::mutex mutex_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();  // guarded by mutex_
  std::vector<LinkEvent> events_;
};

}  // namespace rz47
