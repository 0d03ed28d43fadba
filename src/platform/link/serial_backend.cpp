/*
 * Serves the link interface over POSIX serial devices. CreateDeviceInfoList snapshots the
 * enumerated and named ports into devices_. GetDeviceInfoList and Open index into that snapshot;
 * Open configures the line raw at 1,000,000 baud and maps a fresh token to a shared Port. Every
 * other call finds the Port by token under mutex_, then does its I/O under the port's own io lock,
 * so blocking I/O never holds the backend lock. Close removes the token at once, and the
 * shared_ptr keeps the descriptor open until calls already in progress return.
 */
#include "platform/link/serial_backend.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/link/serial_port_io.h"

namespace rz47 {
namespace {

constexpr DWORD kDefaultTimeoutMs = 3000;
// Ports start at the gauge's rate, so a caller that skips SetDivisor still talks to it.
constexpr speed_t kDefaultSpeed = B1000000;

// Handles are tokens from nextToken_, so cutting to 32 bits loses nothing for handles this backend
// gave out. Any other handle maps to a token absent from open_, and the call returns
// FT_INVALID_HANDLE.
std::uint32_t TokenOf(FT_HANDLE handle) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

FT_HANDLE HandleOf(std::uint32_t token) { return reinterpret_cast<FT_HANDLE>(static_cast<std::uintptr_t>(token)); }

// Copies at most size - 1 bytes after zero-filling, so the field always ends in a terminator;
// longer text is cut.
void CopyText(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Caps at 86,400,000 ms (one day) so the value fits an int; 0xFFFFFFFF becomes 86,400,000.
int ClampTimeout(DWORD ms) { return static_cast<int>(std::min<DWORD>(ms, 24u * 3600u * 1000u)); }

}  // namespace

struct SerialBackend::Port {
  explicit Port(int descriptor, std::string devicePath)
      : fd(descriptor), wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), path(std::move(devicePath)) {}
  // Runs when the last shared_ptr drops, which can be after Close, once a call in progress
  // returns.
  ~Port() {
    ::close(fd);
    if (wakeFd >= 0) ::close(wakeFd);
  }
  // Copies are deleted because each copy's destructor would close the same descriptors.
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  std::mutex io;  // one call at a time on this port
  const int fd;
  // Readable once StopWaiting was called; -1 when the system gave no eventfd, and then
  // waits simply run to their time-out.
  const int wakeFd;
  const std::string path;
  // Read and written only under io.
  int readTimeoutMs = kDefaultTimeoutMs;
  int writeTimeoutMs = kDefaultTimeoutMs;
};

SerialBackend::SerialBackend(std::vector<std::string> namedPorts, Enumerator enumerate)
    : namedPorts_(std::move(namedPorts)), enumerate_(std::move(enumerate)) {}

SerialBackend::~SerialBackend() = default;

// Returns a shared_ptr copy, so the Port outlives a Close that runs during the call.
std::shared_ptr<SerialBackend::Port> SerialBackend::Find(FT_HANDLE handle) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(TokenOf(handle));
  return it == open_.end() ? nullptr : it->second;
}

FT_STATUS SerialBackend::CreateDeviceInfoList(DWORD* numDevices) {
  if (numDevices == nullptr) return FT_INVALID_PARAMETER;
  // Enumeration runs outside mutex_; with no enumerator, only the named ports are listed.
  std::vector<SerialPortEntry> devices = BuildSerialPortList(enumerate_ ? enumerate_() : std::vector<SerialPortEntry>{},
                                                             namedPorts_);
  std::lock_guard lock(mutex_);
  devices_ = std::move(devices);
  *numDevices = static_cast<DWORD>(devices_.size());
  return FT_OK;
}

FT_STATUS SerialBackend::GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* list, DWORD* numDevices) {
  if (list == nullptr || numDevices == nullptr) return FT_INVALID_PARAMETER;
  std::lock_guard lock(mutex_);
  // The list the caller sized its buffer for is the one CreateDeviceInfoList counted.
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    FT_DEVICE_LIST_INFO_NODE& node = list[i];
    std::memset(&node, 0, sizeof node);
    node.ID = devices_[i].id;
    node.LocId = devices_[i].location;
    CopyText(node.SerialNumber, sizeof node.SerialNumber, devices_[i].serialNumber);
    CopyText(node.Description, sizeof node.Description, devices_[i].description);
    // A device open through a handle gets flag 1 and that handle's token.
    for (const auto& [token, port] : open_) {
      if (port->path == devices_[i].path) {
        node.Flags = 1;  // opened
        node.ftHandle = token;
      }
    }
  }
  *numDevices = static_cast<DWORD>(devices_.size());
  return FT_OK;
}

