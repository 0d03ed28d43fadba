// For measuring what a user waits for: when RZ47_REPORT_PAINT is set, the moment a
// widget has first been painted is written to standard error as
// "rz47: painted <name> at <realtime ns> (<detail>)", so a script that noted the time it started
// the program can tell how long the window took, start-up and loading included.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace rz47 {

// Reports the first paint of `widget` (once) when RZ47_REPORT_PAINT is set; otherwise
// does nothing. `name` is what the line calls it; `detail` says what was painted
// (e.g. how many rows), asked at the moment of the report.
void ReportFirstPaint(QWidget* widget, const char* name, std::function<std::string()> detail);

}  // namespace rz47
