// rz47cli export and report: the spreadsheet export (a workbook or CSV, to a file or
// CSV to standard output) and the printed report of an archive file's table, with
// the same texts and rules as the window's commands.
#include <QFile>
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
#include "cli/commands.h"
#include "cli/interrupt_guard.h"
#include "cli/progress_line.h"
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

void PrintUtf8Line(const std::string& utf8) {
  std::fprintf(stderr, "%s\n", utf8.c_str());
}

// The table of the archive file with the headings of the run's language.
bool LoadTable(GridData& grid, const std::string& path, int lang) {
  const FileResult loaded = LoadGridFromFile(grid, path, lang);
  if (!loaded) {
    PrintUtf8Line(loaded.message);
    return false;
  }
  WriteHeadings(grid, lang);
  return true;
}

// "-" for the output file: the CSV goes to standard output.
constexpr std::string_view kStandardOutput = "-";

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
constexpr const char* kSeparatorUsage = "--separator takes ';' (or semicolon), ',' (or comma) or tab";

std::optional<char> ParseSeparator(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const SeparatorName& entry : kSeparatorNames) {
    if (entry.name == value) return entry.separator;
  }
  return std::nullopt;
}

ExportResult WriteCsvToStandardOutput(const GridData& grid, char separator, const ExportProgress& progress) {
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
  if (result.status == ExportStatus::Failed) result.detail = "standard output: " + SystemErrorText(error);
  return result;
}

}  // namespace

int CmdExport(CliContext& ctx, const Args& args) {
  constexpr const char* kTakes = "export takes IN.rz4 OUT.xlsx|OUT.xls|OUT.csv|- [--stats] [--separator ';'|','|tab]";
  std::vector<std::string> files;
  ExportOptions options{.statisticsSheet = false, .lang = ctx.lang};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--stats" && !options.statisticsSheet) {
      options.statisticsSheet = true;
    } else if ((arg == "--separator" || arg.starts_with("--separator=")) && !options.csvSeparator) {
      if (arg == "--separator" && i + 1 == args.size()) return PrintUsage(kTakes), kExitUsage;
      const std::string value = arg == "--separator" ? args[++i] : arg.substr(arg.find('=') + 1);
      options.csvSeparator = ParseSeparator(value);
      if (!options.csvSeparator) return PrintUsage(kSeparatorUsage), kExitUsage;
    } else if (arg.starts_with("-") && arg != kStandardOutput) {
      files.clear();
      break;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return PrintUsage(kTakes), kExitUsage;
  const std::string& out = files[1];
  const bool toStandardOutput = out == kStandardOutput;
  const std::optional<WorkbookFormat> format =
      toStandardOutput ? WorkbookFormat::Csv : WorkbookFormatOfExtension(out);
  // Refused before the archive is read, so a mistyped name costs nothing and
  // leaves nothing behind.
  if (!format) {
    return PrintUsage("export writes .xlsx, .xls or .csv files (or CSV to standard output for -), not " + out),
           kExitUsage;
  }
  if (*format == WorkbookFormat::Csv && options.statisticsSheet) {
    return PrintUsage("--stats adds a sheet to a workbook (.xlsx or .xls); CSV has no sheets"), kExitUsage;
  }
  if (*format != WorkbookFormat::Csv && options.csvSeparator) {
    return PrintUsage("--separator is for CSV output (.csv or -)"), kExitUsage;
  }
  if (!toStandardOutput &&
      !OutputSparesInput(out, *format == WorkbookFormat::Csv ? "CSV file" : "workbook", files[0], "archive it is made from")) {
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
                                        showProgress);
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
  PrintUtf8Line(result.detail);
  return kExitData;
}

int CmdReport(CliContext& ctx, const Args& args) {
  std::string in, out;
  bool statisticsPage = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--stats" && !statisticsPage) {
      statisticsPage = true;
    } else if (args[i] == "-o" && i + 1 < args.size() && out.empty()) {
      out = args[++i];
    } else if (in.empty() && !args[i].starts_with("-")) {
      in = args[i];
    } else {
      in.clear();
      break;
    }
  }
  if (in.empty() || out.empty()) return PrintUsage("report takes IN.rz4 -o OUT.pdf [--stats]"), kExitUsage;
  if (!OutputSparesInput(out, "PDF file", in, "archive it is made from")) return kExitUsage;
  GridData grid;
  if (!LoadTable(grid, in, ctx.lang)) return kExitData;
  // As in the window, any table prints, an empty one as its heading line.
  ReportPages report(grid, Text(output_texts::kArchiveTitle, ctx.lang), ctx.lang, CurrentLocalMoment());
  report.SetStatisticsPage(statisticsPage);
  // The window names a printout after its archive; here that is the input file.
  report.SetDocumentName(QFile::decodeName(std::filesystem::path(in).filename().c_str()));
  if (const FileResult written = report.PrintToPdf(out); !written) {
    PrintUtf8Line(written.message);
    return kExitData;
  }
  return kExitOk;
}

}  // namespace rz47::cli
