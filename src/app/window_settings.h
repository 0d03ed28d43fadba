// What the main window remembers between runs, kept in window.conf in the
// configuration folder as "key=value" lines: the language chosen from the menu, the
// window's place and size, and the widths of the table columns the user sized. A
// missing or damaged file, or a damaged line, leaves the defaults: Russian, the
// default placement, every column fitted to its content. UI-free.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace rz47 {

// A rectangle in screen pixels: a window's place or a screen's available area.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// More columns than the table will ever have are a damaged line.
inline constexpr std::size_t kMaxRememberedColumns = 64;
// A wider column than any screen shows is a damaged entry.
inline constexpr int kMaxRememberedColumnWidth = 16384;

struct WindowSettings {
  int language = 0;                     // 0 Russian, 1 English
  std::optional<ScreenRect> placement;  // the window without its frame, when not maximised
  bool maximized = false;
  std::vector<int> columnWidths;  // by table column right of the row numbers; 0: fitted to its content
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// Where a main window remembers its settings and its recent archives. Empty paths
// remember nothing, so a window made alone (a test's) leaves the user's files alone.
struct RememberedFiles {
  std::string window;
  std::string recentArchives;
};
// The program's files in the configuration folder (empty without a folder).
RememberedFiles ProgramRememberedFiles();

WindowSettings LoadWindowSettings(const std::string& path);
FileResult SaveWindowSettings(const std::string& path, const WindowSettings& settings, int lang);

// True when `window` lies wholly inside one of the `screens`' available areas, so a
// remembered place is taken again only where the user can reach the whole window.
bool FitsOnAScreen(const ScreenRect& window, std::span<const ScreenRect> screens);

}  // namespace rz47
