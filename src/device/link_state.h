// The codes of a device session's job, step and status (the values a DeviceState
// holds, device/device_state.h), as the progress window and the texts know them.
#pragma once

#include <cstdint>

namespace rz47 {

enum LinkJobCode : std::uint8_t {
  JobReadArchive = 0,
  JobReadMaterials = 1,
  JobWriteMaterials = 2,
  JobReadScreen = 3,
};

enum LinkStepCode : std::uint8_t {
  StepConnect = 0,
  StepVersion = 1,
  StepParams = 2,
  StepArchive = 3,
  StepMaterialsRead = 4,
  StepMaterialsWrite = 5,
  StepScreen = 6,
  StepClose = 7,
};
constexpr int kStepCount = 8;

enum LinkStatusCode : std::uint8_t {
  StatusOk = 0,
  StatusNoDriver = 1,
  StatusOldFirmware = 2,
  StatusNoLink = 3,
  StatusBadData = 4,
  StatusNoData = 5,
  StatusWriteRefused = 6,  // a materials write stopped before sending (a bad speed)
};
constexpr int kStatusCount = 7;

}  // namespace rz47
