// The screen job's step: the 1,024-byte display image, unchecked.
#include "device/device_session.h"
#include "device/progress.h"
#include "platform/synchronize.h"

namespace rz47 {

void DeviceSession::ReadScreen() {
  if (!Purge()) return;
  Report(kProgressScreenStart);
  ScreenImageBytes image{};
  if (!Transferred(Transfer(Command::Screen, 0, image))) return;
  // Only a complete picture is handed over, together with the 100 % that says so.
  ProgressValue = kProgressComplete;
  Synchronize([this, &image] {
    state_.screenImage = image;
    SyncProgress();
  });
  jobCompleted_ = true;
  state_.step = StepClose;
}

}  // namespace rz47
