// The recent archives: newest first, one entry per file whatever the spelling, at most
// eight, relative paths refused; the list's file with damaged, unknown, relative,
// repeated and surplus lines; a file picked to open that is gone taken off.
#include "archive/recent_archives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace rz47 {
namespace {

using test::TempFolder;
using test::WriteFileBytes;
using Paths = std::vector<std::string>;

// "{dir}" in a case stands for the test's temporary folder, which is canonical.
std::string Expand(const std::string& text, const std::string& dir) {
  std::string out = text;
  // The search resumes just past the inserted folder path, so a folder path that itself contains
  // "{dir}" is not expanded again; 5 is the length of "{dir}". For "{dir}/a" with dir "/t/x" the
  // result is "/t/x/a" and the next search starts at index 6.
  for (std::size_t at = out.find("{dir}"); at != std::string::npos; at = out.find("{dir}", at + dir.size())) {
    out.replace(at, 5, dir);
  }
  return out;
}

Paths ExpandAll(const Paths& paths, const std::string& dir) {
  Paths out;
  for (const std::string& path : paths) out.push_back(Expand(path, dir));
  return out;
}

class RecentArchivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Canonical, so the expected strings in the cases are spelled exactly as a canonical path
    // would be, even when the temporary folder is reached through a link.
    dir_ = std::filesystem::canonical(folder_.path()).string();
    // "deeper" exists so "sub/deeper/../a.rz4" has a real folder to step back out of.
    std::filesystem::create_directories(dir_ + "/sub/deeper");
    // "link" points at "sub", so "{dir}/link/a.rz4" and "{dir}/sub/a.rz4" name one file even
    // though no a.rz4 is ever created there.
    std::filesystem::create_directory_symlink(dir_ + "/sub", dir_ + "/link");
  }
  TempFolder folder_;
  std::string dir_;
};

struct PushCase {
  const char* name;
  Paths pushed;    // in the order the archives were opened or saved
  Paths expected;  // the list, newest first
};

TEST_F(RecentArchivesTest, PushKeepsNewestFirstOneEntryPerFileAtMostEight) {
  // Each case lists pushes oldest first and the expected list newest first. In the last case,
  // pushing "1" again while eight entries are held moves it to the front and keeps "2", because
  // the list never grows past eight.
  const PushCase cases[] = {
      {"newest first", {"{dir}/a.rz4", "{dir}/b.rz4"}, {"{dir}/b.rz4", "{dir}/a.rz4"}},
      {"again moves to the front", {"{dir}/a.rz4", "{dir}/b.rz4", "{dir}/a.rz4"}, {"{dir}/a.rz4", "{dir}/b.rz4"}},
      {"dot and dot-dot", {"{dir}/sub/a.rz4", "{dir}/sub/deeper/../a.rz4", "{dir}/./sub/a.rz4"}, {"{dir}/sub/a.rz4"}},
      {"doubled separators", {"{dir}/sub/a.rz4", "{dir}//sub///a.rz4"}, {"{dir}/sub/a.rz4"}},
      {"a link on the way", {"{dir}/sub/a.rz4", "{dir}/b.rz4", "{dir}/link/a.rz4"},
       {"{dir}/sub/a.rz4", "{dir}/b.rz4"}},
      {"a file not there yet", {"{dir}/missing/../x.rz4"}, {"{dir}/x.rz4"}},
      {"case differs: two files", {"{dir}/A.rz4", "{dir}/a.rz4"}, {"{dir}/a.rz4", "{dir}/A.rz4"}},
      {"relative refused", {"{dir}/a.rz4", "b.rz4", "./c.rz4"}, {"{dir}/a.rz4"}},
      {"line break refused", {"{dir}/a.rz4", "{dir}/b\n.rz4"}, {"{dir}/a.rz4"}},
      {"empty refused", {""}, {}},
      {"nine: the oldest goes",
       {"{dir}/1", "{dir}/2", "{dir}/3", "{dir}/4", "{dir}/5", "{dir}/6", "{dir}/7", "{dir}/8", "{dir}/9"},
       {"{dir}/9", "{dir}/8", "{dir}/7", "{dir}/6", "{dir}/5", "{dir}/4", "{dir}/3", "{dir}/2"}},
      {"full, an entry again: nothing goes",
       {"{dir}/1", "{dir}/2", "{dir}/3", "{dir}/4", "{dir}/5", "{dir}/6", "{dir}/7", "{dir}/8", "{dir}/1"},
       {"{dir}/1", "{dir}/8", "{dir}/7", "{dir}/6", "{dir}/5", "{dir}/4", "{dir}/3", "{dir}/2"}},
  };
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh list per case, so no case sees entries from another.
    RecentArchives recent;
    for (const std::string& path : ExpandAll(c.pushed, dir_)) recent.Push(path);
    EXPECT_EQ(recent.Paths(), ExpandAll(c.expected, dir_));
    // Empty() must agree with Paths(), including when every push was refused.
    EXPECT_EQ(recent.Empty(), c.expected.empty());
  }
}

struct FileCase {
  const char* name;
  const char* contents;
  Paths expected;
};

