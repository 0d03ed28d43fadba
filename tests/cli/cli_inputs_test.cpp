// rz47cli's inputs and outputs, end to end: an output of another kind never replaces
// the archive it is made from (writing the archive back in place stays allowed); a
// device, a FIFO or an oversized file named as an input is refused at once, and a
// table too large for memory is a data error, never an abort; a file given as a
// gauge fixture is not repeated on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive_bytes.h"
#include "case_name.h"
#include "cli_run.h"
#include "platform/file_reading.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::ArchiveBytes;
using test::CliRun;
using test::ReadFileBytes;
using test::RunCli;
using test::TempFolder;

std::string TwoRows() {
  ArchiveBytes file;
  file.Int(8).Int(3);
  for (const auto& row : {std::vector<std::string>{"1", "10:00:00", "2/1/24", "1", "1", "Concrete", "10.50", "1500"},
                          std::vector<std::string>{"2", "11:00:00", "2/1/24", "1", "2", "Brick", "9.75", "4200"}}) {
    for (const std::string& cell : row) file.Cell(cell);
  }
  return file.str();
}

// Replaces every "{NAME}" in `args` with the folder's path of NAME.
std::vector<std::string> InFolder(const TempFolder& folder, std::vector<std::string> args) {
  for (std::string& arg : args) {
    for (std::size_t open; (open = arg.find('{')) != std::string::npos;) {
      const std::size_t close = arg.find('}', open);
      arg.replace(open, close - open + 1, folder / arg.substr(open + 1, close - open - 1));
    }
  }
  return args;
}

// The simulated gauge in process and a data folder of the test's own, so a command
// that got past its refusal would end quickly and keep nothing among the user's reads.
class CliFiles : public ::testing::Test {
 protected:
  CliRun Run(const std::vector<std::string>& args, test::EnvChanges env = {}, std::uint64_t addressSpace = 0) {
    std::vector<std::string> all{"--lang", "en", "--quiet", "--timeout", "20"};
    const std::vector<std::string> placed = InFolder(folder, args);
    all.insert(all.end(), placed.begin(), placed.end());
    env.insert(env.end(), {"RZ47_DEVICE=sim", "XDG_DATA_HOME=" + data / "data", "XDG_CONFIG_HOME=" + data / "config"});
    return RunCli(all, env, addressSpace);
  }

  TempFolder folder;
  TempFolder data;
  const std::string archive = folder / "a.rz4";
};

// --- An output over its input ------------------------------------------------------

struct OverInputCase {
  const char* name;
  std::vector<std::string> args;  // {NAME}: a file of the test's folder
  const char* outputNamed;        // the names as the message must give them
  const char* otherNamed;
};

class OutputOverInput : public CliFiles, public ::testing::WithParamInterface<OverInputCase> {};

// The archive reached by other names: a hard link, a symbolic link, a detour.
TEST_P(OutputOverInput, IsRefusedAsAUsageMistakeNamingBothAndWritesNothing) {
  test::WriteFileBytes(archive, TwoRows());
  ASSERT_EQ(::link(archive.c_str(), (folder / "hard.xlsx").c_str()), 0);
  ASSERT_EQ(::symlink("a.rz4", (folder / "soft.csv").c_str()), 0);
  std::filesystem::create_directory(folder / "sub");
  const std::set<std::string> before = folder.Names();

  const CliRun run = Run(GetParam().args);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find(folder / GetParam().outputNamed), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(folder / GetParam().otherNamed), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("would replace"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(archive), TwoRows());
  EXPECT_EQ(folder.Names(), before);
  EXPECT_FALSE(std::filesystem::exists(data / "data")) << "a read was kept";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OutputOverInput,
    ::testing::Values(OverInputCase{"WorkbookOverAHardLink", {"export", "{a.rz4}", "{hard.xlsx}"}, "hard.xlsx",
                                    "a.rz4"},
                      OverInputCase{"CsvOverASymbolicLink", {"export", "{a.rz4}", "{soft.csv}"}, "soft.csv", "a.rz4"},
                      OverInputCase{"ReportOverTheSameName", {"report", "{a.rz4}", "-o", "{a.rz4}"}, "a.rz4", "a.rz4"},
                      OverInputCase{"ReportThroughADetour", {"report", "{a.rz4}", "-o", "{sub/../a.rz4}"},
                                    "sub/../a.rz4", "a.rz4"},
                      OverInputCase{"DumpOverTheMergedArchive",
                                    {"read", "--merge", "{a.rz4}", "--dump", "{a.rz4}", "-o", "{out.rz4}"},
                                    "a.rz4", "a.rz4"},
                      // The output does not exist yet: the names alone say it.
                      OverInputCase{"DumpOverTheArchiveTheReadSaves",
                                    {"read", "-o", "{new.rz4}", "--dump", "{sub/../new.rz4}"},
                                    "sub/../new.rz4", "new.rz4"}),
    test::CaseName());

