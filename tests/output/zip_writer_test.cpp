// The zip writer, read back by Python's zipfile (which checks every entry's
// checksum): entries of every size, written whole or in pieces that straddle the
// writer's buffers, at the fastest and the smallest level; and failures that must
// not pass for success.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>

#include "output/zip_writer.h"
#include "workbook_reader.h"

namespace rz47::testing {
namespace {

// Text like a worksheet's, with enough variation that deflate has work to do.
std::string SheetLikeText(std::size_t size) {
  std::string text;
  std::uint32_t state = 12345;
  while (text.size() < size) {
    state = state * 1664525u + 1013904223u;
    text += "<c r=\"A" + std::to_string(state >> 12) + "\" s=\"1\"><v>" + std::to_string(state % 977) + "</v></c>";
  }
  text.resize(size);
  return text;
}

std::string Crc32Hex(const std::string& bytes) {
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
  return hex;
}

struct EntryPlan {
  std::string name;
  std::vector<std::size_t> pieces;  // sizes of the Write calls, in order
};

struct ArchiveCase {
  const char* name;
  std::vector<EntryPlan> entries;
};

class ZipWriterTest : public ::testing::TestWithParam<std::tuple<ArchiveCase, int>> {};

TEST_P(ZipWriterTest, ReadersGetEveryEntryBack) {
  const auto& [archive, level] = GetParam();
  TempFolder folder;
  const std::filesystem::path file = folder / "a.zip";
  std::vector<std::string> contents;
  {
    ZipWriter zip(file, level);
    for (const EntryPlan& entry : archive.entries) {
      std::size_t total = 0;
      for (std::size_t piece : entry.pieces) total += piece;
      contents.push_back(SheetLikeText(total));
      ASSERT_TRUE(zip.BeginEntry(entry.name)) << zip.Error();
      std::size_t at = 0;
      for (std::size_t piece : entry.pieces) {
        ASSERT_TRUE(zip.Write(std::string_view(contents.back()).substr(at, piece))) << zip.Error();
        at += piece;
      }
      // The last entry is left open: Finish ends it.
      if (&entry != &archive.entries.back()) {
        ASSERT_TRUE(zip.EndEntry()) << zip.Error();
      }
    }
    ASSERT_TRUE(zip.Finish()) << zip.Error();
  }
  const std::vector<ReadZipEntry> read = ReadZipEntries(file);
  ASSERT_EQ(read.size(), archive.entries.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].name, archive.entries[i].name);
    EXPECT_EQ(read[i].method, 8) << read[i].name;
    EXPECT_EQ(read[i].size, contents[i].size()) << read[i].name;
    EXPECT_EQ(read[i].crc32, Crc32Hex(contents[i])) << read[i].name;
  }
}

constexpr std::size_t kKiB = 1024;

INSTANTIATE_TEST_SUITE_P(
    Archives, ZipWriterTest,
    ::testing::Combine(
        ::testing::Values(
            ArchiveCase{"no_entries", {}}, ArchiveCase{"one_empty_entry", {{"empty.xml", {}}}},
            ArchiveCase{"small_entries_in_folders",
                        {{"[Content_Types].xml", {700}}, {"_rels/.rels", {0, 300}}, {"xl/workbook.xml", {1}}}},
            ArchiveCase{"pieces_across_the_buffers",
                        {{"a.xml", {1, 300 * kKiB, 10, 600 * kKiB, 256 * kKiB}}, {"b.xml", {3 * 1024 * kKiB}}}}),
        ::testing::Values(1, 9)),
    [](const auto& test) {
      return std::string(std::get<0>(test.param).name) + "_level" + std::to_string(std::get<1>(test.param));
    });

TEST(ZipWriterFailureTest, AFileThatCannotBeMadeFailsEveryCall) {
  TempFolder folder;
  ZipWriter zip(folder / "missing" / "a.zip", 1);
  EXPECT_FALSE(zip.Ok());
  EXPECT_FALSE(zip.AddEntry("a.xml", "text"));
  EXPECT_FALSE(zip.Finish());
  EXPECT_FALSE(zip.Error().empty());
}

TEST(ZipWriterFailureTest, AFullDiskIsNotSuccess) {
  // /dev/full takes the open but fails every write with "no space left".
  ZipWriter zip("/dev/full", 1);
  ASSERT_TRUE(zip.Ok()) << zip.Error();
  const std::string text = SheetLikeText(2 * 1024 * kKiB);
  const bool added = zip.AddEntry("a.xml", text);
  EXPECT_FALSE(added && zip.Finish());
  EXPECT_FALSE(zip.Error().empty());
  EXPECT_FALSE(zip.AddEntry("b.xml", "more")) << "a failure must stick";
}

}  // namespace
}  // namespace rz47::testing
