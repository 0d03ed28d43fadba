// What the main window remembers: the file's lines (damaged, unknown, partial,
// absurd) and the defaults they leave, a round trip, and the rule that a remembered
// place is taken only where it lies wholly on one screen.
#include "app/window_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

namespace rz47 {
namespace {

// One table row: the bytes written to the file, the settings they must load as, and a name that
// SCOPED_TRACE prints when a row fails.
struct LoadCase {
  const char* name;
  std::string contents;
  WindowSettings expected;
};

// Fills the fields in declaration order (language, placement, maximised, column widths), so this
// order must follow WindowSettings.
WindowSettings Settings(int language, std::optional<ScreenRect> placement, bool maximized, std::vector<int> columns) {
  return {language, placement, maximized, std::move(columns)};
}

class WindowSettingsFile : public ::testing::Test {
 protected:
  // The temporary stream opens for output without append, so each call replaces the previous
  // case's bytes, and it is closed before the path returns, so the load sees the whole file.
  std::string Write(const std::string& contents) {
    std::ofstream(path_, std::ios::binary) << contents;
    return path_;
  }
  QTemporaryDir dir_;
  // Declared after dir_ so that the directory exists before its path is taken.
  std::string path_ = dir_.filePath(QStringLiteral("window.conf")).toStdString();
};

TEST_F(WindowSettingsFile, LinesGiveTheSettingsAndDamageLeavesTheDefaults) {
  const std::string place = "left=10\ntop=20\nwidth=800\nheight=600\n";
  const ScreenRect rect{10, 20, 800, 600};
  // Any row whose expected value is WindowSettings{} reads as the defaults; "language=0" lands
  // there too, so Russian is the default. A place is taken only with all four numbers valid and a
  // size above zero, while a bad column width turns only that entry into 0.
  const LoadCase cases[] = {
      {"empty file: the first start", "", WindowSettings{}},
      {"English", "language=1\n", Settings(1, std::nullopt, false, {})},
      {"Russian", "language=0\n", WindowSettings{}},
      {"an unknown language is Russian", "language=2\n", WindowSettings{}},
      {"a damaged language is Russian", "language=en\n", WindowSettings{}},
      {"the last line wins", "language=1\nlanguage=0\n", WindowSettings{}},
      {"a whole place", place, Settings(0, rect, false, {})},
      {"negative coordinates (a screen to the left)", "left=-1280\ntop=-5\nwidth=800\nheight=600\n",
       Settings(0, ScreenRect{-1280, -5, 800, 600}, false, {})},
      {"a place without its top", "left=10\nwidth=800\nheight=600\n", WindowSettings{}},
      {"a damaged coordinate", "left=10px\ntop=20\nwidth=800\nheight=600\n", WindowSettings{}},
      {"an empty coordinate", "left=\ntop=20\nwidth=800\nheight=600\n", WindowSettings{}},
      {"no size", "left=10\ntop=20\nwidth=0\nheight=600\n", WindowSettings{}},
      {"a negative size", "left=10\ntop=20\nwidth=800\nheight=-600\n", WindowSettings{}},
      {"past int", "left=10\ntop=20\nwidth=99999999999\nheight=600\n", WindowSettings{}},
      {"maximised", place + "maximized=1\n", Settings(0, rect, true, {})},
      {"maximised damaged", place + "maximized=yes\n", Settings(0, rect, false, {})},
      {"columns", "columns=120,0,95\n", Settings(0, std::nullopt, false, {120, 0, 95})},
      {"damaged columns fit their content", "columns=120,x,-5,,95,99999\n",
       Settings(0, std::nullopt, false, {120, 0, 0, 0, 95, 0})},
      {"a width past int", "columns=" + std::string(30, '7') + ",80\n", Settings(0, std::nullopt, false, {0, 80})},
      {"damaged and unknown lines skipped", "\x01\xfe garbage\n=\nwidth\nLanguage=1\ntheme=dark\nlanguage=1\n" + place,
       Settings(1, rect, false, {})},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadWindowSettings(Write(c.contents)), c.expected);
  }
  // One hundred widths with a trailing comma: the loaded list must stop at kMaxRememberedColumns,
  // not keep every entry.
  std::string many = "columns=";
  for (int i = 0; i < 100; ++i) many += "50,";
  const WindowSettings capped = LoadWindowSettings(Write(many + "\n"));
  EXPECT_EQ(capped.columnWidths, std::vector<int>(kMaxRememberedColumns, 50));
  // A missing file and an empty path both fall back to the defaults rather than failing.
  EXPECT_EQ(LoadWindowSettings(dir_.filePath(QStringLiteral("none.conf")).toStdString()), WindowSettings{});
  EXPECT_EQ(LoadWindowSettings(""), WindowSettings{});
}

TEST_F(WindowSettingsFile, WhatIsSavedLoadsAgain) {
  const WindowSettings cases[] = {
      WindowSettings{},
      Settings(1, ScreenRect{-1920, 30, 1024, 700}, true, {120, 0, 95, 0, 0, 0, 300}),
      Settings(0, ScreenRect{0, 0, 400, 300}, false, {}),
  };
  for (const WindowSettings& settings : cases) {
    // Each case overwrites the same file; ok must be true before the reload is worth comparing.
    ASSERT_TRUE(SaveWindowSettings(path_, settings, 0).ok);
    EXPECT_EQ(LoadWindowSettings(path_), settings);
  }
}

struct FitCase {
  const char* name;
  ScreenRect window;
  bool fits;
};

TEST(WindowPlacement, IsTakenOnlyWhollyInsideOneScreen) {
  // A laptop at the origin and a larger screen to its left, both less a panel.
  const ScreenRect screens[] = {{0, 0, 1366, 728}, {-1920, 0, 1920, 1040}};
  const FitCase cases[] = {
      {"inside the first", {100, 50, 800, 600}, true},
      {"the first exactly", {0, 0, 1366, 728}, true},
      {"inside the second", {-1800, 100, 1000, 800}, true},
      {"one pixel past the right edge", {567, 0, 800, 600}, false},
      {"one pixel past the bottom (under the panel)", {0, 129, 800, 600}, false},
      {"above the screens", {100, -10, 800, 600}, false},
      {"across both screens", {-400, 100, 800, 600}, false},
      {"taller than the first", {0, 0, 1000, 729}, false},
      {"a screen unplugged since", {2000, 100, 800, 600}, false},
      {"no size", {100, 100, 0, 600}, false},
      {"near the end of int", {2147483000, 0, 2000, 600}, false},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitsOnAScreen(c.window, screens), c.fits);
  }
  // With no screens listed, no place fits.
  EXPECT_FALSE(FitsOnAScreen({0, 0, 10, 10}, {}));
}

}  // namespace
}  // namespace rz47
