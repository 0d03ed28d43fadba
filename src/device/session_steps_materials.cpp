// The material table's steps: MaterialsRead (13 records, names taken over) and
// MaterialsWrite (13 records rebuilt from the materials grid and sent).
#include <string>

#include "device/device_session.h"
#include "device/link_state.h"
#include "device/materials.h"
#include "device/progress.h"
#include "device/session_texts.h"
#include "platform/message_box.h"
#include "platform/synchronize.h"
#include "platform/text_pair.h"
#include "table/grid_data.h"

namespace rz47 {

void DeviceSession::ReadMaterials() {
  if (!Purge()) return;
  const bool archiveJob = state_.job == JobReadArchive;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    MaterialRecord record{};
    Frame answer{};
    // A failure runs the step again from material 0.
    if (!Transferred(Transfer(Command::MaterialRead, static_cast<std::uint16_t>(j), record, &answer))) return;
    if (!CheckBlock(record) || AnswerIndex(answer) != j) {
      ShowCrcError();
      state_.status = StatusBadData;
      return;
    }
    state_.materialRecords[j] = record;
    Report(MaterialReadProgress(archiveJob, j));
  }
  // The names are taken over inside the hand-over: the UI thread reads them at any time.
  ProgressValue = archiveJob ? kProgressMaterialsReadDoneInArchiveJob : kProgressComplete;
  Synchronize([this] {
    for (int j = 0; j < kGaugeMaterialCount; ++j) {
      std::span<const std::uint8_t, kMaterialRecordSize> bytes(state_.materialRecords[j]);
      state_.materialNames[j][0] = ReadNameField(bytes.subspan<kRussianNameOffset, kNameFieldSize>());
      state_.materialNames[j][1] = ReadNameField(bytes.subspan<kEnglishNameOffset, kNameFieldSize>());
    }
    SyncProgress();
  });
  state_.step = archiveJob ? StepVersion : StepClose;
}

void DeviceSession::WriteMaterials() {
  if (!Purge()) return;
  // Built on a copy: a write stopped by a bad cell leaves the kept records as received.
  auto records = state_.materialRecords;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    std::string name;
    std::string speedText;
    Synchronize([&] {
      if (TargetGrid != nullptr) {
        name = TargetGrid->CellString(1, j + 1);
        speedText = TargetGrid->CellString(2, j + 1);
      }
      SyncProgress();
    });
    const auto speed = ParseMaterialSpeed(speedText);
    if (!speed) {
      // The gauge keeps 16 bits: a speed it cannot hold is refused before anything is sent.
      ShowMessageBox(Text(texts::kBadSpeedRow, Lang) + std::to_string(j + 1) + Text(texts::kBadSpeedRest, Lang),
                     Text(texts::kWarningCaption, Lang), kMbStopOk, Lang);
      // The close step's hand-over shows this instead of "Готово".
      state_.status = StatusWriteRefused;
      state_.step = StepClose;
      return;
    }
    const std::string& russian = Lang == 0 ? name : state_.materialNames[j][0];
    const std::string& english = Lang != 0 ? name : state_.materialNames[j][1];
    RebuildMaterialRecord(records[j], russian, english, *speed);
    Report(MaterialBuildProgress(j));
  }
  state_.materialRecords = records;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    // Any failure ends the write: the gauge keeps the materials sent so far.
    Frame answer{};
    if (!Transferred(Transfer(Command::MaterialWrite, static_cast<std::uint16_t>(j), {}, &answer,
                              state_.materialRecords[j]))) {
      state_.step = StepClose;
      return;
    }
    // A write answered for another record means the gauge lost track: give up.
    if (AnswerIndex(answer) != j) {
      state_.status = StatusNoLink;
      state_.step = StepClose;
      return;
    }
    Report(MaterialWriteProgress(j));
  }
  jobCompleted_ = true;
  state_.step = StepClose;
}

}  // namespace rz47
