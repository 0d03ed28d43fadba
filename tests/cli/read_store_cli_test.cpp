// rz47cli read keeps every read in the data folder: each kept file holds exactly the
// rows that read returned (a merge into an existing archive included), byte for
// byte, private to the account, however many reads end at once; a data folder that
// cannot be written, or a full disk, gives the message and no file, and the read still
// ends with its output written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>

#include "archive/read_store.h"
#include "cli_run.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::ReadFileBytes;
using test::RunCli;
using test::TempFolder;

constexpr const char* kNotKept = "Копия считанного архива не сохранена";

class ReadStoreCli : public ::testing::Test {
 protected:
  std::string Fixture(const std::string& name, const std::string& records) {
    test::WriteFileBytes(temp_ / name, "firmware\t21.04.2015\n" + records);
    return temp_ / name;
  }

  // rz47cli read with the simulated gauge holding `fixture`, and our own folders.
  test::CliRun Read(const std::string& fixture, std::vector<std::string> args) {
    args.insert(args.begin(), {"--quiet", "read"});
    return RunCli(args, {"RZ47_DEVICE=sim", "RZ47_SIM_FIXTURE=" + fixture, "XDG_DATA_HOME=" + temp_ / "data",
                         "XDG_CONFIG_HOME=" + temp_ / "config", "LC_ALL=C.UTF-8"});
  }

  std::string Reads() const { return temp_ / "data/rz47/reads"; }

  TempFolder temp_;
  const std::string first_ = Fixture("first.txt",
                                     "record\t10.06.2014\t09:05:07\t3\t12\t2\t0.5\t1500\n"
                                     "record\t10.06.2014\t09:06:00\t3\t13\t2\t0.75\t1500\n"
                                     "record\t11.06.2014\t10:00:00\t4\t1\t5\t12.25\t4000\n");
  // One record the first read already brought, one new.
  const std::string second_ = Fixture("second.txt",
                                      "record\t11.06.2014\t10:00:00\t4\t1\t5\t12.25\t4000\n"
                                      "record\t12.06.2014\t08:00:00\t5\t1\t1\t3.5\t2600\n");
};

TEST_F(ReadStoreCli, EveryReadIsKeptWithExactlyTheRowsItReturned) {
  ASSERT_EQ(Read(first_, {"-o", temp_ / "first.rz4"}).exitCode, 0);
  ASSERT_EQ(Read(second_, {"-o", temp_ / "merged.rz4", "--merge", temp_ / "first.rz4"}).exitCode, 0);
  ASSERT_EQ(Read(second_, {"-o", temp_ / "second.rz4"}).exitCode, 0);
  const std::vector<KeptRead> reads = ListKeptReads(Reads());  // newest first
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(ReadFileBytes(reads[2].path), ReadFileBytes(temp_ / "first.rz4"));
  // The merge added one row; the kept read holds both the gauge sent.
  EXPECT_EQ(ReadFileBytes(reads[1].path), ReadFileBytes(temp_ / "second.rz4"));
  EXPECT_EQ(ReadFileBytes(reads[0].path), ReadFileBytes(temp_ / "second.rz4"));
  EXPECT_EQ(reads[1].records, 2);
  EXPECT_NE(ReadFileBytes(temp_ / "merged.rz4"), ReadFileBytes(temp_ / "second.rz4"));
  EXPECT_EQ(TempFolder::NamesOf(Reads()).size(), 3u);  // nothing else in the folder
}

// Reads ending together (two gauges on two ports, read at once 200 times) are all
// kept, each whole, and privately under the usual umask. The pairs run several at a
// time, which only adds to the contention for names.
TEST_F(ReadStoreCli, ReadsEndingTogetherAreAllKept) {
  constexpr int kPairs = 200;
  constexpr int kPairsAtOnce = 8;
  constexpr int kReads = 2 * kPairs;
  const mode_t oldMask = ::umask(022);
  for (int wave = 0; wave < kPairs / kPairsAtOnce; ++wave) {
    std::vector<pid_t> runs;
    for (int i = 0; i < 2 * kPairsAtOnce; ++i) {
      const std::string out = temp_ / ("out" + std::to_string(wave * 2 * kPairsAtOnce + i) + ".rz4");
      runs.push_back(test::StartCli({"--quiet", "read", "-o", out}, -1, -1,
                                    {"RZ47_DEVICE=sim", "RZ47_SIM_FIXTURE=" + first_, "XDG_DATA_HOME=" + temp_ / "data",
                                     "XDG_CONFIG_HOME=" + temp_ / "config"}));
    }
    for (pid_t pid : runs) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
  }
  ::umask(oldMask);
  const std::vector<KeptRead> reads = ListKeptReads(Reads());
  ASSERT_EQ(reads.size(), static_cast<std::size_t>(kReads));
  EXPECT_EQ(TempFolder::NamesOf(Reads()).size(), static_cast<std::size_t>(kReads));  // no temporary file left
  for (const KeptRead& read : reads) {
    EXPECT_EQ(ReadFileBytes(read.path), ReadFileBytes(temp_ / "out0.rz4")) << read.fileName;
    EXPECT_EQ(std::filesystem::status(read.path).permissions(), std::filesystem::perms(0600)) << read.fileName;
  }
  for (const std::string& folder : {temp_ / "data", temp_ / "data/rz47", Reads()}) {
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms(0700)) << folder;
  }
}

TEST_F(ReadStoreCli, AnEmptyArchiveKeepsNothing) {
  const std::string empty = Fixture("empty.txt", "");
  ASSERT_EQ(Read(empty, {"-o", temp_ / "out.rz4"}).exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(Reads()));
}

TEST_F(ReadStoreCli, AFolderThatCannotBeMadeGivesTheMessageOnceAndTheReadGoesOn) {
  std::filesystem::create_directories(temp_ / "data/rz47");
  test::WriteFileBytes(Reads(), "a file where the folder should be");
  const test::CliRun run = Read(first_, {"-o", temp_ / "out.rz4"});
  EXPECT_EQ(run.exitCode, 0);
  const std::size_t at = run.err.find(kNotKept);
  EXPECT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(kNotKept, at + 1), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(Reads()), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(temp_ / "out.rz4"));
  EXPECT_EQ(ReadFileBytes(Reads()), "a file where the folder should be");
}

// A full disk, as a file-size limit the program inherits makes it (root included).
TEST_F(ReadStoreCli, AFullDiskGivesTheMessageAndNoPartialFile) {
  std::filesystem::create_directories(Reads());
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 64;  // less than the kept file needs
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const test::CliRun run = Read(first_, {"-o", temp_ / "out.rz4"});
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_NE(run.err.find(kNotKept), std::string::npos) << run.err;
  EXPECT_TRUE(TempFolder::NamesOf(Reads()).empty());
}

}  // namespace
}  // namespace rz47
