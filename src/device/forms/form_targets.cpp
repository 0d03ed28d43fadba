/*
 * Holds the bar and label that a device worker drives through its target interfaces, mapping each
 * call onto the matching Qt widget call.
 */
#include "device/forms/form_targets.h"

#include <algorithm>

#include "platform/qt/qt_text.h"

namespace rz47 {

PercentGauge::PercentGauge(QWidget* parent) : QProgressBar(parent) {
  setOrientation(Qt::Horizontal);
  setRange(0, 100);
  setValue(0);
  setTextVisible(true);
  setFormat(QStringLiteral("%p%"));
  setAlignment(Qt::AlignCenter);
}

// Values outside 0..100 are clamped: 130 shows as 100%, -5 as 0%.
void PercentGauge::SetProgress(int percent) { setValue(std::clamp(percent, 0, 100)); }

void TargetLabel::SetStatusText(const std::string& text) { setText(ToQString(text)); }

}  // namespace rz47
