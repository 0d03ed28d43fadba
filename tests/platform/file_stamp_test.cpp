// A file's stamp tells another program's change apart from no change: a rewrite of
// the same length in place (only the contents and the time differ), a replacement by
// another file (a rename over it), a link to it, and a file that is gone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/file_stamp.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::TempFolder;
using test::WriteFileBytes;

// Sets the file's modification time, as a later write would, without waiting for
// the file system's clock to move.
void SetModified(const std::string& path, long seconds, long nanoseconds) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileStampTest, TellsChangesFromNoChange) {
  TempFolder folder;
  const std::string path = folder / "archive.rz4";
  WriteFileBytes(path, "first");
  SetModified(path, 1'700'000'000, 100);
  const FileStamp seen = StampOfFile(path);
  ASSERT_TRUE(seen.exists);
  EXPECT_EQ(seen.size, 5);
  EXPECT_EQ(StampOfFile(path), seen);  // looked at again: the same

  // A link leads to the same file, and so to the same stamp.
  const std::string link = folder / "link.rz4";
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  EXPECT_EQ(StampOfFile(link), seen);

  // Rewritten in place, same length: one nanosecond later is a change.
  WriteFileBytes(path, "other");
  SetModified(path, 1'700'000'000, 101);
  const FileStamp rewritten = StampOfFile(path);
  EXPECT_EQ(rewritten.inode, seen.inode);
  EXPECT_EQ(rewritten.size, seen.size);
  EXPECT_NE(rewritten, seen);

  // Replaced by another file with the same length and time: another inode.
  const std::string other = folder / "other.rz4";
  WriteFileBytes(other, "third");
  SetModified(other, 1'700'000'000, 101);
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  const FileStamp replaced = StampOfFile(path);
  EXPECT_NE(replaced.inode, rewritten.inode);
  EXPECT_NE(replaced, rewritten);

  // Gone.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_FALSE(StampOfFile(path).exists);
  EXPECT_FALSE(StampOfFile(link).exists);
}

}  // namespace
}  // namespace rz47
