// A dark palette as a desktop's dark theme gives the program: light text on dark
// windows, a light link colour. The screenshot tool shows the windows with it
// (RZ47_SCREENSHOT_PALETTE=dark), and the tests check the windows' colours on it.
#pragma once

#include <QPalette>

namespace rz47 {

QPalette DarkPalette();

}  // namespace rz47
