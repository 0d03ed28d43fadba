// What rz47 sets up before its window shows and takes down after the loop ends:
// regional settings, the hand-over and message-box mechanisms, the main window and
// the archive named on the command line, and the safety net of kept reads and
// recovery copies. Tests build the same session.
#pragma once

#include <QStringList>
#include <memory>

namespace rz47 {

class SafetyNet;
class TForm1;

class AppSession {
 public:
  explicit AppSession(const QStringList& args);
  ~AppSession();

  TForm1& MainForm() { return *form_; }
  SafetyNet& Net() { return *safetyNet_; }

 private:
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<SafetyNet> safetyNet_;
};

}  // namespace rz47
