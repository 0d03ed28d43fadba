// The review of an archive read before it is added to the table: the rows the read
// would add, grouped by series and material, and how many of the gauge's records the
// merge skips because the table already holds them. The user then adds the groups
// they keep (AddReviewedRows); nothing reaches the table before that.
//
// "Read all again" takes every record of the gauge, without the duplicate test.
// Pure functions over the table's texts; any thread, the table must not change
// between ReviewRead and AddReviewedRows.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "device/archive_decode.h"
#include "device/materials.h"
#include "platform/format_settings.h"
#include "table/grid_data.h"

namespace rz47 {

enum class ReadAddition {
  NewRecordsOnly,  // the merge: records whose moment the table holds are skipped
  AllRecords,      // every record of the gauge, also those the table holds
};

struct ReadReviewGroup {
  std::string series;    // the Series cell (Windows-1251)
  std::string material;  // the Material cell
  int count = 0;
  // "date time" of the group's earliest and latest row; empty when no row of the
  // group has a valid date and time.
  std::string first;
  std::string last;
};

struct ReadReview {
  // The rows the read would add, from row 1 in the order the merge adds them
  // (row 0 unused); rowGroup[r] is the index in `groups` of row r (rowGroup[0] = -1).
  GridData rows{0, 1};
  std::vector<int> rowGroup;
  std::vector<ReadReviewGroup> groups;  // in the order of their first row
  int skipped = 0;                      // records the read returned that are not added
};

// Material names come from `names`, as the merge takes them.
ReadReview ReviewRead(const GridData& table, std::span<const ArchiveRecordBytes> records, ReadAddition addition,
                      const MaterialNameTable& names, int lang, const FormatSettings& fs);

// Adds the rows of the groups whose `keep` entry is true, in their order, numbered on
// from the table's last row as the merge numbers them; an empty table becomes exactly
// those rows. Returns how many rows were added.
int AddReviewedRows(GridData& table, const ReadReview& review, const std::vector<bool>& keep);

}  // namespace rz47
