/*
 * Keeps a copy of each read in a per-user folder of previous reads and names the copies after the
 * local time of the read. It lists those copies with their record counts and date ranges, and
 * prunes them by a retention rule read from a settings file. The folder follows the XDG
 * base-directory variables, with fallbacks under the home folder. KeepReadInStore ties the steps
 * together: it makes the folder, writes the copy under a name built from the stamp, and applies
 * the retention rule only after a successful write. Listing and pruning both parse file names with
 * ParseReadFileName and skip any file whose name does not parse.
 */
#include "archive/read_store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "archive/archive_file.h"
#include "archive/settings_file.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgramFolder = "rz47";
constexpr std::string_view kReadsFolder = "reads";
constexpr std::string_view kExtension = ".rz4";
constexpr std::string_view kSimulatedMark = " simulated";
constexpr std::string_view kRuleFile = "previous-reads.conf";
constexpr std::string_view kKeepDaysKey = "keep-days";
constexpr std::string_view kKeepCountKey = "keep-count";
// Column 2 of each record holds its date, and FindDateRange reads only that column.
constexpr int kDateColumn = 2;
constexpr std::int64_t kSecondsPerDay = 86400;
// A read's file that a killed run never named is cleared away after this long; no
// write takes nearly as long.
constexpr std::chrono::seconds kUnnamedFileAge{kSecondsPerDay};

constexpr TextPair kCannotMakeFolder{"Не удалось создать папку ", "Cannot create the folder "};
constexpr TextPair kNotKept{
    "Копия считанного архива не сохранена в папке прочитанных архивов. Таблица не затронута; "
    "сохраните её сами.\n",
    "The copy of this read could not be kept in the folder of previous reads. The table is not "
    "affected; save it yourself.\n"};

// Reads exactly `digits` decimal digits at `at` of `text`; -1 when they are not there.
int TakeNumber(std::string_view text, std::size_t& at, std::size_t digits) {
  // The size check comes first, so no character past the end is read, and `at` moves only on
  // success. Example: in "12ab", two digits at 0 give 12 and `at` becomes 2, while four digits
  // give -1 and `at` stays 0.
  if (text.size() < at + digits) return -1;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  at += digits;
  return value;
}

bool TakeChar(std::string_view text, std::size_t& at, char expected) {
  if (at >= text.size() || text[at] != expected) return false;
  ++at;
  return true;
}

// The earliest and latest dates of the records' date cells that parse.
void FindDateRange(const GridData& grid, const FormatSettings& settings, KeptRead& read) {
  // Dates are compared as day numbers, so their order does not depend on the display format. Cells
  // that do not parse are skipped.
  std::optional<std::int64_t> first;
  std::optional<std::int64_t> last;
  for (int row = 1; row < grid.RowCount(); ++row) {
    // "NAN" for a record with an impossible date has no day.
    const std::optional<CivilDate> date = TryParseDate(grid.Cell(kDateColumn, row), settings);
    if (!date) continue;
    const std::int64_t day = DaysFromCivil(*date);
    if (!first || day < *first) first = day;
    if (!last || day > *last) last = day;
  }
  // When no date parses, firstDate and lastDate keep whatever `read` already held.
  if (first) read.firstDate = FormatDate(CivilFromDays(*first), settings);
  if (last) read.lastDate = FormatDate(CivilFromDays(*last), settings);
}

std::optional<int> ParseCount(std::string_view text) {
  int value = 0;
  // The whole text must be a non-negative decimal int. "12" gives 12, while "", "12x", "-1", "+5"
  // and a value beyond int's range give nothing.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

// An XDG value counts only when it is an absolute path. Otherwise the fallback under a non-empty
// home is used, and with neither the result is empty. Trailing slashes are trimmed before the
// program's folder is appended, so "/data//" becomes "/data/rz47".
std::string XdgFolder(const char* xdgValue, const char* home, std::string_view fallback) {
  std::string base;
  if (xdgValue != nullptr && xdgValue[0] == '/') {
    base = xdgValue;
  } else if (home != nullptr && home[0] != '\0') {
    base = std::string(home) + "/" + std::string(fallback);
  } else {
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + std::string(kProgramFolder);
}

std::string DataFolder() { return XdgFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share"); }

std::string ConfigFolder() { return XdgFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), ".config"); }

std::string ReadsFolder() {
  const std::string data = DataFolder();
  // An empty data folder stays empty rather than turning into a relative "reads" path.
  return data.empty() ? std::string() : data + "/" + std::string(kReadsFolder);
}

FileResult MakeFolder(const std::string& folder, int lang, ExistingFolder existing) {
  // A non-zero error from MakePrivateFolder becomes a message naming the folder, followed by the
  // system's text for that error.
  const int error = MakePrivateFolder(folder, existing);
  if (error == 0) return FileResult::Ok();
  return FileResult::Fail(std::string(PickUtf8(kCannotMakeFolder, lang)) + folder + ": " + SystemErrorText(error, lang));
}

LocalStamp LocalStampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, {local.tm_hour, local.tm_min, local.tm_sec}};
}

