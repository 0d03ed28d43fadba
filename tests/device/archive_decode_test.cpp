// Record count, record decode, row texts, and the decode into the table (fresh and
// merged), including the merge against a straightforward scan of every row.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "device/archive_decode.h"
#include "device/materials.h"
#include "gauge_bytes.h"
#include "platform/cp1251.h"
#include "table/grid_data.h"

namespace rz47 {
namespace {

using test::MakeArchiveRecord;
using test::RecordFields;

// Two format settings for the same records. Per the cases below, kRu renders the date as
// 10.06.2014 and the thickness as 12,50, and kUs renders them as 6/10/2014 and 12.50.
const FormatSettings kRu = MakeFormatSettings("dd.MM.yyyy", ',');
const FormatSettings kUs = MakeFormatSettings("M/d/yy", '.');
// The material name table every decode in this file uses. Index 15 holds "Материал 10" and the
// last index is 19, which is what the material cases below rely on.
const MaterialNameTable kNames = DefaultMaterialNames();

// The first 200 bytes of the block are occupancy bits, one bit per record slot. Bytes 200 to 203
// are not counted, whatever they hold. Here 0x01, 0x80 and 0x10 each have one bit set, giving 3.
TEST(CountArchiveRecords, CountsOneBitsOfTheOccupancyBytesOnly) {
  std::array<std::uint8_t, 204> block{};
  block[0] = 0x01;
  block[77] = 0x80;
  block[199] = 0x10;
  block[200] = block[201] = 0xAA;  // marker bits are not slots
  block[202] = block[203] = 0xFF;
  EXPECT_EQ(CountArchiveRecords(block), 3u);
  // With all 200 occupancy bytes full, the count is 200 × 8 = 1600, while the four trailing bytes
  // still hold 0xAA and 0xFF.
  for (int i = 0; i < 200; ++i) block[i] = 0xFF;
  EXPECT_EQ(CountArchiveRecords(block), 1600u);
}

// One rendered record. `lang` 0 picks the Russian material name and any other value picks the
// English one. `texts` are the expected columns 1 to 7: time, date, series, number, material,
// thickness and speed.
struct TextCase {
  const char* name;
  RecordFields fields;
  int lang;
  // Points at kRu or kUs, which live for the whole test run.
  const FormatSettings* fs;
  std::array<const char*, 7> texts;  // UTF-8
};

class RowTextsTest : public testing::TestWithParam<TextCase> {};

// Builds the record bytes from the fields, decodes them, renders them, then converts each cell
// from Windows-1251 so it can be compared with the UTF-8 expectations. Failures name the case and
// the 1-based column.
TEST_P(RowTextsTest, ColumnsOneToSeven) {
  const TextCase& c = GetParam();
  const auto bytes = MakeArchiveRecord(c.fields);
  const auto texts = ArchiveRowTexts(DecodeArchiveRecord(bytes), kNames, c.lang, *c.fs);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Cp1251ToUtf8(texts[i]), c.texts[i]) << c.name << " column " << i + 1;
}

// Starts from the default fields and applies one change. The first case below shows the defaults
// rendered: 09:05:07, 10.06.2014, series 1, number 1, the concrete name, 12,50 and 4000.
RecordFields With(auto change) {
  RecordFields f;
  change(f);
  return f;
}

// Each case differs from the default record only in what its lambda sets. Month 13, 31 June and
// hour 24 each turn both the time and the date into "NAN", while the other columns still decode. A
// speed of all ones prints as the full unsigned 32-bit value 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Records, RowTextsTest,
    testing::Values(
        TextCase{"7,5,9,10,6,14 in Russian settings", {}, 0, &kRu,
                 {"09:05:07", "10.06.2014", "1", "1", "Бетон ", "12,50", "4000"}},
        TextCase{"same record, US short date", {}, 1, &kUs,
                 {"09:05:07", "6/10/2014", "1", "1", "\xD0\xA1oncrete", "12.50", "4000"}},
        TextCase{"speed FF FF FF FF", With([](RecordFields& f) { f.speed = 0xFFFFFFFFu; }), 1, &kUs,
                 {"09:05:07", "6/10/2014", "1", "1", "\xD0\xA1oncrete", "12.50", "4294967295"}},
        TextCase{"thickness 0.5, series and number", With([](RecordFields& f) {
                   // Series 255 and number 42 appear unchanged in columns 3 and 4. A thickness of
                   // 0.5 is still shown with two decimals, as 0,50.
                   f.thickness = 0.5f;
                   f.series = 255;
                   f.number = 42;
                 }),
                 0, &kRu, {"09:05:07", "10.06.2014", "255", "42", "Бетон ", "0,50", "4000"}},
        TextCase{"thickness NaN, material 15", With([](RecordFields& f) {
                   // A NaN thickness prints "NAN". Material 15 is looked up in kNames, whose entry
                   // 15 is "Материал 10", so the text is not the material number itself.
                   f.thickness = std::numeric_limits<float>::quiet_NaN();
                   f.material = 15;
                 }),
                 0, &kRu, {"09:05:07", "10.06.2014", "1", "1", "Материал 10", "NAN", "4000"}},
        TextCase{"thickness +inf, material 20", With([](RecordFields& f) {
                   // Material 20 is past the last entry (19), so the name column also shows "NAN".
                   // Positive infinity prints "INF".
                   f.thickness = std::numeric_limits<float>::infinity();
                   f.material = 20;
                 }),
                 1, &kUs, {"09:05:07", "6/10/2014", "1", "1", "NAN", "INF", "4000"}},
        TextCase{"thickness -inf, midnight, 31 Dec 2099", With([](RecordFields& f) {
                   // Year 99 renders as 2099, so the two-digit year field is read as 20yy.
                   // Language 1 with kRu gives the English name next to a Russian-style date,
                   // which shows that the name language and the date format are chosen
                   // independently.
                   f.thickness = -std::numeric_limits<float>::infinity();
                   f.hour = f.min = f.sec = 0;
                   f.day = 31;
                   f.month = 12;
                   f.year = 99;
                 }),
                 1, &kRu, {"00:00:00", "31.12.2099", "1", "1", "\xD0\xA1oncrete", "-INF", "4000"}},
        TextCase{"month 13", With([](RecordFields& f) { f.month = 13; }), 0, &kRu,
                 {"NAN", "NAN", "1", "1", "Бетон ", "12,50", "4000"}},
        TextCase{"31 June", With([](RecordFields& f) { f.day = 31; }), 0, &kRu,
                 {"NAN", "NAN", "1", "1", "Бетон ", "12,50", "4000"}},
        TextCase{"hour 24", With([](RecordFields& f) { f.hour = 24; }), 0, &kRu,
                 {"NAN", "NAN", "1", "1", "Бетон ", "12,50", "4000"}},
        TextCase{"29 Feb 2016 (leap)", With([](RecordFields& f) {
                   // 2016 is a leap year, so 29 February is accepted here, unlike the impossible
                   // dates above.
                   f.day = 29;
                   f.month = 2;
                   f.year = 16;
                 }),
                 0, &kRu, {"09:05:07", "29.02.2016", "1", "1", "Бетон ", "12,50", "4000"}}));

