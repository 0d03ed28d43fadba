// rz47-gauge-sim: the simulated gauge on a pseudo-terminal.
//
//   rz47-gauge-sim [--fixture FILE] [--link PATH] [fault options]
//   rz47-gauge-sim --replay DUMP [--link PATH]
//   rz47-gauge-sim -h|--help|--version
//
// Prints the terminal's path on standard output (one line) as soon as it is ready,
// answers the program's frames like the gauge, and ends on SIGTERM or SIGINT
// (removing the --link symlink), or when the unplug fault hangs the port up.
// Exit 0 then; 1 when the terminal or the link cannot be made; 2 for bad arguments.
// Options are parsed as rz47cli's are (platform/command_line.h); its texts are English.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/command_line.h"
#include "platform/file_reading.h"
#include "platform/link/link_dump.h"
#include "sim/dump_replay.h"
#include "sim/gauge_fixture.h"
#include "sim/gauge_protocol.h"
#include "sim/pty_gauge_server.h"
#include "rz47-gauge-sim_usage.h"

namespace {

// From rz47-gauge-sim.usage, which is also the manual page's synopsis.
constexpr const char* kUsage = kUsageText;

// The self-pipe a stop signal writes to, so the server's poll wakes up. A signal
// handler reaches only static storage; constant-initialized, it needs no guard.
int* StopPipe() {
  static int fds[2] = {-1, -1};
  return fds;
}

void OnStopSignal(int) {
  const char byte = 1;
  const ssize_t ignored = write(StopPipe()[1], &byte, 1);
  (void)ignored;
}

int Usage(const std::string& problem) {
  std::fprintf(stderr, "rz47-gauge-sim: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// Points `link` at `target`, replacing an older symlink but never another file.
bool MakeLink(const std::string& link, const std::string& target) {
  struct stat st {};
  if (lstat(link.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      std::fprintf(stderr, "rz47-gauge-sim: %s exists and is not a symlink\n", link.c_str());
      return false;
    }
    unlink(link.c_str());
  }
  if (symlink(target.c_str(), link.c_str()) != 0) {
    std::fprintf(stderr, "rz47-gauge-sim: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

// Removes the symlink if it still points at our terminal.
void RemoveLink(const std::string& link, const std::string& target) {
  char buffer[4096];
  const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
  if (n > 0 && std::string(buffer, static_cast<std::size_t>(n)) == target) unlink(link.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace rz47::sim;
  constexpr int kEnglish = 1;
  std::vector<rz47::OptionEntry> entries{{.name = "fixture", .takesValue = true},
                                      {.name = "link", .takesValue = true},
                                      {.name = "replay", .takesValue = true},
                                      {.name = "help", .letter = 'h'},
                                      {.name = "version"}};
  for (const FaultOptionName& fault : FaultOptionNames()) entries.push_back({.name = fault.name, .takesValue = fault.takesCount});
  const rz47::ParsedCommandLine line = rz47::ParseCommandLine(argc, argv, entries);
  if (line.problem) return Usage(rz47::DescribeCommandLineProblem(*line.problem, kEnglish));
  if (!line.operands.empty()) return Usage("unexpected argument " + line.operands.front());
  // The fault options as the fault table reads them, in the order given.
  std::vector<std::string> faultArgs;
  for (const rz47::GivenOption& option : line.options) {
    for (const FaultOptionName& fault : FaultOptionNames()) {
      if (option.key != fault.name) continue;
      faultArgs.push_back("--" + option.key);
      if (fault.takesCount) faultArgs.push_back(option.value);
    }
  }
  GaugeFaults faults;
  if (auto error = TakeFaultOptions(faultArgs, faults)) return Usage(*error);
  // A malformed option fails even beside --help.
  if (line.Has("help")) return std::fputs(kUsage, stdout) < 0 ? 1 : 0;
  if (line.Has("version")) return std::puts("rz47-gauge-sim " RZ47_VERSION) < 0 ? 1 : 0;
  const bool faultsGiven = std::any_of(line.options.begin(), line.options.end(), [](const rz47::GivenOption& option) {
    return option.key != "fixture" && option.key != "link" && option.key != "replay";
  });
  const std::string fixture = line.Value("fixture").value_or("");
  const std::string link = line.Value("link").value_or("");
  const std::string replay = line.Value("replay").value_or("");

  // A dump answers alone: no model, no faults beyond what it recorded.
  std::unique_ptr<DumpReplay> player;
  if (!replay.empty()) {
    if (!fixture.empty() || faultsGiven) return Usage("--replay takes no fixture and no fault options");
    std::string text;
    if (rz47::FileResult read = rz47::ReadWholeFile(replay, text, kEnglish, rz47::kTextFileSizeCap); !read) {
      return Usage(read.message);
    }
    auto parsed = rz47::ParseLinkDump(text);
    if (const auto* problem = std::get_if<std::string>(&parsed)) return Usage(replay + ": " + *problem);
    player = std::make_unique<DumpReplay>(std::move(std::get<std::vector<rz47::LinkEvent>>(parsed)));
  }

  GaugeModel model;
  if (!fixture.empty()) {
    std::string error;
    auto loaded = LoadGaugeFixture(fixture, &error);
    if (!loaded) return Usage(error);
    model = std::move(*loaded);
  } else {
    model = MakeDemoGaugeModel();
  }

  // Signals only wake the loop, so the symlink is always removed on the way out.
  if (pipe2(StopPipe(), O_CLOEXEC) != 0) return 1;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::string error;
  auto server = player ? PtyGaugeServer::Create(
                             PtyGaugeServer::Answerer{
                                 [&player](std::span<const std::uint8_t> bytes) { return player->Receive(bytes); },
                                 [&player] { return player->Unplugged(); }},
                             &error)
                       : PtyGaugeServer::Create(GaugeProtocol(std::move(model), faults), &error);
  if (!server) {
    std::fprintf(stderr, "rz47-gauge-sim: %s\n", error.c_str());
    return 1;
  }
  if (!link.empty() && !MakeLink(link, server->PortPath())) return 1;

  std::printf("%s\n", server->PortPath().c_str());
  std::fflush(stdout);

  const PtyGaugeServer::End end = server->Serve(StopPipe()[0]);
  const std::string port = server->PortPath();
  server.reset();
  if (!link.empty()) RemoveLink(link, port);
  if (end == PtyGaugeServer::End::Failed) {
    std::fprintf(stderr, "rz47-gauge-sim: terminal I/O failed\n");
    return 1;
  }
  return 0;
}
