#include "device/archive_decode.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "device/materials.h"
#include "table/grid_data.h"

namespace rz47 {
namespace {

constexpr std::string_view kNotANumber = "NAN";
constexpr std::int64_t kSecondsPerDay = 86400;

enum RowColumn { kColNo = 0, kColTime = 1, kColDate = 2, kColSeries = 3, kColSpeed = 7 };

std::uint32_t LittleEndian32(std::span<const std::uint8_t, kArchiveRecordSize> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::int64_t Moment(const CivilDate& date, const TimeOfDay& time) {
  return DaysFromCivil(date) * kSecondsPerDay + time.hour * 3600 + time.minute * 60 + time.second;
}

// Identifies a record without a valid moment by the texts of columns 3..7 of its row.
std::string UndatedKey(std::span<const std::string_view> tail) {
  std::string key;
  for (std::string_view text : tail) {
    key.append(text);
    key.push_back('\0');
  }
  return key;
}

bool IsUndatedRow(const GridData& grid, int row) {
  return grid.Cell(kColTime, row) == kNotANumber && grid.Cell(kColDate, row) == kNotANumber;
}

std::string UndatedKeyOfRow(const GridData& grid, int row) {
  std::array<std::string_view, kColSpeed - kColSeries + 1> tail;
  for (int col = kColSeries; col <= kColSpeed; ++col) tail[col - kColSeries] = grid.Cell(col, row);
  return UndatedKey(tail);
}

// The distinct moments of a read's records, each marked taken once the table or
// the decode holds it. A read holds at most 1,600 records, so every row of a large
// table is looked up among them rather than the rows going into a set.
class RecordMoments {
 public:
  explicit RecordMoments(std::span<const ArchiveRecordBytes> records) {
    for (const ArchiveRecordBytes& bytes : records) {
      if (auto moment = RecordMoment(DecodeArchiveRecord(bytes))) moments_.push_back(*moment);
    }
    std::sort(moments_.begin(), moments_.end());
    moments_.erase(std::unique(moments_.begin(), moments_.end()), moments_.end());
    taken_.assign(moments_.size(), false);
  }

  void MarkTaken(std::int64_t moment) {
    if (const std::size_t at = Find(moment); at < moments_.size()) taken_[at] = true;
  }

  // True when `moment` (one of the records') was not taken yet; it is taken from now on.
  bool Take(std::int64_t moment) {
    const std::size_t at = Find(moment);
    if (at >= moments_.size() || taken_[at]) return false;
    taken_[at] = true;
    return true;
  }

 private:
  std::size_t Find(std::int64_t moment) const {
    auto it = std::lower_bound(moments_.begin(), moments_.end(), moment);
    return it != moments_.end() && *it == moment ? static_cast<std::size_t>(it - moments_.begin()) : moments_.size();
  }

  std::vector<std::int64_t> moments_;
  std::vector<bool> taken_;
};

// Writes row `row` from `record`: its number in column 0, the record's texts after it.
void WriteRow(GridData& grid, int row, const std::array<std::string, 7>& texts) {
  const std::string number = std::to_string(row);
  std::vector<std::string_view> cells{number};
  cells.insert(cells.end(), texts.begin(), texts.end());
  grid.SetRow(row, cells);
}

}  // namespace

std::uint32_t CountArchiveRecords(std::span<const std::uint8_t, kParamsSize> block) {
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < kOccupancyBytes; ++i) count += std::popcount(block[i]);
  return count;
}

ArchiveRecord DecodeArchiveRecord(std::span<const std::uint8_t, kArchiveRecordSize> bytes) {
  ArchiveRecord record;
  record.time = {bytes[2], bytes[1], bytes[0]};
  record.date = {2000 + bytes[5], bytes[4], bytes[3]};
  record.number = bytes[6];
  record.series = bytes[7];
  record.material = bytes[8];
  record.thickness = std::bit_cast<float>(LittleEndian32(bytes, 12));
  record.speed = LittleEndian32(bytes, 16);
  return record;
}

std::optional<std::int64_t> RecordMoment(const ArchiveRecord& record) {
  if (!IsValidDate(record.date) || !IsValidTime(record.time)) return std::nullopt;
  return Moment(record.date, record.time);
}

std::optional<std::int64_t> RowMoment(const GridData& grid, int row, const FormatSettings& fs) {
  // A row from a file may hold anything; one that does not parse simply matches
  // nothing. Rows written under another regional format are read as the moments
  // they name, so a record is not added twice because its texts differ.
  const std::optional<CivilDate> date = TryParseDate(grid.Cell(kColDate, row), fs);
  if (!date) return std::nullopt;
  const std::optional<TimeOfDay> time = TryParseTime(grid.Cell(kColTime, row), fs);
  if (!time) return std::nullopt;
  return Moment(*date, *time);
}

std::array<std::string, 7> ArchiveRowTexts(const ArchiveRecord& record, const MaterialNameTable& names, int lang,
                                           const FormatSettings& fs) {
  const bool dated = RecordMoment(record).has_value();
  return {
      dated ? FormatTimeHms(record.time) : std::string(kNotANumber),
      dated ? FormatDate(record.date, fs) : std::string(kNotANumber),
      std::to_string(record.series),
      std::to_string(record.number),
      MaterialName(names, record.material, lang).value_or(std::string(kNotANumber)),
      FormatFixed2(static_cast<double>(record.thickness), fs),
      std::to_string(record.speed),
  };
}

void DecodeArchiveIntoGrid(GridData& grid, std::span<const ArchiveRecordBytes> records,
                           const MaterialNameTable& names, int lang, const FormatSettings& fs) {
  grid.BeginUpdate();
  if (grid.IsEmpty()) {
    if (records.empty()) {
      grid.SetRowCount(grid.RowCount() + 1);
    } else {
      grid.SetRowCount(static_cast<int>(records.size()) + 1);
      for (std::size_t j = 0; j < records.size(); ++j) {
        WriteRow(grid, static_cast<int>(j) + 1, ArchiveRowTexts(DecodeArchiveRecord(records[j]), names, lang, fs));
      }
    }
    grid.EndUpdate();
    return;
  }

  const std::vector<bool> adds = RecordsTheMergeAdds(grid, records, names, lang, fs);
  for (std::size_t j = 0; j < records.size(); ++j) {
    if (!adds[j]) continue;
    const int row = grid.RowCount();
    grid.SetRowCount(row + 1);
    WriteRow(grid, row, ArchiveRowTexts(DecodeArchiveRecord(records[j]), names, lang, fs));
  }
  grid.EndUpdate();
}

std::vector<bool> RecordsTheMergeAdds(const GridData& grid, std::span<const ArchiveRecordBytes> records,
                                      const MaterialNameTable& names, int lang, const FormatSettings& fs) {
  // Every row's moment is parsed once; the taken moments and the set of undated rows
  // then answer "is this record in the table?" as a scan of all rows would, the
  // records added before it included.
  RecordMoments moments(records);
  std::unordered_set<std::string> undated;
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (auto moment = RowMoment(grid, row, fs)) moments.MarkTaken(*moment);
    else if (IsUndatedRow(grid, row)) undated.insert(UndatedKeyOfRow(grid, row));
  }
  std::vector<bool> adds(records.size(), false);
  for (std::size_t j = 0; j < records.size(); ++j) {
    const ArchiveRecord record = DecodeArchiveRecord(records[j]);
    if (auto moment = RecordMoment(record)) {
      adds[j] = moments.Take(*moment);
    } else {
      const auto texts = ArchiveRowTexts(record, names, lang, fs);
      const std::array<std::string_view, 5> tail{texts[2], texts[3], texts[4], texts[5], texts[6]};
      adds[j] = undated.insert(UndatedKey(tail)).second;
    }
  }
  return adds;
}

}  // namespace rz47