TEST_F(RecentArchivesTest, TheFileGivesTheListUnderItsRules) {
  const FileCase cases[] = {
      {"as written", "archive={dir}/b.rz4\narchive={dir}/a.rz4\n", {"{dir}/b.rz4", "{dir}/a.rz4"}},
      {"no final line break", "archive={dir}/b.rz4\narchive={dir}/a.rz4", {"{dir}/b.rz4", "{dir}/a.rz4"}},
      {"damaged lines skipped", "archive={dir}/b.rz4\ngarbage\n\n=\x01\xff\narchive={dir}/a.rz4\n",
       {"{dir}/b.rz4", "{dir}/a.rz4"}},
      {"unknown keys skipped", "language=1\narchive={dir}/b.rz4\nArchive={dir}/c.rz4\n archive={dir}/d.rz4\n",
       {"{dir}/b.rz4"}},
      {"empty and relative skipped", "archive=\narchive=a.rz4\narchive={dir}/b.rz4\n", {"{dir}/b.rz4"}},
      {"an '=' in the name", "archive={dir}/x=y.rz4\n", {"{dir}/x=y.rz4"}},
      {"duplicates: the newest place", "archive={dir}/a.rz4\narchive={dir}/b.rz4\narchive={dir}/link/../a.rz4\n",
       {"{dir}/a.rz4", "{dir}/b.rz4"}},
      {"another spelling through a link", "archive={dir}/link/a.rz4\narchive={dir}/sub/a.rz4\n",
       {"{dir}/sub/a.rz4"}},
      {"too many: the newest eight",
       "archive={dir}/1\narchive={dir}/2\narchive={dir}/3\narchive={dir}/4\narchive={dir}/5\narchive={dir}/6\n"
       "archive={dir}/7\narchive={dir}/8\narchive={dir}/9\narchive={dir}/10\n",
       {"{dir}/1", "{dir}/2", "{dir}/3", "{dir}/4", "{dir}/5", "{dir}/6", "{dir}/7", "{dir}/8"}},
      {"empty file", "", {}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case writes the same file name before loading it.
    const std::string file = folder_ / "recent.conf";
    // The file's contents get the same "{dir}" expansion as the expected list.
    WriteFileBytes(file, Expand(c.contents, dir_));
    EXPECT_EQ(LoadRecentArchives(file).Paths(), ExpandAll(c.expected, dir_));
  }
  // A missing file, an empty path and a folder all give an empty list rather than an error.
  EXPECT_TRUE(LoadRecentArchives(folder_ / "no-such.conf").Empty());
  EXPECT_TRUE(LoadRecentArchives("").Empty());
  // A folder where the file should be reads as no file.
  EXPECT_TRUE(LoadRecentArchives(dir_ + "/sub").Empty());
}

TEST_F(RecentArchivesTest, WhatIsSavedLoadsAgainAndSavingMakesTheFolder) {
  RecentArchives recent;
  // These names cover non-ASCII bytes, spaces, '&', '=' and a subfolder, which must all survive a
  // save and a load unchanged.
  for (const char* name : {"/a.rz4", "/Замер & копия.rz4", "/x=y.rz4", "/sub/b.rz4"}) recent.Push(dir_ + name);
  // Neither "config" nor "config/rz47" exists yet, so the save has to create both.
  const std::string file = dir_ + "/config/rz47/recent.conf";
  ASSERT_TRUE(SaveRecentArchives(file, recent, 0).ok);
  EXPECT_EQ(LoadRecentArchives(file), recent);
  // Saving an empty list must replace the earlier entries, not keep them.
  ASSERT_TRUE(SaveRecentArchives(file, RecentArchives{}, 0).ok);
  EXPECT_TRUE(LoadRecentArchives(file).Empty());
}

struct PickCase {
  const char* name;
  std::size_t place;
  const char* path;  // what is picked, empty for nothing
  bool gone;
  Paths after;
};

TEST_F(RecentArchivesTest, PickingAFileThatIsGoneTakesItOff) {
  const PickCase cases[] = {
      {"newest, there", 0, "{dir}/4", false, {"{dir}/4", "{dir}/3", "{dir}/2", "{dir}/1"}},
      {"oldest, there", 3, "{dir}/1", false, {"{dir}/4", "{dir}/3", "{dir}/2", "{dir}/1"}},
      {"gone in the middle", 1, "{dir}/3", true, {"{dir}/4", "{dir}/2", "{dir}/1"}},
      {"gone at the end", 2, "{dir}/2", true, {"{dir}/4", "{dir}/3", "{dir}/1"}},
      {"past the end", 4, "", false, {"{dir}/4", "{dir}/3", "{dir}/2", "{dir}/1"}},
  };
  // Only 1 and 4 exist as regular files. 2 is never created and 3 becomes a folder, so the
  // predicate reports both as absent.
  for (const char* name : {"/1", "/4"}) WriteFileBytes(dir_ + name, "x");
  // 3 is a folder now: no archive to open either.
  std::filesystem::create_directory(dir_ + "/3");
  // The test supplies the existence check, so PickToOpen judges presence only through this
  // predicate.
  const auto exists = [](const std::string& path) { return std::filesystem::is_regular_file(path); };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecentArchives recent;
    // Pushed 1 to 4, so place 0 is "4" and place 3 is "1".
    for (const char* name : {"/1", "/2", "/3", "/4"}) recent.Push(dir_ + name);
    const RecentArchives::Pick pick = recent.PickToOpen(c.place, exists);
    // A pick that is gone still returns its path, as "gone in the middle" expects "{dir}/3". A
    // place past the end returns an empty path, is not gone and leaves the list unchanged.
    EXPECT_EQ(pick.path, Expand(c.path, dir_));
    EXPECT_EQ(pick.gone, c.gone);
    EXPECT_EQ(recent.Paths(), ExpandAll(c.after, dir_));
  }
}

}  // namespace
}  // namespace rz47
