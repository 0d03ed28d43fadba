// What a replacement must never do to the target's folder: replace a device or a
// FIFO, follow another account's link in a shared folder, let another account read
// (or guess) its temporary file, or leave temporary files behind (killed runs' are
// swept, pending ones can be removed from a signal handler).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "case_name.h"
#include "platform/atomic_file.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

const std::string kOld = "old contents";
const std::string kNew = "new contents";
constexpr unsigned kNobody = 65534;

bool IsRoot() { return ::geteuid() == 0; }

// The names in `folder` other than those in `known`.
std::set<std::string> NewNames(const std::string& folder, const std::set<std::string>& known) {
  std::set<std::string> names;
  for (const std::string& name : TempFolder::NamesOf(folder)) {
    if (!known.contains(name)) names.insert(name);
  }
  return names;
}

// ---- Targets that are not regular files ----

struct NodeCase {
  const char* name;
  // Makes the node in `folder` and returns the path to save to.
  std::function<std::string(TempFolder&)> make;
  int expectedError;
};

std::string CharDevice(TempFolder& folder) {
  // Root makes its own /dev/null twin (and would destroy the real one if the save
  // replaced it); an ordinary user names the system's, which it cannot harm.
  if (!IsRoot()) return "/dev/null";
  const std::string path = folder / "null";
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return "/dev/null";
  return path;
}

std::vector<NodeCase> NodeCases() {
  return {
      {"Fifo",
       [](TempFolder& folder) {
         ::mkfifo((folder / "pipe").c_str(), 0600);
         return folder / "pipe";
       },
       EINVAL},
      {"CharacterDevice", CharDevice, EINVAL},
      {"LinkToACharacterDevice",
       [](TempFolder& folder) {
         fs::create_symlink(CharDevice(folder), folder / "out.rz4");
         return folder / "out.rz4";
       },
       EINVAL},
      {"LinkToAFifo",
       [](TempFolder& folder) {
         ::mkfifo((folder / "pipe").c_str(), 0600);
         fs::create_symlink("pipe", folder / "out.rz4");
         return folder / "out.rz4";
       },
       EINVAL},
      {"Folder",
       [](TempFolder& folder) {
         fs::create_directory(folder / "dir");
         return folder / "dir";
       },
       EISDIR},
  };
}

class NotARegularFile : public ::testing::TestWithParam<NodeCase> {};

TEST_P(NotARegularFile, IsRefusedAndLeftAsItIs) {
  TempFolder folder;
  const std::string target = GetParam().make(folder);
  struct stat before {};
  ASSERT_EQ(::stat(target.c_str(), &before), 0);
  const std::set<std::string> names = folder.Names();

  const FileResult saved = WriteFileAtomically(target, kNew, 1);
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.message.find(target), std::string::npos) << saved.message;
  if (GetParam().expectedError == EINVAL) {
    EXPECT_NE(saved.message.find("not a regular file"), std::string::npos) << saved.message;
  }
  {
    FileReplacement byName(target);
    EXPECT_FALSE(byName.Ok());
    EXPECT_EQ(byName.ErrorNumber(), GetParam().expectedError);
    EXPECT_TRUE(byName.TempPath().empty());
  }
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(folder.Names(), names);
}

INSTANTIATE_TEST_SUITE_P(Nodes, NotARegularFile, ::testing::ValuesIn(NodeCases()), test::CaseName());

// ---- Links in shared folders ----

struct FollowCase {
  const char* name;
  unsigned folderMode;
  unsigned folderOwner;
  unsigned linkOwner;
  unsigned writer;
  bool follows;
};

constexpr FollowCase kFollowCases[] = {
    {"PrivateFolderForeignLink", 0755, 0, 1000, 0, true},
    {"WorldWritableNotStickyForeignLink", 0777, 0, 1000, 0, true},
    {"StickyNotWorldWritableForeignLink", 01775, 0, 1000, 0, true},
    {"SharedFolderOwnLink", 01777, 0, 1000, 1000, true},
    {"SharedFolderLinkOfTheFolderOwner", 01777, 1000, 1000, 0, true},
    {"SharedFolderForeignLinkRootWrites", 01777, 0, 1000, 0, false},
    {"SharedFolderForeignLinkUserWrites", 01777, 0, 1000, 1001, false},
    {"SharedFolderRootsLinkUserWrites", 01777, 1000, 0, 1001, false},
};

class LinkRule : public ::testing::TestWithParam<FollowCase> {};

TEST_P(LinkRule, FollowsAsTheKernelWould) {
  const FollowCase& c = GetParam();
  EXPECT_EQ(MayFollowLink(c.folderMode, c.folderOwner, c.linkOwner, c.writer), c.follows);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkRule, ::testing::ValuesIn(kFollowCases), test::CaseName());

