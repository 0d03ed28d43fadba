// rz47cli export and report: the spreadsheet export and the printed report of an
// archive file's table, with the same texts and rules as the window's commands.
#include <QFile>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "cli/commands.h"
#include "cli/interrupt_guard.h"
#include "cli/progress_line.h"
#include "output/output_texts.h"
#include "output/qt/report_pages.h"
#include "output/workbook_export.h"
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

}  // namespace

int CmdExport(CliContext& ctx, const Args& args) {
  std::vector<std::string> files;
  ExportOptions options{.statisticsSheet = false, .lang = ctx.lang};
  for (const std::string& arg : args) {
    if (arg == "--stats" && !options.statisticsSheet) {
      options.statisticsSheet = true;
    } else if (arg.starts_with("-")) {
      files.clear();
      break;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return PrintUsage("export takes IN.rz4 OUT.xlsx|OUT.xls [--stats]"), kExitUsage;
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
    result = ExportWorkbook(grid, Text(output_texts::kArchiveTitle, ctx.lang), files[1], [&](int permille) {
      progress.Show(permille / 10);
      return !InterruptGuard::Interrupted();
    }, options);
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
  GridData grid;
  if (!LoadTable(grid, in, ctx.lang)) return kExitData;
  // As in the window, any table prints, an empty one as its heading line.
  ReportPages report(grid, Text(output_texts::kArchiveTitle, ctx.lang), ctx.lang, CurrentLocalMoment());
  report.SetStatisticsPage(statisticsPage);
  if (!report.PrintToPdf(QFile::decodeName(out.c_str()))) {
    PrintUtf8Line(out + ": cannot write the PDF file");
    return kExitData;
  }
  return kExitOk;
}

}  // namespace rz47::cli
