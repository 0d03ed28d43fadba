// rz47cli stats: the series statistics of an archive file ("-": standard input), as
// TSV for people and spreadsheets or as JSON for scripts.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <charconv>
#include <cmath>
#include <string>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"
#include "platform/cp1251.h"
#include "table/series_stats.h"
#include "table/series_stats_text.h"

namespace rz47::cli {
namespace {

QString JsonText(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

// A figure in millimetres; null where it is undefined (no values, one value for the
// spread, a mean of 0 for the variation).
QJsonValue JsonNumber(double value) { return std::isfinite(value) ? QJsonValue(value) : QJsonValue(); }

QString MomentText(const std::string& date, const std::string& time) {
  return date.empty() && time.empty() ? QString() : JsonText(date + " " + time);
}

QJsonObject JsonRow(const SeriesStatsRow& row, bool isTotal) {
  QJsonObject object;
  if (!isTotal) object.insert(QStringLiteral("series"), JsonText(row.series));
  object.insert(QStringLiteral("material"), JsonText(row.material));
  // The speed is a whole number of m/s; null when the rows differ or it is no number.
  int speed = 0;
  const auto [end, ec] = std::from_chars(row.speed.data(), row.speed.data() + row.speed.size(), speed);
  const bool wholeSpeed = ec == std::errc() && end == row.speed.data() + row.speed.size() && !row.speed.empty();
  object.insert(QStringLiteral("speed"), wholeSpeed ? QJsonValue(speed) : QJsonValue());
  object.insert(QStringLiteral("n"), static_cast<qint64>(row.n));
  object.insert(QStringLiteral("invalid"), static_cast<qint64>(row.invalid));
  object.insert(QStringLiteral("mean"), JsonNumber(row.mean));
  object.insert(QStringLiteral("min"), JsonNumber(row.min));
  object.insert(QStringLiteral("max"), JsonNumber(row.max));
  object.insert(QStringLiteral("range"), JsonNumber(row.range));
  object.insert(QStringLiteral("sd"), JsonNumber(row.sd));
  object.insert(QStringLiteral("cv"), JsonNumber(row.cv));
  object.insert(QStringLiteral("first"), MomentText(row.firstDate, row.firstTime));
  object.insert(QStringLiteral("last"), MomentText(row.lastDate, row.lastTime));
  if (!isTotal) object.insert(QStringLiteral("split"), row.split);
  return object;
}

std::string BuildStatsJson(const SeriesStatistics& stats) {
  QJsonArray series;
  for (const SeriesStatsRow& row : stats.series) series.append(JsonRow(row, false));
  QJsonObject document;
  document.insert(QStringLiteral("series"), series);
  document.insert(QStringLiteral("total"), JsonRow(stats.total, true));
  return QJsonDocument(document).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

}  // namespace

int CmdStats(CliContext& ctx, const CommandArgs& args) {
  if (args.operands.size() != 1) return RefuseArguments(ctx);
  GridData grid;
  if (FileResult loaded = LoadArchive(grid, args.operands[0], ctx.lang); !loaded) {
    PrintFileProblem(loaded);
    return kExitData;
  }
  const SeriesStatistics stats = ComputeSeriesStatistics(grid);
  const std::string text =
      args.Has("json") ? BuildStatsJson(stats) : Cp1251ToUtf8(BuildStatsTsv(stats, ctx.lang, "\n"));
  if (FileResult written = WriteStandardOutput(text, ctx.lang); !written) {
    PrintFileProblem(written);
    return kExitData;
  }
  return kExitOk;
}

}  // namespace rz47::cli
