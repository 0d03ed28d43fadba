// rz47cli's device commands end to end: the program against rz47-gauge-sim on a real
// pseudo-terminal, through the serial backend (--port), as a script would run them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_file.h"
#include "cli_run.h"
#include "link_gauge_sim_process.h"
#include "table/grid_data.h"

namespace rz47::test {
namespace {

namespace fs = std::filesystem;

std::string Materials13(const std::string& nameOfFirst, const std::string& speedOfFirst) {
  std::string file = "1\t" + nameOfFirst + "\t" + speedOfFirst + "\r\n";
  for (int j = 2; j <= 13; ++j) file += std::to_string(j) + "\tМатериал " + std::to_string(j) + "\t" + std::to_string(1000 + j) + "\n";
  return file;
}

// Each test gets its own temporary directory. Files written by the test and every output of the
// program go there, and the directory is removed after the test.
class DeviceCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterized tests contain '/', for example "NothingIsSentAndTheExitCodeIs2/0".
    // Replacing it keeps the directory name a single path component instead of a nested path.
    for (char& c : name) c = c == '/' ? '_' : c;
    // The process id keeps two test runs on the same machine from sharing or deleting each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("rz47-device-cli-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(dir_);
  }
  // remove_all also deletes whatever the program wrote into the directory, such as archives, dumps
  // and bitmaps.
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Binary mode keeps "\r\n" and raw bytes such as NUL or ESC unchanged on disk. The temporary
  // stream is closed at the end of the statement, so the file is complete before its path is
  // handed to the program.
  std::string Write(const std::string& name, const std::string& contents) const {
    std::ofstream(Path(name), std::ios::binary) << contents;
    return Path(name);
  }

  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value. A
  // failed load is still recorded, and the caller gets whatever grid there is.
  static GridData Load(const std::string& path) {
    GridData grid;
    EXPECT_TRUE(LoadGridFromFile(grid, path, 0).ok) << path;
    return grid;
  }

  // Runs rz47cli against the simulator started with `simOptions`.
  static CliRun WithGauge(const std::vector<std::string>& simOptions, std::vector<std::string> args) {
    // The simulator is constructed anew on each call and goes out of scope when this function
    // returns. Two WithGauge calls therefore never share one simulator, so tests that must write
    // and then read back start their own GaugeSimProcess instead.
    rz47::testing::GaugeSimProcess sim(simOptions);
    // An empty port means the simulator did not come up. EXPECT lets the run go on, so the
    // program's own error is still shown.
    EXPECT_FALSE(sim.Port().empty());
    // The global options go ahead of the command word, as in every direct RunCli call in these
    // tests.
    args.insert(args.begin(), {"--quiet", "--port", sim.Port()});
    return RunCli(args);
  }

  fs::path dir_;
};

// A second, separate simulator serves the same default archive again. Merging it into the first
// read must therefore keep the row count at 301 rather than add the 300 records twice.
TEST_F(DeviceCliTest, ReadSavesTheArchiveAndAMergeOfTheSameArchiveAddsNothing) {
  const CliRun read = WithGauge({}, {"read", "-o", Path("a.rz4")});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const GridData grid = Load(Path("a.rz4"));
  EXPECT_EQ(grid.RowCount(), 301);
  EXPECT_EQ(grid.CellString(0, 300), "300");
  const CliRun merged = WithGauge({}, {"read", "-o", Path("b.rz4"), "--merge", Path("a.rz4")});
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(Load(Path("b.rz4")).RowCount(), 301);
}

