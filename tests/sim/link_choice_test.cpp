// Backend choice at start-up, with the simulated gauge plugged in as the programs do.
#include "platform/link/link_choice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/link/serial_backend.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_link.h"

namespace rz47 {
namespace {

// Builds the device list and returns each node's description. GetDeviceInfoList is called only
// when the count is non-zero, since an empty vector need not give a usable data() pointer.
std::vector<std::string> Descriptions(LinkBackend& backend) {
  DWORD count = 0;
  EXPECT_EQ(backend.CreateDeviceInfoList(&count), FT_OK);
  std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
  std::vector<std::string> descriptions;
  if (count == 0) return descriptions;
  EXPECT_EQ(backend.GetDeviceInfoList(nodes.data(), &count), FT_OK);
  for (const auto& node : nodes) descriptions.emplace_back(node.Description);
  return descriptions;
}

// Arguments, in the order these tests use them: the device setting, the fixture path, the fault
// options, the environment's port list, the command-line ports, the simulator factory, and the
// problem text. With "sim" and no ports, the result is the demo gauge as the only device, with no
// problem reported.
TEST(LinkSelection, SimulatedGaugeWhenAsked) {
  std::string problem;
  auto backend = ChooseLinkBackend("sim", nullptr, nullptr, nullptr, {}, sim::MakeSimulatedGauge, &problem);
  auto* simulated = dynamic_cast<sim::SimulatedBackend*>(backend.get());
  ASSERT_NE(simulated, nullptr);
  EXPECT_EQ(simulated->Model().archive.size(), 300u);
  EXPECT_EQ(Descriptions(*backend), std::vector<std::string>{"RZ-4.7 simulated"});
  EXPECT_TRUE(problem.empty());
}

// RZ47_DEVICE=sim left set in a shell must not answer a read meant for a real gauge.
TEST(LinkSelection, ANamedPortWinsOverTheSimulator) {
  // A port named in the environment or on the command line yields the serial backend with that
  // port listed last. The problem text says the simulator setting was ignored.
  const struct {
    const char* environmentPorts;
    std::vector<std::string> commandLinePorts;
  } cases[] = {{"/dev/ttyUSB9", {}}, {nullptr, {"/dev/ttyUSB9"}}};
  for (const auto& c : cases) {
    std::string problem;
    auto backend = ChooseLinkBackend("sim", nullptr, nullptr, c.environmentPorts, c.commandLinePorts,
                                     sim::MakeSimulatedGauge, &problem);
    ASSERT_NE(dynamic_cast<SerialBackend*>(backend.get()), nullptr);
    EXPECT_EQ(Descriptions(*backend).back(), "RZ-4.7 (/dev/ttyUSB9)");
    EXPECT_NE(problem.find("RZ47_DEVICE=sim is ignored"), std::string::npos) << problem;
  }
}

// "/dev/a::/dev/b" loses its empty entry, environment ports come before command-line ones, and
// only the last three descriptions are checked.
TEST(LinkSelection, SerialPortsFromEnvironmentThenCommandLine) {
  std::string problem;
  auto backend = ChooseLinkBackend(nullptr, nullptr, nullptr, "/dev/a::/dev/b", {"/dev/c"}, sim::MakeSimulatedGauge, &problem);
  ASSERT_NE(dynamic_cast<SerialBackend*>(backend.get()), nullptr);
  const std::vector<std::string> all = Descriptions(*backend);
  ASSERT_GE(all.size(), 3u);  // USB serial ports of this machine come first
  EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
            (std::vector<std::string>{"RZ-4.7 (/dev/a)", "RZ-4.7 (/dev/b)", "RZ-4.7 (/dev/c)"}));
}

// Without a factory, "sim" falls back to serial ports, and the problem text names the setting that
// could not be followed.
TEST(LinkSelection, WithoutASimulatorTheSerialPortsAreUsedAndSaidSo) {
  std::string problem;
  auto backend = ChooseLinkBackend("sim", nullptr, nullptr, nullptr, {}, nullptr, &problem);
  EXPECT_NE(dynamic_cast<SerialBackend*>(backend.get()), nullptr);
  EXPECT_NE(problem.find("RZ47_DEVICE=sim"), std::string::npos) << problem;
}

// A null problem pointer is accepted when nothing is reported.
TEST(LinkSelection, OtherDeviceValuesMeanSerial) {
  auto backend = ChooseLinkBackend("serial", nullptr, nullptr, nullptr, {}, sim::MakeSimulatedGauge, nullptr);
  EXPECT_NE(dynamic_cast<SerialBackend*>(backend.get()), nullptr);
}

// The file is removed right after the call, so ChooseLinkBackend must read the fixture at once.
// The one record replaces the demo archive. The 21-byte answer to the version frame carries
// "09.06.2014" at offset 11, which differs from the demo's firmware date, so the fault option
// reached the gauge.
TEST(LinkSelection, FixtureAndFaultsReachTheSimulatedGauge) {
  const std::string path = ::testing::TempDir() + "link_selection_fixture.txt";
  std::ofstream(path) << "record\t01.02.2015\t10:11:12\t1\t2\t3\t4.5\t6\n";
  std::string problem;
  auto backend = ChooseLinkBackend("sim", path.c_str(), "--old-firmware", nullptr, {}, sim::MakeSimulatedGauge, &problem);
  std::remove(path.c_str());
  EXPECT_TRUE(problem.empty()) << problem;
  auto* simulated = dynamic_cast<sim::SimulatedBackend*>(backend.get());
  ASSERT_NE(simulated, nullptr);
  EXPECT_EQ(simulated->Model().archive.size(), 1u);

  DWORD n = 0;
  ASSERT_EQ(backend->CreateDeviceInfoList(&n), FT_OK);
  FT_HANDLE h = nullptr;
  ASSERT_EQ(backend->Open(0, &h), FT_OK);
  const std::uint8_t frame[5] = {0xAA, 0x01, 0xFE, 0, 0};
  ASSERT_EQ(backend->Write(h, frame, 5, &n), FT_OK);
  char answer[21] = {};
  ASSERT_EQ(backend->Read(h, answer, 21, &n), FT_OK);
  EXPECT_EQ(std::string(answer + 11, 10), "09.06.2014");
}

struct BadSetting {
  const char* fixture;
  const char* faults;
  std::string problemStart;
};

class LinkSelectionProblems : public ::testing::TestWithParam<BadSetting> {};

// A bad fixture or fault setting is reported, with the variable's name at the start of the
// problem. The simulator is still built, with the demo archive, leaving out only the bad part.
TEST_P(LinkSelectionProblems, AreReportedAndLeftOut) {
  std::string problem;
  auto backend = ChooseLinkBackend("sim", GetParam().fixture, GetParam().faults, nullptr, {}, sim::MakeSimulatedGauge, &problem);
  EXPECT_EQ(problem.rfind(GetParam().problemStart, 0), 0u) << problem;
  auto* simulated = dynamic_cast<sim::SimulatedBackend*>(backend.get());
  ASSERT_NE(simulated, nullptr);
  EXPECT_EQ(simulated->Model().archive.size(), 300u);  // the demo content
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LinkSelectionProblems,
    ::testing::Values(BadSetting{"/nonexistent/fixture.txt", nullptr, "RZ47_SIM_FIXTURE: Cannot read the file /nonexistent"},
                      BadSetting{nullptr, "--unplug-after", "RZ47_SIM_FAULTS: --unplug-after needs"},
                      BadSetting{nullptr, "--explode", "RZ47_SIM_FAULTS: unknown option --explode"}));

struct SplitCase {
  std::string list;
  std::vector<std::string> ports;
};

class PortListSplitting : public ::testing::TestWithParam<SplitCase> {};

// The list is split on ':' and empty entries are dropped, so ":/dev/a::/dev/b:" gives two ports
// and "" gives none.
TEST_P(PortListSplitting, DropsEmptyEntries) { EXPECT_EQ(SplitPortList(GetParam().list), GetParam().ports); }

INSTANTIATE_TEST_SUITE_P(Lists, PortListSplitting,
                         ::testing::Values(SplitCase{"", {}}, SplitCase{"/dev/a", {"/dev/a"}},
                                           SplitCase{"/dev/a:/dev/b", {"/dev/a", "/dev/b"}},
                                           SplitCase{":/dev/a::/dev/b:", {"/dev/a", "/dev/b"}}));

}  // namespace
}  // namespace rz47
