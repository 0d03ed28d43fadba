// Serves the simulated gauge on a pseudo-terminal, so the program's serial backend
// talks to it exactly as to a real port. The server keeps its own descriptor of the
// terminal side open: clients may open and close the port any number of times, and
// only the server going away (exit, kill, the unplug fault) hangs the port up.
// One thread: Serve runs the loop until told to stop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/gauge_protocol.h"

namespace rz47::sim {

class PtyGaugeServer {
 public:
  // What answers the program's bytes: the simulated gauge, or a replayed dump.
  struct Answerer {
    std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)> receive;
    std::function<bool()> unplugged;
  };

  // Opens a pseudo-terminal in raw mode; nothing (and `error` set) on failure.
  static std::unique_ptr<PtyGaugeServer> Create(GaugeProtocol protocol, std::string* error);
  static std::unique_ptr<PtyGaugeServer> Create(Answerer answerer, std::string* error);
  ~PtyGaugeServer();
  PtyGaugeServer(const PtyGaugeServer&) = delete;
  PtyGaugeServer& operator=(const PtyGaugeServer&) = delete;

  // The terminal path a client opens, e.g. /dev/pts/3.
  const std::string& PortPath() const { return portPath_; }

  enum class End { Stopped, Unplugged, Failed };
  // Answers frames until `stopFd` becomes readable, the gauge is unplugged (the
  // terminal is then hung up) or an I/O error occurs.
  End Serve(int stopFd);

 private:
  PtyGaugeServer(Answerer answerer, int master, int slave, std::string portPath);
  void HangUp();

  Answerer answerer_;
  int master_;
  int slave_;
  std::string portPath_;
};

}  // namespace rz47::sim
