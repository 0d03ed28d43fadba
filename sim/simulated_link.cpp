/*
 * Builds the simulated gauge backend from the fixture and fault settings. When a setting cannot be
 * used, it falls back to the demo model or to no faults and records why in problem.
 */
#include "sim/simulated_link.h"

#include "sim/gauge_faults.h"
#include "sim/gauge_fixture.h"
#include "sim/simulated_backend.h"

namespace rz47::sim {
namespace {

// Joins messages with newlines; a null problems pointer drops them.
void AddProblem(std::string* problems, const std::string& problem) {
  if (problems == nullptr) return;
  if (!problems->empty()) *problems += "\n";
  *problems += problem;
}

}  // namespace

std::shared_ptr<LinkBackend> MakeSimulatedGauge(const char* fixture, const char* faultText, std::string* problem) {
  GaugeModel model;
  if (fixture != nullptr && *fixture != '\0') {
    std::string error;
    auto loaded = LoadGaugeFixture(fixture, &error);
    if (loaded) {
      model = std::move(*loaded);
    } else {
      AddProblem(problem, "RZ47_SIM_FIXTURE: " + error + "; the demo content is used");
      model = MakeDemoGaugeModel();
    }
  } else {
    model = MakeDemoGaugeModel();
  }
  GaugeFaults faults;
  if (faultText != nullptr && *faultText != '\0') {
    std::vector<std::string> words = SplitWords(faultText);
    if (auto error = TakeFaultOptions(words, faults)) {
      AddProblem(problem, "RZ47_SIM_FAULTS: " + *error + "; no faults are injected");
      faults = {};
    } else if (!words.empty()) {
      AddProblem(problem, "RZ47_SIM_FAULTS: unknown option " + words.front() + "; no faults are injected");
      faults = {};
    }
  }
  return std::make_shared<SimulatedBackend>(std::move(model), faults);
}

}  // namespace rz47::sim
