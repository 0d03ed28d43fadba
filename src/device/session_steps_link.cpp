// The steps that open and close the link: Connect, Version, Close and its delivery.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "device/allocation_failure.h"
#include "device/device_session.h"
#include "device/link_state.h"
#include "device/materials.h"
#include "device/progress.h"
#include "platform/format_settings.h"
#include "platform/synchronize.h"
#include "platform/text_pair.h"
#include "table/grid_data.h"

namespace rz47 {

void DeviceSession::Connect() {
  // A cancel before any device call goes straight to Close, which then finds no handle to close.
  if (Cancelled()) {
    state_.step = StepClose;
    return;
  }
  DWORD count = 0;
  // Failing to list devices at all is reported as a missing driver, which is kept apart from
  // finding no device.
  if (!DeviceCall(FT_CreateDeviceInfoList(&count))) {
    state_.status = StatusNoDriver;
    return;
  }
  if (count == 0) {
    state_.status = StatusNoLink;
    return;
  }
  // The count comes from the driver; assign can throw either exception for a large count, and both
  // end the step as no link.
  try {
    nodes_.assign(count, FT_DEVICE_LIST_INFO_NODE{});
  } catch (const std::bad_alloc&) {
    ReportAllocationFailure(AllocationFailure::NodeList, Lang);
    state_.status = StatusNoLink;
    return;
  } catch (const std::length_error&) {
    ReportAllocationFailure(AllocationFailure::NodeList, Lang);
    state_.status = StatusNoLink;
    return;
  }
  DWORD listed = count;
  if (!DeviceCall(FT_GetDeviceInfoList(nodes_.data(), &listed))) {
    state_.status = StatusNoLink;
    return;
  }
  // Devices unplugged between the two calls shorten the list.
  const std::size_t valid = std::min<std::size_t>(listed, nodes_.size());
  // Only the first `valid` entries were filled; a negative index means no node suits, which counts
  // as no link.
  const int index = ChooseGaugeNode(std::span(nodes_.data(), valid));
  if (index < 0) {
    state_.status = StatusNoLink;
    return;
  }
  FT_HANDLE handle = nullptr;
  if (!DeviceCall(FT_Open(index, &handle))) {
    state_.status = StatusNoLink;
    return;
  }
  handle_ = handle;
  // The shared state records the link as soon as the handle exists; CloseFailedConfiguration and
  // CloseLink clear it again.
  state_.openLink = handle;
  if (!DeviceCall(FT_SetDivisor(handle_, kBaudDivisor)) ||
      !DeviceCall(FT_SetDataCharacteristics(handle_, kWordLength8, kStopBits1, kParityNone)) ||
      !DeviceCall(FT_SetTimeouts(handle_, kLinkTimeoutMs, kLinkTimeoutMs))) {
    // Left open, the device would refuse every later open.
    CloseFailedConfiguration();
    state_.status = StatusNoLink;
    return;
  }
  state_.status = StatusOk;
  // An archive job reads the material table first only while needMaterials is set; Deliver clears
  // that flag after an archive read.
  switch (state_.job) {
    case JobReadArchive: state_.step = state_.needMaterials ? StepMaterialsRead : StepVersion; break;
    case JobReadMaterials: state_.step = StepMaterialsRead; break;
    case JobWriteMaterials: state_.step = StepMaterialsWrite; break;
    default: state_.step = StepScreen; break;
  }
}

void DeviceSession::CloseFailedConfiguration() {
  // Closes without the purge CloseLink does and ignores FT_Close's result; the step reports no
  // link either way.
  state_.openLink = nullptr;
  FT_Close(handle_);
  handle_ = nullptr;
}

void DeviceSession::ReadVersion() {
  if (!Purge()) return;
  std::array<std::uint8_t, kVersionSize> payload{};
  if (!Transferred(Transfer(Command::Version, 0, payload))) return;
  // An outdated gauge is asked again and again; the message stays until cancelled.
  if (!FirmwareIsCurrent(FirmwareDateText(payload))) {
    state_.status = StatusOldFirmware;
    return;
  }
  state_.status = StatusOk;
  ProgressValue = kProgressVersionDone;
  state_.step = StepParams;
  HandOver();
}

void DeviceSession::CloseLink() {
  if (handle_ != nullptr) {
    // A failed purge or close keeps the handle and returns before Terminate until kCloseAttempts
    // failures have been counted.
    const bool purged = DeviceCall(FT_Purge(handle_, kPurgeBoth));
    if (!purged || !DeviceCall(FT_Close(handle_))) {
      state_.status = StatusNoLink;
      if (++closeFailures_ < kCloseAttempts) return;
      // Giving up: still let the backend free what it holds for this handle.
      if (!purged) FT_Close(handle_);
    }
    state_.openLink = nullptr;
    handle_ = nullptr;
  }
  // The node list is freed whether or not the handle closed.
  nodes_.clear();
  nodes_.shrink_to_fit();
  const bool gaveUp = closeFailures_ >= kCloseAttempts;
  // The next session's first hand-over must not show this one's last failure (a
  // cancel while searching makes no device call that would clear it).
  if (!gaveUp) state_.status = StatusOk;
  // exchange reads the cancel request and clears it in one step; a cancelled session drops its
  // records and closes the caption window instead of delivering.
  if (state_.cancel.exchange(0) != 0) {
    archiveRecords_.clear();
    Synchronize([this] {
      if (CaptionForm != nullptr) CaptionForm->CloseForm();
    });
  } else {
    Deliver();
  }
  // After giving up, the no-link status is handed over once more so that it shows before the
  // worker ends.
  if (gaveUp) {
    state_.status = StatusNoLink;
    HandOver();
  }
  Terminate();
}

void DeviceSession::Deliver() {
  switch (state_.job) {
    case JobReadArchive:
      // Cleared so that a later archive job skips the material read unless the flag is set again.
      state_.needMaterials = 0;
      // In one hand-over, in this order: the delivery callback sees the raw records, the grid
      // merges them, the merged callback runs, and the caption window closes.
      Synchronize([this] {
        if (ArchiveDelivered) ArchiveDelivered(archiveRecords_);
        if (TargetGrid != nullptr) {
          DecodeArchiveIntoGrid(*TargetGrid, archiveRecords_, state_.materialNames, Lang, options_.formatSettings);
          if (ArchiveMerged) ArchiveMerged();
        }
        if (CaptionForm != nullptr) CaptionForm->CloseForm();
      });
      archiveRecords_.clear();
      archiveRecords_.shrink_to_fit();
      jobCompleted_ = true;
      return;
    case JobReadMaterials:
      DeliverMaterials();
      jobCompleted_ = true;
      return;
    // Other jobs have nothing to deliver here; the screen job hands over its image in its own
    // step.
    default:
      return;
  }
}

void DeviceSession::DeliverMaterials() {
  Synchronize([this] {
    if (TargetGrid == nullptr) return;
    // Grid rows 1 to kGaugeMaterialCount get the number, the name in the session's language and
    // the speed; row 0 is left as it is.
    for (int j = 0; j < kGaugeMaterialCount; ++j) {
      const MaterialRecord& record = state_.materialRecords[j];
      TargetGrid->SetCell(0, j + 1, std::to_string(MaterialNumber(record)));
      TargetGrid->SetCell(1, j + 1, *MaterialName(state_.materialNames, j, Lang));
      TargetGrid->SetCell(2, j + 1, std::to_string(MaterialSpeed(record)));
    }
  });
}

}  // namespace rz47
