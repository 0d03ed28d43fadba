/*
 * Reads and writes window.conf through the shared key=value settings reader and writer, parsing
 * each number strictly so a damaged value is dropped instead of misread, and checks a remembered
 * place against the screens before it is used.
 */
#include "app/window_settings.h"

#include <charconv>

#include "archive/recent_archives.h"
#include "archive/settings_file.h"

namespace rz47 {
namespace {

constexpr std::string_view kWindowFile = "window.conf";
constexpr std::string_view kLanguageKey = "language";
constexpr std::string_view kLeftKey = "left";
constexpr std::string_view kTopKey = "top";
constexpr std::string_view kWidthKey = "width";
constexpr std::string_view kHeightKey = "height";
constexpr std::string_view kMaximizedKey = "maximized";
constexpr std::string_view kColumnsKey = "columns";

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12px" stops at 'p', and a value beyond int gives an error,
  // so each of these yields nullopt.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "120,0,95": one width per column; an entry that is no width fits its column.
std::vector<int> ParseColumnWidths(std::string_view text) {
  std::vector<int> widths;
  // Entries past kMaxRememberedColumns are dropped. "120,x,95" gives {120, 0, 95}, and "0" or
  // "20000" each give 0.
  while (!text.empty() && widths.size() < kMaxRememberedColumns) {
    const std::size_t comma = text.find(',');
    const std::optional<int> width = ParseInt(text.substr(0, comma));
    widths.push_back(width && *width > 0 && *width <= kMaxRememberedColumnWidth ? *width : 0);
    // The last entry has no comma after it; "120," ends with the text empty and gives {120}.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return widths;
}

std::string JoinColumnWidths(const std::vector<int>& widths) {
  std::string text;
  for (int width : widths) {
    if (!text.empty()) text += ',';
    // {120, 0, 95} becomes "120,0,95", which ParseColumnWidths reads back unchanged.
    text += std::to_string(width);
  }
  return text;
}

}  // namespace

RememberedFiles ProgramRememberedFiles() { return {SettingsFile(kWindowFile), RecentArchivesFile()}; }

WindowSettings LoadWindowSettings(const std::string& path) {
  WindowSettings settings;
  std::optional<int> left, top, width, height;
  ReadSettings(path, [&](std::string_view key, std::string_view value) {
    // Any language value but "1" means Russian; a key that appears twice keeps its last value.
    if (key == kLanguageKey) settings.language = value == "1" ? 1 : 0;
    else if (key == kLeftKey) left = ParseInt(value);
    else if (key == kTopKey) top = ParseInt(value);
    else if (key == kWidthKey) width = ParseInt(value);
    else if (key == kHeightKey) height = ParseInt(value);
    else if (key == kMaximizedKey) settings.maximized = value == "1";
    else if (key == kColumnsKey) settings.columnWidths = ParseColumnWidths(value);
  });
  // A place is taken only whole: a lost coordinate would put the window anywhere.
  if (left && top && width && height && *width > 0 && *height > 0) {
    settings.placement = ScreenRect{*left, *top, *width, *height};
  }
  return settings;
}

FileResult SaveWindowSettings(const std::string& path, const WindowSettings& settings, int lang) {
  // Language and maximized are always written; the place only when known, and the columns only
  // when some are listed.
  std::vector<std::pair<std::string_view, std::string>> lines{{kLanguageKey, settings.language == 0 ? "0" : "1"}};
  if (settings.placement) {
    lines.emplace_back(kLeftKey, std::to_string(settings.placement->x));
    lines.emplace_back(kTopKey, std::to_string(settings.placement->y));
    lines.emplace_back(kWidthKey, std::to_string(settings.placement->width));
    lines.emplace_back(kHeightKey, std::to_string(settings.placement->height));
  }
  lines.emplace_back(kMaximizedKey, settings.maximized ? "1" : "0");
  if (!settings.columnWidths.empty()) lines.emplace_back(kColumnsKey, JoinColumnWidths(settings.columnWidths));
  return WriteSettings(path, lines, lang);
}

bool FitsOnAScreen(const ScreenRect& window, std::span<const ScreenRect> screens) {
  // An empty or negative size fits nowhere, whatever the screens.
  if (window.width <= 0 || window.height <= 0) return false;
  // 64-bit sums: a damaged file may hold coordinates near the ends of int.
  const auto right = static_cast<long long>(window.x) + window.width;
  const auto bottom = static_cast<long long>(window.y) + window.height;
  for (const ScreenRect& screen : screens) {
    // The window must lie inside a single screen: {1900, 0, 200, 100} across two side-by-side
    // 1920-wide screens fails both, since its right edge 2100 is past 1920 and its left edge 1900
    // is before 1920.
    if (window.x >= screen.x && window.y >= screen.y && right <= static_cast<long long>(screen.x) + screen.width &&
        bottom <= static_cast<long long>(screen.y) + screen.height) {
      return true;
    }
  }
  return false;
}

}  // namespace rz47