std::int64_t StampSeconds(const LocalStamp& stamp) {
  // A plain count of seconds from the day numbering of DaysFromCivil, with no time zone applied.
  // It is used only to compare stamps and take their differences. A time of 01:02:03 adds 3600 +
  // 120 + 3 = 3723.
  return DaysFromCivil(stamp.date) * kSecondsPerDay + stamp.time.hour * 3600 + stamp.time.minute * 60 +
         stamp.time.second;
}

std::string ReadFileName(const LocalStamp& stamp, int sequence, ReadSource source) {
  char text[64];
  // The stamp is written with fixed widths, the sequence only from 2 on, then the simulator mark
  // and the extension. Sequence 3 from the simulator ends in " (3) simulated.rz4".
  // ParseReadFileName reads this form back.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d-%02d-%02d", stamp.date.year, stamp.date.month, stamp.date.day,
                stamp.time.hour, stamp.time.minute, stamp.time.second);
  std::string name = text;
  if (sequence > 1) name += " (" + std::to_string(sequence) + ")";
  if (source == ReadSource::Simulator) name += kSimulatedMark;
  return name + std::string(kExtension);
}

std::optional<ReadName> ParseReadFileName(std::string_view name) {
  ReadName parsed;
  std::size_t at = 0;
  LocalStamp& s = parsed.stamp;
  // The parse mirrors ReadFileName field by field, with exact digit counts and separators.
  s.date.year = TakeNumber(name, at, 4);
  if (!TakeChar(name, at, '-')) return std::nullopt;
  s.date.month = TakeNumber(name, at, 2);
  if (!TakeChar(name, at, '-')) return std::nullopt;
  s.date.day = TakeNumber(name, at, 2);
  if (!TakeChar(name, at, ' ')) return std::nullopt;
  s.time.hour = TakeNumber(name, at, 2);
  if (!TakeChar(name, at, '-')) return std::nullopt;
  s.time.minute = TakeNumber(name, at, 2);
  if (!TakeChar(name, at, '-')) return std::nullopt;
  s.time.second = TakeNumber(name, at, 2);
  if (!IsValidDate(s.date) || !IsValidTime(s.time)) return std::nullopt;
  std::string_view rest = name.substr(at);
  if (rest.starts_with(" (")) {
    const std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    const auto sequence = ParseCount(rest.substr(2, close - 2));
    // Only a sequence ReadFileName could write is accepted: at least 2 and without a leading zero.
    // So " (1)" and " (02)" are rejected, and each kept name has a single spelling.
    if (!sequence || *sequence < 2 || rest.substr(2, 1) == "0") return std::nullopt;
    parsed.sequence = *sequence;
    rest.remove_prefix(close + 1);
  }
  if (rest.starts_with(kSimulatedMark)) {
    parsed.source = ReadSource::Simulator;
    rest.remove_prefix(kSimulatedMark.size());
  }
  // Anything left over other than the extension rejects the name, a doubled mark included.
  if (rest != kExtension) return std::nullopt;
  return parsed;
}

FileResult KeepRead(const GridData& records, const std::string& folder, const LocalStamp& stamp, int lang,
                    std::string* keptPath, ReadSource source) {
  if (FileResult made = MakeFolder(folder, lang, ExistingFolder::MakePrivate); !made) return made;
  // Files that an earlier run left unnamed and that are older than kUnnamedFileAge are removed
  // first. The stamp and source are captured in a name function of the sequence number for
  // CreateFileExclusively.
  RemoveStaleUnnamedFiles(folder, kUnnamedFileAge);
  // A read holds at most the gauge's 1,600 records: its bytes fit in memory at once.
  return CreateFileExclusively(
      folder, [&stamp, source](int sequence) { return ReadFileName(stamp, sequence, source); }, EncodeGrid(records),
      lang, keptPath);
}

