// Says on the main window, for as long as it lives, that its reads come from the
// simulated gauge: a permanent note in the status line and a marker on every title
// the window is given (before its modified mark), in the window's language, so a
// demonstration read is never taken for a measurement. GUI thread.
#pragma once

namespace rz47 {

class MainWindow;

// Adds the notice to `form` (owned by it).
void AnnounceSimulatedGauge(MainWindow& form);

}  // namespace rz47
