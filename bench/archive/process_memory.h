// The resident memory of the running process, for benchmarks that report it.
#pragma once

#include <fstream>
#include <string>

namespace rz47::bench {

// "VmRSS" (now) or "VmHWM" (peak) of this process, in MB; -1 when not found.
inline double MemoryMb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  }
  return -1;
}

}  // namespace rz47::bench
