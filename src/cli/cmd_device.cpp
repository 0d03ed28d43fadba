// rz47cli device commands: devices, read (with its session dump), materials,
// write-materials (with its dry run), screenshot.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "archive/archive_file.h"
#include "archive/read_store.h"
#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/device_job.h"
#include "cli/standard_streams.h"
#include "device/archive_decode.h"
#include "device/device_state.h"
#include "device/link_state.h"
#include "device/materials.h"
#include "device/materials_file.h"
#include "device/screen_raster.h"
#include "device/session_texts.h"
#include "platform/atomic_file.h"
#include "platform/file_reading.h"
#include "platform/cp1251.h"
#include "platform/link/ft_api.h"
#include "platform/link/link_choice.h"
#include "platform/link/link_dump.h"
#include "platform/link/serial_port_list.h"
#include "platform/text_pair.h"
#include "sim/simulated_link.h"
#include "table/columns.h"
#include "table/grid_data.h"

namespace rz47::cli {
namespace {

constexpr int kMaterialsCols = 3;
constexpr int kMaterialsRows = 14;

void PrintUtf8Line(std::FILE* out, const std::string& utf8) {
  const std::string line = utf8 + "\n";
  std::fwrite(line.data(), 1, line.size(), out);
}

constexpr TextPair kSimulatedGauge{"Внимание: имитатор прибора (RZ47_DEVICE=sim), данные не с настоящего прибора",
                                   "Note: simulated gauge (RZ47_DEVICE=sim); the data do not come from a real gauge"};

// The link the job will use. Whatever the simulator answers is said to be simulated,
// so that demonstration data never passes for measurements.
LinkKind InstallBackend(const CliContext& ctx) {
  const LinkKind kind = InstallLinkBackend(ctx.ports, sim::MakeSimulatedGauge);
  if (kind == LinkKind::Simulated) PrintNote(std::string(PickUtf8(kSimulatedGauge, ctx.lang)));
  return kind;
}

// `bytes` as the file `path`, or to standard output for "-".
bool SaveFile(const std::string& path, std::string_view bytes, int lang) {
  FileResult result = WriteOutput(path, bytes, lang);
  if (!result) PrintFileProblem(result);
  return result.ok;
}

// "#RRGGBB" (the '#' may be left out).
std::optional<RgbColor> ParseColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  std::uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    const std::string pair(text.substr(2 * i, 2));
    char* end = nullptr;
    const long value = std::strtol(pair.c_str(), &end, 16);
    if (end != pair.c_str() + 2 || pair[0] == '-' || pair[0] == '+' || pair[0] == ' ') return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(value);
  }
  return RgbColor{channels[0], channels[1], channels[2]};
}

// FILE as the materials file (device/materials_file.h), "-" for standard input. On a
// refusal the line and the reason are written and nullopt returned.
std::optional<MaterialsFile> ReadMaterialsFile(const std::string& path, int lang) {
  std::string contents;
  if (FileResult read = ReadInput(path, contents, lang, kTextFileSizeCap); !read) {
    PrintFileProblem(read);
    return std::nullopt;
  }
  auto parsed = ParseMaterialsFile(contents, lang);
  if (const auto* error = std::get_if<MaterialsFileError>(&parsed)) {
    PrintError(error->message);
    const std::string name = IsStandardStream(path) ? std::string(PickUtf8(cli_texts::kStandardInput, lang)) : path;
    PrintLine(name + std::string(PickUtf8(cli_texts::kMaterialsLines, lang)));
    return std::nullopt;
  }
  return std::get<MaterialsFile>(parsed);
}

// The materials of the grid the materials job filled.
MaterialTable MaterialsOfGrid(const GridData& grid) {
  MaterialTable table;
  for (int j = 0; j < kGaugeMaterialCount; ++j) table[j] = {grid.CellString(1, j + 1), grid.CellString(2, j + 1)};
  return table;
}

// The materials job (read) into `grid`, as the materials window starts it.
JobOutcome ReadMaterials(const CliContext& ctx, DeviceState& device, GridData& grid) {
  device.needMaterials = 0;
  return RunDeviceJob(ctx, device, JobReadMaterials, &grid);
}

}  // namespace

