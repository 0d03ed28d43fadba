// The simulated gauge as a link backend for the programs (RZ47_DEVICE=sim): the
// demo content, or the fixture file RZ47_SIM_FIXTURE names; RZ47_SIM_FAULTS holds
// fault options as the simulator's command line takes them, e.g.
// "--bad-archive-crc 5 --old-firmware". The programs hand MakeSimulatedGauge to
// InstallLinkBackend (platform/link/link_choice.h). Main thread, at start.
#pragma once

#include <memory>
#include <string>

#include "platform/link/ft_api.h"

namespace rz47::sim {

// `fixture` and `faults` null when unset. A setting that cannot be used (unreadable
// fixture, bad fault option) is appended to `problem` and left out (demo content,
// no faults).
std::shared_ptr<LinkBackend> MakeSimulatedGauge(const char* fixture, const char* faults, std::string* problem);

}  // namespace rz47::sim
