// The serial backend end to end: rz47-gauge-sim serves the gauge on a real
// pseudo-terminal, the backend finds it as a named port and talks to it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "device/crc16.h"
#include "link_gauge_sim_process.h"
#include "platform/link/serial_backend.h"

namespace rz47 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::GaugeSimProcess;

// Both are passed to SetTimeouts as the read and write time-outs, in milliseconds.
constexpr DWORD kTestTimeoutMs = 1000;
constexpr DWORD kShortTimeoutMs = 100;

// A request is a start byte 0xAA, the code, its bitwise complement and two argument bytes, high
// then low. For example, Frame(0x03, 0x01, 0x02) is AA 03 FC 01 02, asking for record 0x0102 =
// 258.
Bytes Frame(std::uint8_t code, std::uint8_t high, std::uint8_t low) {
  return {0xAA, code, static_cast<std::uint8_t>(~code), high, low};
}

class SerialLink : public ::testing::Test {
 protected:
  // The backend is given the simulator's pseudo-terminal path as its one named port.
  void Start(const std::vector<std::string>& options = {}) {
    sim = std::make_unique<GaugeSimProcess>(options);
    ASSERT_FALSE(sim->Port().empty()) << "rz47-gauge-sim did not start";
    backend = std::make_unique<SerialBackend>(std::vector<std::string>{sim->Port()});
  }

  // Index of the simulator's port in a fresh device list, -1 if missing.
  int FindGauge() {
    // A failed listing or an empty list gives -1. GetDeviceInfoList may lower count, and the
    // search uses the lowered value.
    DWORD count = 0;
    if (backend->CreateDeviceInfoList(&count) != FT_OK || count == 0) return -1;
    std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
    if (backend->GetDeviceInfoList(nodes.data(), &count) != FT_OK) return -1;
    const std::string wanted = "RZ-4.7 (" + sim->Port() + ")";
    for (DWORD i = 0; i < count; ++i) {
      if (wanted == nodes[i].Description) return static_cast<int>(i);
    }
    return -1;
  }

  // The port is set up with divisor 3, eight data bits, parity 0 and stop bits 0.
  // GaugeSettingsReachTheTerminal checks that this lands on the terminal as 1000000 baud, 8 data
  // bits, no parity and one stop bit. EXPECT is used, so the handle is returned even when a step
  // fails.
  FT_HANDLE OpenGauge(DWORD timeoutMs = kTestTimeoutMs) {
    const int index = FindGauge();
    EXPECT_GE(index, 0);
    FT_HANDLE h = nullptr;
    EXPECT_EQ(backend->Open(index, &h), FT_OK);
    EXPECT_EQ(backend->SetDivisor(h, 3), FT_OK);
    EXPECT_EQ(backend->SetDataCharacteristics(h, 8, 0, 0), FT_OK);
    EXPECT_EQ(backend->SetTimeouts(h, timeoutMs, timeoutMs), FT_OK);
    return h;
  }

  FT_STATUS Send(FT_HANDLE h, const Bytes& bytes) {
    DWORD written = 0;
    const FT_STATUS s = backend->Write(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written);
    if (s == FT_OK) {
      EXPECT_EQ(written, bytes.size());
    }
    return s;
  }

  // The buffer is sized to want and then cut to the count actually read, so a time-out leaves a
  // shorter or empty vector.
  FT_STATUS Receive(FT_HANDLE h, std::size_t want, Bytes* got) {
    got->assign(want, 0);
    DWORD n = 0;
    const FT_STATUS s = backend->Read(h, got->data(), static_cast<DWORD>(want), &n);
    got->resize(n);
    return s;
  }

  std::unique_ptr<GaugeSimProcess> sim;
  std::unique_ptr<SerialBackend> backend;
};

// The named port is added after any ports the system lists, so it takes the last index.
TEST_F(SerialLink, NamedPortIsListedLastAsAGauge) {
  Start();
  DWORD count = 0;
  ASSERT_EQ(backend->CreateDeviceInfoList(&count), FT_OK);
  ASSERT_GE(count, 1u);
  EXPECT_EQ(FindGauge(), static_cast<int>(count) - 1);
}

