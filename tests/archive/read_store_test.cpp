// The store of previous reads: folders from the environment, names by the time of
// the read, keeping a read byte for byte (two in one second, many at once, a folder
// that cannot be written, a full disk), privately, the listing and the retention rule.
#include "archive/read_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "archive/archive_file.h"
#include "platform/text_pair.h"
#include "private_access.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::ReadFileBytes;
using test::TempFolder;

const FormatSettings kDotted = MakeFormatSettings("dd.MM.yyyy", ',');

// A table as a read leaves it: one row per record, dates in `kDotted`.
GridData ReadTable(const std::vector<std::string>& dates) {
  GridData grid(8, static_cast<int>(dates.size()) + 1);
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    grid.SetRow(static_cast<int>(i) + 1,
                {number, "10:00:0" + number.substr(0, 1), dates[i], "1", number, "Beton", "1,25", "1500"});
  }
  return grid;
}

LocalStamp Stamp(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  return {{year, month, day}, {hour, minute, second}};
}

struct FolderCase {
  const char* xdg;
  const char* home;
  const char* expected;
};

TEST(ReadStoreFolders, FollowTheXdgVariablesWithTheirDefault) {
  const FolderCase cases[] = {
      {"/data/me", "/home/me", "/data/me/rz47"},
      {"/data/me/", "/home/me", "/data/me/rz47"},
      {nullptr, "/home/me", "/home/me/.local/share/rz47"},
      {"", "/home/me", "/home/me/.local/share/rz47"},
      {"relative/data", "/home/me", "/home/me/.local/share/rz47"},  // a relative value is ignored
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const FolderCase& c : cases) {
    EXPECT_EQ(XdgFolder(c.xdg, c.home, ".local/share"), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(ReadStoreNames, SayTheTimeOfTheReadAndReadBack) {
  const struct {
    LocalStamp stamp;
    int sequence;
    const char* name;
  } cases[] = {
      {Stamp(2026, 12, 12, 14, 3, 7), 1, "2026-12-12 14-03-07.rz4"},
      {Stamp(2026, 12, 12, 14, 3, 7), 2, "2026-12-12 14-03-07 (2).rz4"},
      {Stamp(2001, 1, 2, 0, 0, 59), 13, "2001-01-02 00-00-59 (13).rz4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadFileName(c.stamp, c.sequence), c.name);
    const auto parsed = ParseReadFileName(c.name);
    ASSERT_TRUE(parsed) << c.name;
    EXPECT_EQ(parsed->stamp, c.stamp);
    EXPECT_EQ(parsed->sequence, c.sequence);
  }
  for (const char* other :
       {"2026-13-01 00-00-00.rz4", "2026-12-12 24-00-00.rz4", "2026-12-12 14-03-07 (1).rz4",
        "2026-12-12 14-03-07 (02).rz4", "2026-12-12 14-03-07 (2.rz4", "2026-12-12 14-03-07.rz",
        "2026-12-12 14-03-07.rz4.tmp", ".2026-12-12 14-03-07.rz4.tmp-1-2", "Arhive 0.rz4", "2026-12-12_14-03-07.rz4"}) {
    EXPECT_FALSE(ParseReadFileName(other)) << other;
  }
}

TEST(ReadStoreKeep, TwoReadsInOneSecondAreBothKeptByteForByte) {
  TempFolder temp;
  const std::string folder = temp / "data/rz47/reads";  // made on the way
  const GridData first = ReadTable({"01.02.2024", "03.02.2024"});
  const GridData second = ReadTable({"05.03.2024"});
  const LocalStamp when = Stamp(2026, 12, 12, 14, 3, 7);
  std::string firstPath, secondPath;
  ASSERT_TRUE(KeepRead(first, folder, when, 0, &firstPath));
  ASSERT_TRUE(KeepRead(second, folder, when, 0, &secondPath));
  EXPECT_EQ(firstPath, folder + "/2026-12-12 14-03-07.rz4");
  EXPECT_EQ(secondPath, folder + "/2026-12-12 14-03-07 (2).rz4");
  EXPECT_EQ(ReadFileBytes(firstPath), EncodeGrid(first));
  EXPECT_EQ(ReadFileBytes(secondPath), EncodeGrid(second));
  EXPECT_EQ(TempFolder::NamesOf(folder).size(), 2u);  // no temporary file left
}

// Many reads kept at once with the same clock second (two gauges read together, in
// threads here; processes take the same names the same way): every read gets a name
// of its own, and neither the reads already there nor each other's are replaced.
TEST(ReadStoreKeep, ReadsKeptAtOnceAreAllKeptWhole) {
  constexpr int kThreads = 8;
  constexpr int kReadsPerThread = 25;
  constexpr int kOlder = 2;
  TempFolder temp;
  const LocalStamp when = Stamp(2026, 12, 12, 14, 3, 7);
  // Reads of an earlier run under the first and the fourth names.
  test::WriteFileBytes(temp / ReadFileName(when, 1), "older read 1");
  test::WriteFileBytes(temp / ReadFileName(when, 4), "older read 4");

  std::vector<std::string> expected;  // each read's bytes, all different
  for (int i = 0; i < kThreads * kReadsPerThread; ++i) {
    GridData grid = ReadTable({"01.02.2024"});
    grid.SetCell(4, 1, "read " + std::to_string(i));
    expected.push_back(EncodeGrid(grid));
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = t * kReadsPerThread; i < (t + 1) * kReadsPerThread; ++i) {
        GridData grid;
        ASSERT_TRUE(DecodeGrid(expected[i], grid, "", 0));
        if (!KeepRead(grid, temp.path(), when, 0)) ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);

  // Exactly the names 1 to 202: nothing missing, no temporary file left.
  std::set<std::string> left = temp.Names();
  std::vector<std::string> missing;
  for (int sequence = 1; sequence <= kThreads * kReadsPerThread + kOlder; ++sequence) {
    if (left.erase(ReadFileName(when, sequence)) == 0) missing.push_back(ReadFileName(when, sequence));
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " names missing, the first " << missing.front();
  EXPECT_TRUE(left.empty()) << left.size() << " other names, the first " << *left.begin();
  EXPECT_EQ(ReadFileBytes(temp / ReadFileName(when, 1)), "older read 1");
  EXPECT_EQ(ReadFileBytes(temp / ReadFileName(when, 4)), "older read 4");
  // Each read's bytes in exactly one file.
  std::multiset<std::string> kept;
  for (const std::string& name : temp.Names()) kept.insert(ReadFileBytes(temp / name));
  int lost = 0;
  for (const std::string& bytes : expected) lost += kept.count(bytes) == 1 ? 0 : 1;
  EXPECT_EQ(lost, 0) << "reads not kept exactly once";
}

// A name held by anything, a dangling link or a folder included, is passed over: the
// link is not followed to create the file it points to.
TEST(ReadStoreKeep, NamesHeldByLinksOrFoldersArePassedOver) {
  TempFolder temp;
  const LocalStamp when = Stamp(2026, 1, 1);
  std::filesystem::create_directory(temp / "reads");
  std::filesystem::create_symlink(temp / "elsewhere", temp / ("reads/" + ReadFileName(when, 1)));
  std::filesystem::create_directory(temp / ("reads/" + ReadFileName(when, 2)));
  std::string path;
  ASSERT_TRUE(KeepRead(ReadTable({"01.02.2024"}), temp / "reads", when, 0, &path));
  EXPECT_EQ(path, temp / ("reads/" + ReadFileName(when, 3)));
  EXPECT_FALSE(std::filesystem::exists(temp / "elsewhere"));
}

// What a run killed between writing a read and naming it left behind goes once it
// is a day old; a younger one may be a write still going on, and other hidden files
// are not the store's.
TEST(ReadStoreKeep, UnnamedFilesOfKilledRunsGoOnceADayOld) {
  TempFolder temp;
  const auto hoursAgo = [](int hours) { return std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours); };
  const struct {
    std::string name;
    int ageHours;
    bool stays;
  } cases[] = {
      {".2026-01-01 12-00-00.rz4.new-a1B2c3", 49, false},
      {".2026-01-02 12-00-00 (2).rz4.new-zzzzzz", 25, false},
      {".2026-12-12 12-00-00.rz4.new-x9y8z7", 23, true},  // still being written, maybe
      {".notes.new-1", 100, true},                        // not of that form
      {".settings", 100, true},
  };
  for (const auto& c : cases) {
    test::WriteFileBytes(temp / c.name, "partial");
    std::filesystem::last_write_time(temp / c.name, hoursAgo(c.ageHours));
  }
  ASSERT_TRUE(KeepRead(ReadTable({"01.02.2024"}), temp.path(), Stamp(2026, 12, 12), 0));
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(temp / c.name), c.stays) << c.name;
}

// Under the usual umask (022) kept reads and the folders made for them are this
// account's alone; a folder an older version made 0755 is narrowed, the folders above
// it, which may be the user's, are not. Another account (nobody, when the test runs
// as root) can open none of it.
TEST(ReadStorePrivacy, KeptReadsAndTheirFoldersAreThisAccountsAlone) {
  test::ScopedUmask umask(022);
  TempFolder temp;
  std::filesystem::permissions(temp.path(), std::filesystem::perms(0755));  // others may pass through
  const std::string fresh = temp / "data/rz47/reads";
  std::filesystem::create_directories(temp / "old/rz47/reads");
  ASSERT_EQ(test::ModeOf(temp / "old/rz47/reads"), 0755u);
  test::WriteFileBytes(temp / "control", "anyone may read this");
  ASSERT_EQ(test::ModeOf(temp / "control"), 0644u);

  std::string freshRead, oldRead;
  ASSERT_TRUE(KeepRead(ReadTable({"01.02.2024"}), fresh, Stamp(2026, 1, 1), 0, &freshRead));
  ASSERT_TRUE(KeepRead(ReadTable({"01.02.2024"}), temp / "old/rz47/reads", Stamp(2026, 1, 1), 0, &oldRead));

  const struct {
    std::string path;
    unsigned mode;
  } cases[] = {
      {freshRead, 0600}, {oldRead, 0600}, {temp / "data", 0700}, {temp / "data/rz47", 0700}, {fresh, 0700},
      {temp / "old/rz47/reads", 0700}, {temp / "old/rz47", 0755},
  };
  for (const auto& c : cases) EXPECT_EQ(test::ModeOf(c.path), c.mode) << c.path;

  const std::optional<bool> control = test::WatcherCanOpen(temp / "control");
  if (!control) GTEST_SKIP() << "only root can try as another account";
  // The watcher reaches the test's folder: a refusal below is the modes' doing.
  ASSERT_TRUE(*control);
  for (const std::string& path : {freshRead, oldRead, fresh, temp / "old/rz47/reads"}) {
    EXPECT_EQ(test::WatcherCanOpen(path), false) << path;
  }
}

TEST(ReadStoreList, NewestFirstWithRecordCountAndDateRange) {
  TempFolder temp;
  ASSERT_TRUE(KeepRead(ReadTable({"10.02.2024", "NAN", "01.02.2024", "05.02.2024"}), temp.path(), Stamp(2026, 1, 5), 0));
  ASSERT_TRUE(KeepRead(ReadTable({"07.07.2025"}), temp.path(), Stamp(2026, 3, 1), 0));
  ASSERT_TRUE(KeepRead(ReadTable({"NAN"}), temp.path(), Stamp(2026, 3, 1), 0));
  test::WriteFileBytes(temp / "2026-04-01 00-00-00.rz4", "damaged");
  test::WriteFileBytes(temp / "notes.txt", "not a read");

  const std::vector<KeptRead> reads = ListKeptReads(temp.path(), kDotted);
  ASSERT_EQ(reads.size(), 4u);
  const struct {
    const char* name;
    int records;
    const char* first;
    const char* last;
  } expected[] = {
      {"2026-04-01 00-00-00.rz4", -1, "", ""},
      {"2026-03-01 12-00-00 (2).rz4", 1, "", ""},
      {"2026-03-01 12-00-00.rz4", 1, "07.07.2025", "07.07.2025"},
      {"2026-01-05 12-00-00.rz4", 4, "01.02.2024", "10.02.2024"},
  };
  for (std::size_t i = 0; i < reads.size(); ++i) {
    EXPECT_EQ(reads[i].fileName, expected[i].name);
    EXPECT_EQ(reads[i].path, temp / expected[i].name);
    EXPECT_EQ(reads[i].records, expected[i].records) << expected[i].name;
    EXPECT_EQ(reads[i].firstDate, expected[i].first) << expected[i].name;
    EXPECT_EQ(reads[i].lastDate, expected[i].last) << expected[i].name;
  }
}

// Where the store cannot be written, the read is refused with a message naming the
// place, and nothing is left in the folder.
TEST(ReadStoreKeep, AFileWhereTheFolderShouldBeIsReported) {
  TempFolder temp;
  test::WriteFileBytes(temp / "reads", "in the way");
  const FileResult kept = KeepRead(ReadTable({"01.02.2024"}), temp / "reads", Stamp(2026, 1, 1), 0);
  EXPECT_FALSE(kept);
  EXPECT_NE(kept.message.find(temp / "reads"), std::string::npos) << kept.message;
  EXPECT_EQ(ReadFileBytes(temp / "reads"), "in the way");
  const std::string shown = KeepReadFailedMessage(kept, 0);
  EXPECT_TRUE(shown.starts_with("Копия считанного архива не сохранена")) << shown;
  EXPECT_TRUE(shown.ends_with(kept.message));
}

TEST(ReadStoreKeep, AReadOnlyFolderIsReported) {
  TempFolder temp;
  std::filesystem::create_directory(temp / "reads");
  std::filesystem::permissions(temp / "reads", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root with its capabilities writes there anyway (the suite's ordinary-user run has none).
  if (std::ofstream(temp / "reads/probe")) {
    std::filesystem::remove(temp / "reads/probe");
    GTEST_SKIP() << "this account writes into read-only folders";
  }
  EXPECT_FALSE(KeepRead(ReadTable({"01.02.2024"}), temp / "reads", Stamp(2026, 1, 1), 0));
  EXPECT_TRUE(TempFolder::NamesOf(temp / "reads").empty());
}

// A full disk, as the file-size limit makes it for this process (root included):
// the write fails partway and the partial file is removed.
TEST(ReadStoreKeep, AFullDiskLeavesNoPartialFile) {
  TempFolder temp;
  GridData big = ReadTable({});
  big.SetRowCount(2001);
  for (int row = 1; row <= 2000; ++row) big.SetRow(row, {std::to_string(row), "10:00:00", "01.02.2024", "1", "1"});
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileResult kept = KeepRead(big, temp.path(), Stamp(2026, 1, 1), 0);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(kept);
  EXPECT_TRUE(temp.Names().empty());
}

TEST(ReadStoreRetention, RemovesOnlyWhatTheRuleSays) {
  const LocalStamp now = Stamp(2026, 12, 12, 12);
  // Newest first, as ListKeptReads gives them.
  std::vector<KeptRead> reads;
  for (const LocalStamp& stamp : {Stamp(2026, 12, 12, 11), Stamp(2026, 12, 2), Stamp(2025, 12, 13, 12),
                                  Stamp(2025, 12, 12, 11, 59, 59), Stamp(2020, 1, 1)}) {
    reads.push_back({ReadFileName(stamp, 1), ReadFileName(stamp, 1), {stamp, 1}});
  }
  const auto names = [&](std::initializer_list<int> indices) {
    std::vector<std::string> out;
    for (int i : indices) out.push_back(reads[i].path);
    return out;
  };
  const struct {
    RetentionRule rule;
    std::vector<std::string> removed;
  } cases[] = {
      {{365, 0}, names({3, 4})},  // the default: one year to the second
      {{0, 0}, {}},               // for ever
      {{0, 2}, names({2, 3, 4})},
      {{30, 1}, names({1, 2, 3, 4})},
      {{3000, 4}, names({4})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadsPastRetention(reads, c.rule, now), c.removed) << c.rule.keepDays << "/" << c.rule.keepCount;
  }
}

TEST(ReadStoreRetention, ApplyLeavesOtherFilesAlone) {
  TempFolder temp;
  ASSERT_TRUE(KeepRead(ReadTable({"01.02.2024"}), temp.path(), Stamp(2024, 1, 1), 0));
  ASSERT_TRUE(KeepRead(ReadTable({"01.02.2024"}), temp.path(), Stamp(2026, 12, 1), 0));
  test::WriteFileBytes(temp / "notes.txt", "mine");
  EXPECT_EQ(ApplyRetention(temp.path(), RetentionRule{}, Stamp(2026, 12, 12)), 1);
  EXPECT_EQ(temp.Names(), (std::set<std::string>{"2026-12-01 12-00-00.rz4", "notes.txt"}));
}

TEST(ReadStoreRetention, RuleFileRoundTripAndDefaults) {
  TempFolder temp;
  const std::string path = temp / "config/rz47/previous-reads.conf";
  EXPECT_EQ(LoadRetentionRule(path), RetentionRule{});  // no file yet
  ASSERT_TRUE(SaveRetentionRule(path, {30, 12}, 0));
  EXPECT_EQ(LoadRetentionRule(path), (RetentionRule{30, 12}));
  test::WriteFileBytes(path, "keep-count=abc\nkeep-days=-4\nother=1\nkeep-count=7\n");
  EXPECT_EQ(LoadRetentionRule(path), (RetentionRule{365, 7}));
}

}  // namespace
}  // namespace rz47
