// rz47: the desktop companion of the RZ-4.7 thickness gauge.
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "app/app_startup.h"
#include "app/error_boundary.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so it works without a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return std::puts("rz47 " RZ47_VERSION) < 0;
  rz47::Rz47Application app(argc, argv);
  // An error escaping start-up or the loop is shown; the program then ends with 0.
  rz47::RunGuarded([&] {
    rz47::AppSession session(app.arguments().mid(1));
    app.exec();
  });
  return 0;
}
