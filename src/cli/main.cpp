// rz47cli: the command-line program on the same core as rz47.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/interrupt_guard.h"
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

struct Command {
  std::string_view name;
  int (*run)(CliContext&, const Args&);
  // Only painting the report needs Qt's GUI layer (fonts, a paint engine); every
  // other command runs on the core alone, without a platform plugin.
  bool paints = false;
};

constexpr std::array<Command, 10> kCommands{{
    {"devices", CmdDevices},
    {"read", CmdRead},
    {"materials", CmdMaterials},
    {"write-materials", CmdWriteMaterials},
    {"screenshot", CmdScreenshot},
    {"sort", CmdSort},
    {"export", CmdExport},
    {"report", CmdReport, true},
    {"copy", CmdCopy},
    {"stats", CmdStats},
}};

// Runs a painting command inside a QGuiApplication on the offscreen platform.
int RunWithGui(const Command& command, CliContext& ctx, const Args& args, int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; cron, ssh and containers often have none, and
  // the report needs nothing from it, so a missing one is not worth a warning.
  std::unique_ptr<QTemporaryDir> runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtimeDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rz47cli-runtime-XXXXXX"));
    if (runtimeDir->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
  }
  QGuiApplication app(argc, argv);
  // Qt has just set the C library's locale from the environment.
  UseCNumericLocale();
  const int code = command.run(ctx, args);
  if (runtimeDir) qunsetenv("XDG_RUNTIME_DIR");
  return code;
}

// From rz47cli.usage, which is also the manual page's synopsis and the README's.
constexpr const char* kUsage = kUsageText;

}  // namespace

void PrintError(const std::string& cp1251) {
  std::string line = Cp1251ToUtf8(cp1251) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void PrintUsage(const std::string& utf8) {
  std::fprintf(stderr, "rz47cli: %s\n%s", utf8.c_str(), kUsage);
}

bool OutputSparesInput(const std::string& output, std::string_view outputKind, const std::string& input,
                       std::string_view inputKind) {
  if (!WouldReplaceFile(output, input)) return true;
  const std::string both = output == input ? output : output + " and " + input + " are the same file";
  PrintUsage("the " + std::string(outputKind) + " would replace the " + std::string(inputKind) + " (" + both +
             "); name another output file");
  return false;
}

namespace {

// Runs a command; a table too large for memory (a loaded file passes its size cap,
// but its cells still do not fit) ends it with a data error, not an abort.
int RunCommand(const Command& command, CliContext& ctx, const Args& args, int argc, char** argv) {
  try {
    return command.paints ? RunWithGui(command, ctx, args, argc, argv) : command.run(ctx, args);
  } catch (const std::bad_alloc&) {
    std::fputs("rz47cli: not enough memory for the table\n", stderr);
    return kExitData;
  }
}

}  // namespace

int Main(int argc, char** argv) {
  constexpr long kMaxTimeoutSeconds = 365L * 24 * 3600;
  CliContext ctx;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string_view opt = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (opt == "--quiet") {
      ctx.quiet = true;
    } else if (opt == "--port") {
      const char* v = value();
      if (v == nullptr) return PrintUsage("--port needs a path"), kExitUsage;
      ctx.ports.emplace_back(v);
    } else if (opt == "--lang") {
      const char* v = value();
      if (v == nullptr || (std::strcmp(v, "ru") != 0 && std::strcmp(v, "en") != 0)) {
        return PrintUsage("--lang takes ru or en"), kExitUsage;
      }
      ctx.lang = std::strcmp(v, "en") == 0 ? 1 : 0;
    } else if (opt == "--timeout") {
      const char* v = value();
      char* end = nullptr;
      long seconds = v != nullptr ? std::strtol(v, &end, 10) : -1;
      if (v == nullptr || *v == '\0' || *end != '\0' || seconds < 0 || seconds > kMaxTimeoutSeconds) {
        return PrintUsage("--timeout takes a number of seconds (0 waits without limit)"), kExitUsage;
      }
      ctx.timeoutSeconds = static_cast<int>(seconds);
    } else if (opt == "--help") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    } else {
      return PrintUsage("unknown option " + std::string(opt)), kExitUsage;
    }
  }
  if (i >= argc) return PrintUsage("no command"), kExitUsage;
  std::string_view name = argv[i];
  Args args(argv + i + 1, argv + argc);
  InstallSystemFormatSettings();
  // Boxes the core would show become one line each on standard error, answered OK.
  InstallMessageBoxHandler([](const std::string& text, const std::string&, std::uint32_t, int) {
    PrintError(text);
    return kIdOk;
  });
  const ExitOnInterrupt removesTemporaries;
  for (const Command& command : kCommands) {
    if (command.name != name) continue;
    return RunCommand(command, ctx, args, argc, argv);
  }
  return PrintUsage("unknown command " + std::string(name)), kExitUsage;
}

}  // namespace rz47::cli

int main(int argc, char** argv) { return rz47::cli::Main(argc, argv); }
