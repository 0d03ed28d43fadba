// The simulated gauge is never taken for a real one: a port named on purpose wins
// over RZ47_DEVICE=sim, and whatever the simulator answers is said to be simulated,
// on standard error in the run's language and in the name of the kept read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/read_store.h"
#include "case_name.h"
#include "cli_run.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::CliRun;
using test::RunCli;
using test::TempFolder;

constexpr const char* kIgnored = "RZ47_DEVICE=sim is ignored: a port is named";

struct SourceCase {
  const char* name;
  std::vector<std::string> options;  // before the command; {port}: a port nobody serves
  test::EnvChanges env;              // {port} likewise
  bool simulated;                    // else the serial link: nobody answers, exit 3
  const char* note;                  // expected on standard error
};

class ReadSourceCli : public ::testing::TestWithParam<SourceCase> {
 protected:
  std::string Placed(std::string text) const {
    if (const std::size_t at = text.find("{port}"); at != std::string::npos) text.replace(at, 6, temp / "ttyUSB9");
    return text;
  }

  TempFolder temp;
};

TEST_P(ReadSourceCli, IsTheSimulatorOnlyWithoutANamedPortAndSaysSo) {
  const SourceCase& c = GetParam();
  std::vector<std::string> args{"--quiet", "--timeout", "1"};
  for (const std::string& option : c.options) args.push_back(Placed(option));
  args.insert(args.end(), {"read", "-o", temp / "out.rz4"});
  test::EnvChanges env{"RZ47_DEVICE=sim", "RZ47_PORT", "XDG_DATA_HOME=" + temp / "data",
                       "XDG_CONFIG_HOME=" + temp / "config"};
  for (const std::string& change : c.env) env.push_back(Placed(change));

  const CliRun run = RunCli(args, env);
  EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
  const std::string reads = temp / "data/rz47/reads";
  if (c.simulated) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<KeptRead> kept = ListKeptReads(reads);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].fileName.ends_with(" simulated.rz4")) << kept[0].fileName;
    EXPECT_EQ(kept[0].name.source, ReadSource::Simulator);
    EXPECT_EQ(run.err.find(kIgnored), std::string::npos) << run.err;
  } else {
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_FALSE(std::filesystem::exists(temp / "out.rz4"));
    EXPECT_FALSE(std::filesystem::exists(reads));
    EXPECT_EQ(run.err.find("simulated gauge"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ReadSourceCli,
    ::testing::Values(
        SourceCase{"SimulatorInEnglish", {"--lang", "en"}, {}, true, "Note: simulated gauge (RZ47_DEVICE=sim)"},
        SourceCase{"SimulatorInRussian", {"--lang", "ru"}, {}, true, "Внимание: имитатор прибора (RZ47_DEVICE=sim)"},
        SourceCase{"PortOnTheCommandLine", {"--lang", "en", "--port", "{port}"}, {}, false, kIgnored},
        SourceCase{"PortInTheEnvironment", {"--lang", "en"}, {"RZ47_PORT={port}"}, false, kIgnored}),
    test::CaseName());

// A dump that cannot be written does not cost the read: the archive is saved, and the
// run fails for the dump it was asked for.
TEST(ReadDump, ThatCannotBeWrittenLeavesTheReadSaved) {
  TempFolder temp;
  const CliRun run =
      RunCli({"--quiet", "--lang", "en", "read", "-o", temp / "out.rz4", "--dump", temp / "nosuch/d.txt"},
             {"RZ47_DEVICE=sim", "RZ47_PORT", "XDG_DATA_HOME=" + temp / "data"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find(temp / "nosuch/d.txt"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("the session dump was not written; the read was saved as " + temp / "out.rz4"),
            std::string::npos)
      << run.err;
  GridData grid;
  ASSERT_TRUE(LoadGridFromFile(grid, temp / "out.rz4", 1).ok);
  EXPECT_EQ(grid.RowCount(), 301);  // the demo gauge's 300 records
}

// A gauge's read and a simulator's read of the same second are both kept, each
// under a name that says where it came from and reads back.
TEST(KeptReadNames, SayWhenTheSimulatorAnswered) {
  const LocalStamp when{{2026, 12, 12}, {14, 3, 7}};
  const struct {
    int sequence;
    ReadSource source;
    const char* name;
  } cases[] = {
      {1, ReadSource::Gauge, "2026-12-12 14-03-07.rz4"},
      {1, ReadSource::Simulator, "2026-12-12 14-03-07 simulated.rz4"},
      {3, ReadSource::Simulator, "2026-12-12 14-03-07 (3) simulated.rz4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadFileName(when, c.sequence, c.source), c.name);
    const auto parsed = ParseReadFileName(c.name);
    ASSERT_TRUE(parsed) << c.name;
    EXPECT_EQ(parsed->sequence, c.sequence);
    EXPECT_EQ(parsed->source, c.source);
  }
  for (const char* other : {"2026-12-12 14-03-07 simulated (3).rz4", "2026-12-12 14-03-07 simulated",
                            "2026-12-12 14-03-07simulated.rz4"}) {
    EXPECT_FALSE(ParseReadFileName(other)) << other;
  }
}

}  // namespace
}  // namespace rz47
