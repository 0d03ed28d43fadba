// rz47cli export and report: the spreadsheet export (a workbook or CSV, to a file or
// CSV to standard output) and the printed report (a PDF file, or PDF on standard
// output) of an archive file's table, with the same texts and rules as the window's
// commands. The archive may come from standard input.
#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_file.h"
#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/interrupt_guard.h"
#include "cli/progress_line.h"
#include "cli/standard_streams.h"
#include "output/csv_export.h"
#include "output/output_texts.h"
#include "output/qt/report_pages.h"
#include "output/workbook_export.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "table/columns.h"
#include "table/table_texts.h"

namespace rz47::cli {
namespace {

// The table of the archive file with the headings of the run's language.
bool LoadTable(GridData& grid, const std::string& path, int lang) {
  const FileResult loaded = LoadArchive(grid, path, lang);
  if (!loaded) {
    PrintFileProblem(loaded);
    return false;
  }
  WriteHeadings(grid, lang);
  return true;
}

// Standard output as the device a PDF writer writes to; the first failed write's
// reason is kept.
class StandardOutputDevice : public QIODevice {
 public:
  StandardOutputDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  bool isSequential() const override { return true; }
  int Error() const { return error_; }
  bool Flush() {
    if (error_ == 0 && std::fflush(stdout) != 0) error_ = errno;
    return error_ == 0;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (error_ != 0) return -1;
    if (std::fwrite(data, 1, static_cast<std::size_t>(size), stdout) != static_cast<std::size_t>(size)) {
      error_ = errno;
      return -1;
    }
    return size;
  }

 private:
  int error_ = 0;
};

// The spellings --separator takes: the character itself, as a shell passes it
// quoted ($'\t' for a TAB), or its name, in any case.
struct SeparatorName {
  std::string_view name;
  char separator;
};
constexpr std::array<SeparatorName, 6> kSeparatorNames{{
    {";", ';'},
    {"semicolon", ';'},
    {",", ','},
    {"comma", ','},
    {"tab", '\t'},
    {"\t", '\t'},
}};

std::optional<char> ParseSeparator(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const SeparatorName& entry : kSeparatorNames) {
    if (entry.name == value) return entry.separator;
  }
  return std::nullopt;
}

ExportResult WriteCsvToStandardOutput(const GridData& grid, char separator, const ExportProgress& progress, int lang) {
  int error = 0;
  ExportResult result = WriteCsv(
      grid, separator,
      [&](std::string_view piece) {
        if (std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size()) return true;
        error = errno;
        return false;
      },
      progress);
  if (result.status == ExportStatus::Ok && std::fflush(stdout) != 0) {
    error = errno;
    result.status = ExportStatus::Failed;
  }
  if (result.status == ExportStatus::Failed) {
    result.detail = std::string(PickUtf8(cli_texts::kStandardOutput, lang)) + ": " + SystemErrorText(error, lang);
  }
  return result;
}

}  // namespace

int CmdExport(CliContext& ctx, const CommandArgs& args) {
  ExportOptions options{.statisticsSheet = args.Has("stats"), .lang = ctx.lang};
  if (const auto separator = args.Value("separator")) {
    options.csvSeparator = ParseSeparator(*separator);
    if (!options.csvSeparator) return PrintUsage(std::string(PickUtf8(cli_texts::kSeparatorValues, ctx.lang))), kExitUsage;
  }
  const std::vector<std::string>& files = args.operands;
  if (files.size() != 2) return RefuseArguments(ctx);
  const std::string& out = files[1];
  const bool toStandardOutput = IsStandardStream(out);
  const std::optional<WorkbookFormat> format =
      toStandardOutput ? WorkbookFormat::Csv : WorkbookFormatOfExtension(out);
  // Refused before the archive is read, so a mistyped name costs nothing and
  // leaves nothing behind.
  if (!format) {
    return PrintUsage(std::string(PickUtf8(cli_texts::kExportFormats, ctx.lang)) + out), kExitUsage;
  }
  if (*format == WorkbookFormat::Csv && options.statisticsSheet) {
    return PrintUsage(std::string(PickUtf8(cli_texts::kStatsSheetOnly, ctx.lang))), kExitUsage;
  }
  if (*format != WorkbookFormat::Csv && options.csvSeparator) {
    return PrintUsage(std::string(PickUtf8(cli_texts::kSeparatorForCsv, ctx.lang))), kExitUsage;
  }
  if (!OutputSparesInput(ctx, out, *format == WorkbookFormat::Csv ? cli_texts::kCsvOutput : cli_texts::kWorkbookOutput, files[0],
                         cli_texts::kSourceArchive)) {
    return kExitUsage;
  }
  GridData grid;
  if (!LoadTable(grid, files[0], ctx.lang)) return kExitData;
  if (grid.IsEmpty()) {
    ShowMessageBox(Text(table_texts::kArchiveNotRead, ctx.lang), Text(table_texts::kError, ctx.lang), kMbStopOk, ctx.lang);
    return kExitData;
  }

  ExportResult result;
  {
    InterruptGuard cancels;
    ProgressLine progress(ctx.quiet, ProgressLine::Style::Percent);
    const ExportProgress showProgress = [&](int permille) {
      progress.Show(permille / 10);
      return !InterruptGuard::Interrupted();
    };
    if (toStandardOutput) {
      result = WriteCsvToStandardOutput(grid, options.csvSeparator.value_or(CsvSeparatorFor(options.formats)),
                                        showProgress, ctx.lang);
    } else {
      result = ExportWorkbook(grid, Text(output_texts::kArchiveTitle, ctx.lang), out, showProgress, options);
    }
  }
  switch (result.status) {
    case ExportStatus::Ok:
      return kExitOk;
    case ExportStatus::Cancelled:
      return kExitInterrupted;
    case ExportStatus::Failed:
      break;
  }
  ShowMessageBox(Text(output_texts::kExportError, ctx.lang), Text(table_texts::kWarning, ctx.lang), kMbStopOk, ctx.lang);
  PrintLine(result.detail);
  return kExitData;
}

int CmdReport(CliContext& ctx, const CommandArgs& args) {
  const std::optional<std::string> out = args.Value("o");
  if (args.operands.size() != 1 || !out) return RefuseArguments(ctx);
  const std::string& in = args.operands[0];
  if (!OutputSparesInput(ctx, *out, cli_texts::kPdfOutput, in, cli_texts::kSourceArchive)) return kExitUsage;
  GridData grid;
  if (!LoadTable(grid, in, ctx.lang)) return kExitData;
  // As in the window, any table prints, an empty one as its heading line.
  ReportPages report(grid, Text(output_texts::kArchiveTitle, ctx.lang), ctx.lang, CurrentLocalMoment());
  report.SetStatisticsPage(args.Has("stats"));
  // The window names a printout after its archive; here that is the input file.
  if (!IsStandardStream(in)) report.SetDocumentName(QFile::decodeName(std::filesystem::path(in).filename().c_str()));
  if (IsStandardStream(*out)) {
    StandardOutputDevice device;
    const bool painted = report.PaintPdf(&device);
    if (!device.Flush() || !painted) {
      PrintLine(std::string(PickUtf8(cli_texts::kStandardOutput, ctx.lang)) + ": " +
                SystemErrorText(device.Error() != 0 ? device.Error() : EIO, ctx.lang));
      return kExitData;
    }
    return kExitOk;
  }
  if (const FileResult written = report.PrintToPdf(*out); !written) {
    PrintFileProblem(written);
    return kExitData;
  }
  return kExitOk;
}

}  // namespace rz47::cli
