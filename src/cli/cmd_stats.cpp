// rz47cli stats: the series statistics of an archive file, as TSV for people and
// spreadsheets or as JSON for scripts.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "archive/archive_file.h"
#include "cli/commands.h"
#include "platform/cp1251.h"
#include "table/series_stats.h"
#include "table/series_stats_text.h"

namespace rz47::cli {
namespace {

void AppendJsonString(std::string& out, std::string_view cp1251) {
  out += '"';
  for (char c : Cp1251ToUtf8(std::string(cp1251))) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

// The shortest text that reads back as the same double; null where undefined.
void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, res.ptr);
}

std::string MomentText(const std::string& date, const std::string& time) {
  return date.empty() && time.empty() ? std::string() : date + " " + time;
}

void AppendJsonRow(std::string& out, const SeriesStatsRow& row, bool isTotal) {
  out += '{';
  if (!isTotal) {
    out += "\"series\":";
    AppendJsonString(out, row.series);
    out += ',';
  }
  out += "\"material\":";
  AppendJsonString(out, row.material);
  // The speed is a whole number of m/s; null when the rows differ or it is no number.
  int speed = 0;
  const auto [end, ec] = std::from_chars(row.speed.data(), row.speed.data() + row.speed.size(), speed);
  out += ",\"speed\":";
  out += ec == std::errc() && end == row.speed.data() + row.speed.size() && !row.speed.empty()
             ? std::to_string(speed)
             : std::string("null");
  out += ",\"n\":" + std::to_string(row.n);
  out += ",\"invalid\":" + std::to_string(row.invalid);
  const std::pair<const char*, double> figures[] = {{"mean", row.mean}, {"min", row.min},
                                                     {"max", row.max},   {"range", row.range},
                                                     {"sd", row.sd},     {"cv", row.cv}};
  for (const auto& [name, value] : figures) {
    out += ",\"";
    out += name;
    out += "\":";
    AppendJsonNumber(out, value);
  }
  out += ",\"first\":";
  AppendJsonString(out, MomentText(row.firstDate, row.firstTime));
  out += ",\"last\":";
  AppendJsonString(out, MomentText(row.lastDate, row.lastTime));
  if (!isTotal) out += row.split ? ",\"split\":true" : ",\"split\":false";
  out += '}';
}

std::string BuildStatsJson(const SeriesStatistics& stats) {
  std::string out = "{\"series\":[";
  for (std::size_t i = 0; i < stats.series.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonRow(out, stats.series[i], false);
  }
  out += "],\"total\":";
  AppendJsonRow(out, stats.total, true);
  out += "}\n";
  return out;
}

}  // namespace

int CmdStats(CliContext& ctx, const Args& args) {
  std::string path;
  bool json = false;
  for (const std::string& arg : args) {
    if (arg == "--json" && !json) {
      json = true;
    } else if ((arg.size() > 1 && arg[0] == '-') || !path.empty()) {
      return PrintUsage("stats takes IN.rz4 [--json]"), kExitUsage;
    } else {
      path = arg;
    }
  }
  if (path.empty()) return PrintUsage("stats takes IN.rz4 [--json]"), kExitUsage;

  GridData grid;
  const FileResult loaded = LoadGridFromFile(grid, path, ctx.lang);
  if (!loaded) {
    const std::string line = loaded.message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return kExitData;
  }
  const SeriesStatistics stats = ComputeSeriesStatistics(grid);
  const std::string text = json ? BuildStatsJson(stats) : Cp1251ToUtf8(BuildStatsTsv(stats, ctx.lang, "\n"));
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("rz47cli: cannot write to standard output\n", stderr);
    return kExitData;
  }
  return kExitOk;
}

}  // namespace rz47::cli
