// The archive read while the program starts: the file commands must get exactly what
// reading the file then would have given them, and a read-ahead of another file must
// never stand in for the one they open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "archive/archive_file.h"
#include "archive/archive_read_ahead.h"
#include "archive/file_system.h"
#include "grid_snapshot.h"
#include "temp_folder.h"

namespace rz47 {
namespace {

using test::Snapshot;
using test::TempFolder;

GridData Table(int rows, const std::string& mark) {
  GridData grid(8, rows + 1);
  for (int row = 1; row <= rows; ++row) {
    grid.SetRow(row, {std::to_string(row), "10:00:00", "01.02.2025", "3", std::to_string(row), mark, "12,50", "4000"});
  }
  return grid;
}

// A grid that counts the resets its observers would see.
struct WatchedGrid {
  GridData grid;
  int resets = 0;
  WatchedGrid() {
    grid.SetCell(0, 1, "before");
    grid.SetObserver({.afterReset = [this] { ++resets; }});
  }
};

TEST(ArchiveReadAhead, TheOpenedPathTakesTheRowsReadAhead) {
  TempFolder folder;
  const GridData written = Table(2000, "A");
  ASSERT_TRUE(SaveGridToFile(written, folder / "a.rz4", 0).ok);
  DiskFileSystem disk;
  disk.UseReadAhead(std::make_unique<ArchiveReadAhead>(folder / "a.rz4", 0));
  WatchedGrid target;
  ASSERT_TRUE(disk.Load(target.grid, folder / "a.rz4", 0).ok);
  EXPECT_EQ(Snapshot(target.grid).DataRows(), Snapshot(written).DataRows());
  EXPECT_EQ(target.resets, 1);
  // Taken once: the next open of the same path reads the file as it is now.
  ASSERT_TRUE(SaveGridToFile(Table(3, "B"), folder / "a.rz4", 0).ok);
  ASSERT_TRUE(disk.Load(target.grid, folder / "a.rz4", 0).ok);
  EXPECT_EQ(target.grid.RowCount(), 4);
  EXPECT_EQ(target.grid.Cell(5, 1), "B");
}

TEST(ArchiveReadAhead, AnotherPathIsReadFromItsFile) {
  TempFolder folder;
  ASSERT_TRUE(SaveGridToFile(Table(5, "A"), folder / "a.rz4", 0).ok);
  ASSERT_TRUE(SaveGridToFile(Table(7, "B"), folder / "b.rz4", 0).ok);
  DiskFileSystem disk;
  disk.UseReadAhead(std::make_unique<ArchiveReadAhead>(folder / "a.rz4", 0));
  WatchedGrid target;
  ASSERT_TRUE(disk.Load(target.grid, folder / "b.rz4", 0).ok);
  EXPECT_EQ(target.grid.RowCount(), 8);
  EXPECT_EQ(target.grid.Cell(5, 7), "B");
  // The read-ahead was dropped, not kept for later.
  ASSERT_TRUE(disk.Load(target.grid, folder / "a.rz4", 0).ok);
  EXPECT_EQ(target.grid.Cell(5, 5), "A");
}

TEST(ArchiveReadAhead, ARelativeNameMeansTheWorkingFolderAsTheFileCommandsSayIt) {
  TempFolder folder;
  ASSERT_TRUE(SaveGridToFile(Table(4, "A"), folder / "rel.rz4", 0).ok);
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(folder.path().c_str()), 0);
  auto ahead = std::make_unique<ArchiveReadAhead>("rel.rz4", 0);
  const std::string absolute = AbsoluteArchivePath("rel.rz4");
  ASSERT_EQ(::chdir(old), 0);
  EXPECT_EQ(ahead->Path(), folder / "rel.rz4");
  EXPECT_EQ(absolute, folder / "rel.rz4");
  DiskFileSystem disk;
  disk.UseReadAhead(std::move(ahead));
  WatchedGrid target;
  ASSERT_TRUE(disk.Load(target.grid, absolute, 0).ok);
  EXPECT_EQ(target.grid.RowCount(), 5);
}

// A failed read leaves the table as it was and speaks the language asked at the open,
// even when the read began in another.
TEST(ArchiveReadAhead, FailuresLeaveTheTableAndSpeakTheLanguageOfTheOpen) {
  TempFolder folder;
  {
    std::ofstream damaged(folder / "cut.rz4", std::ios::binary);
    damaged << std::string("\x08\0\0\0\x05\0\0\0\x01\0", 10);
  }
  struct Case {
    const char* name;
    int readLang;
    int openLang;
  };
  for (const Case& c : {Case{"missing", 0, 0}, Case{"missing", 0, 1}, Case{"cut.rz4", 0, 1}, Case{"cut.rz4", 1, 1}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.readLang) + "->" + std::to_string(c.openLang));
    GridData direct(8, 9);
    const FileResult expected = LoadGridFromFile(direct, folder / c.name, c.openLang);
    ASSERT_FALSE(expected.ok);
    DiskFileSystem disk;
    disk.UseReadAhead(std::make_unique<ArchiveReadAhead>(folder / c.name, c.readLang));
    WatchedGrid target;
    const FileResult got = disk.Load(target.grid, folder / c.name, c.openLang);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.message, expected.message);
    EXPECT_EQ(target.grid.Cell(0, 1), "before");
    EXPECT_EQ(target.resets, 0);
  }
}

}  // namespace
}  // namespace rz47
