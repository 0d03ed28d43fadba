// What rz47 sets up before its window shows and takes down after the loop ends:
// regional settings, the hand-over and message-box mechanisms, the main window and
// the archive named on the command line, and the safety net of kept reads and
// recovery copies. Tests build the same session.
#pragma once

#include <QStringList>
#include <memory>

namespace rz47 {

class SafetyNet;
class MainWindow;

class AppSession {
 public:
  explicit AppSession(const QStringList& args);
  ~AppSession();

  MainWindow& MainForm() { return *form_; }
  SafetyNet& Net() { return *safetyNet_; }

 private:
  std::unique_ptr<MainWindow> form_;
  std::unique_ptr<SafetyNet> safetyNet_;
};

}  // namespace rz47
