// DeviceState: what the device sessions of one program share and leave behind: the
// job, step and status of the session, its cancel flag, whether the material names
// must be read first, the material names and records last received, and the last
// screen image. The program (the main window and its tool windows, or the CLI) holds
// one for its whole run and hands it to every session, since names read once serve
// every later read; a test builds its own.
//
// Threads. One session runs at a time (device/session_registry.h). The launcher
// writes `job` and `step` on the UI thread before the worker starts; the worker
// writes `step`, `status` and the material records, which the UI thread reads only
// inside a hand-over (the worker waits meanwhile) or after the worker has ended. The
// material names and the screen image are written inside a hand-over, so the UI
// thread may read them at any time. `cancel` is the one value the UI thread writes
// while a worker runs, hence atomic (as is `answered`, which the worker writes and
// a window reads while it runs, and `openLink`, which the worker publishes so that
// a cancel can wake its waiting read); `needMaterials` is changed by launchers and by
// the worker's Close step. Cancel with RequestCancel, which also wakes the link.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "device/link_state.h"
#include "device/materials.h"
#include "device/screen_raster.h"
#include "platform/link/ft_api.h"

namespace rz47 {

struct DeviceState {
  std::uint8_t job = JobReadArchive;    // LinkJobCode
  std::uint8_t step = StepConnect;      // LinkStepCode
  std::uint8_t status = StatusOk;       // LinkStatusCode
  std::atomic<std::uint8_t> cancel{0};
  // Set by the worker once the gauge has answered a request in this session. Until
  // then nothing is under way that closing its window should let finish.
  std::atomic<std::uint8_t> answered{0};
  // The link the running session has open, or null.
  std::atomic<FT_HANDLE> openLink{nullptr};
  // The first archive read of a run takes the material names from the gauge.
  std::atomic<std::uint8_t> needMaterials{1};
  MaterialNameTable materialNames = DefaultMaterialNames();
  std::array<MaterialRecord, kGaugeMaterialCount> materialRecords{};
  ScreenImageBytes screenImage{};
};

// Asks the running session to end and wakes a read or write it is waiting in, so it
// ends now rather than after the link's time-out. Any thread.
void RequestCancel(DeviceState& state);

}  // namespace rz47