// The table as the main window shows it at start: heading row and 8 empty rows.
GridData StartTable() { return GridData(8, 9); }

// One default record per value, differing only in its second, so column 1 ("09:05:SS") tells the
// records apart.
std::vector<test::RecordFields> Seconds(std::initializer_list<int> seconds) {
  std::vector<RecordFields> out;
  for (int s : seconds) out.push_back(With([&](RecordFields& f) { f.sec = s; }));
  return out;
}

// Encodes each field set in order, so archive order matches the order of the list.
std::vector<ArchiveRecordBytes> Bytes(const std::vector<RecordFields>& fields) {
  std::vector<ArchiveRecordBytes> out;
  for (const auto& f : fields) out.push_back(MakeArchiveRecord(f));
  return out;
}

// Reads column `col` of every row after the heading row 0. CellString takes the column first, then
// the row.
std::vector<std::string> Column(const GridData& grid, int col) {
  std::vector<std::string> out;
  for (int r = 1; r < grid.RowCount(); ++r) out.push_back(grid.CellString(col, r));
  return out;
}

// StartTable is 8 columns by 9 rows: a heading plus 8 empty rows. After the decode only the
// heading and 3 rows remain (row count 4), so the empty rows and the stray cell are replaced, not
// kept. The rows are numbered 1 to 3.
TEST(DecodeIntoEmptyTable, ExactlyOneRowPerRecordNumberedFromOne) {
  GridData grid = StartTable();
  grid.SetCell(3, 5, "left over");  // an empty table may still hold stray cells
  DecodeArchiveIntoGrid(grid, Bytes(Seconds({1, 2, 3})), kNames, 0, kRu);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"09:05:01", "09:05:02", "09:05:03"}));
}

