/*
 * Picks the link backend from raw setting values and installs it. ChooseLinkBackend gathers the
 * named ports: first the colon-separated list, then extraPorts. It returns the simulated backend
 * only when the device setting is exactly "sim", no port is named and a maker is given. In every
 * other case it returns a SerialBackend over the named ports. InstallLinkBackend feeds it the
 * environment, installs the result and only then prints any collected message to standard error.
 */
#include "platform/link/link_choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/link/serial_backend.h"

namespace rz47 {
namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

// Empty segments are skipped, so leading, trailing or doubled colons add nothing; "a:" gives {"a"}
// and "" gives {}.
std::vector<std::string> SplitPortList(std::string_view list) {
  std::vector<std::string> ports;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t colon = list.find(':', start);
    // With no colon left, end becomes list.size(), so start passes the size and the loop ends
    // after this last segment.
    const std::size_t end = colon == std::string_view::npos ? list.size() : colon;
    if (end > start) ports.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return ports;
}

std::shared_ptr<LinkBackend> ChooseLinkBackend(const char* device, const char* fixture, const char* faults,
                                               const char* ports, const std::vector<std::string>& extraPorts,
                                               const SimulatedBackendMaker& simulated, std::string* problem) {
  std::vector<std::string> named = IsSet(ports) ? SplitPortList(ports) : std::vector<std::string>{};
  // Ports from the list come first, then extraPorts; duplicates are kept.
  named.insert(named.end(), extraPorts.begin(), extraPorts.end());
  if (IsSet(device) && std::strcmp(device, "sim") == 0) {
    if (!named.empty()) {
      if (problem != nullptr) *problem += "RZ47_DEVICE=sim is ignored: a port is named (--port or RZ47_PORT)";
    } else if (simulated) {
      // Empty fixture or faults strings reach the maker as null, the same as unset.
      return simulated(IsSet(fixture) ? fixture : nullptr, IsSet(faults) ? faults : nullptr, problem);
    } else if (problem != nullptr) {
      *problem += "RZ47_DEVICE=sim: this program has no simulated gauge; the serial ports are used";
    }
  }
  return std::make_shared<SerialBackend>(std::move(named));
}

LinkKind InstallLinkBackend(const std::vector<std::string>& extraPorts, const SimulatedBackendMaker& simulated) {
  std::string problem;
  std::shared_ptr<LinkBackend> chosen =
      ChooseLinkBackend(std::getenv("RZ47_DEVICE"), std::getenv("RZ47_SIM_FIXTURE"), std::getenv("RZ47_SIM_FAULTS"),
                        std::getenv("RZ47_PORT"), extraPorts, simulated, &problem);
  // Any backend that is not a SerialBackend counts as Simulated.
  const LinkKind kind = dynamic_cast<SerialBackend*>(chosen.get()) != nullptr ? LinkKind::Serial : LinkKind::Simulated;
  SetLinkBackend(std::move(chosen));
  // Printed after the backend is installed, so a message never stops the install.
  if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
  return kind;
}

}  // namespace rz47
