/*
 * Builds a review of an archive read and later applies the user's choice to the table. ReviewRead
 * decodes either every record or only the records the merge would add into a separate grid, and
 * counts the records it leaves out. GroupRows then groups those rows by their Series and Material
 * cells and notes each group's size and the texts of its earliest and latest moment.
 * AddReviewedRows copies the rows of the kept groups onto the end of the table and numbers them
 * there. The review's rows, rowGroup and groups refer to each other by row and group index, so all
 * three must come from the same ReviewRead call.
 */
#include "device/read_review.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "device/archive_decode.h"

namespace rz47 {
namespace {

// Column indices in the decoded grid; column 0 holds the row number, which RowsTheMergeAdds and
// AddReviewedRows write.
constexpr int kTimeCol = 1;
constexpr int kDateCol = 2;
constexpr int kSeriesCol = 3;
constexpr int kMaterialCol = 5;

GridData AllRecordRows(int colCount, std::span<const ArchiveRecordBytes> records, const MaterialNameTable& names,
                       int lang, const FormatSettings& fs) {
  // Starts as a grid of only row 0, and the decoder fills record rows after it; an empty span
  // leaves that single row, so the review then holds no rows.
  GridData read(colCount, 1);
  if (!records.empty()) DecodeArchiveIntoGrid(read, records, names, lang, fs);
  return read;
}

// The rows `records` bring into `table` (all of them when the table is empty),
// numbered as the merge would number them, so the review shows exactly what the
// merge would do.
GridData RowsTheMergeAdds(const GridData& table, std::span<const ArchiveRecordBytes> records,
                          const MaterialNameTable& names, int lang, const FormatSettings& fs) {
  // An empty table holds nothing a record could duplicate, so every record is shown, decoded in
  // one pass.
  if (table.IsEmpty()) return AllRecordRows(table.ColCount(), records, names, lang, fs);
  const std::vector<bool> adds = RecordsTheMergeAdds(table, records, names, lang, fs);
  // One row per record the merge adds, plus the unused row 0; for example, 3 of 5 records added
  // gives a grid of 4 rows.
  GridData added(table.ColCount(), static_cast<int>(std::count(adds.begin(), adds.end(), true)) + 1);
  int row = 1;
  for (std::size_t j = 0; j < records.size(); ++j) {
    if (!adds[j]) continue;
    // Numbers continue the table: with a table of 10 rows (row 0 plus 9 data rows), the first
    // added row is numbered 10 and the second 11.
    const std::string number = std::to_string(table.RowCount() + row - 1);
    std::vector<std::string_view> cells{number};
    const auto texts = ArchiveRowTexts(DecodeArchiveRecord(records[j]), names, lang, fs);
    cells.insert(cells.end(), texts.begin(), texts.end());
    added.SetRow(row++, cells);
  }
  return added;
}

std::string DateTimeText(const GridData& rows, int row) {
  return rows.CellString(kDateCol, row) + " " + rows.CellString(kTimeCol, row);
}

void GroupRows(ReadReview& review, const FormatSettings& fs) {
  const GridData& rows = review.rows;
  std::map<std::pair<std::string, std::string>, int> groupOf;
  // Earliest and latest moment of each group, with the row that gave it.
  std::vector<std::optional<std::pair<std::int64_t, int>>> earliest, latest;
  // One entry per review row, each -1 until its group is known; row 0 stays -1.
  review.rowGroup.assign(static_cast<std::size_t>(rows.RowCount()), -1);
  for (int row = 1; row < rows.RowCount(); ++row) {
    auto key = std::make_pair(rows.CellString(kSeriesCol, row), rows.CellString(kMaterialCol, row));
    // A new (series, material) pair gets the next group index, so groups come in the order of
    // their first row.
    auto [it, isNew] = groupOf.try_emplace(key, static_cast<int>(review.groups.size()));
    if (isNew) {
      review.groups.push_back({key.first, key.second, 0, {}, {}});
      earliest.emplace_back();
      latest.emplace_back();
    }
    const int group = it->second;
    review.rowGroup[static_cast<std::size_t>(row)] = group;
    ++review.groups[static_cast<std::size_t>(group)].count;
    // A row without a moment still counts in its group but leaves first and last alone; equal
    // moments keep the earlier row, since only a strictly smaller or larger value replaces one.
    if (auto moment = RowMoment(rows, row, fs)) {
      auto& low = earliest[static_cast<std::size_t>(group)];
      auto& high = latest[static_cast<std::size_t>(group)];
      if (!low || *moment < low->first) low = std::make_pair(*moment, row);
      if (!high || *moment > high->first) high = std::make_pair(*moment, row);
    }
  }
  for (std::size_t g = 0; g < review.groups.size(); ++g) {
    // The texts come from the rows that gave the extremes, so first and last show the cells as
    // written; a group with no moment keeps both empty.
    if (earliest[g]) review.groups[g].first = DateTimeText(rows, earliest[g]->second);
    if (latest[g]) review.groups[g].last = DateTimeText(rows, latest[g]->second);
  }
}

}  // namespace

ReadReview ReviewRead(const GridData& table, std::span<const ArchiveRecordBytes> records, ReadAddition addition,
                      const MaterialNameTable& names, int lang, const FormatSettings& fs) {
  ReadReview review;
  review.rows = addition == ReadAddition::AllRecords ? AllRecordRows(table.ColCount(), records, names, lang, fs)
                                                     : RowsTheMergeAdds(table, records, names, lang, fs);
  // For example, 12 records and 9 added rows (RowCount 10) give 3 skipped.
  review.skipped = static_cast<int>(records.size()) - (review.rows.RowCount() - 1);
  GroupRows(review, fs);
  return review;
}

int AddReviewedRows(GridData& table, const ReadReview& review, const std::vector<bool>& keep) {
  std::vector<int> kept;
  for (int row = 1; row < review.rows.RowCount(); ++row) {
    const auto group = static_cast<std::size_t>(review.rowGroup[static_cast<std::size_t>(row)]);
    // Rows of groups whose keep entry is false, or which lie beyond keep's size, are left out.
    if (group < keep.size() && keep[group]) kept.push_back(row);
  }
  if (kept.empty()) return 0;
  table.BeginUpdate();
  // An empty table is filled from row 1. Otherwise the new rows start at the old RowCount, just
  // past its last data row.
  const int first = table.IsEmpty() ? 1 : table.RowCount();
  table.SetRowCount(first + static_cast<int>(kept.size()));
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const int row = first + static_cast<int>(i);
    std::vector<std::string_view> cells;
    review.rows.ReadRow(kept[i], cells);
    // The string must live until SetRow, because cells holds views; it replaces the review's own
    // number with the row's place in the table.
    const std::string number = std::to_string(row);
    cells[0] = number;
    table.SetRow(row, cells);
  }
  table.EndUpdate();
  return static_cast<int>(kept.size());
}

}  // namespace rz47
