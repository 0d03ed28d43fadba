/*
 * Turns recorded link events into a versioned, tab-separated text dump and back, and records them
 * through LinkRecorder, which wraps another backend. FormatLinkDump writes the magic line, a
 * comment header, then one line per event. ParseLinkDump requires the magic as the first line,
 * skips blank and '#' lines and hands each remaining line to ParseEvent. LinkRecorder forwards
 * every call to inner_. Open, purge, write, read and close results also pass through Note, which
 * stamps and stores them under mutex_.
 */
#include "platform/link/link_dump.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rz47 {
namespace {

// Must match the first line exactly, after a trailing '\r' is dropped.
constexpr std::string_view kMagic = "rz47-link-dump 1";

struct KindName {
  LinkEvent::Kind kind;
  std::string_view name;
};
// One table serves both directions. A kind missing here formats as "?", and ParseEvent then
// rejects that line.
constexpr KindName kKindNames[] = {
    {LinkEvent::Kind::Open, "open"}, {LinkEvent::Kind::Close, "close"}, {LinkEvent::Kind::Purge, "purge"},
    {LinkEvent::Kind::Tx, "tx"},     {LinkEvent::Kind::Rx, "rx"},       {LinkEvent::Kind::Fail, "fail"},
};

std::string NotADump() {
  std::string message = "line 1: not a dump of version 1 (\"";
  message += kMagic;
  message += "\" expected)";
  return message;
}

std::string_view NameOf(LinkEvent::Kind kind) {
  for (const KindName& k : kKindNames) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

// {0x0A, 0xFF} gives "0A FF"; no bytes give an empty string. pair holds a blank, two digits and
// the terminator.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char pair[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", bytes[i]);
    text += pair;
  }
  return text;
}

// Each blank-separated word must be exactly two hex digits: "0A FF" passes, "A" or "0AF" fails.
// Empty text is valid and adds no bytes.
bool ParseHex(std::string_view text, std::vector<std::uint8_t>& bytes) {
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(word.c_str(), &end, 16);
    if (word.size() != 2 || end != word.c_str() + 2) return false;
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return true;
}

// Splits at every tab and keeps empty fields: "1\trx\t" gives {"1", "rx", ""}. A line without a
// tab is one field.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// One event line, or false.
bool ParseEvent(std::string_view line, LinkEvent& event) {
  const std::vector<std::string_view> fields = Fields(line);
  // The time and kind fields are required, and at most one data field may follow.
  if (fields.size() < 2 || fields.size() > 3) return false;
  const std::string ms(fields[0]);
  char* end = nullptr;
  event.ms = std::strtod(ms.c_str(), &end);
  // The whole field must be a number, so "1.5x" or an empty field is rejected.
  if (ms.empty() || end != ms.c_str() + ms.size()) return false;
  const KindName* kind = nullptr;
  for (const KindName& k : kKindNames) {
    if (k.name == fields[1]) kind = &k;
  }
  if (kind == nullptr) return false;
  event.kind = kind->kind;
  const std::string_view data = fields.size() == 3 ? fields[2] : std::string_view{};
  switch (event.kind) {
    case LinkEvent::Kind::Tx:
    // An rx or tx line without data is valid: a read that timed out empty.
    case LinkEvent::Kind::Rx: return ParseHex(data, event.bytes);
    case LinkEvent::Kind::Fail: {
      // The last blank splits name from status, so "read 4" gives call "read" and status 4. A
      // blank at position 0 means no call name, which is rejected.
      const std::size_t blank = data.rfind(' ');
      if (blank == std::string_view::npos || blank == 0) return false;
      event.call = std::string(data.substr(0, blank));
      const std::string status(data.substr(blank + 1));
      event.status = static_cast<FT_STATUS>(std::strtoul(status.c_str(), &end, 10));
      return !status.empty() && end == status.c_str() + status.size();
    }
    // Open, close and purge take no data; a third field is accepted only when empty.
    default: return data.empty();
  }
}

}  // namespace

// Times are written with three decimals, so 1.23456 ms is written as "1.235", and parsing the dump
// yields that rounded value.
std::string FormatLinkDump(const std::vector<LinkEvent>& events) {
  std::string text(kMagic);
  text += "\n# ms\tevent\tbytes (hex) or failed call and status\n";
  char ms[32];
  for (const LinkEvent& event : events) {
    std::snprintf(ms, sizeof ms, "%.3f", event.ms);
    text += ms;
    text += '\t';
    text += NameOf(event.kind);
    // Only tx and rx lines carry bytes, and only fail lines carry the call and status; other
    // fields of an event are not written.
    if (event.kind == LinkEvent::Kind::Tx || event.kind == LinkEvent::Kind::Rx) {
      text += '\t';
      text += Hex(event.bytes);
    }
    if (event.kind == LinkEvent::Kind::Fail) {
      text += '\t';
      text += event.call;
      text += ' ';
      text += std::to_string(event.status);
    }
    text += '\n';
  }
  return text;
}

