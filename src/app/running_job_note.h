// RunningJobNote: the status-bar note of a device job that goes on after its window
// was closed: a text ("Чтение продолжается…") and a button that shows the job's
// window again. It watches the job and goes away when the job ends, then tells its
// owner, who takes over what the job left (a read held back from the table, say).
// Texts follow the program's language. GUI thread only; it must go before the
// LanguageSetting it observes.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/text_pair.h"

class QLabel;
class QToolButton;

namespace rz47 {

class DeviceSession;
class LanguageSetting;

class RunningJobNote : public QWidget {
  Q_OBJECT
 public:
  RunningJobNote(LanguageSetting& language, QWidget* parent = nullptr);
  ~RunningJobNote() override;

  // Shows the note for `job`, which must still run. The button stops following and
  // calls `showWindow`; the job's end hides the note and calls `ended`. A job that
  // ended before the button was pressed counts as ended, not shown.
  void Follow(std::shared_ptr<DeviceSession> job, const TextPair& text, std::function<void()> showWindow,
              std::function<void()> ended);
  // Hides the note and forgets the job; neither call runs.
  void Stop();
  bool Following() const { return job_ != nullptr; }

  QLabel* label = nullptr;
  QToolButton* showButton = nullptr;

 private:
  void Relabel(int lang);
  void Check();
  void ShowClick();
  void End();

  LanguageSetting& language_;
  int observerId_ = 0;
  TextPair text_{};
  std::shared_ptr<DeviceSession> job_;
  std::function<void()> showWindow_;
  std::function<void()> ended_;
  QTimer watch_;
};

}  // namespace rz47
