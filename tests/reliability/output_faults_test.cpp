// Every kind of output rz47cli writes (the report's PDF, a sorted archive, the
// workbooks and CSV) on a disk that fills up halfway: the command fails with exit 2
// and the system's reason, the old file stays byte for byte, and nothing else is
// left in the folder. The full disk is a file size limit (any account: writes past
// it fail with EFBIG) and, for root, a real 2 MB tmpfs with little room left.
// Named a FIFO or a device instead of a file, each refuses and leaves the node.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "archive/archive_file.h"
#include "cli_run.h"
#include "platform/file_result.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

constexpr int kRows = 3000;
constexpr rlim_t kFileSizeLimit = 16 * 1024;
constexpr long kRoomLeftOnTmpfs = 48 * 1024;

std::string Archive() {
  GridData grid(8, kRows + 1);
  for (int row = 1; row <= kRows; ++row) {
    const std::string number = std::to_string(row);
    grid.SetRow(row, {number, "10:00:00", "2/1/24", "1", number, "Concrete", "10.50", std::to_string(900 + row)});
  }
  return EncodeGrid(grid);
}

struct Output {
  const char* name;
  const char* file;
  std::vector<std::string> args;  // "IN" and "OUT" stand for the paths
};

const Output kOutputs[] = {
    {"ReportPdf", "old.pdf", {"report", "IN", "-o", "OUT"}},
    {"SortedArchive", "old.rz4", {"sort", "IN", "0", "desc", "-o", "OUT"}},
    {"Xlsx", "old.xlsx", {"export", "IN", "OUT"}},
    {"Xls", "old.xls", {"export", "IN", "OUT"}},
    {"Csv", "old.csv", {"export", "IN", "OUT"}},
};

enum class Disk { FileSizeLimit, SmallTmpfs };

// A tmpfs mounted on `where` for the test's length.
class Tmpfs {
 public:
  explicit Tmpfs(std::string where) : where_(std::move(where)) {
    mounted_ = ::mount("rz47-test", where_.c_str(), "tmpfs", 0, "size=2m,mode=0755") == 0;
  }
  ~Tmpfs() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::string where_;
  bool mounted_ = false;
};

// Fills the file system of `path` up, then gives back `room` bytes.
void FillUpLeaving(const std::string& path, long room) {
  {
    std::ofstream filler(path, std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  const auto size = static_cast<long>(fs::file_size(path));
  fs::resize_file(path, static_cast<std::uintmax_t>(std::max(0L, size - room)));
}

// Runs rz47cli with writes limited to `maxFileSize` bytes a file (the child
// inherits the limit, and SIGXFSZ ignored).
test::CliRun RunLimited(const std::vector<std::string>& args, rlim_t maxFileSize) {
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = maxFileSize;
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  test::CliRun run = test::RunCli(args);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  return run;
}

using Param = std::tuple<Output, Disk, bool>;  // the output, the disk, an old file there

class OutputOnAFullDisk : public ::testing::TestWithParam<Param> {};

TEST_P(OutputOnAFullDisk, FailsWithTheReasonAndKeepsTheOldFile) {
  const auto& [output, disk, hasOld] = GetParam();
  TempFolder folder;
  const std::string in = folder / "in.rz4";
  WriteFileBytes(in, Archive());
  std::string where = folder / "out";
  fs::create_directory(where);
  std::unique_ptr<Tmpfs> tmpfs;
  if (disk == Disk::SmallTmpfs) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root; the file size limit covers this account";
    tmpfs = std::make_unique<Tmpfs>(where);
    if (!tmpfs->Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  const std::string out = where + "/" + output.file;
  const std::string oldBytes(4000, 'o');
  if (hasOld) WriteFileBytes(out, oldBytes);
  if (disk == Disk::SmallTmpfs) FillUpLeaving(where + "/filler", kRoomLeftOnTmpfs);
  const auto namesBefore = TempFolder::NamesOf(where);

  std::vector<std::string> args{"--lang", "en"};
  for (const std::string& arg : output.args) args.push_back(arg == "IN" ? in : arg == "OUT" ? out : arg);
  const test::CliRun run = disk == Disk::FileSizeLimit ? RunLimited(args, kFileSizeLimit) : test::RunCli(args);

  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find(output.file), std::string::npos) << run.err;
  const std::string reason = SystemErrorText(disk == Disk::FileSizeLimit ? EFBIG : ENOSPC);
  EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
  if (hasOld) {
    EXPECT_EQ(ReadFileBytes(out), oldBytes) << "the old file was harmed";
  }
  EXPECT_EQ(TempFolder::NamesOf(where), namesBefore) << "a file was left behind or removed";
}

std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
  const auto& [output, disk, hasOld] = info.param;
  return std::string(output.name) + (disk == Disk::FileSizeLimit ? "_FileSizeLimit" : "_Tmpfs") +
         (hasOld ? "_OverAnOldFile" : "_NewFile");
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputOnAFullDisk,
                         ::testing::Combine(::testing::ValuesIn(kOutputs),
                                            ::testing::Values(Disk::FileSizeLimit, Disk::SmallTmpfs),
                                            ::testing::Bool()),
                         ParamName);

enum class Node { Fifo, CharacterDevice };

// A FIFO, or /dev/full under the output's name: root makes its own twin with mknod
// (a save replacing it would otherwise replace the system's), any other account a
// link to the system's, which the save follows to the device.
bool MakeNode(Node node, const std::string& path) {
  if (node == Node::Fifo) return ::mkfifo(path.c_str(), 0600) == 0;
  // A root without the capability to make device nodes (a container's) uses the link
  // an ordinary account does.
  if (::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return true;
  return ::symlink("/dev/full", path.c_str()) == 0;
}

using NodeParam = std::tuple<Output, Node>;

class OutputOverANode : public ::testing::TestWithParam<NodeParam> {};

TEST_P(OutputOverANode, IsRefusedAndTheNodeStays) {
  const auto& [output, node] = GetParam();
  TempFolder folder;
  const std::string in = folder / "in.rz4";
  WriteFileBytes(in, Archive());
  const std::string out = folder / output.file;
  ASSERT_TRUE(MakeNode(node, out)) << std::strerror(errno);
  struct stat before {};
  ASSERT_EQ(::stat(out.c_str(), &before), 0);
  const auto namesBefore = folder.Names();

  std::vector<std::string> args{"--lang", "en"};
  for (const std::string& arg : output.args) args.push_back(arg == "IN" ? in : arg == "OUT" ? out : arg);
  const test::CliRun run = test::RunCli(args);

  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
  struct stat after {};
  ASSERT_EQ(::stat(out.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(folder.Names(), namesBefore);
}

std::string NodeParamName(const ::testing::TestParamInfo<NodeParam>& info) {
  const auto& [output, node] = info.param;
  return std::string(output.name) + (node == Node::Fifo ? "_Fifo" : "_CharacterDevice");
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputOverANode,
                         ::testing::Combine(::testing::ValuesIn(kOutputs),
                                            ::testing::Values(Node::Fifo, Node::CharacterDevice)),
                         NodeParamName);

}  // namespace
}  // namespace rz47
