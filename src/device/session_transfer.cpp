// The transfer in layers: send, receive, packet, transfer. Each returns a
// TransferStatus and touches nothing but the link; the steps decide what a status
// means for the session (DeviceSession::Transferred). Worker thread only.
#include "device/device_session.h"

namespace rz47 {
namespace {

// An answer that timed out or made no sense may come right on the next attempt; a
// link that failed outright will not.
bool WorthAnotherAttempt(TransferStatus status) {
  return status == TransferStatus::Timeout || status == TransferStatus::Protocol;
}

}  // namespace

TransferStatus DeviceSession::Send(std::span<const std::uint8_t> bytes) {
  DWORD written = 0;
  const FT_STATUS status = FT_Write(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written);
  return status == FT_OK ? TransferStatus::Ok : TransferStatus::Io;
}

TransferStatus DeviceSession::Receive(std::span<std::uint8_t> bytes) {
  // Checked after the link was published (see RequestCancel): a cancel that came
  // before could not wake this read.
  if (Cancelled()) return TransferStatus::Cancelled;
  DWORD count = 0;
  if (FT_Read(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &count) != FT_OK) return TransferStatus::Io;
  // The read returns what arrived within the time-out; fewer bytes mean the gauge
  // stopped or never answered.
  return count == bytes.size() ? TransferStatus::Ok : TransferStatus::Timeout;
}

TransferStatus DeviceSession::Packet(Command command, std::uint16_t index, std::span<std::uint8_t> payload,
                                     Frame& answer, std::span<const std::uint8_t> sendAfter) {
  // Send the command frame, then the record it announces.
  const Frame frame = BuildCommandFrame(command, index);
  if (const TransferStatus sent = Send(frame); sent != TransferStatus::Ok) return sent;
  if (!sendAfter.empty()) {
    if (const TransferStatus sent = Send(sendAfter); sent != TransferStatus::Ok) return sent;
  }
  // Receive and check the answer header.
  if (const TransferStatus received = Receive(answer); received != TransferStatus::Ok) return received;
  if (!CheckAnswerHeader(answer)) return TransferStatus::Protocol;
  // Receive the payload. Its block and index are the step's to check: a damaged one
  // is reported to the user, not asked for again here.
  if (payload.empty()) return TransferStatus::Ok;
  return Receive(payload);
}

TransferStatus DeviceSession::Transfer(Command command, std::uint16_t index, std::span<std::uint8_t> payload,
                                       Frame* answerOut, std::span<const std::uint8_t> sendAfter) {
  TransferStatus status = TransferStatus::Timeout;
  for (int attempt = 1; attempt <= kAttemptsPerTransfer; ++attempt) {
    // A gauge that does not answer within the time-out leaves zeros: no valid header.
    Frame answer{};
    status = Packet(command, index, payload, answer, sendAfter);
    if (status == TransferStatus::Ok && answerOut != nullptr) *answerOut = answer;
    if (!WorthAnotherAttempt(status) || Cancelled()) break;
  }
  // A cancel wins over whatever the last attempt gave.
  return Cancelled() ? TransferStatus::Cancelled : status;
}

}  // namespace rz47