int CmdDevices(CliContext& ctx, const CommandArgs& args) {
  if (!args.operands.empty()) return RefuseArguments(ctx);
  InstallBackend(ctx);
  DWORD count = 0;
  if (FT_CreateDeviceInfoList(&count) != FT_OK) {
    PrintError(Text(texts::kStatusTexts[StatusNoDriver].label, ctx.lang));
    return kExitDevice;
  }
  std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
  if (count > 0 && FT_GetDeviceInfoList(nodes.data(), &count) != FT_OK) {
    PrintError(Text(texts::kStatusTexts[StatusNoLink].label, ctx.lang));
    return kExitDevice;
  }
  // Ports of the serial list, matched to the nodes by their description; the
  // simulated gauge has none.
  std::vector<std::string> named = ctx.ports;
  if (const char* env = std::getenv("RZ47_PORT")) {
    for (const std::string& port : SplitPortList(env)) named.push_back(port);
  }
  const std::vector<SerialPortEntry> ports = BuildSerialPortList(EnumerateUsbSerialPorts(), named);
  if (count == 0) {
    PrintLine(std::string(PickUtf8(cli_texts::kNoDevice, ctx.lang)));
  }
  for (DWORD i = 0; i < count && i < nodes.size(); ++i) {
    const std::string description(nodes[i].Description, strnlen(nodes[i].Description, sizeof nodes[i].Description));
    std::string port = "-";
    if (i < ports.size() && ports[i].description == description) port = ports[i].path;
    PrintUtf8Line(stdout, std::to_string(i) + "\t" + Cp1251ToUtf8(description) + "\t" + port);
  }
  return kExitOk;
}

int CmdRead(CliContext& ctx, const CommandArgs& args) {
  if (!args.operands.empty() || !args.Value("o")) return RefuseArguments(ctx);
  const std::string out = *args.Value("o");
  const std::optional<std::string> merge = args.Value("merge");
  const std::optional<std::string> dump = args.Value("dump");
  // Saving the read over the merged archive is the ordinary way to add to it; a dump
  // over either archive is not.
  if (dump) {
    if (!OutputSparesInput(ctx, *dump, cli_texts::kDumpOutput, out, cli_texts::kSavedArchive)) return kExitUsage;
    if (merge && !OutputSparesInput(ctx, *dump, cli_texts::kDumpOutput, *merge, cli_texts::kMergedArchive)) return kExitUsage;
  }
  GridData grid(kStandardColCount, kStartRowCount);
  if (merge) {
    if (FileResult loaded = LoadArchive(grid, *merge, ctx.lang); !loaded) {
      PrintFileProblem(loaded);
      return kExitData;
    }
  }
  WriteHeadings(grid, ctx.lang);
  const ReadSource source = InstallBackend(ctx) == LinkKind::Simulated ? ReadSource::Simulator : ReadSource::Gauge;
  // The dump records the link beneath the session; it is written whatever the read's
  // outcome, since a failed read is what it is for.
  std::shared_ptr<LinkRecorder> recorder;
  if (dump) {
    recorder = std::make_shared<LinkRecorder>(CurrentLinkBackend());
    SetLinkBackend(recorder);
  }
  DeviceState device;  // a run starts without the gauge's material names
  // Every record the read returns is kept in the store of previous reads, whatever
  // the merge takes; a store that cannot be written is reported and the read goes on.
  const auto keep = [&device, &ctx, source](std::span<const ArchiveRecordBytes> records) {
    if (records.empty()) return;
    GridData read(kStandardColCount, kStartRowCount);
    DecodeArchiveIntoGrid(read, records, device.materialNames, ctx.lang);
    if (FileResult kept = KeepReadInStore(read, ctx.lang, source); !kept) {
      PrintLine(KeepReadFailedMessage(kept, ctx.lang));
    }
  };
  const JobOutcome outcome = RunDeviceJob(ctx, device, JobReadArchive, &grid, keep);
  int code = kExitOk;
  if (!outcome.completed) {
    code = ReportFailedJob(ctx, outcome);
  } else {
    if (grid.ArchiveRecordCount() == 0) PrintError(Text(texts::kStatusTexts[StatusNoData].label, ctx.lang));
    if (FileResult saved = SaveArchive(grid, out, ctx.lang); !saved) {
      PrintFileProblem(saved);
      code = kExitData;
    }
  }
  // The dump comes last: a dump that cannot be written must not cost the read. It
  // was asked for all the same, so its failure is the run's.
  if (recorder && !SaveFile(*dump, FormatLinkDump(recorder->Events()), ctx.lang)) {
    PrintLine(std::string(PickUtf8(cli_texts::kDumpNotWritten, ctx.lang)) +
              (code == kExitOk ? std::string(PickUtf8(cli_texts::kReadSavedAs, ctx.lang)) + out : std::string()));
    if (code == kExitOk) code = kExitData;
  }
  return code;
}

