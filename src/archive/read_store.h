// The store of previous reads: every archive read from the gauge is kept as an .rz4
// file in the user's data folder, named by the local time of the read
// ("2026-12-12 14-03-07.rz4", then "2026-12-12 14-03-07 (2).rz4" for a second read
// in the same second), whatever happens to the table afterwards. Files leave the
// store only by the retention rule. Also the data folder itself, which the recovery
// copies share.
//
// Folders follow the XDG base directories: $XDG_DATA_HOME/rz47 (default
// ~/.local/share/rz47) for data, $XDG_CONFIG_HOME/rz47 (default ~/.config/rz47) for
// the retention rule. Paths are the operating system's bytes. No state of its own;
// any thread; any number of processes may keep reads in the store at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/exclusive_file.h"
#include "platform/format_settings.h"
#include "table/grid_data.h"

namespace rz47 {

// "<base>/rz47" where base is the XDG variable when it holds an absolute path, else
// "<home>/<fallback>"; empty when neither gives a folder.
std::string XdgFolder(const char* xdgValue, const char* home, std::string_view fallback);
// The program's data folder and configuration folder for this process's environment.
std::string DataFolder();
std::string ConfigFolder();
// Where the reads are kept: DataFolder()/reads.
std::string ReadsFolder();

// Makes `folder` and its missing parents, each new one private to this account
// (0700: the reads are measurements of the user's work); an existing `folder` is
// treated as `existing` says. The message names the folder. Here and below, messages
// are in language `lang`.
FileResult MakeFolder(const std::string& folder, int lang, ExistingFolder existing = ExistingFolder::Keep);

// A local date and time to the second.
struct LocalStamp {
  CivilDate date;
  TimeOfDay time;
  friend bool operator==(const LocalStamp&, const LocalStamp&) = default;
};
LocalStamp LocalStampNow();
// Seconds since 1970-01-01 00:00 of the same clock (for ages and ordering).
std::int64_t StampSeconds(const LocalStamp& stamp);

// Where a read came from. A simulated gauge's reads say so in their names, so that
// demonstration data is never taken for measurements.
enum class ReadSource { Gauge, Simulator };

// "2026-12-12 14-03-07.rz4" for sequence 1, "2026-12-12 14-03-07 (N).rz4" for N > 1;
// a simulator's read ends " simulated.rz4" instead.
std::string ReadFileName(const LocalStamp& stamp, int sequence, ReadSource source = ReadSource::Gauge);
struct ReadName {
  LocalStamp stamp;
  int sequence = 1;
  ReadSource source = ReadSource::Gauge;
};
// The stamp and sequence of a name ReadFileName made; nullopt for any other name.
std::optional<ReadName> ParseReadFileName(std::string_view name);

// Writes `records` (a table of exactly the rows a read returned) into `folder` under
// the first free name for `stamp`, as a new file readable by this account alone. The
// folder is made if missing, and made private when it is this account's and wider
// (older versions made it 0755). The name is taken at the moment the complete file
// is given it, so reads kept at once, by threads or processes, each get a name of
// their own, and no kept read is ever replaced. On failure no file is left behind
// and the message says what went wrong. Files that killed runs wrote but never named
// are cleared away on the way once a day old.
FileResult KeepRead(const GridData& records, const std::string& folder, const LocalStamp& stamp, int lang,
                    std::string* keptPath = nullptr, ReadSource source = ReadSource::Gauge);

// KeepRead into ReadsFolder() at the present time, then the user's retention rule.
FileResult KeepReadInStore(const GridData& records, int lang, ReadSource source = ReadSource::Gauge);

// The user's message when a read could not be kept (UTF-8): what happened and why.
std::string KeepReadFailedMessage(const FileResult& failure, int lang);

struct KeptRead {
  std::string path;
  std::string fileName;
  ReadName name;
  int records = -1;       // -1: the file is not a sound archive
  std::string firstDate;  // Windows-1251 texts of the earliest and latest dates the
  std::string lastDate;   // records carry (empty when none parses)
};
// The kept reads in `folder`, newest first. Files of other names are left out.
// Dates are parsed and shown with `fs`.
std::vector<KeptRead> ListKeptReads(const std::string& folder, const FormatSettings& fs = CurrentFormatSettings());

// How long reads are kept: for `keepDays` days (0: for ever), and at most
// `keepCount` of them (0: no limit). By default all reads of the last 365 days.
struct RetentionRule {
  int keepDays = 365;
  int keepCount = 0;
  friend bool operator==(const RetentionRule&, const RetentionRule&) = default;
};
// The reads the rule removes, from a list in ListKeptReads' order, at time `now`.
std::vector<std::string> ReadsPastRetention(const std::vector<KeptRead>& newestFirst, const RetentionRule& rule,
                                            const LocalStamp& now);
// Removes them from `folder`; returns how many went.
int ApplyRetention(const std::string& folder, const RetentionRule& rule, const LocalStamp& now);

// The rule is kept in ConfigFolder()/previous-reads.conf as "keep-days=N" and
// "keep-count=N" lines; a missing file or line gives the default.
std::string RetentionRuleFile();
RetentionRule LoadRetentionRule(const std::string& path);
FileResult SaveRetentionRule(const std::string& path, const RetentionRule& rule, int lang);

}  // namespace rz47