// A link in a 1777 folder pointing at `landing`; `linkOwner` 0 keeps the writer's.
struct SharedFolder {
  TempFolder folder;
  std::string shared = folder / "shared";
  std::string landing = folder / "private.txt";
  std::string link = shared + "/report.rz4";

  explicit SharedFolder(unsigned linkOwner) {
    fs::create_directory(shared);
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(shared.c_str(), 01777);
    WriteFileBytes(landing, kOld);
    fs::create_symlink(landing, link);
    if (linkOwner != 0) (void)::lchown(link.c_str(), linkOwner, linkOwner);
  }
};

TEST(SharedFolderLink, TheWritersOwnLinkIsFollowed) {
  SharedFolder f(0);
  ASSERT_TRUE(WriteFileAtomically(f.link, kNew, 1).ok);
  EXPECT_TRUE(fs::is_symlink(f.link));
  EXPECT_EQ(ReadFileBytes(f.landing), kNew);
  EXPECT_EQ(TempFolder::NamesOf(f.shared), std::set<std::string>{"report.rz4"});
}

TEST(SharedFolderLink, AnotherAccountsLinkIsRefused) {
  if (!IsRoot()) GTEST_SKIP() << "only root can give a link to another account (the rule itself: LinkRule)";
  SharedFolder f(kNobody);
  struct stat st {};
  ASSERT_EQ(::lstat(f.link.c_str(), &st), 0);
  // A root without the capability to give files away (a container's) cannot set it up.
  if (st.st_uid != kNobody) GTEST_SKIP() << "this root cannot give a link to another account";
  const FileResult saved = WriteFileAtomically(f.link, kNew, 1);
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.message.find("symbolic link of another account"), std::string::npos) << saved.message;
  EXPECT_TRUE(fs::is_symlink(f.link));
  EXPECT_EQ(ReadFileBytes(f.landing), kOld);
  EXPECT_EQ(TempFolder::NamesOf(f.shared), std::set<std::string>{"report.rz4"});
  FileReplacement byName(f.link);
  EXPECT_FALSE(byName.Ok());
  EXPECT_EQ(byName.ErrorNumber(), EACCES);
}

TEST(SharedFolderLink, AnotherAccountsLinkInAPrivateFolderIsFollowed) {
  if (!IsRoot()) GTEST_SKIP() << "only root can give a link to another account (the rule itself: LinkRule)";
  SharedFolder f(kNobody);
  ::chmod(f.shared.c_str(), 0755);
  ASSERT_TRUE(WriteFileAtomically(f.link, kNew, 1).ok);
  EXPECT_EQ(ReadFileBytes(f.landing), kNew);
}

// ---- The temporary file ----

class Umask022 : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = ::umask(022); }
  void TearDown() override { ::umask(saved_); }
  mode_t saved_ = 0;
};

// Another account must not open the temporary file while it is written, whatever
// the umask: it holds the new contents of a private file. It gets the old file's
// mode (a new file: 0666 less the umask) only when it becomes the target.
TEST_F(Umask022, TheTemporaryFileIsPrivateWhileWritten) {
  struct Case {
    const char* name;
    int oldMode;  // 0: no old file
    mode_t finalMode;
  };
  for (const Case& c : {Case{"private", 0600, 0600}, Case{"shared", 0644, 0644}, Case{"new", 0, 0644}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string target = folder / "a.rz4";
    if (c.oldMode != 0) {
      WriteFileBytes(target, kOld);
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.oldMode)), 0);
    }
    const std::set<std::string> before = folder.Names();
    std::vector<mode_t> seen;
    const FileResult saved = WriteFileAtomically(
        target,
        [&](const PieceWriter& write) {
          for (int piece = 0; piece < 3; ++piece) {
            if (!write(kNew)) return false;
            for (const std::string& name : NewNames(folder.path(), before)) {
              struct stat st {};
              if (::stat((folder / name).c_str(), &st) == 0) seen.push_back(st.st_mode & 07777);
            }
          }
          return true;
        },
        1);
    ASSERT_TRUE(saved.ok) << saved.message;
    ASSERT_EQ(seen.size(), 3U) << "one temporary file beside the target while it is written";
    for (mode_t mode : seen) EXPECT_EQ(mode, 0600U);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.finalMode);
  }
}

// A name another account could compute beforehand (the process id and a counter)
// lets it block or hijack the save by creating that name first.
TEST(TemporaryName, IsRandomAndOfItsOwnPattern) {
  TempFolder folder;
  const std::string pidPart = ".tmp-" + std::to_string(::getpid()) + "-";
  std::set<std::string> names;
  constexpr int kWrites = 20;
  for (int i = 0; i < kWrites; ++i) {
    FileReplacement file(folder / "a.rz4");
    ASSERT_TRUE(file.Ok());
    const std::string name = fs::path(file.TempPath()).filename();
    EXPECT_TRUE(name.starts_with(".a.rz4.tmp-")) << name;
    EXPECT_EQ(name.find(pidPart), std::string::npos) << name;
    EXPECT_TRUE(IsReplacementTemporaryName(name)) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kWrites));
}

