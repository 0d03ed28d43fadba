/*
 * Forwards each free FT_ link call to the one LinkBackend installed with SetLinkBackend. Each call
 * copies the shared pointer under the mutex and then calls the backend without holding the lock. A
 * backend replaced during a call therefore stays alive until that call returns, and calls do not
 * queue on the mutex behind another call's read. With no backend installed, every call returns
 * FT_DEVICE_NOT_FOUND.
 */
#include "platform/link/ft_api.h"

#include <mutex>
#include <utility>

namespace rz47 {
namespace {

// The backend the program installed at start (tests install their own); the link
// calls are free functions, so this is the one place that holds it.
struct InstalledBackend {
  std::mutex mutex;
  std::shared_ptr<LinkBackend> backend;
};

InstalledBackend& Installed() {
  // Function-local static, built once on first use; the backend pointer starts empty.
  static InstalledBackend installed;
  return installed;
}

// Returns a copy, so the caller keeps the backend alive after the lock is released.
std::shared_ptr<LinkBackend> Backend() {
  InstalledBackend& installed = Installed();
  std::lock_guard lock(installed.mutex);
  return installed.backend;
}

}  // namespace

std::shared_ptr<LinkBackend> SetLinkBackend(std::shared_ptr<LinkBackend> next) {
  InstalledBackend& installed = Installed();
  std::lock_guard lock(installed.mutex);
  // std::exchange hands back the previous backend, which lives on while the caller or any call in
  // progress still holds it.
  return std::exchange(installed.backend, std::move(next));
}

std::shared_ptr<LinkBackend> CurrentLinkBackend() { return Backend(); }

FT_STATUS FT_CreateDeviceInfoList(DWORD* numDevices) {
  // b keeps the backend alive for the length of the call, even if SetLinkBackend replaces it
  // meanwhile.
  auto b = Backend();
  return b ? b->CreateDeviceInfoList(numDevices) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* list, DWORD* numDevices) {
  auto b = Backend();
  return b ? b->GetDeviceInfoList(list, numDevices) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_Open(int index, FT_HANDLE* handle) {
  auto b = Backend();
  return b ? b->Open(index, handle) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_SetDivisor(FT_HANDLE handle, std::uint16_t divisor) {
  auto b = Backend();
  return b ? b->SetDivisor(handle, divisor) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) {
  auto b = Backend();
  return b ? b->SetDataCharacteristics(handle, wordLength, stopBits, parity) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, DWORD readTimeoutMs, DWORD writeTimeoutMs) {
  auto b = Backend();
  return b ? b->SetTimeouts(handle, readTimeoutMs, writeTimeoutMs) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_Purge(FT_HANDLE handle, DWORD mask) {
  auto b = Backend();
  return b ? b->Purge(handle, mask) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, DWORD length, DWORD* written) {
  auto b = Backend();
  return b ? b->Write(handle, buffer, length, written) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD length, DWORD* read) {
  auto b = Backend();
  return b ? b->Read(handle, buffer, length, read) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_Close(FT_HANDLE handle) {
  auto b = Backend();
  return b ? b->Close(handle) : FT_DEVICE_NOT_FOUND;
}
FT_STATUS FT_StopWaiting(FT_HANDLE handle) {
  auto b = Backend();
  return b ? b->StopWaiting(handle) : FT_DEVICE_NOT_FOUND;
}

}  // namespace rz47