FT_STATUS SerialBackend::Open(int index, FT_HANDLE* handle) {
  if (handle == nullptr) return FT_INVALID_PARAMETER;
  std::string path;
  {
    std::lock_guard lock(mutex_);
    // Before any CreateDeviceInfoList the snapshot is empty, so every index returns
    // FT_DEVICE_NOT_FOUND.
    if (index < 0 || static_cast<std::size_t>(index) >= devices_.size()) return FT_DEVICE_NOT_FOUND;
    path = devices_[static_cast<std::size_t>(index)].path;
    for (const auto& entry : open_) {
      // A device can be open through only one handle at a time.
      if (entry.second->path == path) return FT_DEVICE_NOT_OPENED;
    }
  }
  // O_NONBLOCK keeps open and later reads and writes from blocking, since poll paces them;
  // O_NOCTTY keeps the port from becoming the controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FT_DEVICE_NOT_OPENED;
  // Made before the checks, so an early return below closes fd through ~Port.
  auto port = std::make_shared<Port>(fd, path);
  // Paths that are not terminals are rejected.
  if (!isatty(fd) || ConfigureRawPort(fd, kDefaultSpeed) != FT_OK) return FT_DEVICE_NOT_OPENED;
  std::lock_guard lock(mutex_);
  // Another thread may have opened the same device meanwhile.
  for (const auto& entry : open_) {
    if (entry.second->path == path) return FT_DEVICE_NOT_OPENED;
  }
  // Tokens start at 1 and only count up, so they are not reused until the 32-bit counter wraps.
  const std::uint32_t token = nextToken_++;
  open_.emplace(token, std::move(port));
  *handle = HandleOf(token);
  return FT_OK;
}

FT_STATUS SerialBackend::SetDivisor(FT_HANDLE handle, std::uint16_t divisor) {
  auto port = Find(handle);
  if (!port) return FT_INVALID_HANDLE;
  // The divisor is mapped to the nearest standard rate; divisor 3 gives 1,000,000 baud, and a rate
  // more than 3% off is refused.
  const auto speed = StandardSpeedForDivisor(divisor);
  if (!speed) return FT_INVALID_PARAMETER;
  std::lock_guard io(port->io);
  return SetPortSpeed(port->fd, speed->code);
}

FT_STATUS SerialBackend::SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                                std::uint8_t parity) {
  auto port = Find(handle);
  if (!port) return FT_INVALID_HANDLE;
  std::lock_guard io(port->io);
  return SetPortDataCharacteristics(port->fd, wordLength, stopBits, parity);
}

FT_STATUS SerialBackend::SetTimeouts(FT_HANDLE handle, DWORD readTimeoutMs, DWORD writeTimeoutMs) {
  auto port = Find(handle);
  if (!port) return FT_INVALID_HANDLE;
  std::lock_guard io(port->io);
  port->readTimeoutMs = ClampTimeout(readTimeoutMs);
  port->writeTimeoutMs = ClampTimeout(writeTimeoutMs);
  return FT_OK;
}

FT_STATUS SerialBackend::Purge(FT_HANDLE handle, DWORD mask) {
  auto port = Find(handle);
  if (!port) return FT_INVALID_HANDLE;
  std::lock_guard io(port->io);
  return FlushPort(port->fd, mask);
}

FT_STATUS SerialBackend::Write(FT_HANDLE handle, const void* buffer, DWORD length, DWORD* written) {
  // Zeroed first, so every early return reports nothing written.
  if (written != nullptr) *written = 0;
  auto port = Find(handle);
  if (!port) return FT_INVALID_HANDLE;
  // A null buffer is accepted only with length 0.
  if (buffer == nullptr && length > 0) return FT_INVALID_PARAMETER;
  std::lock_guard io(port->io);
  std::size_t put = 0;
  const FT_STATUS status =
      WritePort(port->fd, static_cast<const std::uint8_t*>(buffer), length, port->writeTimeoutMs, &put, port->wakeFd);
  // A partial count is reported even when the write failed or timed out.
  if (written != nullptr) *written = static_cast<DWORD>(put);
  return status;
}

FT_STATUS SerialBackend::Read(FT_HANDLE handle, void* buffer, DWORD length, DWORD* read) {
  if (read != nullptr) *read = 0;
  auto port = Find(handle);
  if (!port) return FT_INVALID_HANDLE;
  if (buffer == nullptr && length > 0) return FT_INVALID_PARAMETER;
  std::lock_guard io(port->io);
  std::size_t got = 0;
  const FT_STATUS status = ReadPort(port->fd, static_cast<std::uint8_t*>(buffer), length, port->readTimeoutMs, &got, port->wakeFd);
  if (read != nullptr) *read = static_cast<DWORD>(got);
  return status;
}

// Adds 1 to the eventfd counter, which makes it readable and ends the poll in ReadPort or
// WritePort. Nothing in this backend reads the counter back, so every later wait on this port also
// ends at once.
FT_STATUS SerialBackend::StopWaiting(FT_HANDLE handle) {
  // Not under the port's lock: its owner holds that while it waits.
  auto port = Find(handle);
  if (!port) return FT_INVALID_HANDLE;
  const std::uint64_t one = 1;
  // Without an eventfd there is no way to wake the waiter, so FT_OTHER_ERROR is returned.
  if (port->wakeFd < 0 || ::write(port->wakeFd, &one, sizeof one) != static_cast<ssize_t>(sizeof one)) {
    return FT_OTHER_ERROR;
  }
  return FT_OK;
}

// The token is erased first, so new calls on it fail at once. The io lock then waits for a call
// already on the port to return; StopWaiting can cut that wait short.
FT_STATUS SerialBackend::Close(FT_HANDLE handle) {
  std::shared_ptr<Port> port;
  {
    std::lock_guard lock(mutex_);
    auto it = open_.find(TokenOf(handle));
    if (it == open_.end()) return FT_INVALID_HANDLE;
    port = std::move(it->second);
    open_.erase(it);
  }
  // Drop unsent bytes so closing never waits for a device that stopped reading; the
  // descriptor itself closes when the last call still using the port returns.
  std::lock_guard io(port->io);
  (void)tcflush(port->fd, TCIOFLUSH);
  return FT_OK;
}

}  // namespace rz47