// Lines end at '\n', with an optional '\r' before it. number counts every line, the magic and
// comments included, so error messages name the line as it appears in the file.
std::variant<std::vector<LinkEvent>, std::string> ParseLinkDump(std::string_view text) {
  std::vector<LinkEvent> events;
  int number = 0;
  bool sawMagic = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still read.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!sawMagic) {
      // The magic must be the very first line; a leading comment or blank line fails here.
      if (line != kMagic) return NotADump();
      sawMagic = true;
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    LinkEvent event;
    if (!ParseEvent(line, event)) return "line " + std::to_string(number) + ": not an event";
    events.push_back(std::move(event));
  }
  // Reached for empty text, which has no first line.
  if (!sawMagic) return NotADump();
  return events;
}

// start_ is set at construction, so with Everything the times count from the recorder's creation.
LinkRecorder::LinkRecorder(std::shared_ptr<LinkBackend> inner, RecordingScope scope)
    : inner_(std::move(inner)), scope_(scope) {}

// Returns a copy taken under the lock, so the caller can use it while recording goes on.
std::vector<LinkEvent> LinkRecorder::Events() const {
  const std::lock_guard lock(mutex_);
  return events_;
}

// With LastSession, a successful open clears the record and restarts the clock, so that open is
// stamped 0 ms; failed opens do not reset. A failure replaces the event with a Fail carrying the
// call name and status, and drops any bytes.
FT_STATUS LinkRecorder::Note(FT_STATUS status, LinkEvent event, const char* call) {
  // The time is read before the lock is taken, so waiting for the lock adds nothing to the stamp.
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard lock(mutex_);
  if (scope_ == RecordingScope::LastSession && event.kind == LinkEvent::Kind::Open && status == FT_OK) {
    events_.clear();
    start_ = now;
  }
  event.ms = std::chrono::duration<double, std::milli>(now - start_).count();
  if (status != FT_OK) {
    event.kind = LinkEvent::Kind::Fail;
    event.bytes.clear();
    event.call = call;
    event.status = status;
  }
  events_.push_back(std::move(event));
  return status;
}

// Listing, divisor, format and timeout calls are forwarded without being recorded.
FT_STATUS LinkRecorder::CreateDeviceInfoList(DWORD* numDevices) { return inner_->CreateDeviceInfoList(numDevices); }

FT_STATUS LinkRecorder::GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* list, DWORD* numDevices) {
  return inner_->GetDeviceInfoList(list, numDevices);
}

FT_STATUS LinkRecorder::Open(int index, FT_HANDLE* handle) {
  return Note(inner_->Open(index, handle), {.kind = LinkEvent::Kind::Open}, "open");
}

FT_STATUS LinkRecorder::SetDivisor(FT_HANDLE handle, std::uint16_t divisor) {
  return inner_->SetDivisor(handle, divisor);
}

FT_STATUS LinkRecorder::SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                               std::uint8_t parity) {
  return inner_->SetDataCharacteristics(handle, wordLength, stopBits, parity);
}

FT_STATUS LinkRecorder::SetTimeouts(FT_HANDLE handle, DWORD readTimeoutMs, DWORD writeTimeoutMs) {
  return inner_->SetTimeouts(handle, readTimeoutMs, writeTimeoutMs);
}

FT_STATUS LinkRecorder::Purge(FT_HANDLE handle, DWORD mask) {
  return Note(inner_->Purge(handle, mask), {.kind = LinkEvent::Kind::Purge}, "purge");
}

FT_STATUS LinkRecorder::Write(FT_HANDLE handle, const void* buffer, DWORD length, DWORD* written) {
  const FT_STATUS status = inner_->Write(handle, buffer, length, written);
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // Only the bytes the backend reports as written are recorded; a failed write records none.
  const DWORD count = status == FT_OK && written != nullptr ? *written : 0;
  return Note(status, {.kind = LinkEvent::Kind::Tx, .bytes = {bytes, bytes + count}}, "write");
}

FT_STATUS LinkRecorder::Read(FT_HANDLE handle, void* buffer, DWORD length, DWORD* read) {
  const FT_STATUS status = inner_->Read(handle, buffer, length, read);
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // A successful read of zero bytes becomes an rx event with no bytes.
  const DWORD count = status == FT_OK && read != nullptr ? *read : 0;
  return Note(status, {.kind = LinkEvent::Kind::Rx, .bytes = {bytes, bytes + count}}, "read");
}

FT_STATUS LinkRecorder::Close(FT_HANDLE handle) {
  return Note(inner_->Close(handle), {.kind = LinkEvent::Kind::Close}, "close");
}

}  // namespace rz47
