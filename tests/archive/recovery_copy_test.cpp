// The recovery copy's pieces: the sliced encoder makes exactly the archive file's
// bytes, the writer leaves the newest state asked for, the folder tells copies of
// ended runs (however they ended) from those of runs still going, and no other
// account can read any of it.
#include "archive/recovery_copy.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>

#include "archive/archive_file.h"
#include "private_access.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::ReadFileBytes;
using test::TempFolder;
using Clock = std::chrono::steady_clock;

GridData NumberedTable(int rows, int cols) {
  GridData grid(cols, rows + 1);
  for (int row = 1; row <= rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      // Empty cells, long cells and bytes of every kind.
      std::string text = (row + col) % 5 == 0 ? "" : std::to_string(row * 31 + col);
      if (row % 97 == 0) text.append(300, static_cast<char>(0x80 + col));
      grid.SetCell(col, row, text);
    }
  }
  return grid;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string bytes;
  for (const std::string& piece : pieces) bytes += piece;
  return bytes;
}

TEST(SlicedGridEncoder, SlicesAddUpToTheArchiveFileBytes) {
  const struct { int rows, cols; } cases[] = {{0, 8}, {1, 1}, {255, 8}, {256, 3}, {257, 8}, {5000, 8}};
  for (const auto& c : cases) {
    const GridData grid = NumberedTable(c.rows, c.cols);
    SlicedGridEncoder encoder;
    encoder.Start(grid);
    int slices = 1;
    // A deadline already past: every call does the least it may.
    while (!encoder.Continue(grid, Clock::now() - std::chrono::seconds(1))) ++slices;
    const std::vector<std::string> pieces = encoder.TakePieces();
    EXPECT_EQ(Joined(pieces), EncodeGrid(grid)) << c.rows << "x" << c.cols;
    // Pieces of about a megabyte: never one buffer that must be copied to grow.
    for (const std::string& piece : pieces) EXPECT_LT(piece.size(), std::size_t{1100} << 10);
    EXPECT_EQ(pieces.size(), EncodeGrid(grid).size() / (std::size_t{1} << 20) + 1) << c.rows << "x" << c.cols;
    EXPECT_EQ(slices, std::max(1, (c.rows + 255) / 256)) << c.rows << "x" << c.cols;
    EXPECT_FALSE(encoder.Started());
  }
}

TEST(SlicedGridEncoder, StartingAgainForgetsTheOldTable) {
  GridData grid = NumberedTable(1000, 8);
  SlicedGridEncoder encoder;
  encoder.Start(grid);
  EXPECT_FALSE(encoder.Continue(grid, Clock::now() - std::chrono::seconds(1)));
  grid.RemoveRow(3);
  grid.SetCell(2, 700, "changed");
  encoder.Start(grid);
  while (!encoder.Continue(grid, Clock::now() + std::chrono::hours(1))) {
  }
  EXPECT_EQ(Joined(encoder.TakePieces()), EncodeGrid(grid));
}

TEST(RecoveryWriter, LeavesTheNewestStateAskedFor) {
  TempFolder temp;
  std::atomic<int> failures{0};
  LanguageSetting language;
  RecoveryWriter writer(temp / "copy.rz4", [&](const FileResult& result) { failures += result ? 0 : 1; }, language);
  for (int i = 0; i < 20; ++i) writer.Write({std::string(1000 + i, static_cast<char>('a' + i)), "end"});
  writer.Finish();
  EXPECT_EQ(ReadFileBytes(temp / "copy.rz4"), std::string(1019, 'a' + 19) + "end");
  writer.Remove();
  writer.Finish();
  EXPECT_TRUE(temp.Names().empty());
  writer.Write({"again"});
  writer.Remove();
  writer.Write({"la", "st"});
  writer.Finish();
  EXPECT_EQ(ReadFileBytes(temp / "copy.rz4"), "last");
  EXPECT_EQ(failures, 0);
}

TEST(RecoveryWriter, ReportsAFailureInTheLanguageSetAndLeavesNoFile) {
  TempFolder temp;
  test::WriteFileBytes(temp / "recovery", "a file where the folder should be");
  std::atomic<int> failures{0};
  std::string message;
  LanguageSetting language;
  {
    RecoveryWriter writer(
        temp / "recovery/copy.rz4",
        [&](const FileResult& result) {
          failures += result ? 0 : 1;
          message = result.message;
        },
        language);
    language.Set(1);  // the writer takes the language of the moment it writes
    writer.Write({"bytes"});
  }  // the destructor finishes the write first
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(message.starts_with("Cannot write the file ")) << message;
  EXPECT_EQ(temp.Names(), std::set<std::string>{"recovery"});
}

// A run's copy as it looks on disk: its lock file and its copy (and a write the run
// never finished).
void LeaveRun(const TempFolder& temp, const std::string& name, const std::string& bytes) {
  test::WriteFileBytes(temp / (name + ".lock"), "");
  test::WriteFileBytes(temp / (name + ".rz4"), bytes);
  test::WriteFileBytes(temp / ("." + name + ".rz4.tmp-77-0"), "half");
}

