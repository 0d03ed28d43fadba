#include "device/device_state.h"

namespace rz47 {

void RequestCancel(DeviceState& state) {
  // The flag first: a worker publishes its link before it checks the flag, so either
  // it sees the flag or this sees the link (both sequentially consistent).
  state.cancel = 1;
  if (FT_HANDLE link = state.openLink.load(); link != nullptr) FT_StopWaiting(link);
}

}  // namespace rz47
