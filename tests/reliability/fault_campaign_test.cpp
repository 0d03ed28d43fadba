// The fault campaign: many device sessions against the simulated gauge, each with
// faults drawn from its seed (a gauge that is silent, sends bad CRCs or wrong
// echoes, is unplugged; a link that loses, cuts short or damages answers, or fails
// calls; Cancel pressed at any moment). Whatever happens:
//  - the session ends, and once cancelled it ends within a few link calls;
//  - the device is closed as often as it was opened;
//  - a session that completes delivers exactly what the gauge holds (every row equal
//    to the gauge's record, the materials as the gauge keeps them, the screen as it
//    shows), so no record that failed its checks reaches the table;
//  - a session that does not complete leaves the table as it was, and a write that
//    stops leaves every material of the gauge either as it was or as written.
//
// RZ47_FAULT_SEED=n replays the one session of seed n; RZ47_FAULT_SESSIONS=n runs n.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/archive_decode.h"
#include "device/device_session.h"
#include "device/device_state.h"
#include "device/handover_loop.h"
#include "device/link_state.h"
#include "device/materials.h"
#include "device/session_registry.h"
#include "device/session_targets.h"
#include "faulty_link.h"
#include "platform/message_box.h"
#include "platform/text_pair.h"
#include "session_plan.h"
#include "sim/gauge_protocol.h"
#include "sim/simulated_backend.h"
#include "table/grid_data.h"

namespace rz47::test {
namespace {

constexpr std::uint32_t kFirstSeed = 4700;
constexpr std::size_t kDefaultSessions = 1200;
// Once cancelled, a session may finish the attempt under way and then purge and
// close (three times over when the device refuses): well under these bounds.
constexpr std::size_t kCallsAfterCancel = 25;
constexpr int kHandOversAfterCancel = 40;
constexpr std::size_t kMaterials = 13;

struct Targets : ProgressGaugeTarget, CaptionFormTarget, StatusLabelTarget {
  void SetProgress(int) override { ++handOvers; }
  void SetGaugeVisible(bool) override {}
  void SetCaption(const std::string&) override {}
  void CloseForm() override {}
  void SetStatusText(const std::string&) override {}
  int handOvers = 0;
};

using RowTexts = std::vector<std::string>;

RowTexts DataTexts(const GridData& grid, int row) {
  RowTexts texts;
  for (int col = 1; col < grid.ColCount(); ++col) texts.push_back(grid.CellString(col, row));
  return texts;
}

RowTexts RecordTexts(const sim::ArchiveRecord& record, const MaterialNameTable& names, int lang) {
  const auto bytes = sim::EncodeArchiveRecord(record);
  const auto texts = ArchiveRowTexts(DecodeArchiveRecord(bytes), names, lang, CurrentFormatSettings());
  return {texts.begin(), texts.end()};
}

MaterialNameTable NamesOfGauge(const sim::GaugeModel& model) {
  MaterialNameTable names = DefaultMaterialNames();
  for (std::size_t j = 0; j < kMaterials; ++j) {
    names[j] = {sim::NameOf(model.materials[j].russian), sim::NameOf(model.materials[j].english)};
  }
  return names;
}

struct MaterialState {
  std::string russian;
  std::string english;
  std::uint16_t speed = 0;
  std::uint8_t number = 0;
  friend bool operator==(const MaterialState&, const MaterialState&) = default;
};

MaterialState StateOf(const sim::GaugeMaterial& material) {
  return {sim::NameOf(material.russian), sim::NameOf(material.english), material.speed, material.number};
}

struct Tally {
  std::map<int, int> completed;  // by job
  std::map<int, int> ended;      // by job, not completed
  std::size_t boxes = 0;
  std::size_t damagedReads = 0;
  std::size_t linkCalls = 0;
  std::size_t failures = 0;
};

class FaultCampaign {
 public:
  FaultCampaign() {
    demo_ = sim::MakeDemoGaugeModel();
    previousBoxes_ = InstallMessageBoxHandler([this](const std::string&, const std::string&, std::uint32_t, int) {
      ++boxes_;
      return kIdOk;
    });
  }
  ~FaultCampaign() {
    InstallMessageBoxHandler(previousBoxes_);
    SetLinkBackend(nullptr);
  }

