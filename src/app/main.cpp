// rz47: the desktop companion of the RZ-4.7 thickness gauge.
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/app_startup.h"
#include "app/error_boundary.h"
#include "archive/archive_read_ahead.h"

namespace {

// The archive named on the command line is read while Qt starts and the window is
// built. Arguments that look like options are left to Qt and the window to judge.
std::unique_ptr<rz47::ArchiveReadAhead> ReadAheadOfWindow(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return nullptr;
  std::string path = argv[1];
  for (int i = 2; i < argc; ++i) path.append(" ").append(argv[i]);
  // The window starts in Russian, so a failure is worded in Russian.
  return std::make_unique<rz47::ArchiveReadAhead>(path, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so it works without a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return std::puts("rz47 " RZ47_VERSION) < 0;
  std::unique_ptr<rz47::ArchiveReadAhead> readAhead = ReadAheadOfWindow(argc, argv);
  rz47::Rz47Application app(argc, argv);
  // An error escaping start-up or the loop is shown; the program then ends with 0.
  rz47::RunGuarded([&] {
    rz47::AppSession session(app.arguments().mid(1), std::move(readAhead));
    app.exec();
  });
  return 0;
}