TEST(TemporaryName, PatternTakesOursOnly) {
  struct Case {
    const char* name;
    bool ours;
  };
  constexpr Case kCases[] = {
      {".a.rz4.tmp-0123456789abcdef", true},
      {".a.tmp-b.tmp-fedcba9876543210", true},
      {".out.rz4.tmp-4242-17", true},  // earlier versions
      {"a.rz4.tmp-0123456789abcdef", false},
      {".a.rz4.tmp-0123456789ABCDEF", false},
      {".a.rz4.tmp-0123456789abcde", false},
      {".a.rz4.tmp-4242-", false},
      {".a.rz4.tmp-notours", false},
      {".tmp-0123456789abcdef", false},
      {"a.rz4", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(IsReplacementTemporaryName(c.name), c.ours) << c.name;
}

// ---- Leftovers ----

void Age(const std::string& path, std::time_t seconds) {
  const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TEST(StaleTemporaries, AreSweptWhenTheFolderIsWrittenAgain) {
  constexpr std::time_t kDay = 24 * 60 * 60;
  struct Entry {
    const char* name;
    std::time_t age;
    char kind;  // 'f' file, 'd' folder, 'l' link to a file
    bool swept;
  };
  constexpr Entry kEntries[] = {
      {".a.rz4.tmp-0123456789abcdef", 2 * kDay, 'f', true},
      {".b.xlsx.tmp-fedcba9876543210", kDay + 60, 'f', true},
      {".a.rz4.tmp-4242-17", 3 * kDay, 'f', true},
      {".a.rz4.tmp-00000000000000aa", kDay - 600, 'f', false},  // may still be written
      {".a.rz4.tmp-notours", 2 * kDay, 'f', false},
      {"kept.rz4", 2 * kDay, 'f', false},
      {".c.rz4.tmp-1111111111111111", 2 * kDay, 'd', false},
      {".d.rz4.tmp-2222222222222222", 2 * kDay, 'l', false},
  };
  TempFolder folder;
  WriteFileBytes(folder / "elsewhere", kOld);
  std::set<std::string> expected{"elsewhere", "a.rz4"};
  for (const Entry& e : kEntries) {
    const std::string path = folder / e.name;
    if (e.kind == 'd') fs::create_directory(path);
    if (e.kind == 'f') WriteFileBytes(path, kOld);
    if (e.kind == 'l') fs::create_symlink(folder / "elsewhere", path);
    Age(path, e.age);
    if (!e.swept) expected.insert(e.name);
  }
  ASSERT_TRUE(WriteFileAtomically(folder / "a.rz4", kNew, 1).ok);
  EXPECT_EQ(folder.Names(), expected);
  EXPECT_EQ(ReadFileBytes(folder / "elsewhere"), kOld);
}

// What a SIGINT handler does before the program ends: the pending temporary files
// go; a replacement that still went on after it would fail rather than rename a
// file that is gone, and leave the old one.
TEST(PendingTemporaries, AreRemovedOnRequestAndTheTargetsStay) {
  TempFolder folder;
  WriteFileBytes(folder / "a.rz4", kOld);
  FileReplacement first(folder / "a.rz4");
  FileReplacement second(folder / "b.xlsx");
  ASSERT_TRUE(first.Ok() && second.Ok());
  ASSERT_TRUE(first.Write(kNew) && second.Write(kNew));
  ASSERT_EQ(folder.Names().size(), 3U);

  RemovePendingTemporaryFiles();

  EXPECT_EQ(folder.Names(), std::set<std::string>{"a.rz4"});
  EXPECT_FALSE(first.Commit());
  EXPECT_EQ(first.ErrorNumber(), ENOENT);
  EXPECT_EQ(ReadFileBytes(folder / "a.rz4"), kOld);
}

// Only replacements still pending are listed: a committed or abandoned one has left
// the list, so removing the pending ones later touches nothing of theirs.
TEST(PendingTemporaries, FinishedReplacementsAreNoLongerListed) {
  TempFolder folder;
  for (int i = 0; i < 40; ++i) {  // more than the list holds
    FileReplacement done(folder / "a.rz4");
    ASSERT_TRUE(done.Write(kNew) && done.Commit());
    FileReplacement abandoned(folder / "b.rz4");
  }
  FileReplacement pending(folder / "c.rz4");
  ASSERT_TRUE(pending.Ok());
  const std::string temp = pending.TempPath();
  RemovePendingTemporaryFiles();
  EXPECT_FALSE(fs::exists(temp)) << "the pending replacement was not listed";
  EXPECT_EQ(folder.Names(), std::set<std::string>{"a.rz4"});
  EXPECT_EQ(ReadFileBytes(folder / "a.rz4"), kNew);
}

}  // namespace
}  // namespace rz47
