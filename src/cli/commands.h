// The rz47cli commands. Each takes its arguments and returns the program's exit code.
#pragma once

#include "cli/cli_context.h"

namespace rz47::cli {

// Table and archive commands (cmd_table.cpp).
int CmdSort(CliContext& ctx, const CommandArgs& args);
int CmdCopy(CliContext& ctx, const CommandArgs& args);

// Series statistics (cmd_stats.cpp).
int CmdStats(CliContext& ctx, const CommandArgs& args);

// Device commands (cmd_device.cpp).
int CmdDevices(CliContext& ctx, const CommandArgs& args);
int CmdRead(CliContext& ctx, const CommandArgs& args);
int CmdMaterials(CliContext& ctx, const CommandArgs& args);
int CmdWriteMaterials(CliContext& ctx, const CommandArgs& args);
int CmdScreenshot(CliContext& ctx, const CommandArgs& args);

// Output commands (cmd_output.cpp).
int CmdExport(CliContext& ctx, const CommandArgs& args);
int CmdReport(CliContext& ctx, const CommandArgs& args);

}  // namespace rz47::cli