// Into an empty table, records are not checked for duplicates: two records of the same second give
// two rows. The merge cases below differ on this point.
TEST(DecodeIntoEmptyTable, RecordsOfTheSameMomentAllAppear) {
  GridData grid = StartTable();
  DecodeArchiveIntoGrid(grid, Bytes(Seconds({9, 9})), kNames, 0, kRu);
  EXPECT_EQ(grid.RowCount(), 3);
}

// The row count becomes 10, one more than the 9 rows of StartTable, and the table still counts as
// empty.
TEST(DecodeIntoEmptyTable, EmptyArchiveAddsOneEmptyRow) {
  GridData grid = StartTable();
  DecodeArchiveIntoGrid(grid, {}, kNames, 0, kRu);
  EXPECT_EQ(grid.RowCount(), 10);
  EXPECT_TRUE(grid.IsEmpty());
}

// The first decode fills the empty table from `tableSeconds`. The second decode merges
// `archiveSeconds` into the result.
struct MergeCase {
  const char* name;
  std::vector<int> tableSeconds;   // rows already in the table (decoded earlier)
  std::vector<int> archiveSeconds;
  std::vector<std::string> expectedTimes;  // column 1 afterwards
};

class MergeTest : public testing::TestWithParam<MergeCase> {};

// After both decodes, column 0 must run 1..N without gaps, so appended rows continue the numbering
// of the rows already there.
TEST_P(MergeTest, AppendsOnlyMomentsTheTableLacks) {
  const MergeCase& c = GetParam();
  GridData grid = StartTable();
  std::vector<RecordFields> first;
  for (int s : c.tableSeconds) first.push_back(With([&](RecordFields& f) { f.sec = s; }));
  DecodeArchiveIntoGrid(grid, Bytes(first), kNames, 0, kRu);
  std::vector<RecordFields> second;
  for (int s : c.archiveSeconds) second.push_back(With([&](RecordFields& f) { f.sec = s; }));
  DecodeArchiveIntoGrid(grid, Bytes(second), kNames, 0, kRu);
  EXPECT_EQ(Column(grid, 1), c.expectedTimes) << c.name;
  std::vector<std::string> numbers;
  for (std::size_t i = 1; i <= c.expectedTimes.size(); ++i) numbers.push_back(std::to_string(i));
  EXPECT_EQ(Column(grid, 0), numbers) << c.name;
}

// A record is appended only if no row, including rows appended earlier in the same decode, has its
// moment. Against {2}, the archive {3, 1, 2} appends 3 then 1, keeping archive order. The pair {5,
// 5} appends only one row.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeTest,
    testing::Values(
        MergeCase{"same archive twice appends nothing", {1, 2, 3}, {1, 2, 3}, {"09:05:01", "09:05:02", "09:05:03"}},
        MergeCase{"two records of one moment: only the first is appended",
                  {1},
                  {5, 5},
                  {"09:05:01", "09:05:05"}},
        MergeCase{"new records at the end in archive order", {2}, {3, 1, 2}, {"09:05:02", "09:05:03", "09:05:01"}},
        MergeCase{"empty archive leaves the table", {1, 2}, {}, {"09:05:01", "09:05:02"}}));

// Eight columns: a heading and three rows. Row 1 shares the default record's time but its date
// does not parse. Row 2's time does not parse. Row 3 is blank. None of them matches, so the record
// becomes row 4, numbered by its row index "4".
TEST(Merge, RowsThatDoNotParseMatchNothingAndTheDecodeGoesOn) {
  GridData grid(8, 4);
  grid.SetRow(1, {"1", "09:05:07", "not a date", "1", "1", "x", "1,00", "1"});
  grid.SetRow(2, {"2", "25:99:00", "10.06.2014", "1", "1", "x", "1,00", "1"});
  grid.SetRow(3, {"3", "", "", "", "", "", "", ""});
  DecodeArchiveIntoGrid(grid, Bytes({RecordFields{}}), kNames, 0, kRu);
  ASSERT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.CellString(0, 4), "4");
  EXPECT_EQ(grid.CellString(1, 4), "09:05:07");
  EXPECT_EQ(grid.CellString(2, 4), "10.06.2014");
}

// "9:05:07" without the leading zero still parses to the record's moment 09:05:07 on 10.06.2014,
// so nothing is appended.
TEST(Merge, RowsFromAnotherTimeFormatStillMatchTheirMoment) {
  GridData grid(8, 2);
  grid.SetRow(1, {"1", "9:05:07", "10.06.2014", "1", "1", "x", "1,00", "1"});
  DecodeArchiveIntoGrid(grid, Bytes({RecordFields{}}), kNames, 0, kRu);
  EXPECT_EQ(grid.RowCount(), 2);
}

