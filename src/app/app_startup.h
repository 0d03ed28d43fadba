// What rz47 sets up before its window shows and takes down after the loop ends:
// regional settings, the hand-over and message-box mechanisms, the main window and
// the archive named on the command line, and the safety net of kept reads and
// recovery copies. Tests build the same session.
#pragma once

#include <QStringList>
#include <memory>

#include "archive/archive_read_ahead.h"

namespace rz47 {

class SafetyNet;
class MainWindow;

class AppSession {
 public:
  // `readAhead`, when given, is the read of the archive named in `args` that main()
  // started before Qt did.
  explicit AppSession(const QStringList& args, std::unique_ptr<ArchiveReadAhead> readAhead = nullptr);
  ~AppSession();

  MainWindow& MainForm() { return *form_; }
  SafetyNet& Net() { return *safetyNet_; }

 private:
  std::unique_ptr<MainWindow> form_;
  std::unique_ptr<SafetyNet> safetyNet_;
};

}  // namespace rz47
