// Chooses the link backend once at program start, from the environment:
//   RZ47_DEVICE=sim      the simulated gauge in process, when the program offers one
//                        (`simulated` below; RZ47_SIM_FIXTURE and RZ47_SIM_FAULTS
//                        are handed to it) and no port is named
//   otherwise            the serial backend: the USB serial ports found, plus the
//                        ports of RZ47_PORT (colon-separated paths) and `extraPorts`
//                        (the CLI's --port), each listed as a gauge.
// A port named on purpose wins over RZ47_DEVICE=sim, which is easily left set in a
// shell: a read meant for a real gauge must never get the simulator's demo data.
// The simulator is no part of this library: a program that offers it passes its
// maker in. Call from the main thread before any device session starts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/link/ft_api.h"

namespace rz47 {

// Makes the simulated backend from RZ47_SIM_FIXTURE and RZ47_SIM_FAULTS (null when
// unset). A rejected setting is appended to `problem` and left out, so the program
// still starts.
using SimulatedBackendMaker =
    std::function<std::shared_ptr<LinkBackend>(const char* fixture, const char* faults, std::string* problem)>;

enum class LinkKind { Serial, Simulated };

// Installs the chosen backend and says which it is; a rejected or overruled setting
// is reported on standard error.
LinkKind InstallLinkBackend(const std::vector<std::string>& extraPorts, const SimulatedBackendMaker& simulated);

// The backend InstallLinkBackend would choose for the given settings (null or empty
// values as if unset); `problem` receives a message when a setting was rejected.
std::shared_ptr<LinkBackend> ChooseLinkBackend(const char* device, const char* fixture, const char* faults,
                                               const char* ports, const std::vector<std::string>& extraPorts,
                                               const SimulatedBackendMaker& simulated, std::string* problem);

// "a:b::c" -> {"a", "b", "c"}.
std::vector<std::string> SplitPortList(std::string_view list);

}  // namespace rz47
