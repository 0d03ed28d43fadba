// Replacing a file, by either writer (contents handed over, or a library writing a
// temporary file by name): a symbolic link is followed and stays a link, the
// replaced file keeps its permission bits, a new file gets the umask's, and
// nothing but the target is left in its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "case_name.h"
#include "platform/atomic_file.h"
#include "platform/file_reading.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

const std::string kOld = "old contents";
const std::string kNew = "new contents, longer than the old ones";

struct Link {
  const char* name;    // in the test folder
  const char* points;  // relative to the folder unless it starts with '/', then to the folder too
};

struct ReplaceCase {
  const char* name;
  const char* saveTo;    // the name the save is given
  const char* landsIn;   // the regular file that must hold the new contents
  int oldMode;           // the landing file's mode before the save; 0: it does not exist
  std::vector<Link> links;
};

std::vector<ReplaceCase> ReplaceCases() {
  return {
      {"PlainFile", "a.bin", "a.bin", 0640, {}},
      {"PrivateFile", "a.bin", "a.bin", 0600, {}},
      {"ExecutableFile", "a.bin", "a.bin", 0755, {}},
      {"NewFile", "a.bin", "a.bin", 0, {}},
      {"RelativeLink", "link.bin", "real/a.bin", 0640, {{"link.bin", "real/a.bin"}}},
      {"AbsoluteLink", "link.bin", "real/a.bin", 0604, {{"link.bin", "/real/a.bin"}}},
      {"LinkToALink", "outer.bin", "real/a.bin", 0660, {{"inner.bin", "real/a.bin"}, {"outer.bin", "inner.bin"}}},
      {"LinkedFolder", "dir/a.bin", "real/a.bin", 0640, {{"dir", "real"}}},
  };
}

struct Writer {
  const char* name;
  std::function<bool(const std::string& path)> save;
};

bool WriteByName(const std::string& path, bool recreate) {
  FileReplacement file(path);
  if (!file.Ok()) return false;
  if (recreate) ::unlink(file.TempPath().c_str());
  std::ofstream(file.TempPath(), std::ios::binary | std::ios::trunc) << kNew;
  return file.Commit();
}

std::vector<Writer> Writers() {
  return {
      {"Contents", [](const std::string& path) { return WriteFileAtomically(path, kNew, 0).ok; }},
      {"ByName", [](const std::string& path) { return WriteByName(path, false); }},
      {"ByNameRecreated", [](const std::string& path) { return WriteByName(path, true); }},
  };
}

mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

class FileReplacementTest : public ::testing::TestWithParam<std::tuple<ReplaceCase, Writer>> {};

TEST_P(FileReplacementTest, FollowsLinksAndKeepsPermissions) {
  const auto& [c, writer] = GetParam();
  TempFolder folder;
  std::filesystem::create_directory(folder / "real");
  const std::string landing = folder / c.landsIn;
  if (c.oldMode != 0) {
    WriteFileBytes(landing, kOld);
    ASSERT_EQ(::chmod(landing.c_str(), static_cast<mode_t>(c.oldMode)), 0);
  }
  for (const Link& link : c.links) {
    const std::string points = link.points[0] == '/' ? folder.path() + link.points : link.points;
    std::filesystem::create_symlink(points, folder / link.name);
  }
  const std::filesystem::path landingFolder = std::filesystem::path(landing).parent_path();
  std::set<std::string> namesAfter = TempFolder::NamesOf(landingFolder);
  namesAfter.insert(std::filesystem::path(landing).filename());

  ASSERT_TRUE(writer.save(folder / c.saveTo));

  EXPECT_EQ(ReadFileBytes(folder / c.saveTo), kNew);
  EXPECT_EQ(ReadFileBytes(landing), kNew);
  for (const Link& link : c.links) EXPECT_TRUE(std::filesystem::is_symlink(folder / link.name)) << link.name;
  struct stat st {};
  ASSERT_EQ(::lstat(landing.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  const mode_t expected = c.oldMode != 0 ? static_cast<mode_t>(c.oldMode) : (0666 & ~Umask());
  EXPECT_EQ(st.st_mode & 07777, expected);
  EXPECT_EQ(TempFolder::NamesOf(landingFolder), namesAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplacementTest, ::testing::Combine(::testing::ValuesIn(ReplaceCases()),
                                                                        ::testing::ValuesIn(Writers())),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
                         });

// A replacement that cannot be renamed into place (a folder took the target's name
// meanwhile) reports the system's reason and takes its temporary file away with it.
TEST(FileReplacement, AFailedCommitLeavesTheFolderAsItWas) {
  TempFolder folder;
  {
    FileReplacement file(folder / "a.bin");
    ASSERT_TRUE(file.Ok());
    ASSERT_TRUE(file.Write(kNew));
    std::filesystem::create_directory(folder / "a.bin");
    EXPECT_FALSE(file.Commit());
    EXPECT_NE(file.ErrorNumber(), 0);
    EXPECT_FALSE(file.Error().empty());
  }
  EXPECT_EQ(folder.Names(), std::set<std::string>{"a.bin"});
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a.bin"));
}

TEST(FileReplacement, AnAbandonedReplacementLeavesNothing) {
  TempFolder folder;
  WriteFileBytes(folder / "a.bin", kOld);
  {
    FileReplacement file(folder / "a.bin");
    ASSERT_TRUE(file.Ok());
    ASSERT_TRUE(file.Write(kNew));
  }
  EXPECT_EQ(folder.Names(), std::set<std::string>{"a.bin"});
  EXPECT_EQ(ReadFileBytes(folder / "a.bin"), kOld);
}

}  // namespace
}  // namespace rz47
