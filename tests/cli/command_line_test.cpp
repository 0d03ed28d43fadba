// The command lines of rz47cli, rz47-gauge-sim and rz47 as a user types them: -h,
// --help and --version on standard output with exit 0 (rz47 without opening a
// window), options before and after the command, "--" ending the options, "-" for
// standard input and output, a file that cannot be read or written named with the
// system's reason after "rz47cli:", and every line in the language of --lang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive_bytes.h"
#include "case_name.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::ArchiveBytes;
using test::TempFolder;

enum class Program { Cli, Sim, Gui };
enum class Stream { Out, Err };

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  bool ended = false;  // by itself, before the watchdog
};

const char* PathOf(Program program) {
  switch (program) {
    case Program::Cli:
      return RZ47CLI;
    case Program::Sim:
      return RZ47_GAUGE_SIM;
    case Program::Gui:
      return RZ47_GUI;
  }
  return "";
}

// Runs `program` in `folder` with `input` on standard input. The watchdog only ends
// a program that would otherwise hang the test (a window that opened): it is no
// measure of speed.
ProgramRun RunProgram(Program program, const std::vector<std::string>& args, const std::string& folder,
               const std::string& input, const std::vector<std::string>& env) {
  const std::string inputPath = folder + "/.stdin";
  test::WriteFileBytes(inputPath, input);
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int in = ::open(inputPath.c_str(), O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    // A window that opens says so on standard error at its first paint.
    ::setenv("RZ47_REPORT_PAINT", "1", 1);
    ::unsetenv("RZ47_DEVICE");
    ::unsetenv("RZ47_PORT");
    for (const std::string& change : env) {
      const std::size_t eq = change.find('=');
      ::setenv(change.substr(0, eq).c_str(), change.c_str() + eq + 1, 1);
    }
    std::vector<std::string> words{PathOf(program)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ProgramRun run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  constexpr int kWatchdogMs = 60000;
  int open = 2;
  run.ended = true;
  while (open > 0) {
    const int ready = ::poll(fds, 2, kWatchdogMs);
    if (ready == 0) {
      run.ended = false;
      ::kill(pid, SIGKILL);
      break;
    }
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::string TwoRows() {
  ArchiveBytes file;
  file.Int(8).Int(3);
  for (const auto& row : {std::vector<std::string>{"1", "10:00:00", "2/1/24", "1", "1", "Concrete", "10.50", "1500"},
                          std::vector<std::string>{"2", "11:00:00", "2/1/24", "1", "2", "Brick", "9.75", "4200"}}) {
    for (const std::string& cell : row) file.Cell(cell);
  }
  return file.str();
}

// The C library's text for `error` in `locale`; English where the system lacks it.
std::string ReasonIn(const char* locale, int error) {
  locale_t loc = ::newlocale(LC_ALL_MASK, locale, nullptr);
  if (loc == nullptr) return std::strerror(error);
  std::string text = ::strerror_l(error, loc);
  ::freelocale(loc);
  return text;
}

bool HasCyrillic(const std::string& utf8) {
  // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3.
  for (unsigned char c : utf8) {
    if (c >= 0xD0 && c <= 0xD3) return true;
  }
  return false;
}

constexpr const char* kArchiveInput = "\x01archive";

struct LineCase {
  const char* name;
  Program program;
  // "{IN}": a two-row archive in the test's folder (also as "-dash.rz4" there, the
  // program's working folder); "{DIR}": that folder.
  std::vector<std::string> args;
  int exitCode;
  Stream stream;     // where `text` appears
  std::string text;  // "{DIR}" replaced; "{ENOENT_EN}", "{ENOENT_RU}": the system's reason
  const char* input = "";  // standard input; kArchiveInput: the archive's bytes
  std::vector<std::string> env = {};
  bool otherStreamEmpty = true;
  bool english = false;  // no Cyrillic anywhere on standard error
};

std::string Placed(std::string text, const TempFolder& folder) {
  const std::pair<std::string, std::string> marks[] = {{"{IN}", folder / "in.rz4"},
                                                       {"{DIR}", folder.path()},
                                                       {"{ENOENT_EN}", ReasonIn("C", ENOENT)},
                                                       {"{ENOENT_RU}", ReasonIn("ru_RU.UTF-8", ENOENT)}};
  for (const auto& [mark, value] : marks) {
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
  }
  return text;
}

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, AnswersOnItsStreamWithItsExitCode) {
  const LineCase& param = GetParam();
  TempFolder folder;
  test::WriteFileBytes(folder / "in.rz4", TwoRows());
  test::WriteFileBytes(folder / "-dash.rz4", TwoRows());
  std::vector<std::string> args;
  for (const std::string& arg : param.args) args.push_back(Placed(arg, folder));
  const std::string input = param.input == std::string(kArchiveInput) ? TwoRows() : std::string(param.input);

  const ProgramRun run = RunProgram(param.program, args, folder.path(), input, param.env);
  ASSERT_TRUE(run.ended) << "still running (a window opened?); stderr: " << run.err;
  EXPECT_EQ(run.exitCode, param.exitCode) << run.err;
  const std::string& where = param.stream == Stream::Out ? run.out : run.err;
  const std::string& other = param.stream == Stream::Out ? run.err : run.out;
  EXPECT_NE(where.find(Placed(param.text, folder)), std::string::npos)
      << "expected: " << Placed(param.text, folder) << "\nstdout: " << run.out << "\nstderr: " << run.err;
  if (param.otherStreamEmpty) {
    EXPECT_EQ(other, "") << "on the other stream";
  }
  if (param.english) {
    EXPECT_FALSE(HasCyrillic(run.err)) << run.err;
  }
  // No command line here opens a window.
  EXPECT_EQ(run.err.find("painted table"), std::string::npos) << run.err;
  // Every line on standard error is the program's own, after its name (the usage
  // text that follows a usage complaint aside).
  if (param.program == Program::Cli && param.stream == Stream::Err && param.exitCode == 2) {
    for (std::size_t at = 0; at < run.err.size(); at = run.err.find('\n', at) + 1) {
      EXPECT_EQ(run.err.compare(at, 9, "rz47cli: "), 0) << run.err;
    }
  }
}

const std::string kVersionCli = "rz47cli " RZ47_VERSION "\n";
const std::string kVersionSim = "rz47-gauge-sim " RZ47_VERSION "\n";
const std::string kVersionGui = "rz47 " RZ47_VERSION "\n";
const std::vector<std::string> kRussian = {"LC_ALL=ru_RU.UTF-8"};

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLine,
    ::testing::Values(
        // Help and version, anywhere on the line.
        LineCase{"CliShortHelp", Program::Cli, {"-h"}, 0, Stream::Out, "usage: rz47cli ["},
        LineCase{"CliLongHelp", Program::Cli, {"--help"}, 0, Stream::Out, "usage: rz47cli ["},
        LineCase{"CliHelpAfterTheCommand", Program::Cli, {"stats", "{IN}", "-h"}, 0, Stream::Out, "usage: rz47cli ["},
        LineCase{"CliVersion", Program::Cli, {"--version"}, 0, Stream::Out, kVersionCli},
        LineCase{"CliVersionAfterTheCommand", Program::Cli, {"read", "--version"}, 0, Stream::Out, kVersionCli},
        LineCase{"SimShortHelp", Program::Sim, {"-h"}, 0, Stream::Out, "usage: rz47-gauge-sim ["},
        LineCase{"SimLongHelp", Program::Sim, {"--help"}, 0, Stream::Out, "usage: rz47-gauge-sim ["},
        LineCase{"SimVersion", Program::Sim, {"--silent", "--version"}, 0, Stream::Out, kVersionSim},
        LineCase{"GuiShortHelp", Program::Gui, {"-h"}, 0, Stream::Out, "usage: rz47 ["},
        LineCase{"GuiLongHelp", Program::Gui, {"--help"}, 0, Stream::Out, "usage: rz47 ["},
        LineCase{"GuiVersion", Program::Gui, {"--version"}, 0, Stream::Out, kVersionGui},
        // Qt takes its own options first; ours are answered after them.
        LineCase{"GuiVersionAfterAQtOption", Program::Gui, {"-platform", "offscreen", "--version"}, 0, Stream::Out,
                 kVersionGui, "", {}, false},
        // Refused options: the exit code of a usage error and no window, no output.
        LineCase{"CliUnknownOptionAfterTheCommand", Program::Cli, {"--lang", "en", "stats", "{IN}", "--bogus"}, 1,
                 Stream::Err, "rz47cli: unknown option --bogus; stats takes IN.rz4 [--json]\nusage:"},
        LineCase{"CliNamesAreWrittenInFull", Program::Cli, {"--lang", "en", "stats", "{IN}", "--js"}, 1, Stream::Err,
                 "rz47cli: unknown option --js;"},
        LineCase{"CliOptionWithoutItsValue", Program::Cli, {"copy", "{IN}", "--lang", "en", "--block"}, 1, Stream::Err,
                 "rz47cli: option --block needs a value"},
        LineCase{"CliValueForAFlag", Program::Cli, {"--lang", "en", "--quiet=yes", "stats", "{IN}"}, 1, Stream::Err,
                 "rz47cli: option --quiet takes no value"},
        LineCase{"CliOptionOfAnotherCommand", Program::Cli, {"--lang", "en", "stats", "{IN}", "--block", "1,1,1,1"}, 1,
                 Stream::Err, "rz47cli: stats takes IN.rz4 [--json]"},
        LineCase{"CliUnknownOptionInRussian", Program::Cli, {"stats", "{IN}", "--bogus"}, 1, Stream::Err,
                 "rz47cli: неизвестный параметр --bogus; stats: аргументы IN.rz4 [--json]"},
        LineCase{"CliHelpDoesNotHideAnUnknownOption", Program::Cli, {"--help", "--bogus"}, 1, Stream::Err,
                 "rz47cli: неизвестный параметр --bogus"},
        LineCase{"SimUnknownOption", Program::Sim, {"--bogus", "--help"}, 2, Stream::Err,
                 "rz47-gauge-sim: unknown option --bogus\nusage:"},
        LineCase{"SimOptionWithoutItsValue", Program::Sim, {"--silent", "--fixture"}, 2, Stream::Err,
                 "rz47-gauge-sim: option --fixture needs a value"},
        LineCase{"SimReplayOfAMissingDump", Program::Sim, {"--replay", "{DIR}/none.txt"}, 2, Stream::Err,
                 "rz47-gauge-sim: Cannot read the file {DIR}/none.txt: {ENOENT_EN}"},
        LineCase{"GuiUnknownOption", Program::Gui, {"--bogus"}, 1, Stream::Err, "rz47: unknown option --bogus\nusage:",
                 "", {}, false},
        // Global options after the command take effect (English headings, JSON).
        LineCase{"CliLanguageAfterTheCommand", Program::Cli, {"copy", "{IN}", "--lang", "en"}, 0, Stream::Out,
                 "Thickness, mm"},
        LineCase{"CliLanguageBeforeTheCommand", Program::Cli, {"--lang", "ru", "copy", "{IN}"}, 0, Stream::Out,
                 "Толщина, мм"},
        LineCase{"CliLanguageWithEquals", Program::Cli, {"stats", "{IN}", "--lang=en"}, 0, Stream::Out,
                 "Series\tMaterial"},
        LineCase{"CliOptionsInAnyOrder", Program::Cli, {"stats", "--json", "--quiet", "{IN}", "--lang", "en"}, 0,
                 Stream::Out, "\"material\":\"Concrete\""},
        // "--" ends the options: a name that starts with "-" is a file.
        LineCase{"CliFileAfterDoubleDash", Program::Cli, {"--lang", "en", "copy", "--", "-dash.rz4"}, 0, Stream::Out,
                 "Brick"},
        LineCase{"CliOptionWordAfterDoubleDashIsAFile", Program::Cli, {"--lang", "en", "stats", "--", "--json"}, 2,
                 Stream::Err, "rz47cli: Cannot read the file --json: {ENOENT_EN}\n"},
        // "-": standard input and standard output.
        LineCase{"CliCopyFromStandardInput", Program::Cli, {"--lang", "en", "copy", "-"}, 0, Stream::Out,
                 "\tBrick\t", kArchiveInput},
        LineCase{"CliStatsFromStandardInput", Program::Cli, {"stats", "-", "--json"}, 0, Stream::Out, "\"n\":2",
                 kArchiveInput},
        LineCase{"CliCsvFromStandardInputToStandardOutput", Program::Cli, {"--lang", "en", "export", "-", "-", "--quiet"}, 0,
                 Stream::Out, "1,10:00:00,2/1/24,1,1,Concrete,10.50,1500\r\n", kArchiveInput},
        LineCase{"CliReportToStandardOutput", Program::Cli, {"report", "{IN}", "-o", "-"}, 0, Stream::Out, "%PDF-"},
        LineCase{"CliEmptyStandardInputIsNoArchive", Program::Cli, {"--lang", "en", "stats", "-"}, 2, Stream::Err,
                 "rz47cli: The file is damaged or is not an archive: standard input"},
        LineCase{"CliMaterialsFromStandardInput", Program::Cli, {"write-materials", "-", "--lang", "en"}, 2,
                 Stream::Err, "rz47cli: standard input must hold 13 lines", "1\ta\t1\n"},
        // A file that cannot be read or written: its name and the system's reason, in
        // the run's language whatever the environment's.
        LineCase{"CliMissingFileInEnglish", Program::Cli, {"--lang", "en", "stats", "{DIR}/none.rz4"}, 2, Stream::Err,
                 "rz47cli: Cannot read the file {DIR}/none.rz4: {ENOENT_EN}\n", "", kRussian, true, true},
        LineCase{"CliMissingFileInRussian", Program::Cli, {"stats", "{DIR}/none.rz4"}, 2, Stream::Err,
                 "rz47cli: Не удалось прочитать файл {DIR}/none.rz4: {ENOENT_RU}\n", "", kRussian},
        LineCase{"CliReportIntoAMissingFolder", Program::Cli, {"report", "{IN}", "-o", "{DIR}/none/r.pdf", "--lang", "en"},
                 2, Stream::Err, "rz47cli: Cannot write the file {DIR}/none/r.pdf: {ENOENT_EN}\n", "", kRussian, true,
                 true},
        // Device status texts in the run's language.
        LineCase{"CliDeviceStatusInEnglish", Program::Cli,
                 {"materials", "--timeout", "1", "--port", "{DIR}/none", "--lang", "en", "--quiet"}, 3, Stream::Err,
                 "rz47cli: Check Connection\n", "", kRussian, true, true},
        LineCase{"CliDeviceStatusInRussian", Program::Cli, {"--quiet", "--timeout", "1", "--port", "{DIR}/none", "materials"},
                 3, Stream::Err, "rz47cli: Проверьте подключение\n"}),
    test::CaseName());

// A pipe of two runs: the archive sorted onto standard output reads back as an
// archive, in the new order.
TEST(CommandLinePipe, SortWritesTheArchiveToStandardOutput) {
  TempFolder folder;
  const ProgramRun run = RunProgram(Program::Cli, {"--lang", "en", "sort", "-", "6", "asc", "-o", "-"}, folder.path(),
                             TwoRows(), {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  GridData grid;
  ASSERT_TRUE(DecodeGrid(run.out, grid, "sorted", 1).ok);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(5, 1), "Brick");  // 9.75 mm before 10.50 mm
  EXPECT_EQ(grid.Cell(5, 2), "Concrete");
}

}  // namespace
}  // namespace rz47
