// ProgressWindow: the progress window of an archive read. A bar with the percentage, a
// label for status and step texts, and "Отмена" (Cancel), which asks the running
// session to end. The worker titles the window with its step and closes it when the
// read ends; closing it by its close box (or Escape) only hides it once the gauge
// has answered (the read goes on and fills the table; the launcher may show the
// window again). Closed while the worker is still looking for a gauge or waiting for
// its first answer, it ends the session as Cancel does: a hidden search would keep
// the device busy for every later command. GUI thread only.
#pragma once

#include <QDialog>

#include "device/session_targets.h"

class QPushButton;

namespace rz47 {

struct DeviceState;
class PercentGauge;
class TargetLabel;

class ProgressWindow : public QDialog, public CaptionFormTarget {
  Q_OBJECT
 public:
  // The Cancel button's caption in language `lang`; a cancel goes to `device`, the
  // state of the session the window shows.
  ProgressWindow(DeviceState& device, int lang, QWidget* parent = nullptr);

  PercentGauge* gauge = nullptr;
  TargetLabel* statusLabel = nullptr;
  QPushButton* cancelButton = nullptr;

  void CancelClick();

  void SetCaption(const std::string& caption) override;
  void CloseForm() override;
  // The worker has asked the window to close: its session is over, whether the
  // window was showing then or not, so showing it again would wait for nothing.
  bool ClosedByWorker() const { return closedByWorker_; }
  // The window has asked its session to end (Cancel, or closed before the gauge
  // answered). Kept here because the worker consumes the session's own flag while
  // it closes the device, before it has finished.
  bool CancelAsked() const { return cancelAsked_; }

  void reject() override;

 private:
  DeviceState& device_;
  bool closingForWorker_ = false;
  bool closedByWorker_ = false;
  bool cancelAsked_ = false;
};

}  // namespace rz47