// Writing the archive back in place is ordinary use.
TEST_F(CliFiles, SortWritesTheArchiveBackInPlaceEvenByAnotherName) {
  test::WriteFileBytes(archive, TwoRows());
  std::filesystem::create_directory(folder / "sub");
  const CliRun run = Run({"sort", "{a.rz4}", "6", "asc", "-o", "{sub/../a.rz4}"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  GridData grid;
  ASSERT_TRUE(LoadGridFromFile(grid, archive, 1).ok);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(0, 1), "2");  // 9.75 mm before 10.50 mm
}

TEST_F(CliFiles, ReadMergesIntoTheArchiveInPlace) {
  test::WriteFileBytes(archive, TwoRows());
  const CliRun run = Run({"read", "--merge", "{a.rz4}", "-o", "{a.rz4}"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  GridData grid;
  ASSERT_TRUE(LoadGridFromFile(grid, archive, 1).ok);
  EXPECT_GT(grid.RowCount(), 3);  // the demo gauge's records follow the archive's two
  EXPECT_EQ(grid.Cell(5, 1), "Concrete");
  EXPECT_EQ(grid.Cell(5, 2), "Brick");
}

// A file name is the system's bytes, UTF-8 or not: the output gets exactly the name
// it was given.
TEST_F(CliFiles, OutputsKeepTheBytesOfTheirNames) {
  test::WriteFileBytes(archive, TwoRows());
  const std::string latin1 = "r\xE9sultat";  // "résultat" in ISO 8859-1: not UTF-8
  const std::vector<std::vector<std::string>> commands{{"report", "{a.rz4}", "-o", "{" + latin1 + ".pdf}"},
                                                      {"export", "{a.rz4}", "{" + latin1 + ".xlsx}"}};
  for (const std::vector<std::string>& args : commands) {
    const CliRun run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.rz4", latin1 + ".pdf", latin1 + ".xlsx"}));
}

// --- Inputs that never end, block or fit ---------------------------------------------

enum class InputKind { CharDevice, FifoWithoutWriter, OverCap };

struct InputCommand {
  const char* name;
  std::vector<std::string> args;  // {in}: the input under test
  bool archiveInput;              // else a small text file (materials, fixture)
  bool viaFixture;                // named by RZ47_SIM_FIXTURE: reported, the demo gauge used
};

const InputCommand kInputCommands[] = {
    {"Sort", {"sort", "{in}", "0", "asc", "-o", "{out.rz4}"}, true, false},
    {"Export", {"export", "{in}", "{out.xlsx}"}, true, false},
    {"Report", {"report", "{in}", "-o", "{out.pdf}"}, true, false},
    {"Copy", {"copy", "{in}"}, true, false},
    {"Stats", {"stats", "{in}"}, true, false},
    {"ReadMerge", {"read", "--merge", "{in}", "-o", "{out.rz4}"}, true, false},
    {"WriteMaterials", {"write-materials", "{in}"}, false, false},
    {"Fixture", {"materials"}, false, true},
};

struct InputCase {
  InputCommand command;
  InputKind kind;
};

std::string CaseName(const ::testing::TestParamInfo<InputCase>& info) {
  static constexpr const char* kKinds[] = {"CharDevice", "FifoWithoutWriter", "OverCap"};
  return std::string(info.param.command.name) + "_" + kKinds[static_cast<int>(info.param.kind)];
}

std::vector<InputCase> AllInputCases() {
  std::vector<InputCase> cases;
  for (const InputCommand& command : kInputCommands) {
    for (InputKind kind : {InputKind::CharDevice, InputKind::FifoWithoutWriter, InputKind::OverCap}) {
      cases.push_back({command, kind});
    }
  }
  return cases;
}

class UnboundedInput : public CliFiles, public ::testing::WithParamInterface<InputCase> {
 protected:
  // The input of the case's kind; a FIFO nobody writes to would hold a reader that
  // waits for a writer until the test's time-out.
  std::string MakeInput() {
    switch (GetParam().kind) {
      case InputKind::CharDevice:
        return "/dev/zero";
      case InputKind::FifoWithoutWriter:
        EXPECT_EQ(::mkfifo((folder / "in").c_str(), 0600), 0);
        return folder / "in";
      case InputKind::OverCap: {
        // Sparse: one byte over the cap costs no disk.
        const std::uint64_t cap = GetParam().command.archiveInput ? kArchiveSizeCap : kTextFileSizeCap;
        test::WriteFileBytes(folder / "in", TwoRows());
        EXPECT_EQ(::truncate((folder / "in").c_str(), static_cast<off_t>(cap + 1)), 0);
        return folder / "in";
      }
    }
    return {};
  }
};

TEST_P(UnboundedInput, IsRefusedAtOnceAndNothingIsWritten) {
  const std::string in = MakeInput();
  const std::set<std::string> before = folder.Names();
  std::vector<std::string> args = GetParam().command.args;
  for (std::string& arg : args) {
    if (arg == "{in}") arg = in;
  }
  const CliRun run = GetParam().command.viaFixture ? Run(args, {"RZ47_SIM_FIXTURE=" + in}) : Run(args);

  const char* reason = GetParam().kind == InputKind::OverCap ? "The file is too large: " : ": not a regular file";
  EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(in), std::string::npos) << run.err;
  if (GetParam().command.viaFixture) {
    // A setting the simulator cannot use is reported, and the demo gauge answers.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("RZ47_SIM_FIXTURE: "), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Concrete"), std::string::npos) << run.out;
  } else {
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(folder.Names(), before);
}

INSTANTIATE_TEST_SUITE_P(CommandsAndKinds, UnboundedInput, ::testing::ValuesIn(AllInputCases()), CaseName);

// Counts within the size cap can still ask for more memory than there is: a sparse
// file of 2^31 - 2 empty cells, one a row, passes every check of the format. Its
// table would take 32 GiB of row handles before a single cell.
class TableBeyondMemory : public CliFiles, public ::testing::WithParamInterface<InputCommand> {};

TEST_P(TableBeyondMemory, IsADataErrorNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves more address space than the limit this test sets";
#endif
  constexpr std::int32_t kRows = 0x7FFFFFFF;
  const std::string in = folder / "in.rz4";
  test::WriteFileBytes(in, ArchiveBytes().Int(1).Int(kRows).str());
  ASSERT_EQ(::truncate(in.c_str(), static_cast<off_t>(8 + std::uint64_t{4} * (kRows - 1))), 0);
  const std::set<std::string> before = folder.Names();
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (arg == "{in}") arg = in;
  }
  const CliRun run = Run(args, {}, std::uint64_t{4} << 30);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("The file is too large: " + in + " (not enough memory"), std::string::npos) << run.err;
  EXPECT_EQ(folder.Names(), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, TableBeyondMemory,
                         ::testing::Values(kInputCommands[0], kInputCommands[1], kInputCommands[3],
                                           kInputCommands[4], kInputCommands[5]),
                         [](const ::testing::TestParamInfo<InputCommand>& param) { return param.param.name; });

// A file given as a fixture by mistake may hold anything; none of it reaches the log.
TEST_F(CliFiles, AFixtureThatIsNoFixtureIsNotRepeated) {
  test::WriteFileBytes(folder / "notes.txt", "root:secret-hash:19000:0:99999:7:::\nsecond line\n");
  const CliRun run = Run({"materials"}, {"RZ47_SIM_FIXTURE=" + folder / "notes.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("notes.txt: line 1: not a fixture entry"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("root"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace rz47
