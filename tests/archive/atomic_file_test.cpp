// Atomic saving: a save that cannot finish leaves the old file as it was and no
// temporary file behind; a save that finishes replaces the file whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>

#include "archive/archive_file.h"
#include "platform/atomic_file.h"
#include "platform/file_reading.h"
#include "case_name.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

const std::string kOld = "old contents";
// kNew is so much larger than the 4096-byte file size limit of the DiskFullHalfway case that the
// child's write fails partway through with EFBIG instead of finishing.
const std::string kNew(100000, 'n');  // larger than the size limit below

// The defaults place no restriction on the child: it keeps the test's own identity and has an
// unlimited file size.
struct ChildLimits {
  bool unprivileged = false;  // run as "nobody" when we are root: permissions then apply
  rlim_t maxFileSize = RLIM_INFINITY;
};

// Runs `body` in a child process under `limits`; true when it returned true there.
bool RunInChild(const std::function<bool()>& body, ChildLimits limits) {
  // Forking confines setuid and setrlimit, which an unprivileged process cannot undo, to the
  // child, so the rest of the suite keeps its identity and limits.
  pid_t pid = ::fork();
  if (pid == 0) {
    // Root becomes "nobody"; root that has already given up its capabilities (the
    // suite's ordinary-user run) cannot switch, and needs not: permissions apply to it.
    if (limits.unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0) && errno != EPERM) {
      ::_exit(3);
    }
    // Without SIG_IGN, a write past the limit would kill the child with SIGXFSZ. WIFEXITED would
    // then be false and the case would fail as if the save had not reported its error.
    if (limits.maxFileSize != RLIM_INFINITY) {
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      rlimit limit{limits.maxFileSize, limits.maxFileSize};
      // Exit code 3 marks a setup failure. Because any non-zero code makes RunInChild return
      // false, a child that could not take its limits fails the test instead of passing untested.
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal, or one exiting with 1 or 3, gives false. Only a normal exit with
  // status 0, meaning body returned true, gives true.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct FailureCase {
  const char* name;
  // Prepares the folder and returns the path to save to.
  std::function<std::string(TempFolder&)> prepare;
  ChildLimits limits;
};

// Each case makes the save impossible in a different way. The checks afterwards only ask that the
// failure be reported with the path and that the folder be left as it was.
std::vector<FailureCase> FailureCases() {
  return {
      {"ReadOnlyFolder",
       [](TempFolder& folder) {
         // The outer folder gets 0755 so that "nobody" can reach ro. The folder ro gets 0555,
         // which denies creating or renaming entries in it. That is why the case runs
         // unprivileged: as root, the temporary file could still be made.
         std::filesystem::create_directory(folder / "ro");
         WriteFileBytes(folder / "ro/a.rz4", kOld);
         ::chmod(folder.path().c_str(), 0755);
         ::chmod((folder / "ro").c_str(), 0555);
         return folder / "ro/a.rz4";
       },
       {true}},
      {"VanishedFolder",
       [](TempFolder& folder) {
         // Creating and then removing the folder leaves a parent path that is well formed but
         // absent when the save runs.
         std::filesystem::create_directory(folder / "gone");
         std::filesystem::remove(folder / "gone");
         return folder / "gone/a.rz4";
       },
       {}},
      {"FolderIsAFile",
       [](TempFolder& folder) {
         // The parent of the target is a regular file, so nothing can be created beneath it.
         WriteFileBytes(folder / "plain", kOld);
         return folder / "plain/a.rz4";
       },
       {}},
      {"TargetIsAFolder",
       [](TempFolder& folder) {
         // A directory stands where the file should go, so the final replace has to fail and the
         // directory must survive.
         std::filesystem::create_directory(folder / "a.rz4");
         return folder / "a.rz4";
       },
       {}},
      {"DiskFullHalfway",
       [](TempFolder& folder) {
         // {false, 4096} keeps the test's identity but caps the file size at 4096 bytes, which
         // acts like a disk filling in the middle of the write. kOld must then be read back
         // unchanged.
         WriteFileBytes(folder / "a.rz4", kOld);
         return folder / "a.rz4";
       },
       {false, 4096}},
  };
}

class AtomicSaveFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AtomicSaveFailure, ReportsAndLeavesTheFolderAsItWas) {
  TempFolder folder;
  const std::string target = GetParam().prepare(folder);
  const std::filesystem::path parent = std::filesystem::path(target).parent_path();
  // For VanishedFolder and FolderIsAFile, the parent is not a directory. There is then no listing
  // to compare, and the check for leftover names is skipped.
  const bool parentIsFolder = std::filesystem::is_directory(parent);
  const auto namesBefore = parentIsFolder ? TempFolder::NamesOf(parent) : std::set<std::string>{};
  // oldBytes is empty when the target is missing or is a folder. The content check after the save
  // is skipped in that case too, because it only runs for a regular file.
  const std::string oldBytes = std::filesystem::is_regular_file(target) ? ReadFileBytes(target) : "";
  // The lambda runs after the fork, on the child's copy of the memory. Only its pass or fail comes
  // back, through the exit status.
  const bool failedWithMessage = RunInChild(
      [&] {
        FileResult result = WriteFileAtomically(target, kNew, 0);
        return !result.ok && result.message.find(target) != std::string::npos;
      },
      GetParam().limits);
  EXPECT_TRUE(failedWithMessage);
  if (std::filesystem::is_regular_file(target)) {
    EXPECT_EQ(ReadFileBytes(target), oldBytes);
  }
  if (parentIsFolder) {
    EXPECT_EQ(TempFolder::NamesOf(parent), namesBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicSaveFailure, ::testing::ValuesIn(FailureCases()),
                         test::CaseName());

// The folder listing holding only a.rz4 shows that no temporary name was left behind after a
// successful save.
TEST(AtomicSave, ReplacesTheFileAndLeavesNothingElse) {
  TempFolder folder;
  WriteFileBytes(folder / "a.rz4", kOld);
  ASSERT_TRUE(WriteFileAtomically(folder / "a.rz4", kNew, 0).ok);
  EXPECT_EQ(ReadFileBytes(folder / "a.rz4"), kNew);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"a.rz4"});
}

