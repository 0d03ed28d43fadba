// rz47cli sort and copy: the table commands on an archive file ("-": standard input,
// and for the sorted archive standard output).
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_file.h"
#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"
#include "platform/convert_error.h"
#include "platform/cp1251.h"
#include "table/columns.h"
#include "table/copy_text.h"
#include "table/sort_grid.h"

namespace rz47::cli {
namespace {

// The whole text must be one decimal int, or nullopt. from_chars takes a leading '-' but not '+'
// or spaces, and refuses empty text and values out of int range, so "12x", "" and "+3" are all
// refused.
std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "LEFT,TOP,RIGHT,BOTTOM", four whole numbers.
std::optional<GridRect> ParseBlock(std::string_view text) {
  int values[4];
  for (int i = 0; i < 4; ++i) {
    // The first three fields end at the next comma and the fourth takes all that is left, so
    // "1,2,3,4,5" fails because "4,5" is not a number.
    const std::size_t comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    std::optional<int> value = ParseNumber(text.substr(0, comma));
    if (!value) return std::nullopt;
    values[i] = *value;
    // Dropping comma + 1 skips the separator. On the last field, comma equals the size, so the
    // text is left empty.
    text.remove_prefix(i < 3 ? comma + 1 : comma);
  }
  return GridRect{values[0], values[1], values[2], values[3]};
}

}  // namespace

int CmdSort(CliContext& ctx, const CommandArgs& args) {
  const std::vector<std::string>& operands = args.operands;
  const std::optional<std::string> out = args.Value("o");
  // The three operands are the archive, the column and the order.
  if (operands.size() != 3 || !out) return RefuseArguments(ctx);
  const std::optional<int> column = ParseNumber(operands[1]);
  // Only a negative column can be refused here. The upper bound depends on the loaded file's
  // columns and is checked after the load.
  if (!column || *column < 0) return PrintUsage(std::string(PickUtf8(cli_texts::kColumnNumber, ctx.lang))), kExitUsage;
  const std::string& order = operands[2];
  if (order != "asc" && order != "desc") {
    return PrintUsage(std::string(PickUtf8(cli_texts::kOrderValues, ctx.lang))), kExitUsage;
  }

  GridData grid;
  if (FileResult loaded = LoadArchive(grid, operands[0], ctx.lang); !loaded) {
    PrintFileProblem(loaded);
    return kExitData;
  }
  // The message gives the largest index allowed, so a 5-column table is told 4.
  if (*column >= grid.ColCount()) {
    return PrintUsage(std::string(PickUtf8(cli_texts::kTableColumns, ctx.lang)) + std::to_string(grid.ColCount() - 1)),
           kExitUsage;
  }
  // As in the window, an empty table is not sorted (its empty cells hold no keys).
  if (!grid.IsEmpty()) {
    try {
      // A cell the sort cannot convert throws. The error is printed and the run ends before
      // anything is saved.
      SortGrid(grid, *column, order == "asc" ? 1 : -1);
    } catch (const EConvertError& error) {
      PrintLine(error.what());
      return kExitData;
    }
  }
  if (FileResult saved = SaveArchive(grid, *out, ctx.lang); !saved) {
    PrintFileProblem(saved);
    return kExitData;
  }
  return kExitOk;
}

int CmdCopy(CliContext& ctx, const CommandArgs& args) {
  if (args.operands.size() != 1) return RefuseArguments(ctx);
  std::optional<GridRect> block;
  if (const auto given = args.Value("block")) {
    block = ParseBlock(*given);
    if (!block) return PrintUsage(std::string(PickUtf8(cli_texts::kBlockForm, ctx.lang))), kExitUsage;
  }

  GridData grid;
  if (FileResult loaded = LoadArchive(grid, args.operands[0], ctx.lang); !loaded) {
    PrintFileProblem(loaded);
    return kExitData;
  }
  WriteHeadings(grid, ctx.lang);
  // The file's records stand for the archive the window would have loaded.
  grid.SetArchiveRecordCount(static_cast<std::uint32_t>(grid.RowCount() - 1));

  std::optional<std::string> text;
  if (block) {
    // Each edge must satisfy 0 <= value < count. In a 5-column table, right = 5 is refused and the
    // message offers columns up to 4.
    const auto inside = [](int value, int count) { return value >= 0 && value < count; };
    if (!inside(block->left, grid.ColCount()) || !inside(block->right, grid.ColCount()) ||
        !inside(block->top, grid.RowCount()) || !inside(block->bottom, grid.RowCount())) {
      return PrintUsage(std::string(PickUtf8(cli_texts::kBlockColumns, ctx.lang)) + std::to_string(grid.ColCount() - 1) +
                        std::string(PickUtf8(cli_texts::kBlockRows, ctx.lang)) + std::to_string(grid.RowCount() - 1)),
             kExitUsage;
    }
    // The block copy works on the selection set here.
    grid.SetSelection(*block);
    text = ACopyBlockTableExecute(grid, ctx.lang);
  } else {
    text = ACopyTableExecute(grid, ctx.lang);
  }
  // A refusal has been written to standard error by the message box handler.
  if (!text) return kExitData;
  // The copied text is CP1251 and is converted to UTF-8 before it goes to standard output.
  if (FileResult written = WriteStandardOutput(Cp1251ToUtf8(*text), ctx.lang); !written) {
    PrintFileProblem(written);
    return kExitData;
  }
  return kExitOk;
}

}  // namespace rz47::cli