int CmdMaterials(CliContext& ctx, const CommandArgs& args) {
  if (!args.operands.empty()) return RefuseArguments(ctx);
  InstallBackend(ctx);
  GridData grid(kMaterialsCols, kMaterialsRows);
  DeviceState device;
  const JobOutcome outcome = ReadMaterials(ctx, device, grid);
  if (!outcome.completed) return ReportFailedJob(ctx, outcome);
  for (int row = 1; row < kMaterialsRows; ++row) {
    PrintUtf8Line(stdout, Cp1251ToUtf8(grid.CellString(0, row)) + "\t" + Cp1251ToUtf8(grid.CellString(1, row)) +
                              "\t" + Cp1251ToUtf8(grid.CellString(2, row)));
  }
  return std::fflush(stdout) == 0 ? kExitOk : kExitData;
}

int CmdWriteMaterials(CliContext& ctx, const CommandArgs& args) {
  if (args.operands.size() != 1) return RefuseArguments(ctx);
  const std::string& path = args.operands[0];
  const bool dryRun = args.Has("dry-run");
  // The file is checked before anything goes to the gauge.
  const auto file = ReadMaterialsFile(path, ctx.lang);
  if (!file) return kExitData;
  // A name past the gauge's 20 characters is written cut; the script's log says where.
  for (const std::string& line : DescribeCutNames(file->cutNames, ctx.lang)) PrintNote(Cp1251ToUtf8(line));
  const MaterialTable& materials = file->materials;
  InstallBackend(ctx);
  // As in the materials window: read the gauge's table first, edit, write it back.
  GridData grid(kMaterialsCols, kMaterialsRows);
  DeviceState device;  // the write keeps the names the read found
  const JobOutcome read = ReadMaterials(ctx, device, grid);
  if (!read.completed) return ReportFailedJob(ctx, read);
  if (dryRun) {
    // What the write would change, one line per material; nothing is sent.
    for (const std::string& line : DescribeMaterialChanges(MaterialsOfGrid(grid), materials)) {
      PrintUtf8Line(stdout, Cp1251ToUtf8(line));
    }
    return std::fflush(stdout) == 0 ? kExitOk : kExitData;
  }
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    grid.SetCell(1, j + 1, materials[j].name);
    grid.SetCell(2, j + 1, materials[j].speed);
  }
  device.needMaterials = 1;
  const JobOutcome written = RunDeviceJob(ctx, device, JobWriteMaterials, &grid);
  if (!written.completed) return ReportFailedJob(ctx, written);
  return kExitOk;
}

int CmdScreenshot(CliContext& ctx, const CommandArgs& args) {
  if (!args.operands.empty() || !args.Value("o")) return RefuseArguments(ctx);
  const auto ink = ParseColor(args.Value("ink").value_or("#000000"));
  const auto paper = ParseColor(args.Value("paper").value_or("#FFFFFF"));
  if (!ink || !paper) return PrintUsage(std::string(PickUtf8(cli_texts::kColourForm, ctx.lang))), kExitUsage;
  InstallBackend(ctx);
  DeviceState device;
  const JobOutcome outcome = RunDeviceJob(ctx, device, JobReadScreen, nullptr);
  if (!outcome.completed) return ReportFailedJob(ctx, outcome);
  const std::vector<std::uint8_t> bmp = WriteBmp(FramedScreenRaster(device.screenImage), *ink, *paper);
  const std::string_view bytes(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  return SaveFile(*args.Value("o"), bytes, ctx.lang) ? kExitOk : kExitData;
}

}  // namespace rz47::cli