FileResult KeepReadInStore(const GridData& records, int lang, ReadSource source) {
  const std::string folder = ReadsFolder();
  const LocalStamp now = LocalStampNow();
  FileResult kept = KeepRead(records, folder, now, lang, nullptr, source);
  // Retention runs only after the copy was written and uses the same `now`. The new read's age is
  // therefore zero, and it is never past the day limit. The number of files removed is not used.
  if (kept) ApplyRetention(folder, LoadRetentionRule(RetentionRuleFile()), now);
  return kept;
}

std::string KeepReadFailedMessage(const FileResult& failure, int lang) {
  return std::string(PickUtf8(kNotKept, lang)) + failure.message;
}

namespace {

// The kept reads by their names alone, newest first.
std::vector<KeptRead> ListReadNames(const std::string& folder) {
  std::vector<KeptRead> reads;
  std::error_code error;
  // An error in opening or stepping the folder ends the listing with what was gathered, so a
  // missing folder gives an empty list.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string fileName = it->path().filename().string();
    const auto name = ParseReadFileName(fileName);
    if (name && it->is_regular_file(error)) reads.push_back({it->path().string(), fileName, *name});
  }
  std::sort(reads.begin(), reads.end(), [](const KeptRead& a, const KeptRead& b) {
    const std::int64_t at = StampSeconds(a.name.stamp);
    const std::int64_t bt = StampSeconds(b.name.stamp);
    // Equal stamps are ordered by sequence, higher first, so "(2)" comes before the unnumbered
    // name of the same second.
    return at != bt ? at > bt : a.name.sequence > b.name.sequence;
  });
  return reads;
}

}  // namespace

std::vector<KeptRead> ListKeptReads(const std::string& folder, const FormatSettings& settings) {
  std::vector<KeptRead> reads = ListReadNames(folder);
  for (KeptRead& read : reads) {
    GridData grid;
    // A file that does not load stays in the list, with its record count and dates as
    // ListReadNames left them.
    if (!LoadGridFromFile(grid, read.path, 0)) continue;  // only whether it loads matters
    read.records = grid.RowCount() - 1;
    FindDateRange(grid, settings, read);
  }
  return reads;
}

std::vector<std::string> ReadsPastRetention(const std::vector<KeptRead>& newestFirst, const RetentionRule& rule,
                                            const LocalStamp& now) {
  std::vector<std::string> past;
  const std::int64_t nowSeconds = StampSeconds(now);
  for (std::size_t i = 0; i < newestFirst.size(); ++i) {
    const KeptRead& read = newestFirst[i];
    // A limit of zero is off. The count limit keeps the first keepCount entries of the
    // newest-first list, and the age limit compares seconds. Example: with keepCount 2, four reads
    // give the third and fourth. With keepDays 1, a read stamped 86401 s before now is past the
    // limit, while one at exactly 86400 s is kept.
    const bool tooMany = rule.keepCount > 0 && i >= static_cast<std::size_t>(rule.keepCount);
    const bool tooOld =
        rule.keepDays > 0 && nowSeconds - StampSeconds(read.name.stamp) > rule.keepDays * kSecondsPerDay;
    if (tooMany || tooOld) past.push_back(read.path);
  }
  return past;
}

int ApplyRetention(const std::string& folder, const RetentionRule& rule, const LocalStamp& now) {
  int removed = 0;
  // Names tell the age; the files need not be read.
  for (const std::string& path : ReadsPastRetention(ListReadNames(folder), rule, now)) {
    std::error_code error;
    // A file that cannot be removed is skipped and not counted.
    if (fs::remove(path, error)) ++removed;
  }
  return removed;
}

std::string RetentionRuleFile() { return SettingsFile(kRuleFile); }

RetentionRule LoadRetentionRule(const std::string& path) {
  RetentionRule rule;
  ReadSettings(path, [&rule](std::string_view key, std::string_view value) {
    // Values that are not non-negative integers, and unknown keys, are ignored and leave
    // RetentionRule's defaults.
    const std::optional<int> count = ParseCount(value);
    if (!count) return;
    if (key == kKeepDaysKey) rule.keepDays = *count;
    else if (key == kKeepCountKey) rule.keepCount = *count;
  });
  return rule;
}

FileResult SaveRetentionRule(const std::string& path, const RetentionRule& rule, int lang) {
  // Both limits are written, zero included, and non-negative values read back unchanged through
  // LoadRetentionRule.
  return WriteSettings(path, {{kKeepDaysKey, std::to_string(rule.keepDays)}, {kKeepCountKey, std::to_string(rule.keepCount)}},
                       lang);
}

}  // namespace rz47
