// The archive job's own steps: Params (how many records) and Archive (the records).
#include <new>

#include "device/allocation_failure.h"
#include "device/device_session.h"
#include "device/link_state.h"
#include "device/progress.h"
#include "platform/synchronize.h"
#include "table/grid_data.h"

namespace rz47 {

void DeviceSession::ReadParams() {
  if (!Purge()) return;
  std::array<std::uint8_t, kParamsSize> block{};
  if (!Transferred(Transfer(Command::Params, 0, block))) return;
  // A damaged block is asked for again; the label shows no error meanwhile.
  if (!CheckBlock(block)) {
    ShowCrcError();
    return;
  }
  recordCount_ = CountArchiveRecords(block);
  // The count belongs to the table, which the UI thread owns (the copy commands read it there).
  Synchronize([this, count = recordCount_] {
    if (TargetGrid != nullptr) TargetGrid->SetArchiveRecordCount(count);
  });
  if (recordCount_ == 0) {
    state_.status = StatusNoData;
    state_.step = StepClose;
    return;
  }
  ProgressValue = kProgressParamsDone;
  state_.step = StepArchive;
  HandOver();
}

void DeviceSession::ReadArchive() {
  if (!Purge()) return;
  const std::uint32_t count = recordCount_;
  try {
    archiveRecords_.assign(count, ArchiveRecordBytes{});
  } catch (const std::bad_alloc&) {
    ReportAllocationFailure(AllocationFailure::RecordStore, Lang);
    state_.status = StatusNoLink;
    return;
  }
  for (std::uint32_t j = 0; j < count; ++j) {
    ArchiveRecordBytes record{};
    Frame answer{};
    // A failure runs the step again from record 0.
    if (!Transferred(Transfer(Command::ArchiveRecord, static_cast<std::uint16_t>(j), record, &answer))) return;
    if (!CheckBlock(record) || AnswerIndex(answer) != j) {
      ShowCrcError();
      state_.status = StatusBadData;
      return;
    }
    archiveRecords_[j] = record;
    ReportChange(ArchiveProgress(j, count));
    if (Cancelled()) {
      state_.step = StepClose;
      return;
    }
  }
  state_.step = StepClose;
}

}  // namespace rz47
