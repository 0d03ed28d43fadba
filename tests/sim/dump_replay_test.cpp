// The session dump's text form (written, read back, refused) and its replay as the
// gauge: answers follow the recorded frames, silence stays silent, a failed read
// unplugs, other bytes get no answer.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/link/link_dump.h"
#include "sim/dump_replay.h"
#include "sim/gauge_model.h"
#include "sim/simulated_backend.h"

namespace rz47 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = LinkEvent::Kind;

std::vector<LinkEvent> Session() {
  return {{0, Kind::Open, {}, "", 0},
          {0.25, Kind::Purge, {}, "", 0},
          {1, Kind::Tx, {0xAA, 0x01, 0xFE, 0x00, 0x00}, "", 0},
          {2, Kind::Rx, {}, "", 0},  // silence: the read came back empty
          {1002, Kind::Tx, {0xAA, 0x01, 0xFE, 0x00, 0x00}, "", 0},
          {1003, Kind::Rx, {0xAA, 0x01}, "", 0},
          {1004.5, Kind::Rx, {0xFE, 0x00, 0x00, 0x52}, "", 0},
          {1005, Kind::Tx, {0xAA, 0x02, 0xFD, 0x00, 0x00}, "", 0},
          {1006, Kind::Fail, {}, "read", 4},
          {1007, Kind::Close, {}, "", 0}};
}

TEST(LinkDump, WrittenDumpReadsBackTheSame) {
  const std::string text = FormatLinkDump(Session());
  EXPECT_TRUE(text.starts_with("rz47-link-dump 1\n#")) << text;
  EXPECT_NE(text.find("\n1004.500\trx\tFE 00 00 52\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n1006.000\tfail\tread 4\n"), std::string::npos) << text;
  const auto parsed = ParseLinkDump(text);
  ASSERT_TRUE(std::holds_alternative<std::vector<LinkEvent>>(parsed)) << std::get<std::string>(parsed);
  EXPECT_EQ(std::get<std::vector<LinkEvent>>(parsed), Session());
}

struct BadDump {
  const char* name;
  std::string text;
  std::string message;
};

class RefusedDump : public testing::TestWithParam<BadDump> {};

TEST_P(RefusedDump, NamesTheLine) {
  const auto parsed = ParseLinkDump(GetParam().text);
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << GetParam().name;
  EXPECT_EQ(std::get<std::string>(parsed).substr(0, GetParam().message.size()), GetParam().message) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedDump,
    testing::Values(BadDump{"empty", "", "line 1: not a dump of version 1"},
                    BadDump{"other version", "rz47-link-dump 2\n", "line 1: not a dump of version 1"},
                    BadDump{"odd hex", "rz47-link-dump 1\n# c\n1\ttx\tAA 1\n", "line 3: not an event"},
                    BadDump{"unknown event", "rz47-link-dump 1\n1\tsend\tAA\n", "line 2: not an event"},
                    BadDump{"no time", "rz47-link-dump 1\n\ttx\tAA\n", "line 2: not an event"},
                    BadDump{"failure without status", "rz47-link-dump 1\n1\tfail\tread\n", "line 2: not an event"},
                    BadDump{"bytes on open", "rz47-link-dump 1\n1\topen\tAA\n", "line 2: not an event"}));

TEST(DumpReplay, AnswersAsRecorded) {
  sim::DumpReplay replay(Session());
  const Bytes version{0xAA, 0x01, 0xFE, 0x00, 0x00};
  // The first frame met silence, the second the answer, in one piece.
  EXPECT_EQ(replay.Receive(version), Bytes{});
  EXPECT_EQ(replay.Receive({version.data(), 2}), Bytes{});
  EXPECT_EQ(replay.Receive({version.data() + 2, 3}), (Bytes{0xAA, 0x01, 0xFE, 0x00, 0x00, 0x52}));
  EXPECT_FALSE(replay.Unplugged());
  // Noise before the next recorded frame is passed over; the recorded failed read
  // then unplugs the gauge.
  EXPECT_EQ(replay.Receive(Bytes{0x13, 0xAA, 0x02, 0xFD, 0x00, 0x00}), Bytes{});
  EXPECT_TRUE(replay.Unplugged());
  EXPECT_EQ(replay.Receive(version), Bytes{});
}

TEST(DumpReplay, OtherBytesGetNoAnswer) {
  sim::DumpReplay replay(Session());
  EXPECT_EQ(replay.Receive(Bytes{0xAA, 0x06, 0xF9, 0x00, 0x00}), Bytes{});
  EXPECT_FALSE(replay.Unplugged());
  EXPECT_FALSE(replay.Done());
}

// Two sessions through one recorder: the CLI's keeps both, the GUI's only the last,
// from its open on (a failed open before it is dropped with the first session).
TEST(LinkRecorder, LastSessionScopeStartsAfreshAtEachOpen) {
  const auto kinds = [](const std::vector<LinkEvent>& events) {
    std::vector<Kind> list;
    for (const LinkEvent& e : events) list.push_back(e.kind);
    return list;
  };
  const std::vector<Kind> oneSession{Kind::Open, Kind::Tx, Kind::Rx, Kind::Close};
  struct Case {
    RecordingScope scope;
    std::vector<Kind> expected;
  };
  std::vector<Kind> both{Kind::Fail};
  both.insert(both.end(), oneSession.begin(), oneSession.end());
  both.push_back(Kind::Fail);
  both.insert(both.end(), oneSession.begin(), oneSession.end());
  for (const Case& c : {Case{RecordingScope::Everything, both}, Case{RecordingScope::LastSession, oneSession}}) {
    LinkRecorder recorder(std::make_shared<sim::SimulatedBackend>(sim::MakeDemoGaugeModel()), c.scope);
    for (int session = 0; session < 2; ++session) {
      FT_HANDLE handle = nullptr;
      EXPECT_NE(recorder.Open(7, &handle), FT_OK);  // no such device
      ASSERT_EQ(recorder.Open(0, &handle), FT_OK);
      const std::uint8_t frame[] = {0xAA, 0x01, 0xFE, 0x00, 0x00};
      DWORD done = 0;
      recorder.Write(handle, frame, sizeof frame, &done);
      std::uint8_t answer[4] = {};
      recorder.Read(handle, answer, sizeof answer, &done);
      recorder.Close(handle);
    }
    const std::vector<LinkEvent> events = recorder.Events();
    EXPECT_EQ(kinds(events), c.expected) << static_cast<int>(c.scope);
    ASSERT_FALSE(events.empty());
    EXPECT_LT(events.front().ms, 1000.0);
  }
}

}  // namespace
}  // namespace rz47
