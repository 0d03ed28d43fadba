// The progress gauge and the status label of the tool windows, as widgets that are
// also the device worker's targets (device/session_targets.h): the worker's
// hand-overs set them on the GUI thread; and the tool windows' shared sizing rule
// for their titles. GUI thread only.
#pragma once

#include <QLabel>
#include <QProgressBar>

#include "device/session_targets.h"

namespace rz47 {

// A thin bar from 0 to 100 with no percentage text, drawn in the palette's highlight
// colour, which a dark theme keeps readable.
class ToolGauge : public QProgressBar, public ProgressGaugeTarget {
  Q_OBJECT
 public:
  explicit ToolGauge(QWidget* parent = nullptr);
  void SetProgress(int percent) override { setValue(percent); }
  void SetGaugeVisible(bool visible) override { setVisible(visible); }
};

// A label that shows the worker's status and step texts (Windows-1251).
class StatusLabel : public QLabel, public StatusLabelTarget {
  Q_OBJECT
 public:
  explicit StatusLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  void SetStatusText(const std::string& text) override;
};

// The narrowest `window` may be for a window manager to show its title whole. The
// manager's title font is not known here: allow for a large one (14 pt, bold) and
// room for the title bar's icon and buttons.
int TitleFitWidth(const QWidget& window);
// Keeps `window` at least TitleFitWidth wide, now and whenever its title, font or
// screen changes.
void KeepTitleWhole(QWidget& window);

}  // namespace rz47