TEST(RecoveryFolder, OffersTheCopiesOfEndedRunsAndDiscardsThemWhole) {
  TempFolder temp;
  LeaveRun(temp, "run-old", "old");
  std::filesystem::last_write_time(temp / "run-old.rz4",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(5));
  LeaveRun(temp, "run-new", "new");
  test::WriteFileBytes(temp / "run-empty.lock", "");  // ended before it wrote a copy
  test::WriteFileBytes(temp / "notes.txt", "mine");

  RecoveryFolder folder(temp.path());
  std::vector<DeadRun> dead = folder.FindDeadRuns();
  ASSERT_EQ(dead.size(), 2u);
  EXPECT_EQ(dead[0].copyPath, temp / "run-new.rz4");
  EXPECT_EQ(dead[1].copyPath, temp / "run-old.rz4");
  EXPECT_FALSE(temp.Names().contains("run-empty.lock"));
  // While one start-up holds them, another finds nothing to offer.
  EXPECT_TRUE(RecoveryFolder(temp.path()).FindDeadRuns().empty());
  for (DeadRun& run : dead) RecoveryFolder::Discard(run);
  EXPECT_EQ(temp.Names(), std::set<std::string>{"notes.txt"});
}

TEST(RecoveryFolder, ARunThatIsKilledLeavesItsCopyAndANormalEndDoesNot) {
  TempFolder temp;
  const std::string folderPath = temp / "data/recovery";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    RecoveryFolder own(folderPath);
    const bool ok = own.Claim(0) && WriteFileAtomically(own.OwnCopyPath(), "table", 0);
    (void)!::write(ready[1], ok ? "1" : "0", 1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, '1');
  EXPECT_TRUE(RecoveryFolder(folderPath).FindDeadRuns().empty());  // still running
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  std::vector<DeadRun> dead = RecoveryFolder(folderPath).FindDeadRuns();
  ASSERT_EQ(dead.size(), 1u);
  EXPECT_EQ(ReadFileBytes(dead[0].copyPath), "table");
  dead.clear();

  RecoveryFolder own(folderPath);
  ASSERT_TRUE(own.Claim(0));
  ASSERT_TRUE(WriteFileAtomically(own.OwnCopyPath(), "mine", 0));
  EXPECT_EQ(RecoveryFolder(folderPath).FindDeadRuns().size(), 1u);  // the killed run's, not ours
  own.ReleaseOwn();
  EXPECT_FALSE(std::filesystem::exists(own.OwnCopyPath()));
  EXPECT_EQ(TempFolder::NamesOf(folderPath).size(), 2u);  // the killed run's copy and lock
}

TEST(RecoveryFolder, ClaimReportsAFolderThatCannotBeMade) {
  TempFolder temp;
  test::WriteFileBytes(temp / "data", "in the way");
  RecoveryFolder folder(temp / "data/recovery");
  const FileResult claimed = folder.Claim(0);
  EXPECT_FALSE(claimed);
  EXPECT_NE(claimed.message.find(temp / "data/recovery"), std::string::npos) << claimed.message;
  EXPECT_FALSE(folder.Claimed());
}

// Under the usual umask (022) the copy, its lock and its folder are this account's
// alone, for a folder made now and for one an older version made 0755; the copy stays
// so when it is written again after being removed. Another account (nobody, when the
// test runs as root) can open none of them.
TEST(RecoveryFolder, CopiesAndTheirFolderAreThisAccountsAlone) {
  test::ScopedUmask umask(022);
  TempFolder temp;
  std::filesystem::permissions(temp.path(), std::filesystem::perms(0755));  // others may pass through
  std::filesystem::create_directories(temp / "old/recovery");
  test::WriteFileBytes(temp / "control", "anyone may read this");
  LanguageSetting language;
  std::vector<std::string> private600, private700;
  for (const std::string& place : {temp / "data/rz47/recovery", temp / "old/recovery"}) {
    RecoveryFolder folder(place);
    ASSERT_TRUE(folder.Claim(0));
    {
      RecoveryWriter writer(folder.OwnCopyPath(), nullptr, language);
      writer.Write({"first"});
      writer.Finish();
      EXPECT_EQ(test::ModeOf(folder.OwnCopyPath()), 0600u);
      writer.Remove();
      writer.Write({"after a removal"});
    }
    EXPECT_EQ(ReadFileBytes(folder.OwnCopyPath()), "after a removal");
    private600.push_back(folder.OwnCopyPath());
    private600.push_back(folder.OwnCopyPath().substr(0, folder.OwnCopyPath().size() - 4) + ".lock");
    private700.push_back(place);
  }
  private700.push_back(temp / "data");
  private700.push_back(temp / "data/rz47");
  for (const std::string& path : private600) EXPECT_EQ(test::ModeOf(path), 0600u) << path;
  for (const std::string& path : private700) EXPECT_EQ(test::ModeOf(path), 0700u) << path;
  EXPECT_EQ(test::ModeOf(temp / "old"), 0755u);  // not the program's to narrow

  const std::optional<bool> control = test::WatcherCanOpen(temp / "control");
  if (!control) GTEST_SKIP() << "only root can try as another account";
  ASSERT_TRUE(*control);  // the watcher reaches the test's folder
  for (const std::string& path : private600) EXPECT_EQ(test::WatcherCanOpen(path), false) << path;
  for (const std::string& path : private700) EXPECT_EQ(test::WatcherCanOpen(path), false) << path;
}

}  // namespace
}  // namespace rz47