  std::size_t DemoSize() const { return demo_.archive.size(); }
  const sim::GaugeModel& Demo() const { return demo_; }

  // Runs the session of `plan`; failures are reported through gtest.
  void Run(const SessionPlan& plan, Tally& tally);

 private:
  sim::GaugeModel ModelFor(const SessionPlan& plan) const;
  void CheckArchive(const SessionPlan& plan, const sim::GaugeModel& model, const DeviceState& state,
                    bool completed, const GridData& before, const GridData& grid) const;
  void CheckMaterialsRead(const SessionPlan& plan, const sim::GaugeModel& model, bool completed,
                          const GridData& before, const GridData& grid) const;
  void CheckMaterialsWrite(const SessionPlan& plan, const sim::GaugeModel& model,
                           const sim::GaugeModel& after, bool completed) const;

  sim::GaugeModel demo_;
  HandoverLoop loop_;
  MessageBoxHandler previousBoxes_;
  std::atomic<std::size_t> boxes_{0};
};

sim::GaugeModel FaultCampaign::ModelFor(const SessionPlan& plan) const {
  sim::GaugeModel model = demo_;
  model.archive.resize(plan.archiveSize);
  sim::OccupyFirstSlots(model);
  return model;
}

void FaultCampaign::Run(const SessionPlan& plan, Tally& tally) {
  const sim::GaugeModel model = ModelFor(plan);
  sim::SimulatedBackendOptions simOptions;
  // A read the gauge leaves unanswered returns at once: the session never looks at
  // the time a read takes, and the campaign stays short.
  simOptions.shortReadWait = std::chrono::microseconds(0);
  auto gauge = std::make_shared<sim::SimulatedBackend>(model, plan.gaugeFaults, simOptions);
  // The device state as a fresh run of the program has it.
  DeviceState state;
  state.needMaterials = plan.needMaterials ? 1 : 0;
  auto link = std::make_shared<FaultyLink>(gauge, plan.linkFaults, plan.seed, state.cancel);
  SetLinkBackend(link);

  const bool materialsJob = plan.job == JobReadMaterials || plan.job == JobWriteMaterials;
  GridData grid = materialsJob ? GridData(3, kMaterials + 1) : GridData(8, 2);
  if (plan.job == JobWriteMaterials) {
    for (std::size_t j = 0; j < kMaterials; ++j) {
      grid.SetCell(1, static_cast<int>(j) + 1, plan.written[j].name);
      grid.SetCell(2, static_cast<int>(j) + 1, plan.written[j].speed);
    }
  }
  if (plan.mergedRows > 0) {
    grid.SetRowCount(static_cast<int>(plan.mergedRows) + 1);
    for (std::size_t k = 0; k < plan.mergedRows; ++k) {
      const int row = static_cast<int>(k) + 1;
      grid.SetCell(0, row, std::to_string(row));
      const RowTexts texts = RecordTexts(model.archive[k], state.materialNames, plan.lang);
      for (std::size_t col = 0; col < texts.size(); ++col) grid.SetCell(static_cast<int>(col) + 1, row, texts[col]);
    }
  }
  const GridData before = grid;

  Targets targets;
  SessionOptions options;
  options.retryPause = std::chrono::milliseconds(0);
  options.pauseUi = [](std::chrono::milliseconds) {};
  auto worker = std::make_shared<DeviceSession>(state, options);
  worker->SetTargets({&targets, &targets, &targets, plan.job == JobReadScreen ? nullptr : &grid});
  worker->Lang = plan.lang;
  state.job = plan.job;
  state.step = StepConnect;
  const std::size_t boxesBefore = boxes_;
  ASSERT_TRUE(StartSession(worker));

  std::size_t callsAtUiCancel = 0;
  int handOversAtCancel = -1;
  loop_.RunUntil([&] {
    if (plan.cancelAtHandOver && callsAtUiCancel == 0 && targets.handOvers >= *plan.cancelAtHandOver) {
      state.cancel = 1;
      callsAtUiCancel = link->Calls();
    }
    if (handOversAtCancel < 0 && state.cancel != 0) handOversAtCancel = targets.handOvers;
    return worker->Finished();
  });
  worker->WaitFor();

  EXPECT_EQ(worker->EscapedError(), "");
  EXPECT_EQ(gauge->OpenCount(), gauge->CloseCount()) << "the device was left open";
  EXPECT_FALSE(gauge->IsOpen());

  // Once cancelled, the session ends promptly.
  std::size_t callsAtCancel = link->CancelledAtCall();
  if (callsAtUiCancel != 0 && (callsAtCancel == 0 || callsAtUiCancel < callsAtCancel)) callsAtCancel = callsAtUiCancel;
  if (callsAtCancel != 0) {
    EXPECT_LE(link->Calls() - callsAtCancel, kCallsAfterCancel);
  }
  if (handOversAtCancel >= 0) {
    EXPECT_LE(targets.handOvers - handOversAtCancel, kHandOversAfterCancel);
  }

  const bool completed = worker->JobCompleted();
  switch (plan.job) {
    case JobReadArchive: CheckArchive(plan, model, state, completed, before, grid); break;
    case JobReadMaterials: CheckMaterialsRead(plan, model, completed, before, grid); break;
    case JobWriteMaterials: CheckMaterialsWrite(plan, model, gauge->Model(), completed); break;
    case JobReadScreen:
      // The picture carries no checksum: a byte damaged on the way is shown as it came.
      if (completed && link->DamagedReads() == 0) {
        EXPECT_TRUE(state.screenImage == model.screen) << "screen differs";
      }
      break;
  }
  (completed ? tally.completed : tally.ended)[plan.job]++;
  tally.boxes += boxes_ - boxesBefore;
  tally.damagedReads += link->DamagedReads();
  tally.linkCalls += link->Calls();
  SetLinkBackend(nullptr);
}

void FaultCampaign::CheckArchive(const SessionPlan& plan, const sim::GaugeModel& model, const DeviceState& state,
                                 bool completed, const GridData& before, const GridData& grid) const {
  // The material names are the defaults, or all 13 of the gauge's once they were read.
  const bool namesRead = state.materialNames == NamesOfGauge(model);
  EXPECT_TRUE(state.materialNames == DefaultMaterialNames() || namesRead) << "material names from a bad record";
  if (!completed) {
    EXPECT_EQ(grid.RowCount(), before.RowCount()) << "a cancelled read changed the table";
    for (int row = 1; row < std::min(grid.RowCount(), before.RowCount()); ++row) {
      EXPECT_EQ(DataTexts(grid, row), DataTexts(before, row)) << "row " << row;
    }
    return;
  }
  if (plan.needMaterials) {
    EXPECT_TRUE(namesRead) << "the materials were not taken from the gauge";
  }
  EXPECT_EQ(grid.ArchiveRecordCount(), plan.archiveSize);
  if (plan.archiveSize == 0) {
    // An empty archive adds one empty row to an empty table.
    ASSERT_EQ(grid.RowCount(), before.RowCount() + 1);
    EXPECT_TRUE(grid.IsEmpty());
    return;
  }
  ASSERT_EQ(static_cast<std::size_t>(grid.RowCount()), plan.archiveSize + 1);
  for (std::size_t k = 0; k < plan.archiveSize; ++k) {
    const int row = static_cast<int>(k) + 1;
    // Rows the table held keep their texts; the gauge's other records follow, each
    // exactly as the gauge holds it.
    const RowTexts expected = k < plan.mergedRows ? DataTexts(before, row) : RecordTexts(model.archive[k], state.materialNames, plan.lang);
    ASSERT_EQ(DataTexts(grid, row), expected) << "row " << row;
  }
}

void FaultCampaign::CheckMaterialsRead(const SessionPlan& plan, const sim::GaugeModel& model, bool completed,
                                       const GridData& before, const GridData& grid) const {
  for (std::size_t j = 0; j < kMaterials; ++j) {
    const int row = static_cast<int>(j) + 1;
    if (!completed) {
      EXPECT_EQ(DataTexts(grid, row), DataTexts(before, row)) << "a cancelled read filled row " << row;
      EXPECT_EQ(grid.CellString(0, row), before.CellString(0, row));
      continue;
    }
    const sim::GaugeMaterial& m = model.materials[j];
    EXPECT_EQ(grid.CellString(0, row), std::to_string(m.number)) << "material " << j;
    EXPECT_EQ(grid.CellString(1, row), sim::NameOf(plan.lang == 0 ? m.russian : m.english)) << "material " << j;
    EXPECT_EQ(grid.CellString(2, row), std::to_string(m.speed)) << "material " << j;
  }
}

void FaultCampaign::CheckMaterialsWrite(const SessionPlan& plan, const sim::GaugeModel& model,
                                        const sim::GaugeModel& after, bool completed) const {
  const MaterialNameTable defaults = DefaultMaterialNames();
  for (std::size_t j = 0; j < kMaterials; ++j) {
    const MaterialState old = StateOf(model.materials[j]);
    std::string typed = plan.written[j].name.substr(0, 20);
    MaterialState written = old;
    written.russian = plan.lang == 0 ? typed : defaults[j][0];
    written.english = plan.lang == 1 ? typed : defaults[j][1];
    written.speed = static_cast<std::uint16_t>(std::stoul(plan.written[j].speed) & 0xFFFF);
    const MaterialState now = StateOf(after.materials[j]);
    if (completed) {
      EXPECT_EQ(now, written) << "material " << j << " was not written";
    } else {
      EXPECT_TRUE(now == old || now == written) << "material " << j << " holds neither the old nor the new record";
    }
  }
}

std::optional<std::uint32_t> EnvNumber(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return std::nullopt;
  return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

TEST(FaultCampaign, SessionsEndCloseTheDeviceAndDeliverOnlyCheckedData) {
  FaultCampaign campaign;
  // The oracle of the merge case relies on every record having its own moment.
  std::set<std::vector<std::string>> moments;
  for (const sim::ArchiveRecord& record : campaign.Demo().archive) {
    const RowTexts texts = RecordTexts(record, DefaultMaterialNames(), 0);
    ASSERT_TRUE(moments.insert({texts[0], texts[1]}).second) << "demo records share a date and time";
  }

  std::vector<std::uint32_t> seeds;
  if (auto seed = EnvNumber("RZ47_FAULT_SEED")) {
    seeds.push_back(*seed);
  } else {
    const std::size_t count = EnvNumber("RZ47_FAULT_SESSIONS").value_or(kDefaultSessions);
    for (std::size_t i = 0; i < count; ++i) seeds.push_back(kFirstSeed + static_cast<std::uint32_t>(i));
  }

  Tally tally;
  for (std::uint32_t seed : seeds) {
    const SessionPlan plan = MakeSessionPlan(seed, campaign.DemoSize());
    SCOPED_TRACE(plan.Describe() + "  (replay: RZ47_FAULT_SEED=" + std::to_string(seed) + ")");
    const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    campaign.Run(plan, tally);
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failuresBefore) {
      ++tally.failures;
    }
    if (tally.failures >= 5) {
      ADD_FAILURE() << "stopping after 5 failing sessions";
      break;
    }
  }

  std::cout << "fault campaign: " << seeds.size() << " sessions, " << tally.linkCalls << " link calls, "
            << tally.damagedReads << " damaged answers, " << tally.boxes << " CRC boxes\n";
  static const char* const kJobNames[] = {"archive", "read materials", "write materials", "screen"};
  for (int job = 0; job < 4; ++job) {
    std::cout << "  " << kJobNames[job] << ": " << tally.completed[job] << " completed, " << tally.ended[job]
              << " cancelled or stopped\n";
  }
  // A campaign in which nothing ever completes or nothing is ever cut short would
  // test only half of the rules.
  if (seeds.size() >= 100) {
    for (int job = 0; job < 4; ++job) {
      EXPECT_GT(tally.completed[job], 0) << kJobNames[job];
      EXPECT_GT(tally.ended[job], 0) << kJobNames[job];
    }
  }
}

}  // namespace
}  // namespace rz47::test
