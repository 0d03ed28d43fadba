// The review of a read: which rows it would add, how they group, how many records it
// skips, and that keeping every group adds exactly what the merge adds.
#include <gtest/gtest.h>

#include <vector>

#include "device/archive_decode.h"
#include "device/read_review.h"
#include "gauge_bytes.h"
#include "platform/cp1251.h"
#include "table/columns.h"

namespace rz47 {
namespace {

using test::MakeArchiveRecord;
using test::RecordFields;

// Shared format for every decode and ReviewRead call in this file, built from the "dd.MM.yyyy"
// date pattern and ','. The expected dates below, such as "10.06.2014", follow that pattern.
const FormatSettings kRu = MakeFormatSettings("dd.MM.yyyy", ',');
const MaterialNameTable kNames = DefaultMaterialNames();

// Sets only hour, series, material and day, and every other field keeps RecordFields' defaults. So
// records differ only in these four, and every expected time here ends in ":05:07".
ArchiveRecordBytes Record(int hour, int series, int material, int day = 10) {
  RecordFields f;
  f.hour = hour;
  f.series = series;
  f.material = material;
  f.day = day;
  return MakeArchiveRecord(f);
}

// Headings go in row 0, and the decoder runs only when there are records. An empty list therefore
// yields a table holding just the headings.
GridData TableOf(const std::vector<ArchiveRecordBytes>& records) {
  GridData table(kStandardColCount, kStartRowCount);
  WriteHeadings(table, 0);
  if (!records.empty()) DecodeArchiveIntoGrid(table, records, kNames, 0, kRu);
  return table;
}

// Joins each row's cells with '|' into one string. Two grids then compare in a single EXPECT_EQ,
// and a mismatch prints the row that differs.
std::vector<std::string> Rows(const GridData& grid) {
  std::vector<std::string> rows;
  for (int row = 0; row < grid.RowCount(); ++row) {
    std::string line;
    for (int col = 0; col < grid.ColCount(); ++col) line += grid.CellString(col, row) + "|";
    rows.push_back(line);
  }
  return rows;
}

TEST(ReviewRead, ListsTheNewRowsBySeriesAndMaterialAndCountsTheSkipped) {
  const std::vector<ArchiveRecordBytes> inTable{Record(8, 1, 0), Record(9, 1, 0)};
  const GridData table = TableOf(inTable);
  const std::vector<ArchiveRecordBytes> read{
      Record(8, 1, 0),  Record(9, 1, 0),  // already in the table
      Record(11, 1, 0),                   // series 1, new
      Record(14, 2, 1), Record(7, 2, 1),  // series 2, out of time order
      Record(11, 1, 0),                   // the same moment again within the read
      Record(12, 1, 2),                   // series 1 with another material
  };
  // Of the seven records, three are skipped: the two already in the table and the repeated 11
  // o'clock one. That leaves the four new rows counted below.
  const ReadReview review = ReviewRead(table, read, ReadAddition::NewRecordsOnly, kNames, 0, kRu);
  EXPECT_EQ(review.skipped, 3);
  // The reviewed rows start with a heading row, hence the minus one.
  ASSERT_EQ(review.rows.RowCount() - 1, 4);
  ASSERT_EQ(review.groups.size(), 3u);
  struct Expected {
    const char* series;
    int count;
    const char* first;
    const char* last;
  };
  // Groups come in the order their series-and-material pair first appears. Series 1 with material
  // 2 is a pair of its own, so it forms a third group instead of joining the first. For series 2,
  // first and last are 07:05:07 and 14:05:07 although the read lists 14 o'clock before 7, so they
  // are the earliest and latest moments rather than read order.
  const Expected expected[] = {
      {"1", 1, "10.06.2014 11:05:07", "10.06.2014 11:05:07"},
      {"2", 2, "10.06.2014 07:05:07", "10.06.2014 14:05:07"},
      {"1", 1, "10.06.2014 12:05:07", "10.06.2014 12:05:07"},
  };
  for (std::size_t g = 0; g < review.groups.size(); ++g) {
    EXPECT_EQ(review.groups[g].series, expected[g].series) << g;
    EXPECT_EQ(review.groups[g].count, expected[g].count) << g;
    EXPECT_EQ(review.groups[g].first, expected[g].first) << g;
    EXPECT_EQ(review.groups[g].last, expected[g].last) << g;
  }
  EXPECT_NE(review.groups[0].material, review.groups[2].material);
  // Compared with a freshly built copy of the same table, so any cell ReviewRead wrote would show
  // up here.
  EXPECT_EQ(Rows(table), Rows(TableOf(inTable))) << "the review leaves the table alone";
}

// Keeping every group must add exactly the merge's rows, numbered as it numbers them.
TEST(ReviewRead, KeepingEveryGroupAddsWhatTheMergeAdds) {
  // Holds a duplicate of the 10 o'clock series-2 record and an hour of 25. Both the skip path and
  // the invalid-moment path are thus run against the plain merge.
  const std::vector<ArchiveRecordBytes> read{Record(8, 1, 0), Record(10, 2, 1), Record(10, 2, 1), Record(23, 3, 4),
                                             Record(25, 3, 4) /* an impossible hour */};
  // Four starting tables: empty, holding the first read record, holding the whole read, and
  // holding an unrelated record on day 1.
  const std::vector<std::vector<ArchiveRecordBytes>> tables{{}, {Record(8, 1, 0)}, read, {Record(5, 9, 9, 1)}};
  for (std::size_t t = 0; t < tables.size(); ++t) {
    GridData merged = TableOf(tables[t]);
    DecodeArchiveIntoGrid(merged, read, kNames, 0, kRu);
    GridData reviewed = TableOf(tables[t]);
    const ReadReview review = ReviewRead(reviewed, read, ReadAddition::NewRecordsOnly, kNames, 0, kRu);
    // One true per group, so every group is kept.
    const int added = AddReviewedRows(reviewed, review, std::vector<bool>(review.groups.size(), true));
    EXPECT_EQ(Rows(reviewed), Rows(merged)) << "table " << t;
    // Each read record is either added or skipped, so the two counts sum to the read's size for
    // every starting table.
    EXPECT_EQ(added + review.skipped, static_cast<int>(read.size())) << "table " << t;
  }
}

TEST(ReviewRead, AddsOnlyTheKeptGroupsNumberedOnFromTheTable) {
  GridData table = TableOf({Record(8, 1, 0)});
  const ReadReview review =
      ReviewRead(table, std::vector{Record(9, 1, 0), Record(10, 2, 0), Record(11, 1, 0)}, ReadAddition::NewRecordsOnly, kNames, 0, kRu);
  // The 9 and 11 o'clock records share series 1 and material 0, so they form one group although
  // the series-2 record lies between them. Series 2 is the second group.
  ASSERT_EQ(review.groups.size(), 2u);
  // Only the series-1 group is kept. Its two rows become rows 2 and 3, numbered on from the
  // table's single row "1".
  EXPECT_EQ(AddReviewedRows(table, review, {true, false}), 2);
  ASSERT_EQ(table.RowCount(), 4);
  EXPECT_EQ(table.CellString(0, 2), "2");
  EXPECT_EQ(table.CellString(1, 2), "09:05:07");
  EXPECT_EQ(table.CellString(0, 3), "3");
  EXPECT_EQ(table.CellString(1, 3), "11:05:07");
  const std::vector<std::string> before = Rows(table);
  // Keeping no group adds nothing and leaves every cell as it was.
  EXPECT_EQ(AddReviewedRows(table, review, {false, false}), 0);
  EXPECT_EQ(Rows(table), before);
}

TEST(ReviewRead, ReadAllAgainTakesEveryRecordAlsoThoseTheTableHolds) {
  const std::vector<ArchiveRecordBytes> read{Record(8, 1, 0), Record(8, 1, 0), Record(9, 1, 0)};
  GridData table = TableOf({Record(8, 1, 0), Record(9, 1, 0)});
  // AllRecords skips nothing: the in-read duplicate and the two records the table already holds
  // are all taken.
  const ReadReview review = ReviewRead(table, read, ReadAddition::AllRecords, kNames, 0, kRu);
  EXPECT_EQ(review.skipped, 0);
  ASSERT_EQ(review.groups.size(), 1u);
  EXPECT_EQ(review.groups[0].count, 3);
  EXPECT_EQ(AddReviewedRows(table, review, {true}), 3);
  // Headings plus two rows make three rows, and three added give six, the last numbered "5".
  EXPECT_EQ(table.RowCount(), 6);
  EXPECT_EQ(table.CellString(0, 5), "5");
}

TEST(ReviewRead, AGroupWithoutValidMomentsHasNoFirstOrLast) {
  // Hour 25 gives no valid moment, so the group counts the record but has empty first and last.
  const ReadReview review = ReviewRead(TableOf({}), std::vector{Record(25, 4, 0)}, ReadAddition::NewRecordsOnly, kNames, 0, kRu);
  ASSERT_EQ(review.groups.size(), 1u);
  EXPECT_EQ(review.groups[0].count, 1);
  EXPECT_EQ(review.groups[0].first, "");
  EXPECT_EQ(review.groups[0].last, "");
  // An empty read yields no groups and nothing skipped.
  const ReadReview none = ReviewRead(TableOf({}), {}, ReadAddition::NewRecordsOnly, kNames, 0, kRu);
  EXPECT_TRUE(none.groups.empty());
  EXPECT_EQ(none.skipped, 0);
}

}  // namespace
}  // namespace rz47