TEST_F(SerialLink, VersionRoundTrip) {
  Start();
  FT_HANDLE h = OpenGauge();
  ASSERT_EQ(backend->Purge(h, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
  ASSERT_EQ(Send(h, Frame(0x01, 0, 0)), FT_OK);
  Bytes answer;
  // 21 bytes: the five-byte request echoed back, then sixteen bytes of text.
  ASSERT_EQ(Receive(h, 21, &answer), FT_OK);
  const Bytes expected = {0xAA, 0x01, 0xFE, 0, 0, 'R', 'Z', '-', '4', '.', '7',
                          '2',  '1',  '.',  '0', '4', '.', '2', '0', '1', '5'};
  EXPECT_EQ(answer, expected);
  EXPECT_EQ(backend->Close(h), FT_OK);
}

TEST_F(SerialLink, LargeAnswersArriveWhole) {
  Start();
  FT_HANDLE h = OpenGauge();
  ASSERT_EQ(Send(h, Frame(0x03, 0x01, 0x02)), FT_OK);  // record 258 of the demo's 300
  Bytes record;
  // 29 bytes: the echoed request and a 24-byte record. A CRC of zero over the record means its
  // last two bytes hold the CRC of the bytes before them.
  ASSERT_EQ(Receive(h, 29, &record), FT_OK);
  ASSERT_EQ(record.size(), 29u);
  EXPECT_EQ(Bytes(record.begin(), record.begin() + 5), (Frame(0x03, 0x01, 0x02)));
  EXPECT_EQ(Crc16(record.data() + 5, 24), 0);
  ASSERT_EQ(Send(h, Frame(0x06, 0, 0)), FT_OK);
  Bytes screen;
  // The 0x06 answer is the five-byte echo plus 1024 bytes.
  ASSERT_EQ(Receive(h, 1029, &screen), FT_OK);
  EXPECT_EQ(screen.size(), 1029u);
}

TEST_F(SerialLink, MaterialWriteTravelsWithItsRecord) {
  Start();
  FT_HANDLE h = OpenGauge();
  // Writing material 11: the 0x05 request is followed by a 52-byte record in one write. The record
  // holds a name with its length first, the value 5000 little-endian at bytes 42 and 43 (0x1388),
  // and the CRC of bytes 0 to 49, low byte first.
  Bytes bytes = Frame(0x05, 0, 11);
  Bytes record(52, 0);
  record[0] = 3;
  record[1] = 'N';
  record[2] = 'e';
  record[3] = 'w';
  record[42] = 0x88;
  record[43] = 0x13;  // 5000
  const std::uint16_t crc = Crc16(record.data(), 50);
  record[50] = static_cast<std::uint8_t>(crc & 0xFF);
  record[51] = static_cast<std::uint8_t>(crc >> 8);
  bytes.insert(bytes.end(), record.begin(), record.end());
  ASSERT_EQ(Send(h, bytes), FT_OK);
  Bytes answer;
  ASSERT_EQ(Receive(h, 5, &answer), FT_OK);
  EXPECT_EQ(answer, Frame(0x05, 0, 11));
  // Reading material 11 back returns the echo plus the 52-byte record, so 57 bytes, carrying the
  // name and value just written.
  ASSERT_EQ(Send(h, Frame(0x04, 0, 11)), FT_OK);
  ASSERT_EQ(Receive(h, 57, &answer), FT_OK);
  ASSERT_EQ(answer.size(), 57u);
  EXPECT_EQ(Bytes(answer.begin() + 5, answer.begin() + 9), (Bytes{3, 'N', 'e', 'w'}));
  EXPECT_EQ(answer[5 + 42] | answer[5 + 43] << 8, 5000);
}

TEST_F(SerialLink, ReadTimeOutReturnsWhatArrived) {
  Start();
  FT_HANDLE h = OpenGauge(kShortTimeoutMs);
  ASSERT_EQ(Send(h, Frame(0x01, 0, 0)), FT_OK);
  Bytes answer;
  // Asking for 30 bytes returns the 21 that arrived, with FT_OK. The next read finds nothing and
  // still returns FT_OK, so a time-out is not an error.
  ASSERT_EQ(Receive(h, 30, &answer), FT_OK);
  EXPECT_EQ(answer.size(), 21u);
  ASSERT_EQ(Receive(h, 5, &answer), FT_OK);
  EXPECT_TRUE(answer.empty());
}

TEST_F(SerialLink, SilentGaugeReadsNothing) {
  Start({"--silent"});
  FT_HANDLE h = OpenGauge(kShortTimeoutMs);
  ASSERT_EQ(Send(h, Frame(0x01, 0, 0)), FT_OK);
  Bytes answer;
  EXPECT_EQ(Receive(h, 5, &answer), FT_OK);
  EXPECT_TRUE(answer.empty());
}

// A read that waits on a silent gauge is woken from another thread, and every later
// read and write on the handle returns at once, until it is closed. The time-out is
// far longer than the test is allowed to wait, so only the wake-up can end the read.
TEST_F(SerialLink, StopWaitingWakesTheReadAndLaterCalls) {
  constexpr DWORD kLongTimeoutMs = 120000;
  constexpr auto kPatience = std::chrono::seconds(60);
  Start({"--silent"});
  FT_HANDLE h = OpenGauge(kLongTimeoutMs);
  ASSERT_EQ(Send(h, Frame(0x01, 0, 0)), FT_OK);
  Bytes first;
  auto waiting = std::async(std::launch::async, [&] { return Receive(h, 5, &first); });
  // Still pending after 200 ms shows that the read is really waiting on the silent gauge.
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  ASSERT_EQ(backend->StopWaiting(h), FT_OK);
  ASSERT_EQ(waiting.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(waiting.get(), FT_OK);
  EXPECT_TRUE(first.empty());

  Bytes later;
  // After StopWaiting, a new read on the same handle also returns at once, empty and with FT_OK.
  auto next = std::async(std::launch::async, [&] { return Receive(h, 5, &later); });
  ASSERT_EQ(next.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(next.get(), FT_OK);
  EXPECT_TRUE(later.empty());
  EXPECT_EQ(backend->Close(h), FT_OK);
  // Once the handle is closed, StopWaiting no longer knows it.
  EXPECT_EQ(backend->StopWaiting(h), FT_INVALID_HANDLE);
}

TEST_F(SerialLink, PurgeDropsAnAnswerThatArrived) {
  Start();
  FT_HANDLE h = OpenGauge(kShortTimeoutMs);
  ASSERT_EQ(Send(h, Frame(0x01, 0, 0)), FT_OK);
  Bytes first;
  // Reading one byte proves the answer is in the receive buffer. The purge must then drop the
  // other 20.
  ASSERT_EQ(Receive(h, 1, &first), FT_OK);  // the answer is here
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(backend->Purge(h, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
  Bytes rest;
  ASSERT_EQ(Receive(h, 20, &rest), FT_OK);
  EXPECT_TRUE(rest.empty());
}

TEST_F(SerialLink, GaugeSettingsReachTheTerminal) {
  Start();
  FT_HANDLE h = OpenGauge();
  ASSERT_NE(h, nullptr);
  // The terminal's attributes belong to the device, so a second open of the same path sees what
  // the backend set.
  const int fd = open(sim->Port().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios tio{};
  ASSERT_EQ(tcgetattr(fd, &tio), 0);
  close(fd);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B1000000));
  EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B1000000));
  EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST_F(SerialLink, RefusesWhatItCannotDo) {
  Start();
  FT_HANDLE h = OpenGauge();
  // Divisor 7, nine data bits and parity 1 are refused, and so is a second open of a port already
  // open.
  EXPECT_EQ(backend->SetDivisor(h, 7), FT_INVALID_PARAMETER);
  EXPECT_EQ(backend->SetDataCharacteristics(h, 9, 0, 0), FT_INVALID_PARAMETER);
  EXPECT_EQ(backend->SetDataCharacteristics(h, 8, 1, 0), FT_INVALID_PARAMETER);
  FT_HANDLE second = nullptr;
  EXPECT_EQ(backend->Open(FindGauge(), &second), FT_DEVICE_NOT_OPENED);  // already open
  EXPECT_EQ(backend->Open(1000, &second), FT_DEVICE_NOT_FOUND);
  ASSERT_EQ(backend->Close(h), FT_OK);
  DWORD n = 0;
  EXPECT_EQ(backend->Write(h, "x", 1, &n), FT_INVALID_HANDLE);
  EXPECT_EQ(backend->Close(h), FT_INVALID_HANDLE);
}

TEST_F(SerialLink, MissingNamedPortDoesNotOpen) {
  // The second argument supplies the system's port list, empty here. The named port is still
  // listed even though its path does not exist, but opening it fails.
  SerialBackend missing({"/nonexistent/tty"}, [] { return std::vector<SerialPortEntry>{}; });
  DWORD count = 0;
  ASSERT_EQ(missing.CreateDeviceInfoList(&count), FT_OK);
  ASSERT_EQ(count, 1u);
  FT_HANDLE h = nullptr;
  EXPECT_EQ(missing.Open(0, &h), FT_DEVICE_NOT_OPENED);
}

TEST_F(SerialLink, ReopensAfterClose) {
  Start();
  // Three open, exchange and close cycles on one backend. The 0x02 answer is 209 bytes each time.
  for (int i = 0; i < 3; ++i) {
    FT_HANDLE h = OpenGauge();
    ASSERT_EQ(Send(h, Frame(0x02, 0, 0)), FT_OK);
    Bytes answer;
    ASSERT_EQ(Receive(h, 209, &answer), FT_OK);
    EXPECT_EQ(answer.size(), 209u) << "pass " << i;
    ASSERT_EQ(backend->Close(h), FT_OK);
  }
}

// A vanished gauge must fail the call, never pass as a quiet time-out.
struct VanishCase {
  std::string name;
  std::vector<std::string> options;
  bool kill;  // SIGKILL the simulator; otherwise its unplug fault ends it
};

class SerialLinkVanishing : public SerialLink, public ::testing::WithParamInterface<VanishCase> {};

// The first exchange proves the link works. Then the simulator is ended by SIGKILL, or by its
// unplug fault on the next frame. Wait must not return -1, and after that both a write and a read
// must fail and return nothing.
TEST_P(SerialLinkVanishing, FailsTheTransfer) {
  Start(GetParam().options);
  FT_HANDLE h = OpenGauge();
  ASSERT_EQ(Send(h, Frame(0x01, 0, 0)), FT_OK);
  Bytes answer;
  ASSERT_EQ(Receive(h, 21, &answer), FT_OK);
  ASSERT_EQ(answer.size(), 21u);
  if (GetParam().kill) {
    sim->Signal(SIGKILL);
  } else {
    Send(h, Frame(0x01, 0, 0));  // the frame that unplugs it
  }
  EXPECT_NE(sim->Wait(), -1);
  const FT_STATUS write = Send(h, Frame(0x01, 0, 0));
  const FT_STATUS read = Receive(h, 21, &answer);
  EXPECT_NE(write, FT_OK);
  EXPECT_NE(read, FT_OK);
  EXPECT_TRUE(answer.empty());
  EXPECT_EQ(backend->Close(h), FT_OK);  // the handle is released all the same
}

INSTANTIATE_TEST_SUITE_P(Ways, SerialLinkVanishing,
                         ::testing::Values(VanishCase{"killed", {}, true},
                                           VanishCase{"unplug_fault", {"--unplug-after", "1"}, false}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(GaugeSimProgram, LinkFollowsThePortAndGoesOnTerminate) {
  const std::string link = ::testing::TempDir() + "rz47-gauge-link-test";
  // Removes any link left by an earlier run, so the simulator can create it.
  unlink(link.c_str());
  GaugeSimProcess sim({"--link", link});
  ASSERT_FALSE(sim.Port().empty());
  // readlink does not end its text with a zero. The buffer is zeroed and one byte is kept free, so
  // target is always terminated.
  char target[256] = {};
  ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(sim.Port(), target);

  // The backend is given the link, not the port, so opening it goes through the link to the
  // pseudo-terminal.
  SerialBackend backend({link}, [] { return std::vector<SerialPortEntry>{}; });
  DWORD count = 0;
  ASSERT_EQ(backend.CreateDeviceInfoList(&count), FT_OK);
  FT_HANDLE h = nullptr;
  ASSERT_EQ(backend.Open(0, &h), FT_OK);
  ASSERT_EQ(backend.Close(h), FT_OK);

  // On SIGTERM the simulator must exit with 0 and remove its link, so lstat then fails.
  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.Wait(), 0);
  struct stat st {};
  EXPECT_NE(lstat(link.c_str(), &st), 0);
}

struct BadArguments {
  std::vector<std::string> args;
};

class GaugeSimProgramArguments : public ::testing::TestWithParam<BadArguments> {};

// A refused argument line must not open a port, and must end the simulator with exit status 2.
TEST_P(GaugeSimProgramArguments, AreRefusedWithExitTwo) {
  GaugeSimProcess sim(GetParam().args);
  EXPECT_TRUE(sim.Port().empty());
  EXPECT_EQ(sim.Wait(), 2);
}

// An unknown option, a non-numeric unplug count, a fixture path that does not exist, and --fixture
// given with no value.
INSTANTIATE_TEST_SUITE_P(Args, GaugeSimProgramArguments,
                         ::testing::Values(BadArguments{{"--bogus"}}, BadArguments{{"--unplug-after", "x"}},
                                           BadArguments{{"--fixture", "/nonexistent/fixture.txt"}},
                                           BadArguments{{"--fixture"}}));

}  // namespace
}  // namespace rz47
