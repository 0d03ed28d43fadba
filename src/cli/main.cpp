// rz47cli: the command-line program on the same core as rz47.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "cli/cli_context.h"
#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/interrupt_guard.h"
#include "cli/message_language.h"
#include "platform/c_numeric_locale.h"
#include "platform/cp1251.h"
#include "platform/file_identity.h"
#include "platform/format_settings.h"
#include "platform/message_box.h"
#include "platform/qt/system_format_settings.h"
#include "platform/text_pair.h"
#include "rz47cli_usage.h"

namespace rz47::cli {
namespace {

// Options of the program as a whole, taken before or after the command.
constexpr std::array<OptionEntry, 6> kGlobalOptions{{
    {.name = "port", .takesValue = true, .repeatable = true},
    {.name = "lang", .takesValue = true},
    {.name = "timeout", .takesValue = true},
    {.name = "quiet"},
    {.name = "help", .letter = 'h'},
    {.name = "version"},
}};

// Options of the commands; each command names those it takes.
constexpr std::array<OptionEntry, 10> kCommandOptions{{
    {.letter = 'o', .takesValue = true},
    {.name = "merge", .takesValue = true},
    {.name = "dump", .takesValue = true},
    {.name = "dry-run"},
    {.name = "ink", .takesValue = true},
    {.name = "paper", .takesValue = true},
    {.name = "stats"},
    {.name = "separator", .takesValue = true},
    {.name = "block", .takesValue = true},
    {.name = "json"},
}};

struct Command {
  std::string_view name;
  int (*run)(CliContext&, const CommandArgs&);
  std::string_view synopsis;                 // its arguments, for a usage complaint
  std::array<std::string_view, 3> options;   // the keys of the options it takes
  // Only painting the report needs Qt's GUI layer (fonts, a paint engine); every
  // other command runs on the core alone, without a platform plugin.
  bool paints = false;
};

constexpr std::array<Command, 10> kCommands{{
    {"devices", CmdDevices, "", {}},
    {"read", CmdRead, "-o OUT.rz4 [--merge IN.rz4] [--dump FILE]", {"o", "merge", "dump"}},
    {"materials", CmdMaterials, "", {}},
    {"write-materials", CmdWriteMaterials, "FILE [--dry-run]", {"dry-run"}},
    {"screenshot", CmdScreenshot, "-o OUT.bmp [--ink #RRGGBB] [--paper #RRGGBB]", {"o", "ink", "paper"}},
    {"sort", CmdSort, "IN.rz4 COLUMN asc|desc -o OUT.rz4", {"o"}},
    {"export", CmdExport, "IN.rz4 OUT.xlsx|OUT.xls|OUT.csv|- [--stats] [--separator ';'|','|tab]",
     {"stats", "separator"}},
    {"report", CmdReport, "IN.rz4 -o OUT.pdf|- [--stats]", {"o", "stats"}, true},
    {"copy", CmdCopy, "IN.rz4 [--block LEFT,TOP,RIGHT,BOTTOM]", {"block"}},
    {"stats", CmdStats, "IN.rz4 [--json]", {"json"}},
}};

// From rz47cli.usage, which is also the manual page's synopsis and the README's.
constexpr const char* kUsage = kUsageText;

// Runs a painting command inside a QGuiApplication on the offscreen platform.
int RunWithGui(const Command& command, CliContext& ctx, const CommandArgs& args, const char* program) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; cron, ssh and containers often have none, and
  // the report needs nothing from it, so a missing one is not worth a warning.
  std::unique_ptr<QTemporaryDir> runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtimeDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rz47cli-runtime-XXXXXX"));
    if (runtimeDir->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
  }
  // Qt gets the program's name only: the arguments are ours, and a file named like
  // one of Qt's options ("-style") must stay a file.
  int qtArgc = 1;
  char* qtArgv[] = {const_cast<char*>(program), nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  // Qt has just set the C library's locale from the environment.
  UseCNumericLocale();
  UseMessageLanguage(ctx.lang);
  const int code = command.run(ctx, args);
  if (runtimeDir) qunsetenv("XDG_RUNTIME_DIR");
  return code;
}

// Runs a command; a table too large for memory (a loaded file passes its size cap,
// but its cells still do not fit) ends it with a data error, not an abort.
int RunCommand(const Command& command, CliContext& ctx, const CommandArgs& args, const char* program) {
  try {
    return command.paints ? RunWithGui(command, ctx, args, program) : command.run(ctx, args);
  } catch (const std::bad_alloc&) {
    PrintLine(std::string(PickUtf8(cli_texts::kNotEnoughMemory, ctx.lang)));
    return kExitData;
  }
}

// The global options into `ctx`; false after a complaint.
bool TakeGlobalOptions(const ParsedCommandLine& line, CliContext& ctx) {
  constexpr long kMaxTimeoutSeconds = 365L * 24 * 3600;
  ctx.ports = line.Values("port");
  if (const auto lang = line.Value("lang")) {
    if (*lang != "ru" && *lang != "en") return PrintUsage(std::string(PickUtf8(cli_texts::kLangValues, ctx.lang))), false;
    ctx.lang = *lang == "en" ? 1 : 0;
  }
  ctx.quiet = line.Has("quiet");
  if (const auto timeout = line.Value("timeout")) {
    long seconds = -1;
    const auto [end, ec] = std::from_chars(timeout->data(), timeout->data() + timeout->size(), seconds);
    if (ec != std::errc() || end != timeout->data() + timeout->size() || seconds < 0 || seconds > kMaxTimeoutSeconds) {
      return PrintUsage(std::string(PickUtf8(cli_texts::kTimeoutValues, ctx.lang))), false;
    }
    ctx.timeoutSeconds = static_cast<int>(seconds);
  }
  return true;
}

// The command the line names: its first operand.
const Command* FindCommand(const ParsedCommandLine& line) {
  if (line.operands.empty()) return nullptr;
  for (const Command& command : kCommands) {
    if (command.name == line.operands.front()) return &command;
  }
  return nullptr;
}

// " takes ARGS" after the command's name, or that it takes none.
std::string TakesText(const Command& command, int lang) {
  if (command.synopsis.empty()) return std::string(PickUtf8(cli_texts::kTakesNothing, lang));
  return std::string(PickUtf8(cli_texts::kTakes, lang)) + std::string(command.synopsis);
}

// The language a refused command line is answered in: its --lang, when it names one.
int LanguageOf(const ParsedCommandLine& line) { return line.Value("lang") == "en" ? 1 : 0; }

bool IsGlobalOption(std::string_view key) {
  return std::any_of(kGlobalOptions.begin(), kGlobalOptions.end(),
                     [key](const OptionEntry& entry) { return OptionKey(entry) == key; });
}

}  // namespace

void PrintLine(const std::string& utf8) {
  const std::string line = "rz47cli: " + utf8 + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void PrintError(const std::string& cp1251) { PrintLine(Cp1251ToUtf8(cp1251)); }

void PrintNote(const std::string& utf8) {
  const std::string line = utf8 + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void PrintFileProblem(const FileResult& result) { PrintLine(result.message); }

void PrintUsage(const std::string& utf8) {
  const std::string text = "rz47cli: " + utf8 + "\n" + kUsage;
  std::fwrite(text.data(), 1, text.size(), stderr);
}

int RefuseArguments(const CliContext& ctx) {
  for (const Command& command : kCommands) {
    if (command.name == ctx.command) return PrintUsage(std::string(command.name) + TakesText(command, ctx.lang)), kExitUsage;
  }
  return PrintUsage(std::string(PickUtf8(cli_texts::kNoCommand, ctx.lang))), kExitUsage;
}

bool OutputSparesInput(const CliContext& ctx, const std::string& output, const TextPair& outputKind,
                       const std::string& input, const TextPair& inputKind) {
  if (output == kStandardStream || input == kStandardStream || !WouldReplaceFile(output, input)) return true;
  const int lang = ctx.lang;
  const std::string both = output == input ? output
                                           : output + std::string(PickUtf8(cli_texts::kAnd, lang)) + input +
                                                 std::string(PickUtf8(cli_texts::kSameFile, lang));
  PrintUsage(std::string(PickUtf8(outputKind, lang)) + std::string(PickUtf8(cli_texts::kWouldReplace, lang)) +
             std::string(PickUtf8(inputKind, lang)) + " (" + both + ")" +
             std::string(PickUtf8(cli_texts::kNameAnother, lang)));
  return false;
}

int Main(int argc, char** argv) {
  std::array<OptionEntry, kGlobalOptions.size() + kCommandOptions.size()> entries{};
  std::copy(kCommandOptions.begin(), kCommandOptions.end(),
            std::copy(kGlobalOptions.begin(), kGlobalOptions.end(), entries.begin()));
  CommandArgs args{.operands = {}, .line = ParseCommandLine(argc, argv, entries)};
  const ParsedCommandLine& line = args.line;
  CliContext ctx;
  ctx.lang = LanguageOf(line);
  UseMessageLanguage(ctx.lang);
  if (line.problem) {
    std::string complaint = DescribeCommandLineProblem(*line.problem, ctx.lang);
    // With the command known, what it takes comes along.
    if (const Command* command = FindCommand(line); command != nullptr) {
      complaint += "; " + std::string(command->name) + TakesText(*command, ctx.lang);
    }
    return PrintUsage(complaint), kExitUsage;
  }
  // Asked for help or the version, the program does nothing else.
  if (line.Has("help")) return std::fputs(kUsage, stdout) < 0 ? kExitData : kExitOk;
  if (line.Has("version")) return std::puts("rz47cli " RZ47_VERSION) < 0 ? kExitData : kExitOk;
  if (!TakeGlobalOptions(line, ctx)) return kExitUsage;
  if (line.operands.empty()) return PrintUsage(std::string(PickUtf8(cli_texts::kNoCommand, ctx.lang))), kExitUsage;
  const Command* command = FindCommand(line);
  if (command == nullptr) {
    return PrintUsage(std::string(PickUtf8(cli_texts::kUnknownCommand, ctx.lang)) + line.operands.front()), kExitUsage;
  }
  ctx.command = command->name;
  for (const GivenOption& option : line.options) {
    if (!IsGlobalOption(option.key) &&
        std::find(command->options.begin(), command->options.end(), option.key) == command->options.end()) {
      return RefuseArguments(ctx);
    }
  }
  args.operands.assign(line.operands.begin() + 1, line.operands.end());
  InstallSystemFormatSettings();
  // Boxes the core would show become one line each on standard error, answered OK.
  InstallMessageBoxHandler([](const std::string& text, const std::string&, std::uint32_t, int) {
    PrintError(text);
    return kIdOk;
  });
  const ExitOnInterrupt removesTemporaries;
  return RunCommand(*command, ctx, args, argv[0]);
}

}  // namespace rz47::cli

int main(int argc, char** argv) { return rz47::cli::Main(argc, argv); }