// The second decode of the same archive adds nothing, even though the month-13 record's row shows
// "NAN" for its time and date. The third decode, below, shows that a record without a valid date
// is matched by more than its moment.
TEST(Merge, RecordWithImpossibleDateIsAppendedOnceAcrossReads) {
  const auto archive = Bytes({With([](RecordFields& f) { f.month = 13; }), RecordFields{}});
  GridData grid = StartTable();
  DecodeArchiveIntoGrid(grid, archive, kNames, 0, kRu);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.CellString(1, 1), "NAN");
  DecodeArchiveIntoGrid(grid, archive, kNames, 0, kRu);
  EXPECT_EQ(grid.RowCount(), 3);
  // A different undated record is still new.
  DecodeArchiveIntoGrid(grid, Bytes({With([](RecordFields& f) {
                          f.month = 13;
                          f.speed = 1;
                        })}),
                        kNames, 0, kRu);
  EXPECT_EQ(grid.RowCount(), 4);
}

// The duplicate test as a plain scan: every record against every row, rows appended
// before it included, each row parsed on its own.
void ReferenceMerge(GridData& grid, const std::vector<ArchiveRecordBytes>& records, const FormatSettings& fs) {
  // Each record is compared with every row after the heading, including rows this loop has just
  // appended, and rows are parsed one by one with RowMoment. Names always use language 0.
  for (const auto& bytes : records) {
    const ArchiveRecord record = DecodeArchiveRecord(bytes);
    const auto moment = RecordMoment(record);
    bool duplicate = false;
    // Stops at the first row whose moment equals the record's moment.
    for (int row = 1; row < grid.RowCount() && !duplicate; ++row) {
      duplicate = RowMoment(grid, row, fs) == moment;
    }
    if (duplicate) continue;
    // Because row 0 is the heading, the new row's index is also its 1-based number in column 0.
    const int row = grid.RowCount();
    grid.SetRowCount(row + 1);
    const auto texts = ArchiveRowTexts(record, kNames, 0, fs);
    const std::string number = std::to_string(row);
    grid.SetRow(row, {number, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]});
  }
}

TEST(Merge, SameResultAsScanningEveryRow) {
  // Twenty fixed seeds, so every run generates the same tables and archives.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Few distinct moments, so duplicates within the table and the archive are common.
    auto randomRecord = [&] {
      return MakeArchiveRecord(With([&](RecordFields& f) {
        f.sec = pick(0, 3);
        f.min = pick(0, 1);
        f.day = pick(1, 2);
        f.speed = static_cast<std::uint32_t>(pick(0, 9));
      }));
    };
    // Eight columns with only the heading row. Rows are added by SetRowCount below.
    GridData table(8, 1);
    // At least one filled row, so the table is never empty and the decode always merges.
    // ReferenceMerge models only the merge, not the no-duplicate-check fill of an empty table.
    const int rows = pick(1, 30);
    table.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
      const auto texts = ArchiveRowTexts(DecodeArchiveRecord(randomRecord()), kNames, 0, kRu);
      const std::string garbled = pick(0, 5) == 0 ? "??" : texts[1];  // some rows do not parse
      table.SetRow(r, {std::to_string(r), texts[0], garbled, texts[2], texts[3], texts[4], texts[5], texts[6]});
    }
    std::vector<ArchiveRecordBytes> archive;
    // 0 to 25 records, so an empty archive is among the inputs.
    for (int i = pick(0, 25); i > 0; --i) archive.push_back(randomRecord());

    // Both copies start from the same table, so any difference comes from the two merges.
    GridData viaSets = table;
    GridData viaScan = table;
    DecodeArchiveIntoGrid(viaSets, archive, kNames, 0, kRu);
    ReferenceMerge(viaScan, archive, kRu);
    ASSERT_EQ(viaSets.RowCount(), viaScan.RowCount()) << "seed " << seed;
    for (int r = 0; r < viaSets.RowCount(); ++r) {
      // Compares all 8 columns of every row, heading included.
      for (int c = 0; c < 8; ++c) ASSERT_EQ(viaSets.Cell(c, r), viaScan.Cell(c, r)) << seed << " " << c << "," << r;
    }
  }
}

}  // namespace
}  // namespace rz47
