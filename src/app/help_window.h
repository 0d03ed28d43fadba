// The user guide in a window of the program itself, for a desktop that cannot start
// a browser: help must show something whatever is installed around the program.
// One window per parent, reused and brought forward; Escape or the close box closes
// it. GUI thread.
#pragma once

class QWidget;

namespace rz47 {

class HelpWindow;

// Shows the installed user guide of language `lang` (0 Russian, 1 English) in the
// help window of `parent`, making it on first use; a missing guide is said in the
// window. Returns the window (owned by `parent`, deleted when closed).
HelpWindow* ShowGuideWindow(int lang, QWidget* parent);

}  // namespace rz47