TEST_F(DeviceCliTest, ChecksumErrorIsReportedAndTheReadStartsAgain) {
  // The simulator is told to send a bad archive checksum. The program must report it and still end
  // with the full 301-row archive and exit code 0.
  const CliRun run = WithGauge({"--bad-archive-crc", "5"}, {"read", "-o", Path("a.rz4")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Ошибка контрольной суммы"), std::string::npos) << run.err;
  EXPECT_EQ(Load(Path("a.rz4")).RowCount(), 301);
}

TEST_F(DeviceCliTest, EmptyArchiveSaysNoDataAndSavesTheTable) {
  const std::string fixture = Write("empty.txt", "# no records\nfirmware\t21.04.2015\n");
  const CliRun run = WithGauge({"--fixture", fixture}, {"--lang", "en", "read", "-o", Path("a.rz4")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("No Data"), std::string::npos) << run.err;
  const GridData grid = Load(Path("a.rz4"));
  EXPECT_EQ(grid.RowCount(), 10);  // the start table plus one row
  EXPECT_TRUE(grid.IsEmpty());
}

// One simulator serves both commands, so the materials listing reads the table that
// write-materials left on it.
TEST_F(DeviceCliTest, WriteMaterialsReachesTheGauge) {
  rz47::testing::GaugeSimProcess sim({});
  ASSERT_FALSE(sim.Port().empty());
  const std::string file = Write("m.txt", Materials13("Бетон М400", "4100"));
  const CliRun write = RunCli({"--quiet", "--port", sim.Port(), "write-materials", file});
  ASSERT_EQ(write.exitCode, 0) << write.err;
  const CliRun read = RunCli({"--quiet", "--port", sim.Port(), "materials"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  // The first line of the file ended in CRLF. The listing shows it without the CR, so the name and
  // speed reached the gauge without a stray character.
  EXPECT_EQ(read.out.substr(0, read.out.find('\n')), "1\tБетон М400\t4100");
  EXPECT_NE(read.out.find("13\tМатериал 13\t1013\n"), std::string::npos) << read.out;
}

// name labels failures, contents is the whole file handed to write-materials, and message is a
// fragment expected somewhere on standard error.
struct RefusedFile {
  const char* name;
  std::string contents;
  const char* message;
};

class RefusedMaterialsFile : public DeviceCliTest, public ::testing::WithParamInterface<RefusedFile> {};

// Exit code 2 with the error message is the refusal. The later listing still shows the default
// material 1, "Бетон" at 4000, which shows the gauge's table was left unchanged.
TEST_P(RefusedMaterialsFile, NothingIsSentAndTheExitCodeIs2) {
  rz47::testing::GaugeSimProcess sim({});
  ASSERT_FALSE(sim.Port().empty());
  const std::string file = Write("m.txt", GetParam().contents);
  const CliRun write = RunCli({"--quiet", "--port", sim.Port(), "write-materials", file});
  EXPECT_EQ(write.exitCode, 2) << GetParam().name;
  EXPECT_NE(write.err.find(GetParam().message), std::string::npos) << write.err;
  EXPECT_EQ(write.err.find('\x1B'), std::string::npos) << GetParam().name;  // shown escaped, never raw
  const CliRun read = RunCli({"--quiet", "--port", sim.Port(), "materials"});
  EXPECT_EQ(read.out.substr(0, read.out.find('\n')), "1\tБетон\t4000") << GetParam().name;
}

// In "a line without TABs", replace(0, 2, "1 ") turns "1\tx\t1\r\n" into "1 x\t1\r\n", leaving one
// TAB where three fields are needed. std::string("Con\0crete", 9) keeps the NUL because the length
// is given. The expected messages contain "\\x00" and "\\x1B", the escaped text, not the raw
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedMaterialsFile,
    ::testing::Values(RefusedFile{"speed beyond 16 bits", Materials13("x", "70000"), "Строка 1"},
                    RefusedFile{"empty speed", Materials13("x", ""), "Строка 1"},
                    // The gauge would end the name at a zero byte and act on ESC.
                    RefusedFile{"zero byte in a name", Materials13(std::string("Con\0crete", 9), "1"),
                                "Строка 1: в названии управляющий знак \\x00"},
                    RefusedFile{"ESC in a name", Materials13("\x1B]0;title\x07Бетон", "1"),
                                "Строка 1: в названии управляющий знак \\x1B"},
                    RefusedFile{"twelve lines", "1\ta\t1\n2\tb\t2\n3\tc\t3\n4\td\t4\n5\te\t5\n6\tf\t6\n"
                                                "7\tg\t7\n8\th\t8\n9\ti\t9\n10\tj\t10\n11\tk\t11\n12\tl\t12\n",
                                "13 строк"},
                    RefusedFile{"a line without TABs", Materials13("x", "1").replace(0, 2, "1 "),
                                "Строка 1: нужны три поля через TAB"}));

// Names past the gauge's 20 characters are written cut, one line on standard error for
// each, in the run's language; a dry run shows the names the gauge would get. What the
// gauge then holds, printed by `materials`, is taken back as it is.
TEST_F(DeviceCliTest, WriteMaterialsCutsLongNamesAndSaysWhich) {
  rz47::testing::GaugeSimProcess sim({});
  ASSERT_FALSE(sim.Port().empty());
  // Every call goes to the same simulator, so each write changes what the following listing and
  // dry run see.
  const auto cli = [&sim](const std::string& lang, std::vector<std::string> args) {
    args.insert(args.begin(), {"--quiet", "--port", sim.Port(), "--lang", lang});
    return RunCli(args);
  };
  // The cut counts characters, not bytes: "Керамзитобетон на це" is 20 characters but 38 bytes in
  // UTF-8.
  const std::string longRu = "Керамзитобетон на цементном вяжущем";
  const std::string longEn = "Expanded clay aggregate concrete";
  std::string contents = "# c\n" + Materials13(longRu, "4100");
  const std::string line13 = "13\tМатериал 13\t1013";
  contents.replace(contents.find(line13), line13.size(), "13\t" + longEn + "\t1013");
  const std::string path = Write("long.txt", contents);

  const CliRun dry = cli("ru", {"write-materials", "--dry-run", path});
  ASSERT_EQ(dry.exitCode, 0) << dry.err;
  // Each changed material is printed as the gauge's current row, "->", then the row it would get.
  // Here it is the default "Бетон" at 4000 against the cut long name.
  EXPECT_TRUE(dry.out.starts_with("1\tБетон\t4000\t->\tКерамзитобетон на це\t4100\n")) << dry.out;
  EXPECT_TRUE(dry.out.ends_with("\t->\tExpanded clay aggreg\t1013\n")) << dry.out;

  struct Run {
    const char* lang;
    std::string err;
  };
  // Standard error must match exactly in each language: one line per cut name, in file order, and
  // nothing else.
  const Run runs[] = {
      {"ru", "Строка 2: название «" + longRu + "» длиннее 20 знаков, прибор получит «Керамзитобетон на це»\n"
             "Строка 14: название «" + longEn + "» длиннее 20 знаков, прибор получит «Expanded clay aggreg»\n"},
      {"en", "Line 2: the name \"" + longRu + "\" is longer than 20 characters, the gauge gets \"Керамзитобетон на це\"\n"
             "Line 14: the name \"" + longEn + "\" is longer than 20 characters, the gauge gets \"Expanded clay aggreg\"\n"}};
  // In the second pass the gauge already holds the cut names. The file still has the long ones, so
  // the same warnings are expected again.
  for (const Run& run : runs) {
    EXPECT_EQ(cli(run.lang, {"write-materials", "--dry-run", path}).err, run.err) << run.lang;
    const CliRun write = cli(run.lang, {"write-materials", path});
    EXPECT_EQ(write.exitCode, 0) << run.lang;
    EXPECT_EQ(write.err, run.err) << run.lang;
    const CliRun read = cli(run.lang, {"materials"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(read.out.starts_with("1\tКерамзитобетон на це\t4100\n")) << read.out;
    EXPECT_TRUE(read.out.ends_with("13\tExpanded clay aggreg\t1013\n")) << read.out;
    // The round trip: the printed table goes back without a word and changes nothing.
    const std::string again = Write(std::string("again-") + run.lang + ".txt", read.out);
    const CliRun back = cli(run.lang, {"write-materials", again});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.err, "") << run.lang;
    EXPECT_EQ(cli(run.lang, {"write-materials", "--dry-run", again}).out, "") << run.lang;
    EXPECT_EQ(cli(run.lang, {"materials"}).out, read.out) << run.lang;
  }
}

// --dry-run reads the gauge's table and prints what the file would change, in the
// order of the materials; the gauge keeps its table.
TEST_F(DeviceCliTest, WriteMaterialsDryRunPrintsTheChangesAndSendsNothing) {
  rz47::testing::GaugeSimProcess sim({});
  ASSERT_FALSE(sim.Port().empty());
  // The test takes the gauge's current table as its base, so only the two edits below can differ
  // from it.
  const CliRun before = RunCli({"--quiet", "--port", sim.Port(), "materials"});
  ASSERT_EQ(before.exitCode, 0) << before.err;
  // The gauge's own table with material 1 renamed and material 13 given a new speed.
  std::string file = "# kept by a test\n" + before.out;
  // 12 is the UTF-8 byte length of "\tБетон\t": two TABs plus five Cyrillic letters of 2 bytes
  // each.
  file.replace(file.find("\tБетон\t"), 12, "\tБетон М400\t");
  // The last TAB in the file comes before material 13's speed. Because the text ends in "\n", the
  // length size - last - 2 takes the digits without the newline; for a tail "\t1013\n" it gives
  // "1013".
  const std::size_t last = file.rfind('\t');
  const std::string oldSpeed = file.substr(last + 1, file.size() - last - 2);
  file.replace(last + 1, std::string::npos, "1\n");
  const std::string path = Write("m.txt", file);
  const CliRun dry = RunCli({"--quiet", "--port", sim.Port(), "write-materials", "--dry-run", path});
  ASSERT_EQ(dry.exitCode, 0) << dry.err;
  const std::size_t line13 = before.out.rfind('\n', before.out.size() - 2) + 1;
  // Skipping 3 bytes passes "13\t". The name then runs up to the next TAB.
  const std::string name13 = before.out.substr(line13 + 3, before.out.find('\t', line13 + 3) - line13 - 3);
  // Only the two changed materials are printed, in material order. Unchanged rows produce no
  // output.
  EXPECT_EQ(dry.out, "1\tБетон\t4000\t->\tБетон М400\t4000\n13\t" + name13 + "\t" + oldSpeed + "\t->\t" + name13 +
                         "\t1\n");
  const CliRun after = RunCli({"--quiet", "--port", sim.Port(), "materials"});
  // The dry run must leave the gauge's table exactly as listed before.
  EXPECT_EQ(after.out, before.out);
  // The same file without the option writes, and a dry run then finds nothing to change.
  ASSERT_EQ(RunCli({"--quiet", "--port", sim.Port(), "write-materials", path}).exitCode, 0);
  // --dry-run is also accepted after the file path. The gauge now matches the file, so nothing is
  // printed.
  const CliRun again = RunCli({"--quiet", "--port", sim.Port(), "write-materials", path, "--dry-run"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "");
}

struct FailureCase {
  const char* name;
  std::vector<std::string> simOptions;
  const char* message;
  const char* timeout = "1";  // seconds
};

class DeviceFailure : public DeviceCliTest, public ::testing::WithParamInterface<FailureCase> {};

// The run must stop with exit code 3 and the gauge's status message, not with the time-out
// message. No archive may be written.
TEST_P(DeviceFailure, EndsWithTheLastStatusAndExitCode3) {
  const CliRun run = WithGauge(GetParam().simOptions, {"--timeout", GetParam().timeout, "read", "-o", Path("a.rz4")});
  EXPECT_EQ(run.exitCode, 3) << GetParam().name;
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("did not end within"), std::string::npos) << GetParam().name << run.err;
  EXPECT_FALSE(fs::exists(Path("a.rz4")));
}

// The unplugged case uses the default one-second limit. The firmware case passes "0", so only the
// gauge's answer can end that run.
INSTANTIATE_TEST_SUITE_P(
    Faults, DeviceFailure,
    // A gauge with outdated firmware ends the job at its answer: with no time limit
    // at all, the read must still end.
    ::testing::Values(FailureCase{"outdated firmware", {"--old-firmware"}, "Версия прошивки устарела", "0"},
                    FailureCase{"unplugged during the read", {"--unplug-after", "20"}, "Проверьте подключение"}));

// The time-out message repeats the limit that was given, here 1 second.
TEST_F(DeviceCliTest, ASilentGaugeEndsAtTheTimeOut) {
  const CliRun run = WithGauge({"--silent"}, {"--timeout", "1", "read", "-o", Path("a.rz4")});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("операция с прибором не завершилась за 1 с"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(Path("a.rz4")));
}

// A read with --dump, then the same read against rz47-gauge-sim --replay of that
// dump: the same exit code, the same messages and, where it was saved, the same file
// byte for byte.
struct DumpCase {
  const char* name;
  std::vector<std::string> simOptions;
  const char* timeout;  // seconds
  int exitCode;
  const char* message;  // on standard error, both times
};

class DumpReplayed : public DeviceCliTest, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpReplayed, GivesTheSameOutcome) {
  const auto& param = GetParam();
  // The argument list ends at "-o", so each run appends its own output path.
  const std::vector<std::string> read = {"--timeout", param.timeout, "read", "-o"};
  auto first = read;
  first.insert(first.end(), {Path("a.rz4"), "--dump", Path("dump.txt")});
  const CliRun recorded = WithGauge(param.simOptions, first);
  EXPECT_EQ(recorded.exitCode, param.exitCode) << param.name << recorded.err;
  EXPECT_NE(recorded.err.find(param.message), std::string::npos) << param.name << recorded.err;
  std::ifstream dumpFile(Path("dump.txt"), std::ios::binary);
  const std::string dump{std::istreambuf_iterator<char>(dumpFile), std::istreambuf_iterator<char>()};
  // Both the header line and at least one transmitted line are checked, so a file that was merely
  // created does not pass.
  ASSERT_TRUE(dump.starts_with("rz47-link-dump 1\n")) << dump.substr(0, 200);
  EXPECT_NE(dump.find("\ttx\tAA "), std::string::npos) << param.name;

  auto second = read;
  second.push_back(Path("b.rz4"));
  // The replaying simulator gets the same time limit as the recording run, so a time-out is
  // reproduced as well as a good read.
  const CliRun replayed = WithGauge({"--replay", Path("dump.txt")}, second);
  EXPECT_EQ(replayed.exitCode, recorded.exitCode) << param.name << replayed.err;
  EXPECT_NE(replayed.err.find(param.message), std::string::npos) << param.name << replayed.err;
  // Either both runs saved an archive or neither did.
  EXPECT_EQ(fs::exists(Path("b.rz4")), fs::exists(Path("a.rz4"))) << param.name;
  if (fs::exists(Path("a.rz4"))) {
    std::ifstream a(Path("a.rz4"), std::ios::binary), b(Path("b.rz4"), std::ios::binary);
    // The four-iterator form of std::equal also fails when the two files differ in length.
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                           std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>()))
        << param.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, DumpReplayed,
    ::testing::Values(DumpCase{"good read", {}, "60", 0, ""},
                      DumpCase{"checksum error", {"--bad-archive-crc", "5"}, "60", 0, "Ошибка контрольной суммы"},
                      DumpCase{"unplugged during the read", {"--unplug-after", "20"}, "2", 3, "Проверьте подключение"},
                      DumpCase{"no answer at all", {"--silent"}, "2", 3, "не завершилась за 2 с"}));

// The file begins with the dump header line, yet the simulator does not start from it, which shows
// as an empty port.
TEST_F(DeviceCliTest, ReplayRefusesWhatIsNotADump) {
  const std::string notADump = Write("x.txt", "rz47-link-dump 1\n0.5\ttx\tAA 1\n");
  rz47::testing::GaugeSimProcess sim({"--replay", notADump});
  EXPECT_TRUE(sim.Port().empty());
}

TEST_F(DeviceCliTest, NoGaugeAtTheNamedPortTimesOut) {
  const CliRun run = RunCli({"--quiet", "--timeout", "1", "--port", Path("missing"), "screenshot", "-o", Path("s.bmp")});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("Проверьте подключение"), std::string::npos) << run.err;
}

// With no gauge there is nothing to show but the wait: the user is told once what the
// program waits for, how long, and how to stop it (--quiet silences progress only).
TEST_F(DeviceCliTest, WaitingForAGaugeIsSaidOnceWithItsTimeLimit) {
  // --quiet is given, and the waiting notice must still appear, exactly once. The second search
  // starts past the first hit.
  const CliRun run = RunCli({"--quiet", "--timeout", "2", "--port", Path("missing"), "read", "-o", Path("a.rz4")});
  EXPECT_EQ(run.exitCode, 3);
  const std::size_t at = run.err.find("жду ответа прибора");
  ASSERT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("жду ответа прибора", at + 1), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("до 2 с"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--timeout 0"), std::string::npos) << run.err;
}

TEST_F(DeviceCliTest, TimeoutZeroWaitsUntilInterrupted) {
  const std::string errPath = Path("err.txt");
  // Standard error goes to a file so it can be read after the program has been interrupted.
  const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(errFd, 0);
  // The parent's copy of the descriptor is closed after the start. The child keeps writing through
  // its own copy.
  const pid_t cli = StartCli({"--timeout", "0", "--port", Path("missing"), "read", "-o", Path("a.rz4")}, -1, errFd);
  ::close(errFd);
  // Longer than the shortest time-out a user could give: still waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  int status = 0;
  // WNOHANG returns 0 while the child is still running. Any other value means it has already
  // ended.
  EXPECT_EQ(::waitpid(cli, &status, WNOHANG), 0) << "ended although no time limit was set";
  ::kill(cli, SIGINT);
  ::waitpid(cli, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // 130 is 128 plus the number of SIGINT, 2. WIFEXITED requires the program to exit on its own
  // rather than be killed by the signal.
  EXPECT_EQ(WEXITSTATUS(status), 130);
  std::ifstream in(errPath);
  const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(err.find("без ограничения времени"), std::string::npos) << err;
}

TEST_F(DeviceCliTest, NoDeviceFoundIsSaid) {
  // The check only holds on a machine with no serial devices, so the test is skipped when the
  // listing prints any.
  const CliRun run = RunCli({"devices"}, {"RZ47_DEVICE", "RZ47_PORT"});
  if (!run.out.empty()) GTEST_SKIP() << "this machine has serial devices: " << run.out;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("прибор не найден"), std::string::npos) << run.err;
}

TEST_F(DeviceCliTest, InterruptCancelsTheJobWithExitCode130) {
  // A silent gauge never answers, and no --timeout is given, so only the interrupt can end the
  // read.
  rz47::testing::GaugeSimProcess sim({"--silent"});
  ASSERT_FALSE(sim.Port().empty());
  const pid_t cli = StartCli({"--quiet", "--port", sim.Port(), "read", "-o", Path("a.rz4")});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it reach the gauge
  ::kill(cli, SIGINT);
  int status = 0;
  ::waitpid(cli, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  // An interrupted read must leave no archive behind.
  EXPECT_FALSE(fs::exists(Path("a.rz4")));
}

TEST_F(DeviceCliTest, ScreenshotIsAFramedBitmapInTheGivenColours) {
  // The command names the colours, so the pixels checked below can be compared with known bytes.
  const CliRun run = WithGauge({}, {"screenshot", "-o", Path("s.bmp"), "--ink", "#FF0000", "--paper", "#00FF00"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(Path("s.bmp"), std::ios::binary);
  const std::string bmp((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  auto le32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8;
  };
  // The image must be 132 pixels wide and 68 pixels high, read from the header at offsets 18 and
  // 22. Offset 10 holds where the pixel data starts.
  EXPECT_EQ(le32(18), 132u);
  EXPECT_EQ(le32(22), 68u);
  // Bottom-up rows: the first pixel stored is (0, 67), on the frame: ink, as B, G, R.
  const std::size_t first = le32(10);
  EXPECT_EQ(bmp.substr(first, 3), std::string("\x00\x00\xFF", 3));
  // Pixel (1, 66) lies in the margin inside the frame: paper.
  const std::size_t stride = 396;
  // One stride ahead is the second stored row, y = 66. Three more bytes is x = 1. Green paper is
  // stored as B, G, R bytes 00 FF 00.
  EXPECT_EQ(bmp.substr(first + stride + 3, 3), std::string("\x00\xFF\x00", 3));
}

struct UsageCase {
  std::vector<std::string> args;
};

// This test does not derive from DeviceCliTest: it needs no temporary directory and starts no
// simulator.
class DeviceUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(DeviceUsage, BadArgumentsExitWith1) {
  const CliRun run = RunCli(GetParam().args);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("usage"), std::string::npos) << run.err;
}

// The cases cover a missing or dangling output path, an extra argument, a colour not in #RRGGBB
// form, a repeated --dry-run, an argument to a command that takes none, and --dump without a path.
// Each must exit with 1 and print usage.
INSTANTIATE_TEST_SUITE_P(Args, DeviceUsage,
                         ::testing::Values(UsageCase{{"read"}}, UsageCase{{"read", "-o"}},
                                         UsageCase{{"read", "-o", "a.rz4", "extra"}},
                                         UsageCase{{"screenshot", "-o", "s.bmp", "--ink", "red"}},
                                         UsageCase{{"write-materials"}}, UsageCase{{"materials", "x"}},
                                         UsageCase{{"write-materials", "--dry-run"}},
                                         UsageCase{{"write-materials", "a", "--dry-run", "--dry-run"}},
                                         UsageCase{{"devices", "x"}}, UsageCase{{"read", "-o", "a.rz4", "--dump"}}));

}  // namespace
}  // namespace rz47::test