TEST(AtomicSave, KeepsThePermissionsOfTheFileItReplaces) {
  TempFolder folder;
  WriteFileBytes(folder / "a.rz4", kOld);
  ::chmod((folder / "a.rz4").c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(folder / "a.rz4", kNew, 0).ok);
  struct stat st {};
  ASSERT_EQ(::stat((folder / "a.rz4").c_str(), &st), 0);
  // Masking with 07777 drops the file-type bits, so only the permission, set-id and sticky bits
  // are compared with 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicSave, SavesThroughASymbolicLinkAndKeepsTheLink) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "real");
  WriteFileBytes(folder / "real/a.rz4", kOld);
  std::filesystem::create_symlink(folder / "real/a.rz4", folder / "link.rz4");
  ASSERT_TRUE(WriteFileAtomically(folder / "link.rz4", kNew, 0).ok);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.rz4"));
  EXPECT_EQ(ReadFileBytes(folder / "real/a.rz4"), kNew);
  // The link must still be a link, and the real folder must hold only a.rz4. So the new bytes
  // replaced the file the link points to, not the link itself.
  EXPECT_EQ(TempFolder::NamesOf(folder / "real"), std::set<std::string>{"a.rz4"});
}

TEST(AtomicSave, AFailedArchiveSaveKeepsTheOldArchive) {
  TempFolder folder;
  GridData old(8, 2);
  old.SetCell(0, 1, "1");
  ASSERT_TRUE(SaveGridToFile(old, folder / "a.rz4", 0).ok);
  const std::string oldBytes = ReadFileBytes(folder / "a.rz4");
  GridData big(8, 2000);
  // Each of the 1999 rows encodes as 7 empty cells of 4 bytes plus one cell of 4 + 50 bytes, 82
  // bytes in all. With the 8-byte counts, that is 163926 bytes, about twenty times the 8192-byte
  // limit given to the child.
  for (int row = 1; row < 2000; ++row) big.SetCell(5, row, std::string(50, 'x'));
  EXPECT_TRUE(RunInChild([&] { return !SaveGridToFile(big, folder / "a.rz4", 0).ok; }, {false, 8192}));
  EXPECT_EQ(ReadFileBytes(folder / "a.rz4"), oldBytes);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"a.rz4"});
}

}  // namespace
}  // namespace rz47
