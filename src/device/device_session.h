// DeviceSession: the device worker. One worker runs one session: it finds and opens
// the gauge, runs the steps of the job its DeviceState names (device/device_state.h),
// then purges and closes the device, delivers the result and ends.
//
// Threads. Execute and the steps run on the worker's own thread and call the link
// API (platform/link/ft_api.h) directly. Everything that touches a target (gauge,
// window title, label, grid, screen image) runs on the UI thread through
// Synchronize (a hand-over), and the worker waits for it: at the head of every pass
// of its loop, at every progress point and for each delivery. The only value the UI
// thread writes meanwhile is the state's cancel flag.
//
// Lifetime. Start it through StartDeviceJob (device/session_launch.h), which keeps
// one session at a time. Its state and targets must outlive it; the registry joins
// every worker before the program's windows die.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <optional>
#include <vector>

#include "device/archive_decode.h"
#include "device/device_state.h"
#include "device/session_targets.h"
#include "platform/format_settings.h"
#include "device/wire_format.h"
#include "platform/link/ft_api.h"
#include "platform/worker_thread.h"

namespace rz47 {

class GridData;

// Attempts per transfer before the step reports "no link".
constexpr int kAttemptsPerTransfer = 20;
// Close gives up after this many failed purge/close passes (an unplugged gauge fails
// them for ever); the handle is then released and the session ends.
constexpr int kCloseAttempts = 3;
// Link settings: divisor 3 = 1,000,000 baud on the 3 MHz reference; 8N1; 3 s.
constexpr std::uint16_t kBaudDivisor = 3;
constexpr std::uint8_t kWordLength8 = 8;
constexpr std::uint8_t kStopBits1 = 0;
constexpr std::uint8_t kParityNone = 0;
constexpr DWORD kLinkTimeoutMs = 3000;
constexpr DWORD kPurgeBoth = FT_PURGE_RX | FT_PURGE_TX;

struct SessionOptions {
  // A pass that failed (no gauge, no driver, no link, old firmware) waits this long
  // before its step runs again, so a search or a dead link does not keep the worker
  // and the UI thread (one hand-over per pass) busy.
  std::chrono::milliseconds retryPause{50};
  // How the UI thread pauses while it shows "no data" (a seam for tests).
  std::function<void(std::chrono::milliseconds)> pauseUi;
  // The regional settings the delivery formats with: the program's, as they were when
  // the session was made; the session never changes the program's own.
  FormatSettings formatSettings = CurrentFormatSettings();
};

// What one transfer layer reports: the bytes went and came as asked, or the link
// failed (io), the answer was short or missing (timeout), the answer made no sense
// (protocol), or the user cancelled meanwhile.
enum class TransferStatus { Ok, Io, Timeout, Protocol, Cancelled };

constexpr std::chrono::milliseconds kNoDataPause{300};

class DeviceSession : public WorkerThread {
 public:
  // Workers are always created suspended: nothing runs before Start.
  explicit DeviceSession(DeviceState& state, SessionOptions options = {});
  ~DeviceSession() override;

  void SetTargets(const SessionTargets& targets);
  DeviceState& State() const { return state_; }

  // The hand-over update; runs on the UI thread (through Synchronize).
  void SyncProgress();

  // Read after the worker has finished: the job ran to its end and delivered (not
  // cancelled, no write cut short).
  bool JobCompleted() const { return jobCompleted_; }

  // Called on the UI thread, in the delivery of a completed archive read, with every
  // record the gauge returned, before they are merged into TargetGrid (whose merge
  // skips the records it already holds).
  std::function<void(std::span<const ArchiveRecordBytes>)> ArchiveDelivered;
  // Called on the UI thread in the same delivery, right after that merge (only when
  // there is a TargetGrid): the two calls enclose the merge and nothing else.
  std::function<void()> ArchiveMerged;

  std::int32_t ProgressValue = 0;
  ProgressGaugeTarget* Gauge = nullptr;
  CaptionFormTarget* CaptionForm = nullptr;
  StatusLabelTarget* StatusLabel = nullptr;
  GridData* TargetGrid = nullptr;
  // The language of the session's texts (labels, captions, boxes, the table's names),
  // set by the launcher before Start; the language menu cannot change while a job runs.
  int Lang = 0;

 protected:
  void Execute() override;

 private:
  // Steps (session_steps_link.cpp, _archive.cpp, _materials.cpp, _screen.cpp).
  void RunStep();
  void Connect();
  void ReadVersion();
  void ReadParams();
  void ReadArchive();
  void ReadMaterials();
  void WriteMaterials();
  void ReadScreen();
  void CloseLink();
  void Deliver();
  void DeliverMaterials();

  // Helpers (device_session.cpp).
  void HandOver();
  void Report(int progress);
  // Report, skipped when the window already shows this progress, status and step: a
  // hand-over makes the worker wait for the UI thread, and 1,600 records move the
  // bar only 80 times.
  void ReportChange(int progress);
  bool Cancelled() const;
  bool DeviceCall(FT_STATUS status);
  bool Purge();
  void CloseFailedConfiguration();
  void PauseBeforeRetry();
  void ShowCrcError();
  // The step's reading of a transfer's end: true when it went through; a cancel sends
  // the session to Close, a failure shows "no link" and leaves the step to run again.
  bool Transferred(TransferStatus status);

  // The transfer in layers (session_transfer.cpp). Send writes bytes; Receive reads
  // exactly `bytes.size()` within the link's time-out; Packet is one request and its
  // answer: the command frame (then `sendAfter`, a record to write), the answer
  // header, then `payload` when one is asked for; Transfer repeats Packet, up to
  // kAttemptsPerTransfer times, while it times out or answers nonsense.
  TransferStatus Send(std::span<const std::uint8_t> bytes);
  TransferStatus Receive(std::span<std::uint8_t> bytes);
  TransferStatus Packet(Command command, std::uint16_t index, std::span<std::uint8_t> payload, Frame& answer,
                        std::span<const std::uint8_t> sendAfter);
  TransferStatus Transfer(Command command, std::uint16_t index, std::span<std::uint8_t> payload,
                          Frame* answer = nullptr, std::span<const std::uint8_t> sendAfter = {});

  DeviceState& state_;
  SessionOptions options_;
  FT_HANDLE handle_ = nullptr;
  std::vector<FT_DEVICE_LIST_INFO_NODE> nodes_;
  std::uint32_t recordCount_ = 0;
  std::vector<ArchiveRecordBytes> archiveRecords_;
  // What the last hand-over showed (worker thread only).
  struct Shown {
    std::int32_t progress;
    std::uint8_t status;
    std::uint8_t step;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  std::optional<Shown> shown_;
  int closeFailures_ = 0;
  bool jobCompleted_ = false;
};

}  // namespace rz47
