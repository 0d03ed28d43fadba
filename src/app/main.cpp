// rz47: the desktop companion of the RZ-4.7 thickness gauge.
#include <QFile>
#include <QStringList>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_startup.h"
#include "app/error_boundary.h"
#include "app/window_settings.h"
#include "archive/archive_read_ahead.h"
#include "platform/command_line.h"
#include "rz47_usage.h"

namespace {

constexpr std::array<rz47::OptionEntry, 2> kOptions{{{.name = "help", .letter = 'h'}, {.name = "version"}}};

// --help and --version print to standard output and end the program; -1 otherwise.
int AnswerInformation(const rz47::ParsedCommandLine& line) {
  if (line.Has("help")) return std::fputs(kUsageText, stdout) < 0 ? 1 : 0;
  if (line.Has("version")) return std::puts("rz47 " RZ47_VERSION) < 0 ? 1 : 0;
  return -1;
}

// The archive named on the command line is read while Qt starts and the window is
// built; its words are joined with blanks into one path.
std::unique_ptr<rz47::ArchiveReadAhead> ReadAheadOfWindow(const std::vector<std::string>& operands) {
  if (operands.empty()) return nullptr;
  std::string path = operands.front();
  for (std::size_t i = 1; i < operands.size(); ++i) path.append(" ").append(operands[i]);
  // A failure is worded in the language the window will start in.
  const int lang = rz47::LoadWindowSettings(rz47::ProgramRememberedFiles().window).language;
  return std::make_unique<rz47::ArchiveReadAhead>(path, lang);
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int kEnglish = 1;
  // Answered before Qt starts, so they work without a display. Qt's own options
  // ("-style", "-platform") are no options of ours: with one among the arguments the
  // line is read again once Qt has taken its own.
  const rz47::ParsedCommandLine early = rz47::ParseCommandLine(argc, argv, kOptions);
  if (!early.problem) {
    if (const int code = AnswerInformation(early); code >= 0) return code;
  }
  std::unique_ptr<rz47::ArchiveReadAhead> readAhead = early.problem ? nullptr : ReadAheadOfWindow(early.operands);
  rz47::Rz47Application app(argc, argv);
  const rz47::ParsedCommandLine line = rz47::ParseCommandLine(argc, argv, kOptions);
  if (line.problem) {
    std::fprintf(stderr, "rz47: %s\n%s", rz47::DescribeCommandLineProblem(*line.problem, kEnglish).c_str(), kUsageText);
    return 1;
  }
  if (const int code = AnswerInformation(line); code >= 0) return code;
  QStringList files;
  for (const std::string& operand : line.operands) files.append(QFile::decodeName(operand.c_str()));
  // An error escaping start-up or the loop is shown; the program then ends with 0.
  rz47::RunGuarded([&] {
    rz47::AppSession session(files, std::move(readAhead));
    app.exec();
  });
  return 0;
}
