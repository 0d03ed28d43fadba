// Keeps the main window's remembered settings (app/window_settings.h) in their file:
// restores them once, before the window shows, then writes them when they change —
// the language and a column the user sized at once, the window's place once it has
// stopped moving — and when the window hides or the keeper goes. Only a change is
// written. A file that cannot be written is left as it was and the window goes on:
// remembering is a convenience, never a reason to stop the user. The window deletes
// the keeper before its own parts go. GUI thread.
#pragma once

#include <QObject>
#include <QTimer>
#include <string>

#include "app/window_settings.h"

namespace rz47 {

class MainWindow;

class WindowSettingsKeeper : public QObject {
  Q_OBJECT
 public:
  WindowSettingsKeeper(MainWindow& form, std::string file);
  ~WindowSettingsKeeper() override;

  // Language, column widths and place from the file; a place that fits no screen
  // now (a screen unplugged, another resolution) leaves the default placement.
  void Restore();
  // Writes the window's settings when they differ from the file's.
  void Store();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowSettings Current() const;

  MainWindow& form_;
  std::string file_;
  WindowSettings stored_;  // as the file holds them
  QTimer settled_;         // a moved or resized window is written once it rests
  int languageObserver_ = 0;
};

}  // namespace rz47
